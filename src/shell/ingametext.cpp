// The in-game text tables: six blocks, each with the lines of language 0 and then those of language 1;
// on a line every string is "text", and the strings of a block fill its slots in order across its lines.
#include "shell/ingametext.h"

#include "shell/folders.h"
#include "shell/log.h"

#include <deque>
#include <fstream>
#include <string>

const char* bbTitle[TEXT_LANGUAGES][TEXT_BADGES][2];
const char* bbDesc[TEXT_LANGUAGES][TEXT_BADGES][3];
const char* extraVidTitle[TEXT_LANGUAGES][TEXT_VIDEOS];
const char* extraVidDesc[TEXT_LANGUAGES][TEXT_VIDEO_LINES];
const char* extraCrd[TEXT_LANGUAGES][TEXT_CREDITS];
const char* extraMisc[TEXT_LANGUAGES][TEXT_MISC];

namespace {

const char FILE_NAME[] = "Content/Fonts/InGameText.txt";

// A block's slots of language 0, followed by those of language 1, and its lines per language.
struct TextBlock {
    const char** slots;
    int32_t slotsPerLanguage;
    int32_t linesPerLanguage;
};
const TextBlock BLOCKS[] = {
    {&bbTitle[0][0][0], TEXT_BADGES * 2, TEXT_BADGES},
    {&bbDesc[0][0][0], TEXT_BADGES * 3, TEXT_BADGES},
    {&extraVidTitle[0][0], TEXT_VIDEOS, 1},
    {&extraVidDesc[0][0], TEXT_VIDEO_LINES, TEXT_VIDEO_LINES},
    {&extraCrd[0][0], TEXT_CREDITS, TEXT_CREDITS},
    {&extraMisc[0][0], TEXT_MISC, TEXT_MISC},
};

// The texts live for the whole run; a deque keeps each one where it is while others are added.
std::deque<std::string> store;

void clearTables()
{
    for (const TextBlock& b : BLOCKS)
        for (int32_t i = 0; i < TEXT_LANGUAGES * b.slotsPerLanguage; i++)
            b.slots[i] = "";
    store.clear();
}

const bool tablesCleared = (clearTables(), true);

// Fills the next slots of one language from one line; strings beyond the language's slots are ignored.
// Returns the fault, or null.
const char* parseLine(const std::string& line, const char** slots, int32_t count, int32_t& next)
{
    if (line.size() > TEXT_LINE_MAX)
        return "the line is too long";
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != '"')
            continue;
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos)
            return "a string without its closing quote";
        if (close + 1 >= line.size() || line[close + 1] != ',')
            return "a closing quote without its comma";
        if (next < count) {
            store.push_back(line.substr(i + 1, close - i - 1));
            slots[next++] = store.back().c_str();
        }
        i = close + 2; // the character after the comma is skipped
    }
    return nullptr;
}

} // namespace

int initInGameText(int languages)
{
    if (languages <= 0)
        return 0;
    clearTables();
    std::ifstream f(std::string(baseDirectory()) + FILE_NAME, std::ios::binary);
    if (!f) {
        error("Can't open 'Content/Fonts/InGameText.txt'!", "");
        return 1;
    }
    std::string line;
    int lineNumber = 0;
    for (const TextBlock& b : BLOCKS)
        for (int language = 0; language < TEXT_LANGUAGES; language++) {
            const char** slots = b.slots + language * b.slotsPerLanguage;
            int32_t next = 0;
            for (int32_t k = 0; k < b.linesPerLanguage; k++) {
                if (!std::getline(f, line)) {
                    error("ERROR Reading 'Content/Fonts/InGameText.txt'!", "");
                    return 2;
                }
                lineNumber++;
                // With one language the other's lines are read past, so every block starts where it should.
                if (language >= languages)
                    continue;
                if (const char* fault = parseLine(line, slots, b.slotsPerLanguage, next)) {
                    error("Bad line in 'Content/Fonts/InGameText.txt'!",
                          ("line " + std::to_string(lineNumber) + ": " + fault).c_str());
                    return 3;
                }
            }
        }
    return 0;
}
