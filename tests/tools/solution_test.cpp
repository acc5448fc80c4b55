// The solution-run text form: the level, the figures and the held keys read and written back, and refused texts.
#include "content/solution.h"

#include <gtest/gtest.h>

namespace {

// The holds add up to 2 + 3 + 4 = 9 steps, the same as the "end 9" figure. The comments, the blank
// line and the unusual key order are there to be parsed.
const char SCRIPT[] = "# a run\n"
                      "level bonus 12   # the bonus family is the story family's\n"
                      "expect end 9 time 3 deaths 1 kills 2 pages 3 checkpoints 4\n"
                      "none 2\n"
                      "\n"
                      "right+jump 3\n"
                      "look-down+accept+left 4\n";

} // namespace

TEST(SolutionText, ReadsTheLevelTheFiguresAndTheKeys)
{
    SolutionScript s;
    std::string error;
    ASSERT_TRUE(parseSolutionText(SCRIPT, s, error)) << error;
    EXPECT_EQ(s.family, FAMILY_STORY);
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(solutionFiguresText(s.expected), "end 9 time 3 deaths 1 kills 2 pages 3 checkpoints 4");
    ASSERT_EQ(s.holds.size(), 3u);
    EXPECT_EQ(s.holds[1].line, 6) << "a hold names its line for messages";
    EXPECT_EQ(solutionSteps(s), 9);
    // Expanding gives one key mask a step: steps 0 and 1 hold nothing, 2 to 4 right and jump, 5 to
    // 8 the last three keys. Indexes 0, 2 and 8 therefore touch each hold once.
    const std::vector<uint16_t> keys = solutionExpand(s);
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(keys[2], KEY_RIGHT | KEY_JUMP);
    EXPECT_EQ(keys[8], KEY_LEFT | KEY_LOOK_DOWN | KEY_ACCEPT);

    // Written back (runs of equal keys joined) it reads as the same script.
    SolutionScript again = s;
    // The holds are rebuilt from the masks, so their line numbers and grouping need not match the
    // first script. The comparison below is on the expanded keys and the figures for that reason.
    again.holds = solutionHoldsOf(keys);
    SolutionScript back;
    ASSERT_TRUE(parseSolutionText(solutionText(again, {"written back"}), back, error)) << error;
    EXPECT_EQ(solutionExpand(back), keys);
    EXPECT_TRUE(back.expected == s.expected);
    // Keys are written in an order of their own, not the script's, which named left last.
    EXPECT_EQ(solutionKeysText(KEY_LEFT | KEY_LOOK_DOWN | KEY_ACCEPT), "left+look-down+accept");
}

TEST(SolutionText, RefusesWhatIsNotAScript)
{
    // Well-formed lines that the cases build on, so that each text is refused for the one thing it
    // spoils or leaves out.
    const std::string level = "level story 1\n",
                      expect = "expect end 1 time 0 deaths 0 kills 0 pages 0 checkpoints 0\n";
    // Each reason is only a part of the expected message, so the words around it can change
    // without breaking the case. The last text asks for 16777216 + 1 steps, one more than 2 to the
    // power 24.
    const struct {
        std::string text, reason;
    } cases[] = {
        {expect + "right 5\n", "no 'level' line"},
        {level + "right 5\n", "no 'expect' line"},
        {level + expect, "no steps"},
        {"level story 17\n" + expect + "right 1\n", "a level the game has"},
        {"level novice 11\n" + expect + "right 1\n", "a level the game has"},
        {"level lesson 0\nlevel lesson 1\n" + expect + "right 1\n", "a second 'level'"},
        {level + "expect end 1 time 0 deaths 0 kills 0 pages 0\nright 1\n", "no 'checkpoints'"},
        {level + "expect end 0 time 0 deaths 0 kills 0 pages 0 checkpoints 0\nright 1\n", "step 1 or later"},
        {level + "expect end 1 end 2 time 0 deaths 0 kills 0 pages 0 checkpoints 0\nright 1\n", "given twice"},
        {level + "expect end 1 time -3 deaths 0 kills 0 pages 0 checkpoints 0\nright 1\n", "bad value of 'time'"},
        {level + "expect end 1 time 0 deaths 0 kills 0 pages 0 checkpoints 0 lives 3\nright 1\n", "unknown figure"},
        {level + expect + "run 5\n", "unknown key 'run'"},
        {level + expect + "left+right 5\n", "two opposite keys"},
        {level + expect + "right+ 5\n", "no key"},
        {level + expect + "right 0\n", "1 or more steps"},
        {level + expect + "right\n", "1 or more steps"},
        {level + expect + "right 5 6\n", "1 or more steps"},
        {level + expect + "right 16777216\nright 1\n", "longer than a recording holds"},
    };
    for (const auto& c : cases) {
        // The script and the error are new for each case; a message left from the case before
        // could otherwise satisfy the search for the reason.
        SolutionScript s;
        std::string error;
        EXPECT_FALSE(parseSolutionText(c.text, s, error)) << "accepted: " << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error '" << error << "' does not say " << c.reason;
    }
}
