// The option pages' words: the rows of the general, video and control pages, their value words, the video
// options' help panels and the control page's headings and help.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    // The general page.
    {"options.title", "Options", "設定"},
    {"options.video", "Video", "映像"},
    {"options.controls", "Controls", "操作"},
    {"options.music", "Music volume", "音楽の音量"},
    {"options.effects", "Sound effects volume", "効果音の音量"},
    {"options.restart", "Ask before restarting", "やり直す前に確認"},
    {"options.name", "Name", "名前"},
    {"options.language", "Language", "言語"},
    {"options.language_value", "English", "日本語"},
    {"options.delete", "Delete all saved progress", "セーブデータをすべて消去"},
    {"options.saved", "Every change is kept when you leave this page.", "このページを離れると、変更が保存されます。"},
    {"options.plate_caption", "Pen, candle and an open book.", "ペンとろうそく、開いた本。"},

    // The value words, as the pages name them: a flag on and off, the three fits, the two detail levels, and
    // three words no page shows today.
    {"options.word0", "On", "入"},
    {"options.word1", "Off", "切"},
    {"options.word2", "Fixed size", "固定サイズ"},
    {"options.word3", "Widescreen", "ワイド 16:9"},
    {"options.word4", "Fill the window", "ウィンドウ全体"},
    {"options.word5", "Full", "フル"},
    {"options.word6", "Simple", "簡易"},
    {"options.word7", "Window", "ウィンドウ"},
    {"options.word8", "Screen", "全画面"},
    {"options.word9", "Default", "標準"},

    // The video page.
    {"options.video_title", "Video", "映像の設定"},
    {"options.resolution", "Resolution", "解像度"},
    {"options.fit", "Fit", "表示"},
    {"options.fullscreen", "Full screen", "全画面"},
    {"options.shader", "Effects", "エフェクト"},
    {"options.parallax", "Scenery", "背景の描写"},
    {"options.paper", "Paper grain", "紙の質感"},
    {"options.vsync", "Vertical sync", "垂直同期"},
    {"options.video_defaults", "Restore the defaults", "初期設定に戻す"},
    {"options.video_caption", "The far tower, at dusk.", "夕暮れの、遠い塔。"},
    {"options.help0",
     "The size of the picture in a window. Choose a size and confirm to try it: keep it within ten seconds, or "
     "it goes back.",
     "ウィンドウに映す絵の大きさ。選んで決定すると試せます。十秒以内に確定しないと元に戻ります。"},
    {"options.help1_title", "How the picture fills the window", "絵をウィンドウに合わせる方法"},
    {"options.help1_fixed", "Fixed size:\nsharp, centred", "固定サイズ\nくっきり中央に"},
    {"options.help1_wide", "Widescreen:\nthe largest 16:9", "ワイド\n最大の16:9"},
    {"options.help1_fill", "Fill the window:\nstretched", "ウィンドウ全体\n引き伸ばして"},
    {"options.help2", "The whole screen, or a window.", "画面全体か、ウィンドウか。"},
    {"options.help3",
     "Full: the lights, ripples and blurs, with the film's grain. Simple: the same without the grain. Off: the "
     "plain picture.",
     "フル：光や波紋、ぼかしにフィルムの粒子。簡易：粒子なし。切：何も重ねない絵。"},
    {"options.help4",
     "Full: every layer of the far scenery. Simple: fewer layers, for a slower machine.",
     "フル：遠景のすべての層。簡易：層を減らして、遅いマシンに。"},
    {"options.help5", "The grain of the page, laid over the whole picture.", "ページの紙の質感を、絵全体に重ねます。"},
    {"options.help6",
     "On: each picture waits for the screen to be ready, so nothing tears. Off: no waiting, if the game stutters.",
     "入：画面の準備を待って描くので、絵が裂けません。切：待たずに描きます。動きがぎこちない時に。"},
    {"options.help7",
     "Every setting of this page as it was at first: 1280\u00a0x\u00a0720, fixed size, full screen, every effect on.",
     "このページの設定をすべて最初の状態に：1280\u00a0x\u00a0720、固定サイズ、全画面、エフェクトはすべてフル。"},

    // The control page.
    {"options.controls_title", "Controls", "操作の設定"},
    {"options.controls_help",
     "Choose a control and confirm, then press the key or button it should use. Escape keeps the old one. A key "
     "shown in red is used twice.",
     "項目を選んで決定し、使いたいキーかボタンを押してください。Escで元のままになります。赤いキーは二か所で使われています。"},
    {"options.pad_heading", "Controller", "コントローラー"},
    {"options.moves_heading", "Moving", "移動"},
    {"options.actions_heading", "Actions", "アクション"},
    {"options.attack", "Attack", "攻撃"},
    {"options.jump", "Jump", "ジャンプ"},
    {"options.rumble", "Rumble", "振動"},
    {"options.deadzone", "Stick dead zone", "スティックの遊び"},
    {"options.pad_defaults", "Restore the controller", "コントローラーを初期設定に"},
    {"options.move_up", "Up", "上"},
    {"options.move_down", "Down", "下"},
    {"options.move_left", "Left", "左"},
    {"options.move_right", "Right", "右"},
    {"options.look_up", "Look up", "上を見る"},
    {"options.look_down", "Look down", "下を見る"},
    {"options.look_left", "Look left", "左を見る"},
    {"options.look_right", "Look right", "右を見る"},
    {"options.key_defaults", "Restore the keyboard", "キーボードを初期設定に"},
    {"options.no_pad", "No controller is connected.", "コントローラーが接続されていません。"},
};

} // namespace

// The 63 rows are 12 for the general page, 10 value words, 21 for the video page and 20 for the
// control page. Several rows state facts that the words cannot follow by themselves: the ten
// seconds in help0, and the size, fit and full screen named as defaults in help7. When such a
// setting changes, both columns must be changed by hand. The language_value row names each
// column's own language, "English" in one and "日本語" in the other, so the value shown changes with
// the language picked.
extern const TextTable TEXTS_OPTIONS = {TEXTS, std::size(TEXTS)};
