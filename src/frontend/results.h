// The results page after a level.
#pragma once

// The end pictures of CURRENT_LEVEL from the language folder into the results page's two blank pages.
void loadEndTitleImages();
