// Solution runs as text: the level line, the expected figures and the held keys with their step counts.
#include "content/solution.h"

#include <fstream>
#include <sstream>

namespace {

// Pairs one key bit with its word. The same table serves both writing and reading, so a key added
// to SolutionKey needs one row here to work both ways.
struct KeyName {
    uint16_t key;
    const char* name;
};
// In the order the text writes them.
constexpr KeyName KEY_NAMES[] = {
    {KEY_RIGHT, "right"},
    {KEY_LEFT, "left"},
    {KEY_UP, "up"},
    {KEY_DOWN, "down"},
    {KEY_JUMP, "jump"},
    {KEY_ATTACK, "attack"},
    {KEY_LOOK_LEFT, "look-left"},
    {KEY_LOOK_RIGHT, "look-right"},
    {KEY_LOOK_UP, "look-up"},
    {KEY_LOOK_DOWN, "look-down"},
    {KEY_ACCEPT, "accept"},
};
// A script may not hold both keys of a pair. solutionKeysOf tests the pairs after it has read
// every word, so the order of the words makes no difference.
constexpr uint16_t OPPOSITES[][2] = {
    {KEY_LEFT, KEY_RIGHT}, {KEY_UP, KEY_DOWN}, {KEY_LOOK_LEFT, KEY_LOOK_RIGHT}, {KEY_LOOK_UP, KEY_LOOK_DOWN}};

// Several words may lead to one family, as "story" and "bonus" do, so the table is read only from
// word to family; solutionFamilyName goes the other way.
struct FamilyWord {
    const char* word;
    SolutionFamily family;
};
constexpr FamilyWord FAMILY_WORDS[] = {{"story", FAMILY_STORY}, {"bonus", FAMILY_STORY},   {"novice", FAMILY_NOVICE},
                                       {"easy", FAMILY_NOVICE}, {"lesson", FAMILY_LESSON}, {"tut", FAMILY_LESSON}};

// A whole decimal number in [low, high].
bool number(const std::string& word, int64_t low, int64_t high, int32_t& out)
{
    // Ten digits at most keep the sum within 64 bits: even 9999999999 fits, though it is too big
    // for int32_t.
    if (word.empty() || word.size() > 10)
        return false;
    int64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // The range is tested on the 64-bit value, before the cast could cut it down. A refused word
    // leaves out as it was.
    if (v < low || v > high)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The figures of an expect line, each named once, all six present.
bool parseExpect(std::istringstream& words, SolutionFigures& f, std::string& why)
{
    // The member pointer lets one loop store whichever figure a word names, so the figures may
    // stand in any order.
    struct Field {
        const char* name;
        int32_t SolutionFigures::*value;
    };
    static constexpr Field FIELDS[] = {
        {"end", &SolutionFigures::end},       {"time", &SolutionFigures::time},
        {"deaths", &SolutionFigures::deaths}, {"kills", &SolutionFigures::kills},
        {"pages", &SolutionFigures::pages},   {"checkpoints", &SolutionFigures::checkpoints}};
    bool seen[6] = {};
    std::string name, value;
    while (words >> name) {
        int i = 0;
        while (i < 6 && name != FIELDS[i].name)
            i++;
        // The test i == 6 must come first, since seen and FIELDS have no seventh entry. A repeated
        // name is refused before its value is read, so the first value stays.
        if (i == 6 || seen[i] || !(words >> value) || !number(value, 0, SOLUTION_MAX_STEPS, f.*FIELDS[i].value)) {
            why = i == 6  ? "unknown figure '" + name + "'"
                : seen[i] ? "'" + name + "' given twice"
                          : "bad value of '" + name + "'";
            return false;
        }
        seen[i] = true;
    }
    for (int i = 0; i < 6; i++)
        if (!seen[i]) {
            why = std::string("no '") + FIELDS[i].name + "'";
            return false;
        }
    if (f.end < 1) {
        why = "the end is step 1 or later";
        return false;
    }
    return true;
}

} // namespace

// A figure added to SolutionFigures has to be added here, in solutionFiguresText and in the FIELDS
// of parseExpect, whose counts of 6 must grow with it.
bool operator==(const SolutionFigures& a, const SolutionFigures& b)
{
    return a.end == b.end && a.time == b.time && a.deaths == b.deaths && a.kills == b.kills && a.pages == b.pages &&
        a.checkpoints == b.checkpoints;
}

// Uses the words parseExpect reads, so figures within its ranges survive being written and read
// back.
std::string solutionFiguresText(const SolutionFigures& f)
{
    return "end " + std::to_string(f.end) + " time " + std::to_string(f.time) + " deaths " + std::to_string(f.deaths) +
        " kills " + std::to_string(f.kills) + " pages " + std::to_string(f.pages) + " checkpoints " +
        std::to_string(f.checkpoints);
}

// The other words are not written back: a script read with "bonus 3" comes out as "story 3".
const char* solutionFamilyName(SolutionFamily family)
{
    return family == FAMILY_NOVICE ? "novice" : family == FAMILY_LESSON ? "lesson" : "story";
}

bool solutionFamilyOf(const std::string& word, SolutionFamily& family)
{
    for (const FamilyWord& w : FAMILY_WORDS)
        if (word == w.word) {
            family = w.family;
            return true;
        }
    return false;
}

bool solutionLevelExists(SolutionFamily family, int32_t level)
{
    switch (family) {
    case FAMILY_STORY: return level >= 1 && level <= 16;
    case FAMILY_NOVICE: return level >= 1 && level <= 10;
    case FAMILY_LESSON: return level >= 0 && level <= 10;
    }
    // Reached only by a value outside the enum, since each family returns above.
    return false;
}

// Walks KEY_NAMES rather than the bits, so the order of the words is fixed: KEY_JUMP | KEY_RIGHT
// gives "right+jump".
std::string solutionKeysText(uint16_t keys)
{
    std::string text;
    for (const KeyName& k : KEY_NAMES)
        if (keys & k.key)
            text += (text.empty() ? "" : "+") + std::string(k.name);
    return text.empty() ? "none" : text;
}

bool solutionKeysOf(const std::string& text, uint16_t& keys, std::string& error)
{
    keys = 0;
    // "none" must stand alone: "none+jump" goes on to the loop and fails there as an unknown key.
    if (text == "none")
        return true;
    std::istringstream parts(text);
    std::string part;
    // An empty part, as in "right++jump", fails as an unknown key; a repeated key only sets its
    // bit again.
    while (std::getline(parts, part, '+')) {
        const KeyName* found = nullptr;
        for (const KeyName& k : KEY_NAMES)
            if (part == k.name)
                found = &k;
        if (!found) {
            error = "unknown key '" + part + "'";
            return false;
        }
        keys |= found->key;
    }
    // getline yields no empty part after a closing '+', so "right+" is caught here. An empty text
    // leaves keys at 0, which is tested first because text.back() needs a character.
    if (keys == 0 || text.back() == '+') {
        error = "no key in '" + text + "'";
        return false;
    }
    for (const auto& pair : OPPOSITES)
        if ((keys & pair[0]) && (keys & pair[1])) {
            error = "'" + text + "' holds two opposite keys";
            return false;
        }
    return true;
}

int32_t solutionSteps(const SolutionScript& s)
{
    int64_t n = 0;
    for (const SolutionHold& h : s.holds)
        n += h.steps;
    return static_cast<int32_t>(n); // the parser keeps the sum within SOLUTION_MAX_STEPS
}

// Undoes solutionHoldsOf: right for 3 steps and then none for 2 become five entries, the last two
// 0.
std::vector<uint16_t> solutionExpand(const SolutionScript& s)
{
    std::vector<uint16_t> keys;
    keys.reserve(static_cast<size_t>(solutionSteps(s)));
    for (const SolutionHold& h : s.holds)
        keys.insert(keys.end(), static_cast<size_t>(h.steps), h.keys);
    return keys;
}

std::vector<SolutionHold> solutionHoldsOf(const std::vector<uint16_t>& keys)
{
    std::vector<SolutionHold> holds;
    for (uint16_t k : keys) {
        // A new hold starts at 0 steps and the increment below counts the present one. Its line is
        // 0, as it comes from no text.
        if (holds.empty() || holds.back().keys != k)
            holds.push_back({k, 0, 0});
        holds.back().steps++;
    }
    return holds;
}

bool parseSolutionText(const std::string& text, SolutionScript& s, std::string& error)
{
    s = SolutionScript{};
    std::istringstream in(text);
    std::string line;
    bool levelSeen = false, expectSeen = false;
    int64_t steps = 0;
    int lineNo = 0;
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        lineNo++;
        // A comment runs from '#' to the end of its line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "level") {
            std::string family, n, rest;
            if (levelSeen)
                return fail("a second 'level' line");
            // The order matters: solutionFamilyOf must fill s.family before solutionLevelExists
            // reads it. "novice 12" passes the range of number but fails that last test.
            if (!(words >> family >> n) || (words >> rest) || !solutionFamilyOf(family, s.family) ||
                !number(n, 0, 16, s.level) || !solutionLevelExists(s.family, s.level))
                return fail("expected 'level <story|bonus|novice|lesson> <number>' of a level the game has");
            levelSeen = true;
        } else if (first == "expect") {
            std::string why;
            if (expectSeen)
                return fail("a second 'expect' line");
            if (!parseExpect(words, s.expected, why))
                return fail(
                    "expected 'expect end <step> time <steps> deaths <n> kills <n> pages <n> checkpoints <n>': " + why);
            expectSeen = true;
        } else {
            uint16_t keys;
            std::string why, count, rest;
            int32_t n;
            if (!solutionKeysOf(first, keys, why))
                return fail(why);
            if (!(words >> count) || (words >> rest) || !number(count, 1, SOLUTION_MAX_STEPS, n))
                return fail("expected '<keys> <steps>', keys joined by '+' (or 'none') and 1 or more steps");
            steps += n;
            // Tested after each hold, so the sum is refused as soon as it passes the limit and
            // solutionSteps can return it as int32_t.
            if (steps > SOLUTION_MAX_STEPS)
                return fail("the script runs longer than a recording holds");
            s.holds.push_back({keys, n, lineNo});
        }
    }
    // The lines may come in any order, so what is lacking is known only at the end; these messages
    // carry no line number.
    if (!levelSeen || !expectSeen || s.holds.empty()) {
        error = !levelSeen ? "no 'level' line" : !expectSeen ? "no 'expect' line" : "no steps";
        return false;
    }
    return true;
}

bool loadSolutionFile(const std::string& path, SolutionScript& s, std::string& error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (!parseSolutionText(ss.str(), s, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string solutionText(const SolutionScript& s, const std::vector<std::string>& comments)
{
    std::string text;
    for (const std::string& c : comments)
        text += "# " + c + "\n";
    text += "level " + std::string(solutionFamilyName(s.family)) + " " + std::to_string(s.level) + "\n";
    text += "expect " + solutionFiguresText(s.expected) + "\n";
    for (const SolutionHold& h : s.holds)
        text += solutionKeysText(h.keys) + " " + std::to_string(h.steps) + "\n";
    return text;
}
