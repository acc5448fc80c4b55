// The lessons' words: each lesson's name, the intro and summary pages, and the message panels shown while a
// lesson runs (what is shown, what went wrong, good, failed, passed, the hand-over).
#include "content/texts.h"

#include <iterator>

namespace {

// Pages and panels share one run of numbers: pages end at 13 and panels go on from 14 to 41, so a
// new page cannot take 14. A page's number is not its lesson's: name5, Duck, is summed up on
// page4, while name4, Dash Attack, has page6 and page7. Long texts are written as neighbouring
// literals that the compiler joins with nothing between, so an English piece ends in a space and a
// Japanese one does not. Both languages of a panel hold the same number of '@', but may break
// lines differently: panel28 has two in each, over three English lines and two Japanese.
const Text TEXTS[] = {
    {"lessons.lesson", "Lesson", "レッスン"},
    {"lessons.name0", "Attack", "攻撃"},
    {"lessons.name1", "Side Kick", "横蹴り"},
    {"lessons.name2", "Up Kick", "蹴り上げ"},
    {"lessons.name3", "Air Hit", "空中攻撃"},
    {"lessons.name4", "Dash Attack", "ダッシュ攻撃"},
    {"lessons.name5", "Duck", "しゃがみ"},
    {"lessons.name6", "Checkpoint", "チェックポイント"},
    {"lessons.name7", "Air Juggle", "空中お手玉"},
    {"lessons.name8", "Drop Kill", "落下攻撃"},
    {"lessons.name9", "Slide Trip", "スライディング"},
    {"lessons.name10", "Bomb Punch", "爆弾パンチ"},

    // The intro page and the summary pages: a heading and what the lesson taught.
    {"lessons.page0_head", "The lessons", "レッスン"},
    {"lessons.page0",
     "Each lesson first shows the girl making one move; then she is yours, and the book watches how you do it. "
     "Escape skips the showing.",
     "どのレッスンも、まず少女が技をひとつ見せます。そのあと操作はあなたに渡り、本があなたの動きを見届けます。"
     "Escで見本を飛ばせます。"},
    {"lessons.page1_head", "Attack learned", "攻撃を覚えた"},
    {"lessons.page1",
     "Walk toward a foe and press attack to strike it while it stands. Keep your feet on the ground, and strike "
     "again as it lands.",
     "敵に歩み寄り、立っているうちに攻撃ボタンで打つ。足を地面につけたまま、着地したところをもう一度。"},
    {"lessons.page2_head", "Side kick learned", "横蹴りを覚えた"},
    {"lessons.page2",
     "Stand still and tap attack: the kick sends a foe flying away from you. Let go of every direction first, and "
     "do not hold the button.",
     "止まって攻撃ボタンを軽く押すと、蹴りが敵を遠くへ飛ばす。方向キーは先に離し、ボタンは押しっぱなしにしない。"},
    {"lessons.page3_head", "Up kick learned", "蹴り上げを覚えた"},
    {"lessons.page3",
     "Stand still and hold attack: the kick throws a foe straight up into the air, where you can follow it.",
     "止まって攻撃ボタンを長押しすると、蹴りが敵を真上へ放り上げる。あとは空中で追いかけるだけ。"},
    {"lessons.page4_head", "Ducking learned", "しゃがみを覚えた"},
    {"lessons.page4",
     "Hold down to crouch as a blow comes, and it passes over your head. Three blows dodged, and not one landed.",
     "攻撃が来たら下を押してしゃがむ。一撃は頭の上を通り過ぎる。三度かわして、一度も当たらなかった。"},
    {"lessons.page5_head", "Air hit learned", "空中攻撃を覚えた"},
    {"lessons.page5",
     "Kick a foe up and jump after it: time slows, and you can strike it again and again before it falls. Blows "
     "from the ground do not count.",
     "敵を蹴り上げて追ってジャンプすると、時間がゆっくりになる。落ちる前に何度でも打てる。地上からの攻撃は数えない。"},
    {"lessons.page6_head", "Dash attack learned", "ダッシュ攻撃を覚えた"},
    {"lessons.page6",
     "Run at a foe from far off and attack as you run: the punch becomes a dash that strikes hard.",
     "遠くから敵へ走り、走りながら攻撃する。パンチは強烈なダッシュになる。"},
    {"lessons.page7_head", "The dash needs room", "ダッシュには助走がいる"},
    {"lessons.page7",
     "Back away after each hit, run in, and strike once the dash has begun. A blow struck too soon, or a dash that "
     "runs out, misses.",
     "打つたびに下がって距離をとり、走りこんで、ダッシュが始まってから打つ。早すぎる攻撃や、途切れたダッシュは外れる。"},
    {"lessons.page8_head", "Checkpoint learned", "チェックポイントを覚えた"},
    {"lessons.page8",
     "Run through blood bubbles to fill your power. When it is full, stand still: the girl writes a checkpoint, "
     "and a fall brings you back to it.",
     "血の泡を通り抜けて力をためる。満ちたら立ち止まると、少女がチェックポイントを書き記す。倒れてもそこから戻れる。"},
    {"lessons.page9_head", "It costs your power", "力を使い切る"},
    {"lessons.page9",
     "Writing a checkpoint spends all your power: gather bubbles again before you make the next one.",
     "チェックポイントを書くと力はすべてなくなる。次を書く前に、また泡を集めよう。"},
    {"lessons.page10_head", "Air juggle learned", "空中お手玉を覚えた"},
    {"lessons.page10",
     "Kick a foe up, then hold up and attack as it falls: the up attack strikes it from below and keeps it in the "
     "air.",
     "敵を蹴り上げ、落ちてくるところで上を押しながら攻撃。下からの一撃が、敵を空中にとどめる。"},
    {"lessons.page11_head", "Drop kill learned", "落下攻撃を覚えた"},
    {"lessons.page11",
     "Jump over a foe, jump again in the air, then hold down and attack to drop onto it. Only the drop may strike "
     "it.",
     "敵を跳び越え、空中でもう一度ジャンプ。下を押しながら攻撃して、真上から落ちる。打ってよいのは落下だけ。"},
    {"lessons.page12_head", "Slide trip learned", "スライディングを覚えた"},
    {"lessons.page12",
     "Run at a foe and press down to slide: it trips and lies dazed, unhurt. Leave it be while it lies there.",
     "敵へ走り、下を押してスライディング。敵はつまずいて、傷つかずに目を回す。倒れている間は手を出さない。"},
    {"lessons.page13_head", "Bomb punch learned", "爆弾パンチを覚えた"},
    {"lessons.page13",
     "Kick a bomber up, jump after it and punch it away in the slowed time: it bursts in the air, far from you, and "
     "you take no harm.",
     "ボマーを蹴り上げ、追ってジャンプし、ゆっくりの時間の中で殴り飛ばす。遠くの空で破裂して、あなたは無傷。"},

    // The message panels. Lines are split at '|'; a panel without glyphs sets its first line large and its second
    // smaller. In a panel that names controls, '@' is where the overlay sets a glyph: a line with glyphs is set
    // round them (the text before a glyph ends at it, the text after starts after it), a line without them above
    // or below the glyphs' lines.
    {"lessons.panel14", "You were hit!|Duck as the blow comes.", "当たってしまった！|攻撃が来たらしゃがもう。"},
    {"lessons.panel15", "That was an up kick.|Tap attack, do not hold it.", "それは蹴り上げ。|攻撃ボタンは軽く押すだけ。"},
    {"lessons.panel16", "That was a side kick.|Hold attack to kick it upward.", "それは横蹴り。|長押しで上へ蹴り上げる。"},
    {"lessons.panel17", "Not from the ground!|Jump, and strike it in the air.", "地上からではだめ！|跳んで、空中で打とう。"},
    {"lessons.panel18", "On the ground, hold @|and press @|That was not the move.", "攻撃@は、地上で|横@を押しながら|違う技です。"},
    {"lessons.panel19", "Strike it from below:|hold @ and press @", "下から打ち上げる：|@を押しながら@で攻撃"},
    {"lessons.panel20", "Let go of the direction!|Stand still as you kick.", "方向キーを離そう！|止まったまま蹴る。"},
    {"lessons.panel21", "Too soon!|Strike once the dash has begun.", "早すぎる！|ダッシュが始まってから打とう。"},
    {"lessons.panel22", "The dash ran out.|Strike while you are dashing.", "ダッシュが途切れた。|ダッシュの最中に打とう。"},
    {"lessons.panel23", "Not this time.|Watch once more, then try again.", "今回は失敗。|もう一度見て、やり直そう。"},
    {"lessons.panel24", "Good!", "いいぞ！"},
    {"lessons.panel25", "Lesson passed!", "レッスン合格！"},
    {"lessons.panel26", "Duck under its blows:|when it strikes, hold @", "よけるには：|攻撃が来たら@でしゃがむ"},
    {"lessons.panel27", "Watch first.|Then it is your turn.", "まずは見ていて。|次はあなたの番。"},
    {"lessons.panel28", "In the air, hold @|and press @|to drop onto it.", "空中で@を押しながら|そのまま@で落下攻撃"},
    {"lessons.panel29", "Run through the blood bubbles|to fill your power.", "血の泡を通り抜けて|力をためよう。"},
    {"lessons.panel30", "Now press @ to jump!", "今だ、@でジャンプ！"},
    {"lessons.panel31", "Kick it up into the air:|hold @ a moment", "真上へ蹴り上げる：|長押し@で蹴り上げ"},
    {"lessons.panel32", "Your turn!|Do as you have just seen.", "あなたの番！|いま見たとおりに。"},
    {"lessons.panel33", "Walk toward it @|and press @", "歩いて@を押しながら|そのまま@で攻撃"},
    {"lessons.panel34", "Keep holding @|and strike with @", "この方向@を押しながら|そのまま@で攻撃"},
    {"lessons.panel35", "Ready?", "準備はいい？"},
    {"lessons.panel36", "Your power is full.|Stand still to write a checkpoint.", "力が満ちた。|立ち止まってチェックポイントを書こう。"},
    {"lessons.panel37", "Knock it away:|tap @ once", "はじき飛ばす：|軽く@を一回押す"},
    {"lessons.panel38", "Again and again @@@|while time is slow!", "連打@@@で何度も|時間がゆっくりのうちに！"},
    {"lessons.panel39", "Too close for a dash.|Back away to get a run at it.", "近すぎてダッシュできない。|下がって助走をとろう。"},
    {"lessons.panel40", "Escape skips the showing.", "Escで見本を飛ばせます。"},
    {"lessons.panel41", "The pause menu can start over.", "ポーズメニューでやり直せます。"},
};

} // namespace

// The 68 rows are one for the word "Lesson", 11 names, 14 pages of a heading and a body each, and
// 28 panels. Joined literals still make one string, so a text spread over several source lines
// counts as part of a single row. The commas between columns matter for the same reason: one left
// out between the English and the Japanese would fuse them into one string and leave the row a
// column short, with the count unchanged. The array has static storage, so its rows last as long
// as the program and the table can be read at any time.
extern const TextTable TEXTS_LESSONS = {TEXTS, std::size(TEXTS)};
