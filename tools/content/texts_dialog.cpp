// The answers every yes-or-no question of the menus shares.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"dialog.yes", "Yes", "はい"},
    {"dialog.no", "No", "いいえ"},
};

} // namespace

extern const TextTable TEXTS_DIALOG = {TEXTS, std::size(TEXTS)};
