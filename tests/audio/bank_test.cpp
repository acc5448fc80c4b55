// Bank files are outside input: hostile and broken banks are refused whole, and a good bank loads after them.
#include "support/filebytes.h"
#include "support/soundfixture.h"

#include "audio/srinternal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Builds a small bank in memory, damages its bytes or its manifest text in one way at a time,
// writes the result to disk and checks the loader's answer. smallBank gives two buses, one raw
// clip, one Ogg Vorbis clip and one event, so the first index out of range is known for each kind:
// bus 2, clip 2, event 1. The fixture starts a fresh system for each test and load() carries the
// bytes through a real file. The later tests check the text of a refusal, the strings banks that
// give objects their paths, and what memory a loaded bank keeps. The last test needs a system that
// is created but not initialised, so it stands outside the fixture.
SoundBankData smallBank()
{
    SoundBankData b;
    b.buses = {{"bus:/SFX", 1.0f}, {"bus:/Music", 0.5f}};
    b.clips = {pcm16Clip(sine(440, 0.5f, 480), 1, 48000)};
    BankClip ogg;
    EXPECT_TRUE(encodeVorbis(sine(500, 0.5f, 4800), 1, 48000, 0.2f, ogg.bytes));
    b.clips.push_back(ogg);
    BankEvent e;
    e.path = "event:/SFX/SND_JUMP";
    e.params = {{"PosX", -2, 2, 0}};
    e.layers = {{0, false, 1, 1}, {1, true, 0.5f, 1}};
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}}};
    b.events = {e};
    return b;
}

// Pages of [p, p + n) in this process's page table, from /proc/self/pagemap (bit 63: present); -1 unreadable.
int residentPages(const void* p, size_t n)
{
    // The kernel's table is indexed by virtual page number, so the addresses are divided by the
    // page size, taken as 4096. Both ends count: 4096 bytes from 0x5000 are page 5 alone, 4097
    // bytes are pages 5 and 6. n must be at least 1, as the last byte is found by p + n - 1.
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) / 4096,
                    last = (reinterpret_cast<uintptr_t>(p) + n - 1) / 4096;
    FILE* f = fopen("/proc/self/pagemap", "rb");
    if (!f)
        return -1;
    int present = 0;
    uint64_t entry = 0;
    // Each entry is 8 bytes, so page 5 is read at offset 40. Reading the table does not touch the
    // pages themselves, so the count does not change what it measures.
    for (uintptr_t page = first; page <= last; page++)
        if (fseek(f, long(page * 8), SEEK_SET) != 0 || fread(&entry, 8, 1, f) != 1) {
            // One failed read spoils the whole count. The caller gets -1, which matches neither
            // the expected 0 nor a count above 0.
            present = -1;
            break;
        } else if (entry >> 63)
            present++;
    fclose(f);
    return present;
}

void put32At(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    // Lowest byte first, as the bank files store their numbers: 0x7fffffff becomes ff ff ff 7f.
    // The four bytes must already be inside b, since nothing is appended.
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Each test gets a reset runtime, a directory for its files and a running system, and fails if the
// system can't be released cleanly at the end.
class Banks : public ::testing::Test {
protected:
    SrSystem system;
    std::string dir;
    void SetUp() override
    {
        // The reset comes before the start, because the runtime's state is global and a test must
        // not see the banks of the one before.
        srTestReset();
        dir = freshDir("hostile");
        ASSERT_TRUE(startSystem(&captureOutput, system));
    }
    void TearDown() override { EXPECT_EQ(srSystemRelease(system), SR_OK); }
    // Writes the bytes under name, replacing what an earlier call left there, and returns only the
    // loader's result. The bank handle is dropped, so a test that needs it calls
    // srSystemLoadBankFile itself.
    int load(const std::vector<uint8_t>& bytes, const char* name = "b.bank")
    {
        std::string path = dir + name;
        EXPECT_TRUE(writeWholeFile(path.c_str(), bytes.data(), bytes.size()));
        SrBank bank;
        return srSystemLoadBankFile(system, path.c_str(), 0, &bank);
    }
};

TEST_F(Banks, BrokenMasterBanksAreRefusedWhole)
{
    // The edits below copy these bytes, so each case starts from a sound bank and has one thing
    // wrong with it.
    const std::vector<uint8_t> good = soundBankBytes(smallBank());
    const std::string m = manifestOf(good);
    // Offsets of the first clip's fields.
    const size_t clip0 = 12 + m.size() + 4;
    using Edit = std::function<std::vector<uint8_t>()>;
    // make is called only when its case runs. The edits capture good, m and clip0 by reference, so
    // those must outlive the table.
    struct Case {
        const char* what;
        Edit make;
    } cases[] = {
        {"empty", [] { return std::vector<uint8_t>(); }},
        {"wrong magic",
         [&] {
             // The copy is by value, so good keeps its bytes for the cases after this one.
             auto b = good;
             b[3] = 'X';
             return b;
         }},
        {"manifest longer than the file",
         [&] {
             auto b = good;
             // The manifest's length stands at byte 8 and its text starts at byte 12. In 32 bits
             // 12 + 0xffffffff wraps to 11, so a bounds test that added them that way would let
             // this length through.
             put32At(b, 8, 0xffffffffu);
             return b;
         }},
        {"clip count of 2^32-1",
         [&] {
             auto b = good;
             // The clip count follows the manifest directly, and the first clip's fields follow
             // those four bytes.
             put32At(b, 12 + m.size(), 0xffffffffu);
             return b;
         }},
        {"a clip past the end",
         [&] {
             auto b = good;
             // Offset 8 of a clip's fields is its byte length. 0x7fffffff is still positive as a
             // signed number, so a test for negative lengths alone would not refuse it.
             put32At(b, clip0 + 8, 0x7fffffff);
             return b;
         }},
        {"unknown encoding",
         [&] {
             auto b = good;
             b[clip0] = 7;
             return b;
         }},
        {"rate 0",
         [&] {
             auto b = good;
             // The rate is a 32-bit number at offset 2, right after the encoding and streamed
             // bytes, and so is not aligned.
             put32At(b, clip0 + 2, 0);
             return b;
         }},
        {"rate 10^9",
         [&] {
             auto b = good;
             put32At(b, clip0 + 2, 1000000000u);
             return b;
         }},
        {"no channels",
         [&] {
             auto b = good;
             b[clip0 + 6] = 0;
             return b;
         }},
        {"three channels",
         [&] {
             auto b = good;
             // The clip's 960 bytes are also 160 whole frames of three 16-bit samples, so its
             // length gives no reason to refuse it and the channel count has to.
             b[clip0 + 6] = 3;
             return b;
         }},
        {"streamed raw clip",
         [&] {
             auto b = good;
             // Byte 1 is the streamed flag. Clip 0 holds raw samples, and only the combination of
             // the two is wrong here.
             b[clip0 + 1] = 1;
             return b;
         }},
        {"bytes after the clips",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }},
        {"garbage for Ogg Vorbis",
         [&] {
             auto b = good;
             // Clip 0 is 12 bytes of fields and 480 mono samples of 2 bytes, 960 in all, so the
             // second clip's fields start right after them.
             size_t clip1 = clip0 + 12 + 960;
             // Skips the clip's own 12 bytes of fields and garbles the first 28 bytes of its data,
             // where the Ogg page header with its "OggS" mark stands. The fields stay valid, so
             // the fault shows only when the data is decoded.
             for (size_t k = clip1 + 12; k < clip1 + 40; k++)
                 b[k] ^= 0x5a;
             return b;
         }},
        {"a layer's clip out of range",
         [&] { return withManifest(good, "bus volume=1\nevent bus=0\nlayer clip=2\n"); }},
        {"a bus out of range", [&] { return withManifest(good, "bus volume=1\nevent bus=1\nlayer clip=0\n"); }},
        {"a curve's parameter out of range",
         [&] {
             // The event declares no parameter, so even index 0 is out of range.
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nlayer clip=0\ncurve param=0 target=gain points=0:1\n");
         }},
        {"a curve's layer out of range",
         [&] {
             // The parameter exists this time and the event has one layer, number 0, so the layer
             // index is the only fault.
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nparam name=P\nlayer clip=0\n"
                                 "curve param=0 layer=1 target=gain points=0:1\n");
         }},
        {"unsorted points",
         [&] {
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nparam name=P\nlayer clip=0\n"
                                 "curve param=0 target=gain points=1:1,0:0\n");
         }},
        {"nine points",
         [&] {
             // The points are in order and their values are plain, which leaves their number as
             // the reason for the refusal.
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nparam name=P\nlayer clip=0\ncurve param=0 "
                                 "target=gain points=0:0,1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0\n");
         }},
        {"not a number", [&] { return withManifest(good, "bus volume=nan\nevent bus=0\nlayer clip=0\n"); }},
        {"infinite", [&] { return withManifest(good, "bus volume=inf\nevent bus=0\nlayer clip=0\n"); }},
        {"trailing junk", [&] { return withManifest(good, "bus volume=1x\nevent bus=0\nlayer clip=0\n"); }},
        {"an unknown statement", [&] { return withManifest(good, "bus volume=1\nsound x=1\n"); }},
        {"a layer before any event", [&] { return withManifest(good, "bus volume=1\nlayer clip=0\n"); }},
        {"an event without layers", [&] { return withManifest(good, "bus volume=1\nevent bus=0\n"); }},
        {"five parameters",
         [&] {
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nlayer clip=0\nparam name=A\nparam name=B\n"
                                 "param name=C\nparam name=D\nparam name=E\n");
         }},
        {"a parameter twice",
         [&] { return withManifest(good, "bus volume=1\nevent bus=0\nlayer clip=0\nparam name=A\nparam name=A\n"); }},
        {"a name too long",
         [&] {
             return withManifest(good,
                                 "bus volume=1\nevent bus=0\nlayer clip=0\nparam name=" + std::string(40, 'n') + "\n");
         }},
        {"a default outside the range",
         [&] {
             return withManifest(good, "bus volume=1\nevent bus=0\nlayer clip=0\nparam name=A min=0 max=1 default=2\n");
         }},
        {"a negative gain", [&] { return withManifest(good, "bus volume=1\nevent bus=0\nlayer clip=0 gain=-1\n"); }},
        {"a zero pitch", [&] { return withManifest(good, "bus volume=1\nevent bus=0\nlayer clip=0 pitch=0\n"); }},
        {"a zero byte in the manifest", [&] { return withManifest(good, std::string("bus volume=1\0", 13)); }},
    };
    // All cases share one system without a reset between them, so something left behind by one
    // refusal could upset the cases after it or the good load at the end.
    for (const Case& c : cases)
        EXPECT_EQ(load(c.make()), SR_ERR_FORMAT) << c.what;
    // Every cut of the file is refused.
    for (size_t cut = 0; cut < good.size(); cut += 13)
        ASSERT_EQ(load(std::vector<uint8_t>(good.begin(), good.begin() + long(cut))), SR_ERR_FORMAT)
            << "cut at " << cut;

    // Nothing of the refused banks stayed: the good one loads, with its own numbering.
    EXPECT_EQ(load(good), SR_OK);
    // The strings bank made here belongs to the same contents as the good bank just loaded, so its
    // object numbers fit that bank. It is needed because events are looked up by path.
    SoundBankData small = smallBank();
    ASSERT_TRUE(writeSoundBank((dir + "s.bank").c_str(), (dir + "s.strings.bank").c_str(), small));
    SrBank strings;
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "s.strings.bank").c_str(), 0, &strings), SR_OK);
    SrEventDesc d;
    SrInstance i;
    ASSERT_EQ(srSystemGetEvent(system, "event:/SFX/SND_JUMP", &d), SR_OK);
    ASSERT_EQ(srEventCreateInstance(d, &i), SR_OK);
    SrParam p;
    EXPECT_EQ(srInstanceGetParameter(i, "PosX", &p), SR_OK);
}

// The manifests here are sound but for one word the reader does not know, and the message must
// give that word and its line.
TEST_F(Banks, UnknownStatementsAndKeysAreRefusedByName)
{
    const std::vector<uint8_t> good = soundBankBytes(smallBank());
    const struct {
        const char* manifest;
        const char* refusal;
    } cases[] = {
        {"bus volume=1 colour=red\nevent bus=0\nlayer clip=0\n", "unknown key colour on line 1 of the manifest"},
        {"bus volume=1\nevent bus=0 fade_ms=10\nlayer clip=0\n", "unknown key fade_ms on line 2 of the manifest"},
        {"bus volume=1\nevent bus=0\n  param name=P step=1\nlayer clip=0\n",
         "unknown key step on line 3 of the manifest"},
        // A key of another statement is no key of this one.
        {"bus volume=1\nevent bus=0\nlayer clip=0 volume=1\n", "unknown key volume on line 3 of the manifest"},
        {"bus volume=1\nevent bus=0\nparam name=P\nlayer clip=0\ncurve param=0 target=gain points=0:1 ease=in\n",
         "unknown key ease on line 5 of the manifest"},
        {"bus volume=1\n\n# a comment\nsound x=1\n", "unknown statement sound on line 4 of the manifest"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(withManifest(good, c.manifest)), SR_ERR_FORMAT) << c.manifest;
        // The text is read straight after its load, since the next load replaces it.
        EXPECT_STREQ(srBankRefusal(), c.refusal) << c.manifest;
    }
    // A refusal is forgotten by the next load, whatever its result.
    SrBank missing;
    // The load before this one was refused with a text, so an empty text now shows that a file
    // that can't be opened clears it too.
    EXPECT_EQ(srSystemLoadBankFile(system, (dir + "none.bank").c_str(), 0, &missing), SR_ERR_FILE);
    EXPECT_STREQ(srBankRefusal(), "");
    EXPECT_EQ(load(good), SR_OK);
    EXPECT_STREQ(srBankRefusal(), "");
}

TEST_F(Banks, BrokenStringsBanksAreRefusedAndPathsNeedThem)
{
    SoundBankData small = smallBank();
    ASSERT_TRUE(writeSoundBank((dir + "s.bank").c_str(), (dir + "s.strings.bank").c_str(), small));
    // The master bank goes first, because the object numbers in a strings bank are checked against
    // the buses and events already loaded.
    EXPECT_EQ(load(soundBankBytes(small), "first.bank"), SR_OK);
    // Before a strings bank no path is known.
    SrEventDesc d;
    SrBus bus;
    EXPECT_EQ(srSystemGetEvent(system, "event:/SFX/SND_JUMP", &d), SR_ERR_NOT_FOUND);
    EXPECT_EQ(srSystemGetBus(system, "bus:/SFX", &bus), SR_ERR_NOT_FOUND);

    std::vector<uint8_t> good = readAll(dir + "s.strings.bank");
    // An empty or unread file stops the test here, before the edits index into it.
    ASSERT_GT(good.size(), 16u);
    // Entries: u8 kind, u16 length, path, u32 object; the first is "bus:/SFX" (8 bytes).
    struct Case {
        const char* what;
        // The first entry fills bytes 12 to 26: kind at 12, length at 13 and 14, path at 15 to 22,
        // object at 23 to 26. Byte 17 is thus the "s" of "bus", and writing 2 at byte 23 names a
        // third bus where the bank has two. The last four bytes of the file are the event's
        // number.
        std::function<void(std::vector<uint8_t>&)> edit;
    } cases[] = {
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'Q'; }},
        {"count of 2^32-1", [](std::vector<uint8_t>& b) { put32At(b, 8, 0xffffffffu); }},
        {"unknown kind", [](std::vector<uint8_t>& b) { b[12] = 5; }},
        {"empty path", [](std::vector<uint8_t>& b) { b[13] = 0, b[14] = 0; }},
        {"path past the end", [](std::vector<uint8_t>& b) { b[13] = 0xff, b[14] = 0x00; }},
        {"a zero byte in a path", [](std::vector<uint8_t>& b) { b[17] = 0; }},
        {"a bus that does not exist", [](std::vector<uint8_t>& b) { put32At(b, 23, 2); }},
        {"an event that does not exist", [](std::vector<uint8_t>& b) { put32At(b, b.size() - 4, 1); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"bytes after the entries", [](std::vector<uint8_t>& b) { b.push_back(1); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        c.edit(b);
        EXPECT_EQ(load(b, "bad.strings.bank"), SR_ERR_FORMAT) << c.what;
    }
    // In some cases the bus entry is sound and the fault comes later, as with the wrong event
    // number at the end. The path must still be unknown, so no entry may be kept before the whole
    // file has passed.
    EXPECT_EQ(srSystemGetBus(system, "bus:/SFX", &bus), SR_ERR_NOT_FOUND);
    SrBank missing;
    EXPECT_EQ(srSystemLoadBankFile(system, (dir + "none.bank").c_str(), 0, &missing), SR_ERR_FILE);
    EXPECT_EQ(load(good, "good.strings.bank"), SR_OK);
    EXPECT_EQ(srSystemGetBus(system, "bus:/SFX", &bus), SR_OK);
    EXPECT_EQ(srSystemGetEvent(system, "event:/SFX/SND_JUMP", &d), SR_OK);
    // A path must match in full; the beginning of a known one is not enough.
    EXPECT_EQ(srSystemGetEvent(system, "event:/SFX/SND_JUM", &d), SR_ERR_NOT_FOUND);
}

TEST_F(Banks, LoadedBanksHoldOnlyWhatTheyStillRead)
{
    // Decoded clips hold their samples and no spare room. A master bank with a streamed clip keeps its file
    // mapped, none of it resident until the clip's stream reads it, and the clip points at its bytes there; a
    // strings bank keeps nothing.
    SoundBankData b = smallBank();
    BankClip streamed;
    streamed.streamed = true;
    ASSERT_TRUE(encodeVorbis(sine(300, 0.4f, 9600), 1, 48000, 0.3f, streamed.bytes));
    b.clips.push_back(streamed);
    ASSERT_TRUE(writeSoundBank((dir + "k.bank").c_str(), (dir + "k.strings.bank").c_str(), b));
    SrBank master, strings;
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "k.bank").c_str(), 0, &master), SR_OK);
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "k.strings.bank").c_str(), 0, &strings), SR_OK);
    ASSERT_EQ(srRt.clipCount, 3);
    // Clips 0 and 1, one raw and one Ogg Vorbis, are not streamed, so both end up as samples and
    // keep no pointer to encoded bytes.
    for (int i = 0; i < 2; i++) {
        const SrClip& c = srRt.clips[i];
        EXPECT_FALSE(c.streamed) << i;
        EXPECT_GT(c.pcm.size(), 0u) << i;
        EXPECT_EQ(c.pcm.capacity(), c.pcm.size()) << i;
        EXPECT_EQ(c.ogg, nullptr) << i;
    }
    const SrClip& s = srRt.clips[2];
    ASSERT_TRUE(s.streamed);
    ASSERT_EQ(s.oggBytes, streamed.bytes.size());
    // Banks take their slots in load order, so the master is 0 and the strings bank is 1.
    const MappedFile& file = srRt.banks[0].file;
    ASSERT_NE(file.data, nullptr);
    EXPECT_EQ(file.size, readAll(dir + "k.bank").size());
    // This has to come before the memcmp below, which reads the clip through the mapping and so
    // brings pages in. readAll above goes through its own buffer and leaves the mapping alone. An
    // unreadable page table gives -1 and fails here too.
    EXPECT_EQ(residentPages(file.data, file.size), 0);
    ASSERT_TRUE(s.ogg >= file.data && s.ogg + s.oggBytes <= file.data + file.size);
    EXPECT_EQ(std::memcmp(s.ogg, streamed.bytes.data(), s.oggBytes), 0);
    EXPECT_GT(residentPages(file.data, file.size), 0); // read, so the count sees it
    EXPECT_TRUE(srRt.banks[1].used);
    // The slot is in use but maps no file, yet the lookup by path below works, so the paths were
    // copied out of the strings bank.
    EXPECT_EQ(srRt.banks[1].file.data, nullptr);
    SrEventDesc d;
    EXPECT_EQ(srSystemGetEvent(system, "event:/SFX/SND_JUMP", &d), SR_OK);
}

// Not part of the fixture, which would have started the system already.
TEST(BankOrder, BanksNeedAnInitialisedSystem)
{
    srTestReset();
    SrSystem system;
    SrBank bank;
    ASSERT_EQ(srSystemCreate(SR_HEADER_VERSION, &system), SR_OK);
    // The path does not exist either, so the state error shows that the system's state is tested
    // before the file is opened.
    EXPECT_EQ(srSystemLoadBankFile(system, "/nonexistent", 0, &bank), SR_ERR_STATE);
    SrSystem second;
    EXPECT_EQ(srSystemCreate(SR_HEADER_VERSION, &second), SR_ERR_STATE);
    EXPECT_EQ(srSystemRelease(system), SR_OK);
    // The first system is released by now, so the refusal can only come from the version number.
    EXPECT_EQ(srSystemCreate(0x00010000, &second), SR_ERR_VERSION);
}

} // namespace
