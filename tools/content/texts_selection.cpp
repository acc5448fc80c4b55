// The level selection's words: the contents page, its rows and panels, the small buttons.
#include "content/texts.h"

#include <iterator>

namespace {

// Pairs each key of the selection page with its English and then its Japanese wording. The two
// "Lessons" rows hold the same words under separate keys, so one can be reworded without touching
// the other.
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
};

} // namespace

// A const at namespace scope is private to its file by default, so extern is what lets other files
// link to this table.
extern const TextTable TEXTS_SELECTION = {TEXTS, std::size(TEXTS)};
