// The in-game text tables: a whole generated table, the demo's own file, and a table of lines that test
// the string rules, the errors and what the slots hold after each.
#include "content/writers.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/ingametext.h"
#include "shell/log.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The six blocks as the file lays them out: slots and lines per language.
struct Block {
    // Points at language 0's first slot; language 1's slots follow directly, so both languages are
    // walked as one flat array of 2 * count pointers.
    const char** slots;
    // Both numbers are for one language, and count / lines gives the strings on a line: 314 / 157
    // = 2 titles, 471 / 157 = 3 description lines.
    int count, lines;
};
// The order is that of the file, and firstLine() adds up the entries before a block, so moving one
// breaks the line numbers. Both languages together take 2 * (157 + 157 + 1 + 40 + 253 + 26) = 1268
// lines.
const Block blocks[6] = {
    {&bbTitle[0][0][0], 314, 157}, {&bbDesc[0][0][0], 471, 157}, {&extraVidTitle[0][0], 8, 1},
    {&extraVidDesc[0][0], 40, 40}, {&extraCrd[0][0], 253, 253},  {&extraMisc[0][0], 26, 26},
};

// Block 0, language 1, slot 313 is index 1 * 314 + 313 = 627, the same pointer as
// bbTitle[1][156][1].
const char* slot(int block, int language, int i) { return blocks[block].slots[language * blocks[block].count + i]; }

// The text names its own place, so a string that lands in a wrong slot shows in the failure
// message where it came from.
std::string tag(int block, int language, int i)
{
    return "L" + std::to_string(language) + "B" + std::to_string(block) + "S" + std::to_string(i);
}

// Every slot with a text of its own, an equal share of the block's strings on each line.
std::vector<std::vector<std::string>> fullTable()
{
    std::vector<std::vector<std::string>> lines;
    // Block outside, language inside: the file holds a block for both languages before the next
    // block begins.
    for (int b = 0; b < 6; b++)
        for (int language = 0; language < 2; language++) {
            int per = blocks[b].count / blocks[b].lines;
            for (int k = 0; k < blocks[b].lines; k++) {
                std::vector<std::string> line;
                for (int s = 0; s < per; s++)
                    line.push_back(tag(b, language, k * per + s));
                lines.push_back(line);
            }
        }
    return lines;
}

// The first file line of a block's language part, counting from 0.
int firstLine(int block, int language)
{
    int line = 0;
    for (int b = 0; b < block; b++)
        line += 2 * blocks[b].lines;
    return line + language * blocks[block].lines;
}

class InGameText : public ::testing::Test {
protected:
    std::string folder, previousBase;
    void SetUp() override
    {
        freshHome();
        // The base directory outlives a test, so TearDown puts back the one found here.
        previousBase = baseDirectory();
        folder = std::string(getenv("HOME")) + "/game/";
        ASSERT_TRUE(folderSetBaseDirectory(folder.c_str()));
        for (const std::string& d : {folder, folder + "Content/", folder + "Content/Fonts/"})
            mkdir(d.c_str(), 0777);
    }
    void TearDown() override { folderSetBaseDirectory(previousBase.c_str()); }
    std::string file() const { return folder + "Content/Fonts/InGameText.txt"; }
    static std::string log() { return readFile(userDir() + "errorLog.txt"); }
    void writeTable(const std::vector<std::vector<std::string>>& lines) const
    {
        ASSERT_TRUE(writeTextTableFile(file().c_str(), lines));
    }
    // The generated table's text with line `index` (from 0) replaced, or dropped when `text` is null.
    void writeWithLine(size_t index, const char* text) const
    {
        writeTable(fullTable());
        std::string all = readFile(file()), out;
        size_t start = 0;
        for (size_t n = 0; start < all.size(); n++) {
            // The search relies on a newline at the end of every line, the last included; end + 1
            // is then the start of the next line.
            size_t end = all.find('\n', start);
            // An empty text still leaves a line behind; a null one removes it and moves the later
            // lines up by one.
            if (n != index)
                out += all.substr(start, end + 1 - start);
            else if (text)
                out += std::string(text) + "\n";
            start = end + 1;
        }
        writeFile(file(), out);
    }
};

void expectNoNullSlot()
{
    for (const Block& b : blocks)
        for (int i = 0; i < 2 * b.count; i++)
            ASSERT_NE(b.slots[i], nullptr) << "a slot without its text";
}

TEST_F(InGameText, AWholeTableFillsEverySlotInOrder)
{
    writeTable(fullTable());
    ASSERT_EQ(initInGameText(2), 0);
    EXPECT_EQ(errorRaised, 0);
    for (int b = 0; b < 6; b++)
        for (int language = 0; language < 2; language++)
            for (int i = 0; i < blocks[b].count; i++)
                ASSERT_STREQ(slot(b, language, i), tag(b, language, i).c_str());
    // These name the arrays by their own subscripts, as a check on the flat arithmetic of slot():
    // 156 * 2 + 1 = 313 and 10 * 3 + 2 = 32.
    EXPECT_STREQ(bbTitle[1][156][1], "L1B0S313");
    EXPECT_STREQ(bbDesc[0][10][2], "L0B1S32");
    EXPECT_STREQ(extraVidTitle[1][7], "L1B2S7");

    // Read for one language only, the blocks still start where they should.
    ASSERT_EQ(initInGameText(1), 0);
    EXPECT_STREQ(extraMisc[0][25], "L0B5S25");
    // The first load filled these slots, so an empty string here also shows that a load clears
    // what an earlier one left.
    EXPECT_STREQ(extraMisc[1][25], "");
    EXPECT_STREQ(bbTitle[1][0][0], "");
}

TEST_F(InGameText, TheDemoTextsReadWhole)
{
    const char* build = getenv("QUORVANE_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(folderSetBaseDirectory((std::string(build) + "/").c_str()));
    ASSERT_EQ(initInGameText(2), 0);
    EXPECT_EQ(errorRaised, 0);
    // The first and last slots of each block, in both languages: nothing shifted, nothing cut short.
    EXPECT_STREQ(bbTitle[0][0][0], "") << "ids 0 to 6 are no badge";
    EXPECT_STREQ(bbTitle[0][7][0], "Combo of Ten");
    EXPECT_STREQ(bbTitle[1][156][1], "踏破");
    EXPECT_STREQ(bbDesc[0][24][0], "Finish a level in standard");
    EXPECT_STREQ(bbDesc[1][156][2], "どちらかのモードでクリア。");
    EXPECT_STREQ(extraVidTitle[0][0], "The Last House");
    EXPECT_STREQ(extraVidTitle[1][7], "帰り道");
    EXPECT_STREQ(extraVidDesc[0][39], "book closes behind her.");
    EXPECT_STREQ(extraCrd[0][0], "QUORVANE");
    EXPECT_STREQ(extraCrd[1][252], "この本の絵と音はすべて、ゲーム自身のコードが一から作りあげました。");
    EXPECT_STREQ(extraMisc[0][0], "A token is in your hand:");
    EXPECT_STREQ(extraMisc[1][25], "四番目のレベルへ進もう。");
}

TEST_F(InGameText, LinesAreReadByTheStringRules)
{
    const std::string longText(2043, 'x'); // with its quotes, comma and blank the line is 2047 characters
    const std::string tooLong = "\"" + longText + "x\", ";
    const std::string longest = "\"" + longText + "\", ";
    const int vidTitles = firstLine(2, 0);
    const struct {
        const char* name;
        int line;
        std::string text;
        int result;
        const char* fault; // the log line's detail after "line N: "
        // Addresses of slots, not their texts, since the load changes the pointers stored there.
        std::vector<std::pair<const char**, std::string>> slots;
    } cases[] = {
        {"two strings",
         0,
         "\"a\", \"b\", ",
         0,
         nullptr,
         {{&bbTitle[0][0][0], "a"}, {&bbTitle[0][0][1], "b"}, {&bbTitle[0][1][0], "L0B0S2"}}},
        {"no string: the next line's take the slots",
         0,
         "",
         0,
         nullptr,
         {{&bbTitle[0][0][0], "L0B0S2"}, {&bbTitle[0][155][1], "L0B0S313"}, {&bbTitle[0][156][0], ""}}},
        {"a string with commas",
         0,
         "\"x,y\", ",
         0,
         nullptr,
         {{&bbTitle[0][0][0], "x,y"}, {&bbTitle[0][0][1], "L0B0S2"}}},
        {"text between strings is ignored",
         0,
         "one \"a\", two \"\", three",
         0,
         nullptr,
         {{&bbTitle[0][0][0], "a"}, {&bbTitle[0][0][1], ""}, {&bbTitle[0][1][0], "L0B0S2"}}},
        {"a string as long as a line may be", 0, longest, 0, nullptr, {{&bbTitle[0][0][0], longText}}},
        {"surplus strings stay in their language",
         vidTitles,
         "\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", ",
         0,
         nullptr,
         {{&extraVidTitle[0][7], "8"}, {&extraVidTitle[1][0], "L1B2S0"}, {&extraVidDesc[0][0], "L0B3S0"}}},
        {"a blank before the comma",
         0,
         "\"a\" , \"b\",",
         3,
         "line 1: a closing quote without its comma",
         {{&bbTitle[0][0][0], ""}, {&bbTitle[1][0][0], ""}}},
        {"no closing quote",
         5,
         "\"a\", \"b",
         3,
         "line 6: a string without its closing quote",
         {{&bbTitle[0][4][0], "L0B0S8"}, {&bbTitle[0][5][0], "a"}, {&bbTitle[0][5][1], ""}}},
        {"the character after a comma is skipped",
         0,
         "\"a\",\"b\", ",
         3,
         "line 1: a string without its closing quote",
         {{&bbTitle[0][0][0], "a"}}},
        {"a line too long", vidTitles, tooLong, 3, "line 629: the line is too long", {{&extraVidTitle[0][0], ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An error raised by one case would otherwise still be set in the next.
        errorRaised = 0;
        GAME_STATE = GAME_STATE_MENU;
        writeWithLine(c.line, c.text.c_str());
        EXPECT_EQ(initInGameText(2), c.result);
        for (const auto& s : c.slots)
            EXPECT_STREQ(*s.first, s.second.c_str());
        // Holds after a failed load too: a slot that was not reached has an empty string, not
        // null.
        expectNoNullSlot();
        if (c.fault) {
            EXPECT_EQ(errorRaised, 1) << "a table with a format error is fatal";
            EXPECT_NE(log().find(std::string("Bad line in 'Content/Fonts/InGameText.txt'! ") + c.fault + "\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(errorRaised, 0);
        }
    }
}

TEST_F(InGameText, AMissingOrShortFileIsFatal)
{
    // SetUp makes the folders but no table, so this call succeeds without the file being there.
    EXPECT_EQ(initInGameText(0), 0) << "no language asks for nothing";
    EXPECT_EQ(errorRaised, 0);

    // 1 stands for a file that cannot be opened, 2 below for one that ends early and 3 above for a
    // bad line.
    EXPECT_EQ(initInGameText(2), 1);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(log().find("Can't open 'Content/Fonts/InGameText.txt'! \n"), std::string::npos);
    expectNoNullSlot();

    errorRaised = 0;
    // 1267 is the last of the 1268 lines, counted from 0. Without it just the final string is
    // lacking, and the ones before it stay loaded.
    writeWithLine(1267, nullptr);
    EXPECT_EQ(initInGameText(2), 2);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(log().find("ERROR Reading 'Content/Fonts/InGameText.txt'! \n"), std::string::npos);
    EXPECT_STREQ(extraMisc[1][24], "L1B5S24");
    EXPECT_STREQ(extraMisc[1][25], "");
    expectNoNullSlot();
}

} // namespace
