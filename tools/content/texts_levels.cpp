// The levels' words, shared by every picture that names a level: the names, the parts of the tale and the
// chapters within them, and the line under each title.
#include "content/texts.h"

#include <iterator>

namespace {

// The number in a key counts different things. In name, caption and appendix it is the level, so
// level 12 has name12, caption12 and appendix12, which reads "Appendix A"; in part and partname it
// is the part, and in chapter the place within a part, so chapter1 is not level 1. Finale and the
// appendices stand in place of a chapter number. The separator is spelled in hex escapes, and such
// an escape takes in every hex digit that follows it: the space after \xb7 ends it, where a letter
// from a to f would be swallowed and change the character.
const Text TEXTS[] = {
    {"levels.name1", "The Meadow", "草原"},
    {"levels.name2", "The Frozen Caves", "氷の洞窟"},
    {"levels.name3", "The Thorn Wood", "茨の森"},
    {"levels.name4", "The Sawmill", "製材所"},
    {"levels.name5", "The Clockworks", "時計仕掛け"},
    {"levels.name6", "The Sunken Marsh", "沈んだ沼地"},
    {"levels.name7", "The Old Fort", "古き砦"},
    {"levels.name8", "The Powder Mine", "火薬の坑道"},
    {"levels.name9", "The Silent Chapel", "静寂の礼拝堂"},
    {"levels.name10", "The High Tower", "高き塔"},
    {"levels.name11", "The Heart", "心臓"},
    {"levels.name12", "The Inkwell", "インク壺"},
    {"levels.name13", "The Lantern Fair", "ランタンの市"},
    {"levels.name14", "The Margins", "余白"},
    {"levels.name15", "The Bindery", "製本所"},
    {"levels.name16", "The Last Page", "最後のページ"},

    // The story levels are the chapters of five parts; the bonus levels are the appendices.
    {"levels.part1", "Part One", "第一部"},
    {"levels.part2", "Part Two", "第二部"},
    {"levels.part3", "Part Three", "第三部"},
    {"levels.part4", "Part Four", "第四部"},
    {"levels.part5", "Part Five", "第五部"},
    {"levels.partname1", "Setting Out", "旅立ち"},
    {"levels.partname2", "Into the Wild", "荒れ野へ"},
    {"levels.partname3", "Iron and Water", "鉄と水"},
    {"levels.partname4", "Toward the Tower", "塔をめざして"},
    {"levels.partname5", "Journey's End", "旅の果て"},
    {"levels.chapter1", "Chapter I", "第一章"},
    {"levels.chapter2", "Chapter II", "第二章"},
    {"levels.chapter3", "Chapter III", "第三章"},
    {"levels.finale", "Finale", "終章"},
    {"levels.appendix", "Appendices", "付録"},
    {"levels.appendix12", "Appendix A", "付録一"},
    {"levels.appendix13", "Appendix B", "付録二"},
    {"levels.appendix14", "Appendix C", "付録三"},
    {"levels.appendix15", "Appendix D", "付録四"},
    {"levels.appendix16", "Appendix E", "付録五"},
    {"levels.separator", " \xc2\xb7 ", "\xe3\x80\x80"},

    {"levels.caption1", "She left the last house on the hill at first light, and the grass closed behind her.",
     "夜明け、少女は丘のいちばん端の家を出た。背後で草が道を閉ざした。"},
    {"levels.caption2", "Under the hill the water has turned to glass, and the glass remembers every step.",
     "丘の下で水はガラスに変わり、そのガラスはすべての足音を覚えている。"},
    {"levels.caption3", "The wood grows inward, and every branch is a hand that wants to keep her.",
     "森は内へ内へと伸び、枝という枝が少女を引きとめようとする。"},
    {"levels.caption4", "The mill still turns for no one, and its teeth still bite.",
     "誰のためでもなく水車は回りつづけ、刃はいまも噛みついてくる。"},
    {"levels.caption5", "Inside the hill a great clock counts down to something it will not name.",
     "丘の奥で、大きな時計が名も告げぬ何かへの時を刻んでいる。"},
    {"levels.caption6", "The road went under long ago. Only the reeds remember where it was.",
     "道はとうの昔に沈んだ。その場所を覚えているのは葦だけだ。"},
    {"levels.caption7", "The soldiers are long gone, but the fort still keeps its watch.",
     "兵士たちは去ったが、砦はいまも見張りを続けている。"},
    {"levels.caption8", "One spark, and all of this dark would light up at once.",
     "火花ひとつで、この闇がいっせいに燃え上がるだろう。"},
    {"levels.caption9", "No one has prayed here for a hundred years, and yet the candles burn.",
     "百年、誰も祈らなかった。なのに、ろうそくには火が灯っている。"},
    {"levels.caption10", "From the meadow the window was a star. Now there are only stairs.",
     "草原から見た窓は星のようだった。いまはただ階段が続くだけ。"},
    {"levels.caption11", "At the end of every story there is a room, and in the room something beats.",
     "どんな物語の終わりにも部屋があり、そこで何かが脈打っている。"},
    {"levels.caption12", "Before there were words, there was the ink.", "言葉より先に、インクがあった。"},
    {"levels.caption13", "The fair opens only at night, and only for those who are lost.",
     "その市は夜にだけ開く。迷った者のためだけに。"},
    {"levels.caption14", "All that the book left out is written here, in a small and crooked hand.",
     "本に書かれなかったすべてが、小さく歪んだ文字でここに記されている。"},
    {"levels.caption15", "Here the pages are sewn together, whether they like it or not.",
     "ここでページは綴じられる。望もうと、望むまいと。"},
    {"levels.caption16", "There is always one more page than you think.", "ページは、思っているよりいつも一枚多い。"},
};

} // namespace

// All 53 rows go out in one table: 16 names, 10 rows for the parts, 4 for the chapters and the
// finale, 6 for the appendices, the separator and 16 captions. A new level needs at least a name
// and a caption under its number, and a bonus level an appendix row as well. Nothing here checks
// that the numbers run without a gap, since the count only says how many rows there are.
extern const TextTable TEXTS_LEVELS = {TEXTS, std::size(TEXTS)};
