// The replay byte, the run-length code, the replay file and its refusals, the input dump, and the
// recording and playback parts of the input step.
#include "input_driver.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/testhome.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- an independent reference for the byte and the run-length code ----

// The six digits of a step: 0 none, 1 left or up, 2 right or down; attack and jump 0 or 1.
struct Digits {
    // The digits stand in the order of their weights in fullSum; the brace lists in the tests rely
    // on it.
    int mx, my, attack, jump, lx, ly;
    bool operator==(const Digits& o) const
    {
        return mx == o.mx && my == o.my && attack == o.attack && jump == o.jump && lx == o.lx && ly == o.ly;
    }
};

std::string text(const Digits& d)
{
    char t[96];
    snprintf(t, sizeof t, "mx %d my %d attack %d jump %d lx %d ly %d", d.mx, d.my, d.attack, d.jump, d.lx, d.ly);
    return t;
}

// Each weight is the product of the digit ranges before it (3, 3, 2, 2, 3, 3), so no two tuples
// share a sum. The sums run from 0 to 2 + 6 + 9 + 18 + 72 + 216 = 323, which is more than a byte
// holds.
int fullSum(const Digits& d)
{
    const int weights[6] = {1, 3, 9, 18, 36, 108};
    const int digits[6] = {d.mx, d.my, d.attack, d.jump, d.lx, d.ly};
    int s = 0;
    for (int i = 0; i < 6; i++)
        s += weights[i] * digits[i];
    return s;
}

// A sum of 256 or more loses its whole look part and keeps movement and buttons, at most 2 + 6 + 9
// + 18 = 35. Look right and down alone is 72 + 216 = 288 and becomes 0, while right with look left
// and down is 2 + 36 + 216 = 254 and stays.
int referenceByte(const Digits& d)
{
    int s = fullSum(d);
    return s < 256 ? s : s - 36 * d.lx - 108 * d.ly;
}

// Gives 3 * 3 * 2 * 2 * 3 * 3 = 324 tuples, 68 more than there are byte values.
std::vector<Digits> allTuples()
{
    std::vector<Digits> v;
    for (int mx = 0; mx < 3; mx++)
        for (int my = 0; my < 3; my++)
            for (int a = 0; a < 2; a++)
                for (int j = 0; j < 2; j++)
                    for (int lx = 0; lx < 3; lx++)
                        for (int ly = 0; ly < 3; ly++)
                            v.push_back({mx, my, a, j, lx, ly});
    return v;
}

int32_t axis(int digit) { return digit == 1 ? -1 : digit == 2 ? 1 : 0; }
// Only the sign counts, so this undoes axis and also accepts values beyond -1 and 1.
int digit(int32_t v) { return v < 0 ? 1 : v > 0 ? 2 : 0; }

InputState stateOf(const Digits& d)
{
    // The fields outside the six digits stay zero, the analog ones among them.
    InputState s = {};
    s.moveX = axis(d.mx);
    s.moveY = axis(d.my);
    s.attack = (uint32_t)d.attack;
    s.jump = (uint32_t)d.jump;
    s.lookX = axis(d.lx);
    s.lookY = axis(d.ly);
    return s;
}

// Attack and jump are taken as they are, so a decoder that gave a button any value but 0 or 1
// would fail the comparison.
Digits digitsOf(const InputState& s)
{
    return {digit(s.moveX), digit(s.moveY), (int)s.attack, (int)s.jump, digit(s.lookX), digit(s.lookY)};
}

// Maximal runs of equal bytes, each cut into pieces of at most 256; a piece of 256 has count 0.
std::vector<uint8_t> referenceRle(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < in.size();) {
        size_t j = i;
        while (j < in.size() && in[j] == in[i])
            j++;
        // A run of 300 gives a piece of 256 and then one of 44.
        for (size_t left = j - i; left > 0;) {
            size_t piece = left < 256 ? left : 256;
            out.push_back(in[i]);
            // The mask turns 256 into 0; the other piece lengths, 1 to 255, are stored unchanged.
            out.push_back((uint8_t)(piece & 0xFF));
            left -= piece;
        }
        i = j;
    }
    return out;
}

// Replaces the recording as if its steps had been played. There is no bounds check, so the bytes
// must fit RawInput; what lies behind them keeps its old content.
void setRecording(const std::vector<uint8_t>& bytes)
{
    memcpy(RawInput, bytes.data(), bytes.size());
    RawInputIndex = (int32_t)bytes.size();
}

// RecCompressedInd is the index of the last encoded byte, not a count, so -1 yields an empty
// vector.
std::vector<uint8_t> encoded() { return std::vector<uint8_t>(RecCompressed, RecCompressed + RecCompressedInd + 1); }

std::string hex(const std::vector<uint8_t>& v, size_t limit = 16)
{
    std::string s;
    char t[4];
    for (size_t i = 0; i < v.size() && i < limit; i++) {
        snprintf(t, sizeof t, "%02x ", v[i]);
        s += t;
    }
    if (v.size() > limit)
        s += "...";
    return s;
}

std::string errorLogText() { return readFile(std::string(saveDirectory()) + "errorLog.txt"); }

// Opening the stream this way truncates an existing file, so the new bytes replace a saved replay
// completely.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void putI32(std::vector<uint8_t>& v, int32_t x)
{
    // Low byte first. The cast to unsigned keeps the shift well defined for negative values: -2 is
    // written as fe ff ff ff.
    for (int i = 0; i < 4; i++)
        v.push_back((uint8_t)((uint32_t)x >> (8 * i)));
}

// Reverses putI32. The step through uint8_t stops a char above 0x7F from spreading its sign into
// the higher bytes. The caller must have checked that four bytes exist at the offset.
int32_t i32At(const std::string& s, size_t offset)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
        u |= (uint32_t)(uint8_t)s[offset + i] << (8 * i);
    return (int32_t)u;
}

} // namespace

// ---- the byte ----

TEST(ReplayByte, EveryTupleEncodesAndEveryByteDecodesAsTheReference)
{
    int marks = 0;
    std::map<int, Digits> plain; // the bytes whose tuple keeps its look part
    for (const Digits& d : allTuples()) {
        InputState s = stateOf(d);
        int got = replayEncodeFrame(&s, false);
        ASSERT_EQ(got, referenceByte(d)) << text(d);
        if (got == REPLAY_RESPAWN_MARK)
            marks++;
        // While the girl is dead only the restore mark changes: it keeps its movement.
        int dead = replayEncodeFrame(&s, true);
        // With the girl dead the mark's tuple loses its look part: 254 - 36 - 216 = 2. The other
        // bytes come out as they do while she is alive.
        EXPECT_EQ(dead, got == REPLAY_RESPAWN_MARK ? got - 36 * d.lx - 108 * d.ly : got) << "dead, " << text(d);
        EXPECT_NE(dead, REPLAY_RESPAWN_MARK) << "dead, " << text(d);
        // Only sums below 256 must be unique; the larger ones fall back onto bytes from 0 to 35
        // that a tuple without look already uses.
        if (fullSum(d) < 256) {
            ASSERT_EQ(plain.count(got), 0u) << "two tuples give byte " << got;
            plain[got] = d;
        }
    }
    EXPECT_EQ(marks, 1) << "only move right, look left, look down gives the restore mark";
    // With no duplicates, 256 entries mean that each byte value has exactly one plain tuple, so
    // the lookup in the loop below cannot add an empty one.
    ASSERT_EQ(plain.size(), 256u);
    for (int b = 0; b < 256; b++) {
        InputState s = {};
        s.start = 1; // the devices' own fields are not the byte's
        replayDecodeFrame((ReplayFrameByte)b, &s);
        ASSERT_EQ(digitsOf(s), plain[b]) << "byte " << b << " decodes to " << text(digitsOf(s));
        EXPECT_EQ(s.start, 1u);
        EXPECT_EQ(replayEncodeFrame(&s, false), b) << "byte " << b << " does not re-encode to itself";
    }
}

TEST(ReplayByte, ListedBytes)
{
    // The expected bytes are worked out by hand from the weights, for instance 2 + 9 + 36 + 108 =
    // 155 for right, attack and look up-left. The case that gives 31 has a full sum of 319 and
    // keeps 1 + 3 + 9 + 18.
    const struct {
        const char* name;
        Digits d;
        bool dead;
        int byte;
    } cases[] = {
        {"no input", {0, 0, 0, 0, 0, 0}, false, 0},
        {"jump only", {0, 0, 0, 1, 0, 0}, false, 18},
        {"right, attack, look up-left", {2, 0, 1, 0, 1, 1}, false, 155},
        {"right, look left, look down", {2, 0, 0, 0, 1, 2}, false, 254},
        {"right, look left, look down, girl dead", {2, 0, 0, 0, 1, 2}, true, 2},
        {"right, look right, look down: 288", {2, 0, 0, 0, 2, 2}, false, 2},
        {"left, up, attack, jump, look right, look down", {1, 1, 1, 1, 2, 2}, false, 31},
        {"right, attack, look up-left, girl dead", {2, 0, 1, 0, 1, 1}, true, 155},
    };
    for (const auto& c : cases) {
        InputState s = stateOf(c.d);
        EXPECT_EQ(replayEncodeFrame(&s, c.dead), c.byte) << c.name;
    }
}

// ---- the run-length code ----

class ReplayCodeTest : public ::testing::Test {
protected:
    // Tests share these globals, so each starts with new buffers and cleared error marks. The
    // state must not be replay here, because encodeRecording then leaves its buffer alone.
    void SetUp() override
    {
        inputInit();
        ASSERT_NE(RawInput, nullptr);
        GAME_STATE = GAME_STATE_PLAY;
        RawInputOverflow = 0;
        errorRaised = 0;
    }
    void TearDown() override { inputCleanup(); }
};

TEST_F(ReplayCodeTest, ListedEncodings)
{
    auto run = [](size_t n, uint8_t b) { return std::vector<uint8_t>(n, b); };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The lengths lie on both sides of the 256 limit, where a count byte turns to 0 and a second
    // pair begins. A run of exactly 256 must not be followed by an empty pair.
    const struct {
        const char* name;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    } cases[] = {
        {"300 x b", run(300, 9), {9, 0, 9, 44}},
        {"257 x b", run(257, 9), {9, 0, 9, 1}},
        {"256 x b", run(256, 9), {9, 0}},
        {"255 x b", run(255, 9), {9, 255}},
        {"511 x b", run(511, 9), {9, 0, 9, 255}},
        {"512 x b", run(512, 9), {9, 0, 9, 0}},
        {"513 x b", run(513, 9), {9, 0, 9, 0, 9, 1}},
        {"first byte 255", {255, 0, 0, 0}, {255, 1, 0, 3}},
        {"256 x 7 then 8, 8", cat(run(256, 7), {8, 8}), {7, 0, 8, 2}},
        {"256 x 7 then 8", cat(run(256, 7), {8}), {7, 0, 8, 1}},
        {"one byte", {42}, {42, 1}},
    };
    for (const auto& c : cases) {
        setRecording(c.in);
        encodeRecording();
        EXPECT_EQ(encoded(), c.out) << c.name << ": got " << hex(encoded());
        EXPECT_EQ(RecCompressedInd, (int32_t)c.out.size() - 1) << c.name;
    }
    // Only the index is reset; RawInput still holds the last case, so the result shows that the
    // index alone decides the length.
    RawInputIndex = 0;
    encodeRecording();
    EXPECT_EQ(RecCompressedInd, -1) << "an empty recording";
    ASSERT_TRUE(decodeRecording());
    EXPECT_EQ(RawInputIndex, 0);
}

TEST_F(ReplayCodeTest, RandomRecordingsRoundTripAndMatchTheReference)
{
    // A fixed seed makes a failing trial repeat.
    std::mt19937 rng(1234);
    const size_t forced[] = {255, 256, 257, 511, 512, 513};
    for (int trial = 0; trial < 60; trial++) {
        std::vector<uint8_t> in;
        if (trial % 3 == 0)
            in.push_back(255);
        while (in.size() < 6000) {
            uint8_t b = (uint8_t)(rng() % 4 == 0 ? 255 : rng() % 256);
            // One run in five gets a length next to a multiple of 256. Neighbouring runs may draw
            // the same byte and join, which is why the reference looks for maximal runs itself.
            size_t n = rng() % 5 == 0 ? forced[rng() % 6] : 1 + rng() % 4;
            in.insert(in.end(), n, b);
        }
        setRecording(in);
        encodeRecording();
        ASSERT_EQ(encoded(), referenceRle(in)) << "trial " << trial << ": got " << hex(encoded());
        memset(RawInput, 0xEE, in.size() + 10); // decoding must clear what it does not write
        ASSERT_TRUE(decodeRecording());
        ASSERT_EQ(RawInputIndex, (int32_t)in.size()) << "trial " << trial;
        // The ten bytes after the recording held 0xEE as well, so reading 0 there proves the
        // clearing goes past the last decoded byte.
        for (size_t i = 0; i < in.size() + 10; i++)
            ASSERT_EQ(RawInput[i], i < in.size() ? in[i] : 0) << "trial " << trial << ", byte " << i;
    }
}

TEST_F(ReplayCodeTest, EncodingThatDoesNotFitIsRefused)
{
    // 500,000 changes fill the encoded buffer exactly; one more does not fit.
    for (int32_t i = 0; i < 500001; i++)
        RawInput[i] = (uint8_t)(i & 1);
    // Alternating bytes are the worst case: each is a run of its own and takes two bytes, so
    // 500,000 of them need 1,000,000 and the last index is 999,999.
    RawInputIndex = 500000;
    encodeRecording();
    EXPECT_EQ(RecCompressedInd, 999999);
    EXPECT_EQ(RawInputOverflow, 0);
    RawInputIndex = 500001;
    encodeRecording();
    EXPECT_EQ(RecCompressedInd, -1) << "a coding that does not fit is not stored cut short";
    EXPECT_EQ(RawInputOverflow, 1);
}

TEST_F(ReplayCodeTest, EncodeLeavesTheBufferAloneInAReplay)
{
    setRecording({1, 2, 3});
    encodeRecording();
    ASSERT_EQ(RecCompressedInd, 5);
    // In a replay the encoded buffer is the source being played. The second call must therefore
    // keep the three pairs of {1, 2, 3} and ignore the 7.
    GAME_STATE = GAME_STATE_REPLAY;
    setRecording({7});
    encodeRecording();
    EXPECT_EQ(encoded(), (std::vector<uint8_t>{1, 1, 2, 1, 3, 1}));
}

TEST_F(ReplayCodeTest, DecodingStopsAtTheEndOfRawInput)
{
    // 65,536 pairs of 256 fill RawInput exactly; one pair more would write past it.
    for (int32_t pairs : {65536, 65537}) {
        for (int32_t j = 0; j < pairs; j++) {
            // The value changes from pair to pair, so the last byte shows which pair filled it:
            // pair 65,535 has the low byte 255.
            RecCompressed[2 * j] = (uint8_t)j;
            RecCompressed[2 * j + 1] = 0;
        }
        // Two bytes a pair, less one for the last index: 131,071 for the pairs that fit and
        // 131,073 for those that do not.
        RecCompressedInd = 2 * pairs - 1;
        errorRaised = 0;
        bool ok = decodeRecording();
        if (pairs == 65536) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(RawInputIndex, RAW_INPUT_SIZE);
            EXPECT_EQ(RawInput[RAW_INPUT_SIZE - 1], 255);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(RawInputIndex, 0) << "nothing is left to be played";
            EXPECT_EQ(errorRaised, 1);
        }
    }
    // GAME_STATE outlives the test, and the refused decoding above raised an error.
    GAME_STATE = GAME_STATE_MENU;
}

// ---- the replay file ----

class ReplayFileTest : public ReplayCodeTest {
protected:
    std::string dir;
    void SetUp() override
    {
        // The base set-up comes first, as it creates the buffers and resets the error marks.
        ReplayCodeTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char t[] = "/tmp/quorvane-replay-XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        snprintf(Dir, sizeof Dir, "%s/", t);
        // Level 0 makes playbackSave write nothing, so a test that wants a file sets a level
        // first.
        RawInputLevel = 0;
        CURRENT_LEVEL = 0;
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        ReplayCodeTest::TearDown();
    }
    // Dir already ends in a slash and the game adds another. The double slash is kept because the
    // log messages are compared with this exact text.
    std::string replayPath() const { return dir + "//playback.rpy"; }
};

TEST_F(ReplayFileTest, PlaybackFileHoldsTheListedBytesAndLoadsBack)
{
    RawInputLevel = 3;
    setRecording(std::vector<uint8_t>(300, 0));
    encodeRecording();
    playbackSave();
    ASSERT_EQ(errorRaised, 0);
    // Level 3, then last index 3, each as four bytes with the low one first, then the pairs (0,
    // 256) and (0, 44) for 300 zeros. The length is passed because the text contains zero bytes.
    const std::string want("\x03\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x2c", 12);
    EXPECT_EQ(readFile(replayPath()), want);
    EXPECT_FALSE(fs::exists(replayPath() + ".tmp")) << "the file is written whole, then renamed";

    // The values in memory are spoiled first, so that what is checked below can only come from the
    // file. The 400 fives reach past the 300 decoded bytes and show whether the rest is cleared.
    RawInputLevel = 7;
    RecCompressedInd = -1;
    memset(RawInput, 5, 400);
    ASSERT_TRUE(playbackLoad());
    EXPECT_EQ(RawInputLevel, 3);
    EXPECT_EQ(CURRENT_LEVEL, 3);
    EXPECT_EQ(RecCompressedInd, 3);
    ASSERT_TRUE(decodeRecording());
    EXPECT_EQ(RawInputIndex, 300);
    EXPECT_EQ(RawInput[299], 0);
    EXPECT_EQ(RawInput[300], 0);

    // An empty recording round-trips as a length of -1.
    RawInputIndex = 0;
    encodeRecording();
    playbackSave();
    // Only the eight-byte header remains, with -1 as ff ff ff ff. The level is still the 3 taken
    // from the file loaded above.
    EXPECT_EQ(readFile(replayPath()), std::string("\x03\x00\x00\x00\xff\xff\xff\xff", 8));
    ASSERT_TRUE(playbackLoad());
    EXPECT_EQ(RecCompressedInd, -1);
}

TEST_F(ReplayFileTest, NothingIsSavedForLevelZeroAndAFailedCreateIsFatal)
{
    setRecording({1, 1, 2});
    encodeRecording();
    playbackSave();
    EXPECT_FALSE(fs::exists(replayPath())) << "RawInputLevel 0: nothing started";
    EXPECT_EQ(errorRaised, 0);

    RawInputLevel = 2;
    // The folder does not exist, so the file cannot be created in it. The level is set now, since
    // at level 0 the save would end before trying.
    snprintf(Dir, sizeof Dir, "%s/missing-folder/", dir.c_str());
    playbackSave();
    EXPECT_EQ(errorRaised, 1);
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_NE(errorLogText().find("IO ERROR: Can't create: " + dir + "/missing-folder//playback.rpy"),
              std::string::npos);
}

TEST_F(ReplayFileTest, MissingFileIsLoggedAndLeavesNoRecording)
{
    // logmsg writes nothing while DEBUG_FLAG is 0, so the flag is raised before a line is looked
    // for in the log.
    DEBUG_FLAG = 1;
    RawInputLevel = 4;
    setRecording({1, 2});
    encodeRecording();
    ASSERT_EQ(RecCompressedInd, 3);
    EXPECT_FALSE(playbackLoad());
    EXPECT_EQ(errorRaised, 0) << "a missing file is not fatal";
    EXPECT_EQ(RecCompressedInd, -1) << "the recording in memory is not played in its place";
    EXPECT_EQ(RawInputLevel, 4);
    // SetUp left CURRENT_LEVEL at 0, so the 4 comes from RawInputLevel and not from a file.
    EXPECT_EQ(CURRENT_LEVEL, 4);
    EXPECT_NE(errorLogText().find("IO ERROR: Can't open to read: " + replayPath()), std::string::npos);
    DEBUG_FLAG = 0;
}

TEST_F(ReplayFileTest, HostileFilesAreRefused)
{
    // Builds a header and a payload of pairs with the value 7. The payload size is given apart
    // from the length field, so that the two can disagree.
    auto file = [](int32_t level, int32_t ind, size_t payload, uint8_t count) {
        std::vector<uint8_t> v;
        putI32(v, level);
        putI32(v, ind);
        for (size_t i = 0; i < payload; i++)
            v.push_back(i % 2 ? count : (uint8_t)7);
        return v;
    };
    // A sound length is odd, at most 999,999, and one less than the payload size. Each case breaks
    // one rule and names the reason expected: length 2 with three bytes agrees in size but ends
    // inside a pair, and 65,537 pairs of 256 give 16,777,472 bytes, 256 more than RawInput holds.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"length -2", file(3, -2, 0, 1), "length out of range"},
        {"length 1,000,000", file(3, 1000000, 64, 1), "length out of range"},
        {"length 1,000,001 with its bytes", file(3, 1000001, 1000002, 1), "length out of range"},
        {"even length", file(3, 2, 3, 1), "length out of range"},
        {"size one short", file(3, 5, 5, 1), "size does not match its length"},
        {"size one long", file(3, 5, 7, 1), "size does not match its length"},
        {"65,537 zero-count pairs", file(3, 2 * 65537 - 1, 2 * 65537, 0), "expands past its buffer"},
        {"level 0", file(0, 1, 2, 1), "level out of range"},
        {"level 99", file(99, 1, 2, 1), "level out of range"},
        {"level -1", file(-1, 1, 2, 1), "level out of range"},
        {"seven bytes", std::vector<uint8_t>(7, 0), "too short"},
        {"empty file", {}, "too short"},
    };
    DEBUG_FLAG = 0; // a refused file is written to the log all the same
    for (const auto& c : cases) {
        // A good recording is loaded first: a refused file must not leave it to be played.
        RawInputLevel = 5;
        setRecording(std::vector<uint8_t>(10, 3));
        encodeRecording();
        playbackSave();
        ASSERT_TRUE(playbackLoad());
        // Cleared after the good load, so that the checks below speak only for the refused file.
        errorRaised = 0;
        GAME_STATE = GAME_STATE_PLAY;

        writeFile(replayPath(), c.bytes);
        EXPECT_FALSE(playbackLoad()) << c.name;
        EXPECT_EQ(errorRaised, 0) << c.name << ": a refused file never ends the game";
        EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY) << c.name;
        EXPECT_EQ(RecCompressedInd, -1) << c.name;
        EXPECT_EQ(RawInputLevel, 5) << c.name << ": the file's level is not taken";
        EXPECT_NE(errorLogText().find(std::string(c.reason) + ": " + replayPath()), std::string::npos)
            << c.name << ": no error line naming the reason and the file";
        // Decoding still succeeds after a refusal, because a last index of -1 is an empty
        // recording.
        ASSERT_TRUE(decodeRecording());
        EXPECT_EQ(RawInputIndex, 0) << c.name;
    }
    DEBUG_FLAG = 0;
}

TEST_F(ReplayFileTest, InputDumpWritesTheWholeStateAtItsOffsets)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The dump goes to the current folder, so the test moves into its temporary one, and moves
    // back before TearDown deletes it.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Starts from a cleared state, so the fields not set below must appear as zeros in the dump.
    nukeInput();
    menuUp = 101;
    menuEscapeFlag = 123;
    menuOther = 124;
    menuOtherFlag = 126;
    vib[0] = 201;
    vib[15] = 216;
    inCurButton[0] = 301;
    inOldButton[7] = 408;
    in_data[0].start = 501;
    in_data[1].attack = 602;
    in_kb_data[0].moveXf = 1.5f;
    in_kb_data[1].attack = 802;
    dumpInput();
    std::string d = readFile("inputdump.bin");
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(d.size(), 636u);
    // The offsets fix the layout: each input state takes 92 bytes, the two of in_data start at 268
    // and the two of in_kb_data at 452, which ends the file at 452 + 184 = 636. 0x3FC00000 is the
    // bit pattern of 1.5f.
    const struct {
        size_t offset;
        int32_t value;
    } fields[] = {
        {0, 101},
        {88, 123},
        {92, 0},
        {100, 0},
        {104, 124},
        {112, 126},
        {116, 0},
        {136, 0},
        {140, 201},
        {200, 216},
        {204, 301},
        {264, 408},
        {268, 501},
        {268 + 92 + 88, 602},
        {452 + 16, 0x3FC00000},
        {452 + 92 + 88, 802},
    };
    for (const auto& f : fields)
        EXPECT_EQ(i32At(d, f.offset), f.value) << "offset " << f.offset;
}

// ---- recording and playback in the input step ----

TEST_F(InputTest, RecordingHoldsExactlyWhatTheWorldSaw)
{
    GAME_STATE = GAME_STATE_PLAY;
    AiAgent girl = {};
    girl.health = 100;
    girl.action = AN_IDLE;
    girlAI = &girl;
    // The pad: move, its analog x, look, jump, attack; the keyboard move bindings held: l r u d.
    auto pad = [](int32_t mx, float mxf, int32_t lx, int32_t ly, uint32_t jump, uint32_t attack) {
        // The look axes get 0.9 instead of a full 1, so the test can tell whether the step passes
        // raw analog values on to the world.
        InputState s = {};
        s.moveX = mx;
        s.moveXf = mxf;
        s.lookX = lx;
        s.lookXf = 0.9f * (float)lx;
        s.lookY = ly;
        s.lookYf = 0.9f * (float)ly;
        s.jump = jump;
        s.attack = attack;
        return s;
    };
    const struct {
        InputState pad;
        const char* keys;
    } script[] = {
        {pad(0, 0, 0, 0, 0, 0), ""},       {pad(0, 0, 0, 0, 0, 0), "r"},
        {pad(0, 0, 0, 0, 0, 0), "rl"},     // right beats left
        {pad(-1, -0.7f, 0, 0, 0, 0), "r"}, // stick left with key right: -1
        {pad(0, 0, 1, 1, 0, 0), ""},       // look right and down: 288, the look is dropped
        {pad(1, 1, -1, 1, 0, 0), ""},      // 254 while alive is kept
        {pad(0, 0, 0, 0, 7, 3), "ud"},     // any held button is 1
    };
    auto bind = [](char k) {
        return k == 'l' ? inArray[IN_KB_M_LF]
            : k == 'r'  ? inArray[IN_KB_M_RT]
            : k == 'u'  ? inArray[IN_KB_M_UP]
                        : inArray[IN_KB_M_DN];
    };
    // The keys of the previous step are released before the new ones are pressed, so each step
    // holds exactly the keys in its row.
    std::string held;
    for (size_t i = 0; i < sizeof script / sizeof script[0]; i++) {
        for (char k : held)
            pushKey(bind(k), false);
        held = script[i].keys;
        for (char k : held)
            pushKey(bind(k), true);
        fakePad.in = script[i].pad;
        runStep();
        ASSERT_EQ(RawInputIndex, (int32_t)i + 1);
        InputState seen = {};
        // Decoding the recorded byte gives what a later replay will feed the world; it must equal
        // what the world received in this step.
        replayDecodeFrame(RawInput[i], &seen);
        EXPECT_EQ(worldFields(*in_cur), worldFields(seen)) << "step " << i << ", byte " << (int)RawInput[i];
        // The analog value is replaced by the whole one, so a stick at -0.7 counts as -1.
        // Otherwise play could move by amounts that the byte cannot hold.
        EXPECT_EQ(in_cur->moveXf, (float)in_cur->moveX) << "step " << i;
        EXPECT_EQ(in_cur->lookYf, (float)in_cur->lookY) << "step " << i;
    }
    // The last step is up (3), attack (9) and jump (18): up wins over down, and the pad's 7 and 3
    // count as 1 each.
    const uint8_t want[] = {0, 2, 2, 1, 0, 254, 3 + 9 + 18};
    for (size_t i = 0; i < sizeof want; i++)
        EXPECT_EQ(RawInput[i], want[i]) << "step " << i;
}

TEST_F(InputTest, RestoreMarkAndTheDeadGirlsConfirm)
{
    AiAgent girl = {};
    girl.action = AN_IDLE;
    girlAI = &girl;
    // Step by step: is the girl dead, the pad's look (254 with move right), Return pressed.
    const struct {
        bool dead;
        bool look254;
        bool enter;
    } script[] = {
        {false, false, false}, {false, true, false},  {true, true, false},
        {true, false, true},   {false, false, false}, {false, false, false},
    };
    const int n = sizeof script / sizeof script[0];
    auto setStep = [&](int i) {
        girl.health = script[i].dead ? 0 : 100;
        fakePad.in = {};
        if (script[i].look254) {
            fakePad.in.moveX = 1;
            fakePad.in.lookX = -1;
            fakePad.in.lookY = 1;
        }
    };

    // The first step restores: there is no byte before it to mark.
    GAME_STATE = GAME_STATE_PLAY;
    fakeRestoreAtStep = 0;
    for (int i = 0; i < n; i++) {
        setStep(i);
        if (script[i].enter)
            pushKey(SDLK_RETURN);
        if (i == 4)
            fakeRestoreAtStep = 4; // the confirm of step 3 is carried out at the start of step 4
        runStep();
    }
    // Step 1 is a real 254 from a living girl, and step 2 is the same pad with her dead, cut to 2.
    // Step 3 had no movement; its byte becomes 254 when step 4 carries out the restore, so the
    // mark sits one step before the restore itself.
    const uint8_t want[] = {0, 254, 2, 254, 0, 0};
    for (int i = 0; i < n; i++)
        EXPECT_EQ(RawInput[i], want[i]) << "step " << i;

    // Playback confirms at the marked step, and only while the girl is dead.
    encodeRecording();
    ASSERT_TRUE(decodeRecording());
    ASSERT_EQ(RawInputIndex, n);
    GAME_STATE = GAME_STATE_REPLAY;
    RawInputStep = 0;
    // No restore comes from the driver and the pad is idle, so a confirm can only stem from the
    // recorded bytes.
    fakeRestoreAtStep = -1;
    fakePad.in = {};
    for (int i = 0; i < n; i++) {
        // Her health has to follow the recording, because it decides what 254 means: movement and
        // look at step 1, a confirm at step 3.
        girl.health = script[i].dead ? 0 : 100;
        runStep();
        bool confirm = i == 3;
        EXPECT_EQ(menuAccept, confirm ? 1 : 0) << "replay step " << i;
        EXPECT_EQ(menuAcceptFlag, confirm ? 1 : 0) << "replay step " << i;
        if (confirm) {
            // The mark's digits must not reach the world as movement or look in the step that
            // confirms.
            EXPECT_EQ(worldFields(*in_cur), worldFields(InputState{})) << "replay step " << i;
        }
        if (i == 1) {
            EXPECT_EQ(worldFields(*in_cur), worldFields(stateOf({2, 0, 0, 0, 1, 2}))) << "254 while alive";
        }
    }
}

TEST_F(InputTest, StepClocksCountPlayAndReplayButAReplayLeavesTheRunClock)
{
    AiAgent girl = {};
    girl.health = 100;
    girlAI = &girl;
    GAME_STATE = GAME_STATE_PLAY;
    TOTAL_FRAME = 1000;
    // The clocks leave out the two title poses and the appearance, so three of the six steps count
    // and TOTAL_FRAME goes from 1000 to 1003.
    const int32_t actions[] = {AN_TITLE_POSE, AN_TITLE_POSE, AN_APPEAR, AN_IDLE, AN_RUN, AN_IDLE};
    fakePad.in.moveX = 1;
    for (int32_t a : actions) {
        girl.action = a;
        runStep();
    }
    EXPECT_EQ(RawInputIndex, 6) << "every step of play is recorded, also before the level begins";
    EXPECT_EQ(CURRENT_FRAME, 3);
    EXPECT_EQ(TOTAL_FRAME, 1003);

    // Menu steps count nothing.
    GAME_STATE = GAME_STATE_MENU;
    runStep();
    EXPECT_EQ(CURRENT_FRAME, 3);
    EXPECT_EQ(RawInputIndex, 6);

    encodeRecording();
    ASSERT_TRUE(decodeRecording());
    // Set only after encoding, since encodeRecording keeps its old content in a replay.
    GAME_STATE = GAME_STATE_REPLAY;
    RawInputStep = 0;
    // CURRENT_FRAME starts again for the replay, while TOTAL_FRAME is left at 1003 so that a
    // change to it would show.
    CURRENT_FRAME = 0;
    fakePad.in = {};
    for (int i = 0; i < 6; i++) {
        girl.action = actions[i];
        runStep();
        ASSERT_EQ(GAME_STATE, GAME_STATE_REPLAY) << "replay step " << i;
        // The pad is idle now, so the movement comes from the recorded byte 2.
        EXPECT_EQ(in_cur->moveX, 1) << "replay step " << i;
    }
    EXPECT_EQ(CURRENT_FRAME, 3);
    // A replay of n bytes returns to the menu in step n + 1, which is not counted.
    runStep();
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_EQ(CURRENT_FRAME, 3);
    EXPECT_EQ(in_cur->moveX, 0);
    EXPECT_EQ(TOTAL_FRAME, 1003) << "a replay never moves the run clock";
}

TEST_F(InputTest, AFullRecordingStopsInsteadOfWrapping)
{
    GAME_STATE = GAME_STATE_PLAY;
    // A marker: if the index wrapped, the second step would overwrite it with 18, the byte for
    // jump alone.
    RawInput[0] = 77;
    // Leaves room for exactly one byte. The first step fills it without an overflow, and the
    // second finds no room.
    RawInputIndex = RAW_INPUT_SIZE - 1;
    fakePad.in.jump = 1;
    runStep();
    EXPECT_EQ(RawInput[RAW_INPUT_SIZE - 1], 18);
    EXPECT_EQ(RawInputOverflow, 0);
    runStep();
    EXPECT_EQ(RawInputIndex, RAW_INPUT_SIZE);
    EXPECT_EQ(RawInput[0], 77) << "the start of the recording is kept";
    EXPECT_EQ(RawInputOverflow, 1) << "the recording is marked incomplete";
    EXPECT_EQ(in_cur->jump, 1u) << "the world still gets its input";
    // A new recording (the level start rewinds the index) clears the mark.
    RawInputIndex = 0;
    runStep();
    EXPECT_EQ(RawInputOverflow, 0);
    EXPECT_EQ(RawInput[0], 18);
}
