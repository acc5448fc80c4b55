// The leaderboard screen's words: the column headings, the replay button and the wait while the board is read.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"leaderboard.scores", "Highest Scores", "ハイスコア"},
    {"leaderboard.times", "Fastest Times", "ベストタイム"},
    {"leaderboard.replay", "Replay", "リプレイ"},
    {"leaderboard.reading", "Reading the leaderboard", "記録を読み込んでいます"},
};

} // namespace

extern const TextTable TEXTS_LEADERBOARD = {TEXTS, std::size(TEXTS)};
