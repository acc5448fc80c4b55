// Sound start-up: the exact order of runtime calls, the driver listing, every failure of the start-up table
// with its log line, banks that lack what the game looks up, the silent fallback, and sound switched off.
#include "audio/sound.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/soundfixture.h"
#include "support/testhome.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

// A content folder holding only the given bank.
std::string contentWith(const SoundBankData& bank, bool master = true, bool strings = true)
{
    // The paths below are built as dir + "Content/...", with no separator added, so freshDir has
    // to return a path ending in a slash. The bank-editing test builds its whole table of folders
    // before its first start, so the calls must also yield separate folders.
    std::string dir = freshDir("content");
    EXPECT_TRUE(makeDirectories(dir + "Content"));
    std::string m = dir + "Content/Master Bank.bank", s = dir + "Content/Master Bank.strings.bank";
    // Both files are written as a matching pair before either is removed. What stays behind is
    // therefore a complete file, and the start-up fails over the absent one alone.
    EXPECT_TRUE(writeSoundBank(m.c_str(), s.c_str(), bank));
    if (!master)
        std::remove(m.c_str());
    if (!strings)
        std::remove(s.c_str());
    return dir;
}

// The game's banks with a key no statement has on the master bank's first line.
std::string contentWithUnknownKey()
{
    // Starts from a good pair on disk and later overwrites just the master bank, so the strings
    // bank stays as the game has it.
    std::string dir = contentWith(cachedGameBank());
    std::string path = dir + "Content/Master Bank.bank";
    std::vector<uint8_t> bank = soundBankBytes(cachedGameBank());
    std::string manifest = manifestOf(bank);
    manifest.insert(manifest.find('\n'), " colour=red");
    bank = withManifest(bank, manifest);
    EXPECT_TRUE(writeWholeFile(path.c_str(), bank.data(), bank.size()));
    return dir;
}

// Built on the first call and then shared by the tests, so no test may change the folder. A test
// that needs a damaged bank makes its own with contentWith.
const std::string& gameContent()
{
    static std::string dir = contentWith(cachedGameBank());
    return dir;
}

// SDL's audio wholly down, so the next start-up initialises it on the driver of its environment.
void quitAudio()
{
    // SDL counts subsystem initialisations, so a single quit may leave audio running. The loop
    // repeats until the count has reached zero.
    while (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives the tests a fresh home, a reset runtime and SDL audio that is down. These and the sound
// globals are process-wide, so whatever one test leaves behind would otherwise reach the next.
class SoundStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome();
        srTestReset();
        quitAudio();
        // SOUND_FLAG is a global that one test sets to 0, so it is switched back on before each
        // test.
        SOUND_FLAG = 1;
    }
    void TearDown() override
    {
        // Some tests have already cleaned up by now, so sndCleanup has to bear being called again.
        sndCleanup();
        srTestReset();
        quitAudio();
    }
    // Runs sndInit on the content folder; returns its standard output.
    std::string start(const std::string& content)
    {
        // The base directory has to be set before sndInit, which takes the bank paths from it: the
        // traced load calls begin with this folder.
        EXPECT_TRUE(folderSetBaseDirectory(content.c_str()));
        testing::internal::CaptureStdout();
        sndInit();
        return testing::internal::GetCapturedStdout();
    }
    // Returns the whole log, so comparing it with one line also proves that nothing else was
    // logged, and comparing it with an empty string proves that there was no error.
    std::string errorLog() { return readFile(userDir() + "errorLog.txt"); }
};

// The paths looked up, in order: music, the loops, then the one-shots by id.
std::vector<std::string> expectedLookups()
{
    // The list also explains the GetEvent call numbers in the failure table: 17 levels are calls 1
    // to 17, two other pieces of music 18 and 19, five automatic sounds 20 to 24, and the
    // one-shots start at 25.
    std::vector<std::string> v;
    for (int i = 0; i < MUSIC_LEVELS; i++) {
        char p[64];
        snprintf(p, sizeof p, "event:/LEVEL MUSIC/LEVEL_%02d", i);
        v.push_back(p);
    }
    for (const char* p : {"event:/NON LEVEL MUSIC/MSC_LEVELEND", "event:/NON LEVEL MUSIC/MSC_CREDITS",
                          "event:/SFX - AUTO/SND_AUTO_WALLSLIDE", "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP",
                          "event:/SFX - AUTO/SND_AUTO_SAW_MOVING", "event:/SFX - AUTO/SND_AUTO_GHOST_IDLE",
                          "event:/SFX - AUTO/SND_AUTO_GHOST_CHASE"})
        v.push_back(p);
    // An id without a name makes no lookup, so later ids move up by one call. Ids 0, 1 and 2 are
    // calls 25 to 27, id 3 is skipped, and id 4 is call 28.
    for (int id = 0; id < SFX_EVENTS; id++)
        if (soundIdNames[id])
            v.push_back(std::string("event:/SFX/") + soundIdNames[id]);
    return v;
}

TEST_F(SoundStartup, CallsTheRuntimeInItsOrderAndStartsTheLoops)
{
    // Half volume makes the products, 0.315 and 0.21, differ from both the settings and the bank's
    // own volumes, so a missing multiplication or swapped buses would show in the trace.
    SND_SFX_VOL = 0.5f;
    SND_MUSIC_VOL = 0.5f;
    srTestTraceBegin();
    std::string out = start(gameContent());
    std::vector<std::string> trace = splitLines(srTestTraceTake());
    EXPECT_EQ(errorLog(), "");
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    // Guards the indexing below: head has 17 entries and trace is read at the same positions.
    ASSERT_GT(trace.size(), 20u);

    std::string base = gameContent();
    std::vector<std::string> head = {
        "srSystemCreate 0x00011018 -> 0",
        "srSystemGetCore -> 0",
        "srCoreRegisterOutput FMOD_SDL -> 0",
        "srCoreSetOutputByPlugin -> 0",
        "srCoreGetNumDrivers -> 0",
        "srCoreGetDriverInfo 0 -> 0",
        "srCoreGetDriverInfo 1 -> 0",
        "srCoreSetDriver 0 -> 0",
        "srSystemInitialize 512 0 0 -> 0",
        "srSystemLoadBankFile " + base + "Content/Master Bank.bank 0 -> 0",
        "srSystemLoadBankFile " + base + "Content/Master Bank.strings.bank 0 -> 0",
        "srSystemGetBus bus:/SFX -> 0",
        "srSystemGetBus bus:/Music -> 0",
        "srBusGetVolume -> 0",
        "srBusGetVolume -> 0",
        "srBusSetVolume 0.3150 -> 0", // SND_SFX_VOL x the bank's 0.63
        "srBusSetVolume 0.2100 -> 0", // SND_MUSIC_VOL x the bank's 0.42
    };
    // Stops at the first difference, because one extra or missing call would shift every later
    // comparison.
    for (size_t k = 0; k < head.size(); k++)
        ASSERT_EQ(trace[k], head[k]) << "call " << k;
    // The bank's own volumes are kept unscaled here, although the buses were set to the scaled
    // ones.
    EXPECT_FLOAT_EQ(MAX_SFX_FADE, 0.63f);
    EXPECT_FLOAT_EQ(MAX_MUSIC_FADE, 0.42f);

    std::vector<std::string> lookups;
    // Cuts the path out of a trace line: 17 characters of call name and space in front, and the 5
    // of " -> 0" behind. A failed lookup ends in " -> 99", one character longer, so it would leave
    // a trailing space and not match.
    for (const std::string& l : trace)
        if (l.rfind("srSystemGetEvent ", 0) == 0)
            lookups.push_back(l.substr(17, l.size() - 17 - 5));
    EXPECT_EQ(lookups, expectedLookups());

    // The slide: volume 0, Pitch 0, started; the sigils are made but not started; the nine loops play at -2/-2.
    std::string all;
    // Joined into one text, the trace can be searched for a run of neighbouring calls. A stray
    // call between two of them would break the match, and ending the run on the sigil lookup shows
    // that the slide is finished before the sigils begin.
    for (const std::string& l : trace)
        all += l + "\n";
    EXPECT_NE(all.find("srSystemGetEvent event:/SFX - AUTO/SND_AUTO_WALLSLIDE -> 0\n"
                       "srEventCreateInstance -> 0\n"
                       "srInstanceGetParameter Pitch -> 0\n"
                       "srInstanceSetVolume 0.0000 -> 0\n"
                       "srParamSetValue 0.0000 -> 0\n"
                       "srInstanceStart -> 0\n"
                       "srSystemGetEvent event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP -> 0\n"),
              std::string::npos);
    int state = -1;
    for (int i = 0; i < SIGIL_INSTANCES; i++) {
        ASSERT_EQ(srInstanceGetPlaybackState(sigilInst[i], &state), SR_OK);
        EXPECT_EQ(state, SR_STOPPED) << "sigil " << i;
    }
    ASSERT_EQ(srInstanceGetPlaybackState(slideInst, &state), SR_OK);
    EXPECT_EQ(state, SR_PLAYING);
    // The three arrays run in parallel, in the order saw, ghost idle, ghost chase, and must keep
    // the same order for the index loop to pair parameters with their instance.
    SrParam* xs[] = {sawX, ghostIdleX, ghostChaseX};
    SrParam* ys[] = {sawY, ghostIdleY, ghostChaseY};
    SrInstance* insts[] = {sawInst, ghostIdleInst, ghostChaseInst};
    for (int loop = 0; loop < 3; loop++)
        for (int i = 0; i < LOOP_INSTANCES; i++) {
            // Starting from 0 keeps a read that stored nothing from passing as -2.
            float x = 0, y = 0;
            ASSERT_EQ(srParamGetValue(xs[loop][i], &x), SR_OK);
            ASSERT_EQ(srParamGetValue(ys[loop][i], &y), SR_OK);
            EXPECT_EQ(x, -2.0f);
            EXPECT_EQ(y, -2.0f);
            ASSERT_EQ(srInstanceGetPlaybackState(insts[loop][i], &state), SR_OK);
            EXPECT_EQ(state, SR_PLAYING);
        }
    EXPECT_EQ(sfxEventDesc[3].id, 0u) << "no event for id 3";
    EXPECT_NE(sfxEventDesc[65].id, 0u);
    // One slide, 16 sigils and three loops of three make 26, so music and one-shots have been
    // looked up but have no instance yet.
    EXPECT_EQ(srTestCounts().instances, 1 + 16 + 9);
}

// The environment offers two drivers, so 0 and 1 are kept while 7 and -1 lie outside the range on
// either side and fall back to 0.
TEST_F(SoundStartup, ListsTheDriversAndKeepsTheChosenOneInRange)
{
    struct Case {
        int setting, used;
    } cases[] = {{0, 0}, {1, 1}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        // sndInit reads this setting and writes back the driver it used, which is why it is set
        // again for each case and checked afterwards.
        FMOD_DRIVER_ID = c.setting;
        std::string out = start(gameContent());
        EXPECT_EQ(out,
                  "FMOD: Number of drivers: 2\n"
                  "\tDriver #0: SDL Default\n"
                  "\tDriver #1: System audio output device\n"
                  "FMOD: Using Driver " +
                      std::to_string(c.used) + "\n")
            << "FMOD_DRIVER_ID " << c.setting;
        EXPECT_EQ(FMOD_DRIVER_ID, c.used);
        EXPECT_EQ(errorLog(), "");
        // Each case needs a complete new start, so the sound module and SDL audio are taken down
        // inside the loop and not left to TearDown.
        sndCleanup();
        quitAudio();
    }
}

TEST_F(SoundStartup, WithoutSdlAudioTheRuntimesOwnOutputPlays)
{
    const char* old = getenv("SDL_AUDIODRIVER");
    // Copied at once, since the setenv below may invalidate the pointer getenv returned.
    std::string keep = old ? old : "";
    // SDL reads the variable when its audio is initialised. SetUp has taken audio down, so the
    // coming start meets the unknown driver name and fails to initialise.
    setenv("SDL_AUDIODRIVER", "bogus", 1);
    std::string said;
    SDL_LogOutputFunction oldLog;
    void* oldData;
    SDL_LogGetOutputFunction(&oldLog, &oldData);
    // A lambda without captures converts to the plain function pointer SDL wants, and the string
    // travels as user data. The old function must be put back before the string goes out of scope.
    SDL_LogSetOutputFunction([](void* d, int, SDL_LogPriority, const char* m) { *static_cast<std::string*>(d) += m; },
                             &said);
    std::string out = start(gameContent());
    SDL_LogSetOutputFunction(oldLog, oldData);
    setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    // rfind with position 0 is a prefix test. The rest of the message is SDL's own wording and is
    // left open.
    EXPECT_EQ(said.rfind("SDL_INIT_AUDIO failed: ", 0), 0u) << said;
    EXPECT_EQ(out, "FMOD: Number of drivers: 1\n\tDriver #0: No output\nFMOD: Using Driver 0\n");
    EXPECT_EQ(errorLog(), "");
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_NE(sfxEventDesc[65].id, 0u) << "start-up went to its end";
}

TEST_F(SoundStartup, SoundOffMakesNoRuntime)
{
    SOUND_FLAG = 0;
    srTestTraceBegin();
    std::string out = start(gameContent());
    // Cleaning up before the trace is taken makes the empty trace cover sndCleanup as well as
    // sndInit.
    sndCleanup();
    EXPECT_STREQ(srTestTraceTake(), "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(errorLog(), "");
    EXPECT_EQ(fmSystem.id, 0u);
}

// Each failing call ends the start-up at once with its own line.
TEST_F(SoundStartup, EveryFailingCallEndsStartUpWithItsLine)
{
    // The log is compared exactly, so the trailing spaces in these lines count.
    const std::string CI = "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance";
    const std::string SV = "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue";
    const std::string GP = "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter";
    const std::string GE = "FMOD ERROR:FMOD_Studio_System_GetEvent";
    // nth counts calls of one kind across the whole start-up. Instances are created as 1 for the
    // slide, 2 to 17 for the sigils, then 18 to 20, 21 to 23 and 24 to 26 for the loops. Parameter
    // writes are 1 for the slide, then X and Y per loop instance: saw 2 to 7, idle 8 to 13, chase
    // 14 to 19. So write 19 is the Y of the last chase instance.
    struct Row {
        SrCall call;
        int nth;
        std::string line;
    } rows[] = {
        {SR_CALL_SYSTEM_CREATE, 1, "FMOD ERROR:FMOD_Studio_System_Create "},
        {SR_CALL_SYSTEM_GET_CORE, 1, "FMOD ERROR:FMOD_Studio_System_GetLowLevelSystem "},
        {SR_CALL_CORE_GET_NUM_DRIVERS, 1, "FMOD ERROR:FMOD_System_GetNumDrivers "},
        {SR_CALL_CORE_GET_DRIVER_INFO, 2, "FMOD ERROR:FMOD_System_GetDriverInfo "},
        {SR_CALL_CORE_SET_DRIVER, 1, "FMOD ERROR:FMOD_System_SetDriver "},
        {SR_CALL_SYSTEM_INITIALIZE, 1, "FMOD ERROR:FMOD_Studio_System_Initialize "},
        {SR_CALL_SYSTEM_LOAD_BANK_FILE, 1, "FMOD ERROR:FMOD_Studio_System_LoadBankFile masterBank"},
        {SR_CALL_SYSTEM_LOAD_BANK_FILE, 2, "FMOD ERROR:FMOD_Studio_System_LoadBankFile stringsBank"},
        {SR_CALL_SYSTEM_GET_BUS, 1, "FMOD ERROR:FMOD_Studio_System_GetBus bus:/SFX"},
        {SR_CALL_SYSTEM_GET_BUS, 2, "FMOD ERROR:FMOD_Studio_System_GetBus bus:/Music"},
        {SR_CALL_BUS_GET_VOLUME, 1, "FMOD ERROR:FMOD_Studio_Bus_GetVolume(&sfxBus, SND_SFX_VOL, NULL) "},
        {SR_CALL_BUS_GET_VOLUME, 2, "FMOD ERROR:FMOD_Studio_Bus_GetVolume(&musicBus, SND_MUSIC_VOL, NULL) "},
        {SR_CALL_BUS_SET_VOLUME, 1, "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&sfxBus, SND_SFX_VOL) "},
        {SR_CALL_BUS_SET_VOLUME, 2, "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&musicBus, SND_MUSIC_VOL) "},
        {SR_CALL_SYSTEM_GET_EVENT, 1, GE + " event:/LEVEL MUSIC/LEVEL_00"},
        {SR_CALL_SYSTEM_GET_EVENT, 17, GE + " event:/LEVEL MUSIC/LEVEL_16"},
        {SR_CALL_SYSTEM_GET_EVENT, 18, GE + " event:/NON LEVEL MUSIC/MSC_LEVELEND"},
        {SR_CALL_SYSTEM_GET_EVENT, 19, GE + " event:/NON LEVEL MUSIC/MSC_CREDITS"},
        {SR_CALL_SYSTEM_GET_EVENT, 20, GE + " event:/SFX - AUTO/SND_AUTO_WALLSLIDE"},
        {SR_CALL_SYSTEM_GET_EVENT, 21, GE + " event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP"},
        {SR_CALL_SYSTEM_GET_EVENT, 22, GE + " event:/SFX - AUTO/SND_AUTO_SAW_MOVING"},
        {SR_CALL_SYSTEM_GET_EVENT, 23, GE + " event:/SFX - AUTO/SND_AUTO_GHOST_IDLE"},
        {SR_CALL_SYSTEM_GET_EVENT, 24, GE + " event:/SFX - AUTO/SND_AUTO_GHOST_CHASE"},
        {SR_CALL_SYSTEM_GET_EVENT, 25, GE + " SND_PAGEPICKUP"},
        {SR_CALL_SYSTEM_GET_EVENT, 28, GE + " SND_CLAWBLOCK"}, // id 3 is skipped
        {SR_CALL_SYSTEM_GET_EVENT, 89, GE + " SND_HEARTBEAT"},
        {SR_CALL_EVENT_CREATE_INSTANCE, 1, CI + "(slideEventDesc, &slideInst) "},
        {SR_CALL_INSTANCE_GET_PARAMETER, 1, GP + " Pitch"},
        {SR_CALL_INSTANCE_SET_VOLUME, 1, "FMOD ERROR:FMOD_Studio_EventInstance_SetVolume(slideInst, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 1, SV + "(slidePitch, 0.0f) "},
        {SR_CALL_INSTANCE_START, 1, "FMOD ERROR:FMOD_Studio_EventInstance_Start(slideInst) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 2, CI + "(sigilEventDesc, &sigilInst[i]) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 17, CI + "(sigilEventDesc, &sigilInst[i]) "},
        {SR_CALL_INSTANCE_GET_PARAMETER, 2, GP + " Pitch - sigilPitch"},
        {SR_CALL_INSTANCE_GET_PARAMETER, 17, GP + " Pitch - sigilPitch"},
        {SR_CALL_EVENT_CREATE_INSTANCE, 18, CI + "(sawEventDesc, &sawInst[i]) "},
        {SR_CALL_INSTANCE_GET_PARAMETER, 18, GP + " PosX"},
        {SR_CALL_INSTANCE_GET_PARAMETER, 19, GP + " PosY"},
        {SR_CALL_PARAM_SET_VALUE, 2, SV + "(sawX[i], -2.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 3, SV + "(sawY[i], -2.0f) "},
        {SR_CALL_INSTANCE_START, 2, "FMOD ERROR:FMOD_Studio_EventInstance_Start(sawInst[i]) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 21, CI + "(ghostIdleEventDesc, &ghostIdleInst[i]) "},
        {SR_CALL_PARAM_SET_VALUE, 8, SV + "(ghostIdleX[i], -2.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 9, SV + "(ghostIdleY[i], -2.0f) "},
        {SR_CALL_INSTANCE_START, 5, "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostIdleInst[i]) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 26, CI + "(ghostChaseEventDesc, &ghostChaseInst[i]) "},
        {SR_CALL_PARAM_SET_VALUE, 19, SV + "(ghostChaseY[i], -2.0f) "},
        {SR_CALL_INSTANCE_START, 10, "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostChaseInst[i]) "},
    };
    for (const Row& r : rows) {
        freshHome();
        // The reset comes before the failure is armed, so that nth is counted from this row's own
        // start-up.
        srTestReset();
        srTestFail(r.call, r.nth);
        srTestTraceBegin();
        start(gameContent());
        std::vector<std::string> trace = splitLines(srTestTraceTake());
        EXPECT_EQ(errorLog(), r.line + "\n");
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT) << r.line;
        // Nothing more is asked of the runtime after the failed call.
        ASSERT_FALSE(trace.empty());
        // The last 6 characters of the last trace line are the result of the failing call. Had
        // start-up gone on, a later call would stand there instead.
        EXPECT_EQ(trace.back().substr(trace.back().size() - 6), " -> 99") << r.line << ": " << trace.back();
        sndCleanup();
        quitAudio();
    }
}

TEST_F(SoundStartup, BanksLackingWhatTheGameLooksUpStopStartUp)
{
    // Edits a copy, so the cached bank stays complete for the other rows and tests.
    auto without = [](std::function<void(SoundBankData&)> edit) {
        SoundBankData b = cachedGameBank();
        edit(b);
        return b;
    };
    // The return type is spelled out because a deduced one would drop the reference, and the edits
    // would then change a temporary and not the bank. On a miss the test is marked failed and the
    // first event is returned, just to have something to refer to.
    auto eventNamed = [](SoundBankData& b, const std::string& path) -> BankEvent& {
        for (BankEvent& e : b.events)
            if (e.path == path)
                return e;
        ADD_FAILURE() << "no " << path;
        return b.events[0];
    };
    struct Row {
        std::string content, line;
    } rows[] = {
        {contentWith(cachedGameBank(), false, true), "FMOD ERROR:FMOD_Studio_System_LoadBankFile masterBank"},
        {contentWith(cachedGameBank(), true, false), "FMOD ERROR:FMOD_Studio_System_LoadBankFile stringsBank"},
        {contentWith(without([&](SoundBankData& b) { eventNamed(b, "event:/LEVEL MUSIC/LEVEL_05").path.clear(); })),
         "FMOD ERROR:FMOD_Studio_System_GetEvent event:/LEVEL MUSIC/LEVEL_05"},
        {contentWith(without([&](SoundBankData& b) { eventNamed(b, "event:/SFX/SND_HEARTBEAT").path.clear(); })),
         "FMOD ERROR:FMOD_Studio_System_GetEvent SND_HEARTBEAT"},
        {contentWith(without([&](SoundBankData& b) {
             BankEvent& e = eventNamed(b, "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP");
             // Renaming the parameter leaves the event itself in place, so its lookup and the
             // creation of its instances still succeed and start-up gets as far as asking for
             // Pitch.
             e.params[0].name = "Tone";
         })),
         "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter Pitch - sigilPitch"},
        {contentWith(without([&](SoundBankData& b) {
             BankEvent& e = eventNamed(b, "event:/SFX - AUTO/SND_AUTO_SAW_MOVING");
             // Only the second parameter is renamed. PosX is still found, so the error has to name
             // PosY.
             e.params[1].name = "PosZ";
         })),
         "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter PosY"},
        {contentWith(without([](SoundBankData& b) { b.buses[1].path.clear(); })),
         "FMOD ERROR:FMOD_Studio_System_GetBus bus:/Music"},
        {contentWithUnknownKey(),
         "FMOD ERROR:FMOD_Studio_System_LoadBankFile masterBank: unknown key colour on line 1 of the manifest"},
    };
    // No failure is injected here: the errors come from the contents of the banks themselves.
    for (const Row& r : rows) {
        freshHome();
        start(r.content);
        EXPECT_EQ(errorLog(), r.line + "\n");
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT) << r.line;
        sndCleanup();
        quitAudio();
    }
    // A heartbeat missing after every earlier one-shot was found.
    EXPECT_NE(sfxEventDesc[64].id, 0u);
}

// The system is the first thing created, so when that fails there is nothing to release. The
// one-line trace covers the start and both cleanups, which shows that neither cleanup calls the
// runtime.
TEST_F(SoundStartup, CleanupAfterAFailedStartReleasesOnlyWhatWasMade)
{
    srTestFail(SR_CALL_SYSTEM_CREATE, 1);
    srTestTraceBegin();
    start(gameContent());
    sndCleanup();
    sndCleanup();
    EXPECT_EQ(std::string(srTestTraceTake()), "srSystemCreate 0x00011018 -> 99\n");
}

} // namespace
