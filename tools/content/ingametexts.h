// The in-game text tables (Fonts/InGameText.txt), in both languages: blood-badge titles and descriptions, the
// cut-scenes' titles and descriptions, the credits and the other extras texts.
#pragma once

#include <string>
#include <vector>

// Every line of the file, each a list of strings, in the file's order: six blocks, each language 0's lines and
// then language 1's (badge titles two a line, badge descriptions three, the eight cut-scene titles on one line,
// then one string a line).
std::vector<std::vector<std::string>> inGameTextLines();
