// The level selection's words: the contents page, its rows and panels, the lesson names, the small buttons.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"selection.contents", "Contents", "目次"},
    {"selection.standard", "Standard", "通常モード"},
    {"selection.novice", "Novice", "初心者モード"},
    {"selection.lessons", "Lessons", "練習"},
    {"selection.lessons_title", "Lessons", "練習"},
    {"selection.lessons_heading", "Before the first chapter", "第一章の前に"},
    {"selection.lessons_about", "Watch a move, then try it yourself.", "技を見て、まねてみよう。"},
    {"selection.lessons_hint", "Left and right turn the lessons", "左右で練習を選ぶ"},
    {"selection.new", "NEW", "新着"},
    {"selection.saved", "Saved", "続きあり"},
    {"selection.best_rank", "Best rank", "最高ランク"},
    {"selection.best_score", "Best score", "最高得点"},
    {"selection.best_time", "Best time", "最速タイム"},
    {"selection.pages", "Pages", "ページ"},
    {"selection.leaderboard", "Leaderboard", "ランキング"},
    {"selection.novice_about", "Novice mode keeps no scores and no ranks: read at your own pace.",
     "初心者モードでは得点もランクも記録されません。自分のペースでどうぞ。"},
    {"selection.back", "Back", "戻る"},
    {"selection.esc", "Esc", "Esc"},
    // The lessons, in the order of the lesson row.
    {"selection.lesson0", "Attack", "基本の攻撃"},
    {"selection.lesson1", "Side Kick", "横蹴り"},
    {"selection.lesson2", "Up Kick", "蹴り上げ"},
    {"selection.lesson3", "Bullet Time", "スロー攻撃"},
    {"selection.lesson4", "Dash Attack", "ダッシュ攻撃"},
    {"selection.lesson5", "Ducking", "しゃがむ"},
    {"selection.lesson6", "Checkpoints", "中間地点"},
    {"selection.lesson7", "Air Juggle", "空中コンボ"},
    {"selection.lesson8", "Drop Kill", "落下攻撃"},
    {"selection.lesson9", "Slide Trip", "足払い"},
    {"selection.lesson10", "Bomb Punch", "爆弾返し"},
};

} // namespace

extern const TextTable TEXTS_SELECTION = {TEXTS, std::size(TEXTS)};
