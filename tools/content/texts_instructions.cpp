// The three instruction pages: every move of the girl with its default keys and the pad's controls, the
// checkpoint ritual, falling, pausing and the menus.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"inst.heading", "How to Play", "遊びかた"},
    {"inst.title1", "I. Moving through the pages", "一　ページの中を進む"},
    {"inst.title2", "II. Fighting what the pages hold", "二　ページにひそむものと戦う"},
    {"inst.title3", "III. Checkpoints, pausing and the menus", "三　チェックポイント、一時停止、メニュー"},
    {"inst.note1", "On a pad: the left stick or the D-pad moves, the lower face button jumps, the right one strikes.",
     "パッドでは左スティックか十字キーで移動、下のボタンでジャンプ、右のボタンで攻撃。"},
    {"inst.note2", "Every blow is the attack key, X: what it does depends on the way you hold and where you are.",
     "攻撃はすべてXキー。方向キーの入れ方と、地上か空中かで技が変わります。"},
    {"inst.note3", "Blood is power: the more you fight, the sooner the page will keep your place.",
     "血は力になる。戦うほど、ページは早く居場所を覚えてくれる。"},
    {"inst.or", "or", "または"},
    {"inst.plus", "+", "＋"},
    {"inst.tap", "tap", "短く"},
    {"inst.hold", "hold", "長押し"},
    {"inst.in_air", "in the air", "空中で"},
    {"inst.stand_still", "full power: stand still, touch no key", "力が満ちたら、何も押さずに立つ"},
    {"inst.confirm", "the pad's confirm button", "パッドの決定ボタン"},
    {"inst.keep_clear", "keep foes and saws out of the ring", "敵やノコギリを輪に入れない"},

    {"inst.run", "Run", "走る"},
    {"inst.run_text", "Hold left or right to run; let go and she stops, or skids if she was running fast.",
     "左右を押し続けると走る。離すと止まり、勢いがあれば滑って止まる。"},
    {"inst.slide", "Slide", "スライディング"},
    {"inst.slide_text", "Run a little, then hold down: she slides under low gaps and knocks foes off their feet.",
     "少し走ってから下を押すと、低いすき間をくぐり、敵の足をすくう。"},
    {"inst.jump", "Jump", "ジャンプ"},
    {"inst.jump_text", "Press Z to jump. Hold it longer to rise higher; let go early for a short hop.",
     "Zでジャンプ。長く押すほど高く跳び、すぐ離すと低く跳ぶ。"},
    {"inst.double", "Double Jump", "二段ジャンプ"},
    {"inst.double_text", "Press jump again in the air for a second leap, once before she lands.",
     "空中でもう一度ジャンプすると、着地までに一度だけさらに跳べる。"},
    {"inst.wall", "Wall Jump", "壁ジャンプ"},
    {"inst.wall_text", "Jump into a wall and she clings to it; jump again to spring away. Hold down to slide.",
     "壁に向かって跳ぶと張りつく。もう一度ジャンプで壁をけって跳び、下で滑り降りる。"},
    {"inst.look", "Look Around", "見わたす"},
    {"inst.look_text", "Hold W, A, S or D to look ahead along the page, up or down, before you go.",
     "W・A・S・Dを押し続けると、先や上下を見わたせる。進む前にたしかめよう。"},

    {"inst.punch", "Punches", "パンチ"},
    {"inst.punch_text", "Hold left or right and press X: she dashes into a punch. Press X again to chain three.",
     "左右を押しながらXで踏みこんでパンチ。続けてXを押すと三連打になる。"},
    {"inst.lowhigh", "Low and High Blows", "低い攻撃・上への攻撃"},
    {"inst.lowhigh_text", "Hold down and press X to punch low from a crouch; hold up and press X to strike upward.",
     "下を押しながらXでしゃがみパンチ。上を押しながらXで真上を打つ。"},
    {"inst.sidekick", "Side Kick", "横げり"},
    {"inst.sidekick_text", "Standing still, tap X: a quick kick that knocks foes away and flips floor switches.",
     "止まったままXを短く押すと、すばやい横げり。敵をはじき、床のスイッチを倒す。"},
    {"inst.upkick", "Up Kick", "けり上げ"},
    {"inst.upkick_text", "Standing still, hold X: a rising kick that throws foes into the air and hits wall switches.",
     "止まったままXを長押しすると、けり上げ。敵を宙に浮かせ、壁のスイッチを押す。"},
    {"inst.air", "Air Blows", "空中攻撃"},
    {"inst.air_text", "Press X in the air to strike, again to chain. Leap after a foe you kicked up and time slows.",
     "空中でXを押すと攻撃、続けて押すと連続攻撃。けり上げた敵を追って跳ぶと時間がゆっくりになる。"},
    {"inst.drop", "Drop Attack", "落下攻撃"},
    {"inst.drop_text", "In the air, hold down and press X: she plunges and strikes what lies below. Jump to stop.",
     "空中で下を押しながらXで急降下し、下にいる敵を打つ。ジャンプで取りやめ。"},

    {"inst.power", "Power", "力"},
    {"inst.power_text", "Striking foes and bursting the blood bubbles of the pages fills her power meter.",
     "敵を打ち、ページに浮かぶ血の泡を割ると、力のメーターがたまっていく。"},
    {"inst.ring", "The Checkpoint", "チェックポイント"},
    {"inst.ring_text", "At full power, stand still on firm ground: a ring grows round her, and when it closes the page keeps this place.",
     "力が満ちたら地面の上でじっと立つ。輪が広がり、閉じるとページがこの場所を覚える。"},
    {"inst.broken", "A Broken Ring", "輪がこわれる"},
    {"inst.broken_text", "A foe, a saw or a moving blade inside the ring breaks it. Ice, moving floors and looking stop it too.",
     "輪の中に敵やノコギリ、動く刃があるとこわれる。氷の上、動く床、見わたし中もできない。"},
    {"inst.fallen", "Falling", "倒れたら"},
    {"inst.fallen_text", "When she falls, press Space to go back to the last checkpoint; without one, the chapter begins again.",
     "倒れたらSpaceで最後のチェックポイントへ戻る。なければ章の最初から。"},
    {"inst.pause", "Pausing", "一時停止"},
    {"inst.pause_text", "Esc or the pad's start button pauses: resume, options, these pages, leave or restart.",
     "Escかパッドのスタートで一時停止。再開、設定、この説明、中断、やり直しを選べる。"},
    {"inst.menus", "The Menus", "メニュー"},
    {"inst.menus_text", "Space or Enter chooses, Esc goes back, Left Shift (the pad's top button) opens a leaderboard.",
     "SpaceかEnterで決定、Escで戻る。左Shift（パッドは上のボタン）でランキング。"},
};

} // namespace

// The table hands the rows out together with their count, since an array passed on as a pointer no
// longer knows its length. std::size takes the count from the array itself at compile time: 15
// rows of headings, notes and small words and 18 moves of two rows each make 51, and a row added
// above is counted without a change here. A const object at namespace scope is private to its file
// by default, so extern is what lets other files link to this one. TEXTS itself stays private in
// the unnamed namespace, which lets the other text files use the same name.
extern const TextTable TEXTS_INSTRUCTIONS = {TEXTS, std::size(TEXTS)};
