// The words the builder draws into its pictures, in both languages. Each screen keeps its own table in its own
// file, tools/content/texts_<screen>.cpp, defining `TEXTS_<SCREEN>` (the build lists the tables by their file
// names, so a new screen's table touches no shared line); every key is "<screen>.<name>".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Text {
    const char* key;
    const char* english;  // language 0
    const char* japanese; // language 1
};

struct TextTable {
    const Text* texts;
    size_t count;
};

// The text of a key in language 0 (English) or 1 (Japanese). A key no table holds gives itself in brackets, so
// a picture shows what is missing, and is remembered in missingTextKeys.
const char* text(const char* key, int language);
// Every key asked for that no table holds.
std::vector<std::string> missingTextKeys();
// Every table (made by the build from the texts_*.cpp files).
const std::vector<const TextTable*>& textTables();
