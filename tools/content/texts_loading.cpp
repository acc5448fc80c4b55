// The loading pages' words.
#include "content/texts.h"

#include <iterator>

namespace {

// The title and subtitle repeat main.title and main.subtitle in texts_main.cpp word for word, so
// change both files together.
const Text TEXTS[] = {
    {"loading.title", "Quorvane", "クオルヴェイン"},
    {"loading.subtitle", "A Tale in Ink and Blood", "インクと血の物語"},
    {"loading.waiting", "The pages are being turned…", "ページをめくっています…"},
    {"loading.imprint", "Printed in ink, bound in red", "墨で刷り、紅で綴じる"},
};

} // namespace

// As in the other text files, extern gives this const table external linkage.
extern const TextTable TEXTS_LOADING = {TEXTS, std::size(TEXTS)};
