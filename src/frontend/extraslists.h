// The display lists of the extras atlas.
#pragma once

// After the blank pages, before the options lists.
void buildExtrasLists();
