// The results page's words: the labels of its figures, the rank, the prompt, the lines after a part's end.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"results.heading", "The chapter is done", "この章はここまで"},
    {"results.time", "Time", "タイム"},
    {"results.deaths", "Deaths", "やられた回数"},
    {"results.kills", "Kills", "撃破"},
    {"results.checkpoints", "Checkpoints", "チェックポイント"},
    {"results.pages", "Pages", "ページ"},
    {"results.combo", "Best combo", "最大コンボ"},
    {"results.total", "Total", "合計"},
    {"results.rank", "Rank", "ランク"},
    {"results.leaderboard", "Leaderboard", "ランキング"},
    // The second picture after the last chapter of a part.
    {"results.after1", "Behind her the meadow; ahead, the dark mouth of the caves.",
     "背後には草原、行く手には洞窟の暗い口。"},
    {"results.after4", "The saws fall silent. Somewhere ahead, a clock is ticking.",
     "刃の音がやんだ。どこか先で、時計が時を刻んでいる。"},
    {"results.after7", "From the old walls she sees the smoke of the mine, and beyond it the tower.",
     "古い城壁から、坑道の煙とその向こうの塔が見えた。"},
    {"results.after10", "At the top of the tower, the lit window was never a window.",
     "塔のいちばん上、灯っていた窓は窓などではなかった。"},
    {"results.after11", "And the pages, at last, were still.", "そしてページは、ようやく静まった。"},
};

} // namespace

extern const TextTable TEXTS_RESULTS = {TEXTS, std::size(TEXTS)};
