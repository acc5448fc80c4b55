// The checkpoint files: the 22 files of a first start, which files count as holding a checkpoint, the older single
// file's migration, a level left and resumed through its file with the container's bytes, hostile files refused
// with the level starting fresh, and a write killed midway leaving the old file or the new, never a part.
#include "effects/score.h"
#include "game/hooks.h"
#include "game/level.h"
#include "game/step.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/stats.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/agent.h"
#include "world/snapshot.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Read as a 32-bit number these four bytes are -1, which is no level, so a file holding just them
// counts as holding no checkpoint.
const std::vector<uint8_t> EMPTY = {0xff, 0xff, 0xff, 0xff};

// A file that can't be read comes back as the single byte 0xee, so a missing file can be told from
// one that is there with zero bytes.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::vector<uint8_t> b;
    if (!readWholeFile(path.c_str(), b))
        b.assign(1, 0xee); // missing
    return b;
}

// The level number goes in the first four bytes and zeros fill the rest. That is enough for the
// check of which files hold a checkpoint, but not a checkpoint a level could resume from. The size
// must be at least 4.
std::vector<uint8_t> levelBytes(int32_t v, size_t size = 4)
{
    std::vector<uint8_t> b(size, 0);
    putI32(b.data(), v);
    return b;
}

// Gives each test its own home folder with new checkpoint files in it. The hooks are global, so
// they are put back afterwards together with the game state and the error flag.
struct CheckpointFileTest : ::testing::Test {
    GameHooks saved = gameHooks;
    void SetUp() override
    {
        freshHome();
        saved = gameHooks;
        connectGameHooks();
        GAME_STATE = GAME_STATE_PLAY;
        EASY_FLAG = TUTORIAL_FLAG = 0;
        errorRaised = 0;
        // Has to follow freshHome(), since the checkpoint files are made in the home folder that
        // call sets up.
        initCheckpointFile();
    }
    void TearDown() override
    {
        gameHooks = saved;
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
    }
    // Story level 3 of the girl, two stretches and a page on a floor, with its map.
    void levelContent()
    {
        // Row 20 is the first solid row of the map below. At 32 units a row it begins at 640, so
        // 639 is the last position above it.
        const int floor = 20 * 32 - 1;
        // The order counts: the tests reach the first stretch as ais[1], and the saved records are
        // addressed by the same positions.
        ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 3,
                                      {objectAt(AI_GIRL, 300, floor, 0, 1), objectAt(AI_STRETCH, 900, floor),
                                       objectAt(AI_STRETCH, 1500, floor), objectAt(AI_PAGE, 600, floor)}));
        useHomeAsContent();
        std::vector<std::string> rows(40, std::string(80, '.'));
        rows[20] = rows[21] = std::string(80, '#');
        ASSERT_TRUE(writeLevelMap("mapData", 3, rows));
    }
};

} // namespace

TEST_F(CheckpointFileTest, FirstStartMakesTwentyTwoEmptyFilesAndKnowsWhichHoldACheckpoint)
{
    // Eleven levels in two difficulties give the 22 files. The check after the loop shows that no
    // file is made for a level 12.
    for (int level = 1; level <= 11; level++)
        for (int easy = 0; easy <= 1; easy++)
            EXPECT_EQ(fileBytes(checkpointFilePath(level, easy)), EMPTY) << level << " " << easy;
    EXPECT_EQ(fileBytes(saveFilePath("checkpoint12.bin")), std::vector<uint8_t>(1, 0xee));

    struct Case {
        const char* name;
        int level, easy;
        std::vector<uint8_t> bytes; // empty: the file is removed
        bool holds;
    };
    // A file holds a checkpoint when its first four bytes are the level it is named for. The
    // two-byte case begins with the right number, 6, but is too short to be read as one.
    const Case cases[] = {
        {"missing: made again, empty", 2, 0, {}, false},
        {"emptied", 4, 0, EMPTY, false},
        {"another level's", 3, 0, levelBytes(5, 40), false},
        {"two bytes", 6, 0, {6, 0}, false},
        {"standard, holding one", 7, 0, levelBytes(7, 40), true},
        {"novice, holding one", 8, 1, levelBytes(8, 40), true},
    };
    for (const Case& c : cases) {
        std::string path = checkpointFilePath(c.level, c.easy);
        if (c.bytes.empty())
            remove(path.c_str());
        else
            ASSERT_TRUE(writeWholeFile(path, c.bytes.data(), c.bytes.size()));
    }
    checkForCheckpointFiles();
    for (const Case& c : cases)
        EXPECT_EQ(CHECKPOINT_FILES[(c.easy ? 12 : 0) + c.level], c.holds ? 1 : 0) << c.name;
    EXPECT_EQ(fileBytes(checkpointFilePath(2, 0)), EMPTY);
    EXPECT_EQ(CHECKPOINT_FILES[0], 0);
    EXPECT_EQ(CHECKPOINT_FILES[12], 0);
    EXPECT_EQ(errorRaised, 0);
}

TEST_F(CheckpointFileTest, TheOlderSingleFileMovesToItsLevelUnlessANewerOneIsThere)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> legacy, target; // the target is the standard file of level 4
        std::vector<uint8_t> targetAfter;
    };
    // Both name level 4 but differ in length, so comparing bytes shows which of the two survived.
    const std::vector<uint8_t> old4 = levelBytes(4, 12), newer4 = levelBytes(4, 20);
    const Case cases[] = {
        {"level 4 moves", old4, EMPTY, old4},
        {"level 0 goes", levelBytes(0, 12), EMPTY, EMPTY},
        {"level 12 goes", levelBytes(12, 12), EMPTY, EMPTY},
        {"too short goes", {4, 0}, EMPTY, EMPTY},
        {"a newer checkpoint of level 4 stays", old4, newer4, newer4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for every case, so nothing carries over from the case
        // before.
        ASSERT_TRUE(writeWholeFile(saveFilePath("checkpoint.bin"), c.legacy.data(), c.legacy.size()));
        ASSERT_TRUE(writeWholeFile(checkpointFilePath(4, 0), c.target.data(), c.target.size()));
        initCheckpointFile();
        EXPECT_EQ(fileBytes(saveFilePath("checkpoint.bin")), std::vector<uint8_t>(1, 0xee)) << "the old file is gone";
        EXPECT_EQ(fileBytes(checkpointFilePath(4, 0)), c.targetAfter);
        EXPECT_EQ(CHECKPOINT_FILES[4], c.targetAfter == EMPTY ? 0 : 1);
    }
}

TEST_F(CheckpointFileTest, ALevelLeftAfterACheckpointResumesFromItsFile)
{
    levelContent();
    CURRENT_LEVEL = 3;
    // With 1 the level begins from its start; the later call with 0 is the one that resumes from
    // the file.
    startLevel(3, 1);
    ASSERT_NE(girlAI, nullptr);
    ASSERT_EQ(errorRaised, 0);
    // A checkpoint made with the girl moved on, then more play.
    girlAI->x = 450.0f;
    ais[1].health = 0; // a stretch killed before it
    CURRENT_SCORE = 321;
    // The world is captured here, so a later move of the girl must not reach the file.
    aiPreBackup();
    aiBackup();
    // These are set after the backup and still turn up in the file, so they are taken when the
    // file is saved, not when the world is captured.
    ST_NUM_SAVES = 2;
    ST_NUM_DEATHS = 1;
    ST_NUM_KILLS = 1;
    ST_NUM_PAGES = 0;
    ST_MAX_COMBO = 4;
    CURRENT_FRAME = 5000;
    // Differs from the 450 of the backup, so the position after resuming shows which of the two
    // was stored.
    girlAI->x = 1200.0f;
    checkpointFileSave();
    const std::vector<uint8_t> file = fileBytes(checkpointFilePath(3, 0));
    // Four objects of 245 bytes and their 4-byte count make a payload of 984. The other 36 bytes
    // are 20 ahead of it (level, saves, an 8-byte clock, score) and 16 of statistics behind it,
    // 1020 in all.
    ASSERT_EQ(file.size(), 36u + 4u + 245u * 4u) << "the payload and 36 bytes";
    EXPECT_EQ(readI32(file.data()), 3);
    EXPECT_EQ(readI32(file.data() + 4), 2);
    // 5000 is 0x1388, stored lowest byte first in eight bytes.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.begin() + 16),
              (std::vector<uint8_t>{0x88, 0x13, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(readI32(file.data() + 16), 321);
    EXPECT_EQ(readI32(file.data() + 20), 4);
    // The last 16 bytes are four numbers: deaths, kills, pages and the best combo.
    const uint8_t* t = file.data() + file.size() - 16;
    EXPECT_EQ(readI32(t), 1);
    EXPECT_EQ(readI32(t + 4), 1);
    EXPECT_EQ(readI32(t + 8), 0);
    EXPECT_EQ(readI32(t + 12), 4);

    // A replay never touches the files.
    GAME_STATE = GAME_STATE_REPLAY;
    // A changed value, so that a save wrongly made during a replay would alter the file. It also
    // stays in memory until the level resumes, where the 2 expected below can only come from the
    // file.
    ST_NUM_SAVES = 9;
    checkpointFileSave();
    deleteCheckpoint(3, 0);
    EXPECT_EQ(fileBytes(checkpointFilePath(3, 0)), file);
    EXPECT_FALSE(checkpointFileLoad());
    GAME_STATE = GAME_STATE_PLAY;

    checkForCheckpointFiles();
    ASSERT_EQ(CHECKPOINT_FILES[3], 1);
    startLevel(3, 0);
    ASSERT_EQ(errorRaised, 0);
    EXPECT_EQ(CHECKPOINT_FROM_FILE, 1);
    EXPECT_EQ(girlAI->x, 450.0f) << "she stands where the ring began";
    EXPECT_EQ(girlAI->action, AN_TITLE_POSE);
    EXPECT_EQ(ais[1].inKindList, 0) << "the stretch killed before the checkpoint stays gone";
    EXPECT_EQ(CURRENT_SCORE, 321);
    EXPECT_EQ(CURRENT_FRAME, 5000);
    EXPECT_EQ(ST_NUM_SAVES, 2);
    EXPECT_EQ(ST_MAX_COMBO, 4);
    EXPECT_EQ(checkpointAI.x, 450.0f) << "the marker at the girl";
    EXPECT_EQ(fileBytes(checkpointFilePath(3, 0)), file) << "reading leaves the file";
}

TEST_F(CheckpointFileTest, HostileFilesAreRefusedAndTheLevelStartsFresh)
{
    levelContent();
    CURRENT_LEVEL = 3;
    startLevel(3, 1);
    ASSERT_NE(girlAI, nullptr);
    // Kept before she is moved to 450, so a level started fresh can be told from one resumed.
    const float startX = girlAI->x;
    girlAI->x = 450.0f;
    aiPreBackup();
    aiBackup();
    ST_NUM_SAVES = 1;
    checkpointFileSave();
    const std::vector<uint8_t> good = fileBytes(checkpointFilePath(3, 0));
    ASSERT_EQ(good.size(), 1020u);
    // Offset of a byte in record i: 20 bytes of header, 4 of count, then 245 for each record
    // before it. Record 1 begins at 269, and its kind, 5 bytes in, is at 274.
    auto rec = [](int i, size_t offset) { return 24 + 245 * static_cast<size_t>(i) + offset; };
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case breaks one thing in an otherwise good file. The cut to 500 bytes ends inside
    // record 1, and the huge count times 245 no longer fits in 32 bits.
    const Case cases[] = {
        {"another level inside", [](std::vector<uint8_t>& f) { putI32(f.data(), 5); }},
        {"cut in its payload", [](std::vector<uint8_t>& f) { f.resize(500); }},
        {"cut in its statistics", [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }},
        {"a huge count", [](std::vector<uint8_t>& f) { putI32(f.data() + 20, 0x40000000); }},
        {"a negative count", [](std::vector<uint8_t>& f) { putI32(f.data() + 20, -1); }},
        {"a count one short, the file to match",
         [&](std::vector<uint8_t>& f) {
             // Count and length still agree: bytes 759 to 1003 go, leaving 775, which is 36 + 4 +
             // 3 * 245. Only a comparison with the level's own four objects can find this one.
             putI32(f.data() + 20, 3);
             f.erase(f.begin() + static_cast<long>(rec(3, 0)), f.begin() + static_cast<long>(rec(4, 0)));
         }},
        {"ids out of order", [&](std::vector<uint8_t>& f) { putI32(f.data() + rec(2, 1), 1); }},
        {"a kind beyond the table", [&](std::vector<uint8_t>& f) { putI32(f.data() + rec(1, 5), 400); }},
        {"no saves", [](std::vector<uint8_t>& f) { putI32(f.data() + 4, 0); }},
        {"negative deaths", [](std::vector<uint8_t>& f) { putI32(f.data() + f.size() - 16, -4); }},
        // A score and a clock at the top of their type: the next banked points and the next step overflow them.
        {"a score of 2^31-1", [](std::vector<uint8_t>& f) { putI32(f.data() + 16, INT32_MAX); }},
        {"a clock of 2^31-1", [](std::vector<uint8_t>& f) { putI32(f.data() + 8, INT32_MAX); }},
        {"a negative score", [](std::vector<uint8_t>& f) { putI32(f.data() + 16, -1); }},
        {"zero bytes", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"far too long", [](std::vector<uint8_t>& f) { f.resize(600000, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy each time, so the damage of one case doesn't add to the next.
        std::vector<uint8_t> f = good;
        c.damage(f);
        ASSERT_TRUE(writeWholeFile(checkpointFilePath(3, 0), f.data(), f.size()));
        CHECKPOINT_FILES[3] = 1; // as if it had been offered
        // Cleared so that numbers from a refused file would show: the good file carries one save.
        ST_NUM_SAVES = ST_NUM_DEATHS = 0;
        startLevel(3, 0);
        EXPECT_EQ(errorRaised, 0) << "the game goes on";
        ASSERT_NE(girlAI, nullptr);
        EXPECT_EQ(CHECKPOINT_FROM_FILE, 0);
        EXPECT_EQ(girlAI->x, startX) << "the level starts fresh";
        EXPECT_EQ(ST_NUM_SAVES, 0);
        EXPECT_EQ(ST_NUM_DEATHS, 0);
        // The backup must be untouched too, or a later restore could bring back the score of a
        // refused file.
        EXPECT_EQ(Backup_CURRENT_SCORE, 0);
        EXPECT_EQ(fileBytes(checkpointFilePath(3, 0)), f) << "the file is left for the player to see";
    }
    // The reason is in the log.
    std::vector<uint8_t> log;
    ASSERT_TRUE(readWholeFile((std::string(saveDirectory()) + "errorLog.txt").c_str(), log));
    EXPECT_NE(std::string(log.begin(), log.end()).find("BAD Checkpoint file"), std::string::npos);
}

TEST_F(CheckpointFileTest, AWriteKilledMidwayLeavesTheOldFileOrTheNew)
{
    const std::string path = checkpointFilePath(5, 0);
    // Different lengths and different fill bytes, so a cut or mixed file equals neither.
    const std::vector<uint8_t> oldFile(200000, 0x11), newFile(300000, 0x22);
    ASSERT_TRUE(writeWholeFile(path, oldFile.data(), oldFile.size()));
    for (int attempt = 0; attempt < 12; attempt++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it can't return into the test runner and run
            // the remaining tests a second time.
            for (;;) {
                writeWholeFile(path, newFile.data(), newFile.size());
                writeWholeFile(path, oldFile.data(), oldFile.size());
            }
        }
        // Waits from 2 ms on the first attempt to 35 ms on the last, so the kill lands at
        // different points of the writing.
        usleep(static_cast<useconds_t>(2000 + 3000 * attempt));
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns the child is gone, and no write can be under way while the file is
        // read.
        waitpid(child, &status, 0);
        std::vector<uint8_t> now = fileBytes(path);
        ASSERT_TRUE(now == oldFile || now == newFile) << "attempt " << attempt << ": " << now.size() << " bytes";
    }
    // Either way the file is whole, and the level check reads it.
    checkForCheckpointFiles();
    EXPECT_EQ(CHECKPOINT_FILES[5], 0) << "0x11 is no level number";
}

TEST_F(CheckpointFileTest, APlayThroughACheckpointADeathAndARestoreReplaysToItsWorldAtEveryStep)
{
    // The girl walks right onto spikes after making a checkpoint, and continues from it.
    const int floor = 20 * 32 - 1;
    ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 3, {objectAt(AI_GIRL, 300, floor, 0, 1)}));
    useHomeAsContent();
    std::vector<std::string> rows(40, std::string(80, '.'));
    rows[20] = rows[21] = std::string(80, '#');
    // Columns 30 to 79 begin at 30 * 32 = 960, well to the right of the girl's start at 300, which
    // leaves her solid floor to walk on first.
    for (int c = 30; c < 80; c++)
        rows[20][static_cast<size_t>(c)] = 'D'; // a floor of spikes to the end
    ASSERT_TRUE(writeLevelMap("mapData", 3, rows));
    loadDemoFrames();
    // Must come before SDL_Init, which picks the video driver; the dummy one needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    inputInit();
    constexpr int STEPS = 600;
    auto key = [](SDL_Keycode sym, bool down) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    // Plays the level for 600 steps and returns a hash of the world after each one. Leftover
    // events, held keys and direction flags are cleared first, so the play and its replay start
    // alike and any difference comes from the input alone.
    auto run = [&](int32_t state, const std::function<void(int)>& events) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        nukeInput();
        leftFlag = rightFlag = upFlag = downFlag = 0;
        gameFocused = 1;
        GAME_STATE = state;
        CURRENT_LEVEL = 3;
        startLevel(3, 1);
        GIRL_POWER = 2400; // a full meter from the start, in the play and in its replay
        std::vector<uint64_t> hashes;
        for (int i = 0; i < STEPS; i++) {
            // The events go in ahead of input(), so a key pushed for step i already counts in step
            // i.
            events(i);
            input();
            simulationStep(false);
            hashes.push_back(worldHash());
        }
        return hashes;
    };
    int restoredAt = -1, savesBeforeDeath = 0;
    const std::vector<uint64_t> played = run(GAME_STATE_PLAY, [&](int i) {
        if (i == 150)
            key(inArray[IN_KB_M_RT], true);
        // Keeps the number of saves from the first step that finds her dead, before continuing can
        // change it.
        if (girlAI->health < 1 && !savesBeforeDeath)
            savesBeforeDeath = ST_NUM_SAVES;
        // Lets go of the right key, or she would walk back onto the spikes after the restore.
        if (girlAI->health < 1 && rightFlag)
            key(inArray[IN_KB_M_RT], false);
        // Return goes down on even steps and up on odd ones, giving separate presses until one is
        // taken as the continue.
        if (girlAI->health < 1 && i % 2 == 0)
            key(SDLK_RETURN, true);
        if (i % 2 == 1)
            key(SDLK_RETURN, false);
        if (restoredAt < 0 && ST_NUM_DEATHS == 1)
            restoredAt = i;
    });
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_EQ(savesBeforeDeath, 1) << "a checkpoint was made before she died";
    ASSERT_EQ(ST_NUM_DEATHS, 1) << "she died and continued";
    ASSERT_GT(restoredAt, 0);
    int marks = 0;
    for (int i = 0; i < RawInputIndex; i++)
        marks += RawInput[i] == REPLAY_RESPAWN_MARK;
    EXPECT_EQ(marks, 1) << "the recording is marked where the continue was confirmed";

    // Sends the recording through its encoded form and back, so the replay runs on what decoding
    // yields.
    encodeRecording();
    ASSERT_TRUE(decodeRecording());
    // No keys are pushed this time: the walk, the death and the continue must all come from the
    // recording.
    const std::vector<uint64_t> replayed = run(GAME_STATE_REPLAY, [](int) {});
    EXPECT_EQ(firstHashDifference(replayed, played), "");
    EXPECT_EQ(ST_NUM_DEATHS, 1);
    inputCleanup();
    SDL_Quit();
}
