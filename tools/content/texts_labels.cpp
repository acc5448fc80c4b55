// The words of the in-level labels: the signs and the lessons' hint cards.
#include "content/texts.h"

#include <iterator>

namespace {

// Signs and hint cards share one flat list, and the part of a key after the dot says what the
// words are about, not where they hang. The Japanese is often a short command, not a word-for-word
// match, so check both columns when a sign changes.
const Text TEXTS[] = {
    {"labels.jump_twice", "Jump twice", "二段ジャンプ"},
    {"labels.kick", "Kick!", "蹴れ！"},
    {"labels.slide", "Slide", "滑り込め"},
    {"labels.wall_jump", "Wall jump", "壁ジャンプ"},
    {"labels.danger", "Danger", "危険"},
    {"labels.next_page", "On to the next page", "次のページへ"},
    {"labels.checkpoint", "Checkpoint", "記録"},
    {"labels.pages", "Pages", "ページ"},
    {"labels.meter_hint", "Fill the meter, then make a checkpoint", "力を満たして記録を残せ"},
    {"labels.keep_out", "Keep out", "立入禁止"},
    {"labels.up", "Up", "上へ"},
    {"labels.saw", "Mind the saw", "ノコギリ注意"},
    {"labels.duck", "Duck", "伏せろ"},
    {"labels.lever", "Kick the lever", "レバーを蹴れ"},
    {"labels.secret", "Secret", "秘密"},
    {"labels.onward", "Onward", "進め"},
};

} // namespace

// The count follows the array, 16 rows now, so a sign can be added or dropped above without
// touching this line.
extern const TextTable TEXTS_LABELS = {TEXTS, std::size(TEXTS)};
