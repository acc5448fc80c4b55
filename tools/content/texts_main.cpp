// The main menu's words: the item row, the mode choice, the quit question, the plates' captions.
#include "content/texts.h"

#include <iterator>

namespace {

// Each item of the row has a caption under its own key with _caption added, as main.play and
// main.play_caption, and each mode an _about text. The chapter counts are plain words in both
// languages: sixteen agrees with levels.name1 to name16, and ten with the novice ending's "tenth
// chapter" in texts_pages.cpp, so a changed count must be mended there too. In the prologue the
// English pieces end in a space, because joined literals gain none.
const Text TEXTS[] = {
    {"main.play", "Play", "はじめる"},
    {"main.extras", "Extras", "おまけ"},
    {"main.options", "Options", "設定"},
    {"main.quit", "Quit", "終了"},
    {"main.quit_caption", "Farewell", "またいつか"},
    {"main.title", "Quorvane", "クオルヴェイン"},
    {"main.subtitle", "A Tale in Ink and Blood", "インクと血の物語"},
    {"main.standard", "Standard", "通常"},
    {"main.novice", "Novice", "初心者"},
    {"main.standard_about", "The whole tale as it was written: sixteen chapters, every foe at full strength.",
     "書かれたままの物語、全十六章。敵も罠も手加減なし。"},
    {"main.novice_about", "A gentler telling for a first reading: ten shorter, easier chapters.",
     "はじめて読む人のための、やさしい物語。短く易しい十の章。"},
    {"main.quit_question", "Close the book and leave the game?", "本を閉じて、ゲームを終了しますか？"},
    {"main.play_caption", "She sets out at dusk.", "夕暮れ、少女は旅に出る。"},
    {"main.extras_caption", "Keepsakes gathered on the way.", "旅の途中で集めた宝物。"},
    {"main.options_caption", "Pen, ink and the keys of the house.", "ペンとインク、そして家の鍵。"},
    {"main.prologue_left",
     "Once, in a country of ink and paper, a girl in a red scarf set out from the last house on the hill. Behind "
     "her the pages turned by themselves; ahead of her the far tower kept its one window lit.",
     "むかし、インクと紙でできた国に、赤いスカーフの少女がいた。丘のいちばん端の家を出ると、背後でページが"
     "ひとりでにめくれ、行く手の塔には窓がひとつだけ灯っていた。"},
    {"main.prologue_right",
     "Those she met on the way did not stay to be written down. What she carried home she kept: a key, a "
     "portrait, a few words left in the margin.",
     "道で出会った者たちは、書き留められる前に消えていった。少女が持ち帰ったものは、ひとつの鍵と、一枚の"
     "肖像と、余白に残されたわずかな言葉。"},
};

} // namespace

// Both prologue texts count as one row each, however many literals they are built from, which
// makes 17 rows in all.
extern const TextTable TEXTS_MAIN = {TEXTS, std::size(TEXTS)};
