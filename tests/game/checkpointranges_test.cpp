// Checkpoint files against the ranges of their fields: checkpoints taken all through scripted play of every demo
// story level come back whole; every field at either end of its range is taken and plays on; and ten thousand
// mutated files are each refused whole, the level starting fresh, or taken and played on for 400 steps. Under
// the sanitizer build any undefined behaviour in that play stops the program.
#include "audio/sound.h"
#include "effects/score.h"
#include "game/hooks.h"
#include "game/level.h"
#include "render/tilemap.h"
#include "shell/checkpoint.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/stats.h"
#include "support/fightfixture.h"
#include "support/testhome.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/agent.h"
#include "world/checkpointdata.h"
#include "world/levelend.h"
#include "world/objects.h"
#include "world/registry.h"
#include "world/snapshot.h"
#include "world/state.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A generator of the test's own: the world's random table is the world's, and drawing from it would move it.
struct Dice {
    uint32_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

using namespace fightinput;

// A player that holds each move a few steps to a second: runs both ways with tapped and held jumps, strikes,
// up attacks and kicks, crouches, drops, and stands still (where a full meter makes a checkpoint).
struct Player {
    Dice dice;
    uint8_t move = 0;
    bool taps = false, hops = false;
    int left = 0, step = 0;
    uint8_t next()
    {
        if (left-- <= 0) {
            static constexpr uint8_t MOVES[] = {RIGHT, RIGHT, LEFT, 0, 0, DOWN, UP, RIGHT + DOWN, LEFT + UP};
            move = MOVES[dice.below(9)];
            taps = dice.below(2) == 0;
            hops = dice.below(3) == 0;
            left = 4 + static_cast<int>(dice.below(60));
        }
        step++;
        return static_cast<uint8_t>(move + (taps && step % 4 == 0 ? ATTACK : 0) + (hops && step % 23 < 9 ? JUMP : 0));
    }
};

struct CheckpointRanges : ::testing::Test {
    GameHooks saved = gameHooks;
    void (*keptLevelEndRules)(int32_t) = nullptr;
    void SetUp() override
    {
        resetForDemoPlay();
        saved = gameHooks;
        connectGameHooks();
        keptLevelEndRules = levelEndRules;
        levelEndRules = [](int32_t) {}; // the world's level end, without the results' pictures
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        initCheckpointFile();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        GAME_STATE = GAME_STATE_PLAY;
    }
    void TearDown() override
    {
        cellClear();
        for (int32_t& entry : CHECKPOINT_FILES)
            entry = 0;              // no other test starts from this test's files
        SND_HEART_MUSIC_VOL = 1.0f; // the heart's level quietens the music, and the menus would undo it
        gameHooks = saved;
        levelEndRules = keptLevelEndRules;
        menuAcceptFlag = 0;
        GAME_STATE = GAME_STATE_MENU;
        EASY_FLAG = 0;
        errorRaised = 0;
    }
    static void begin(int level)
    {
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_LEVEL = level;
        startLevel(level, 1);
    }
    // One step of the player's: a dead girl continues, the meter fills now and then, and a level that ends
    // starts again.
    static void playStep(Player& p, int i)
    {
        menuAcceptFlag = girlAI && girlAI->health < 1 && i % 2 == 0;
        if (i % 300 == 0)
            GIRL_POWER = 2400;
        worldStep(p.next(), applyRecordedByte);
        if (levelEnded || GAME_STATE != GAME_STATE_PLAY)
            begin(CURRENT_LEVEL);
    }
    // The checkpoint file of the world as it stands, made its restore point, as leaving the level would write it.
    static std::vector<uint8_t> takeFile()
    {
        aiPreBackup();
        aiBackup();
        const int32_t saves = ST_NUM_SAVES;
        ST_NUM_SAVES = saves > 0 ? saves : 1;
        checkpointFileSave();
        ST_NUM_SAVES = saves;
        std::vector<uint8_t> file;
        EXPECT_TRUE(readWholeFile(checkpointFilePath(CURRENT_LEVEL, EASY_FLAG).c_str(), file));
        return file;
    }
    // Starts the level from a checkpoint file holding these bytes; true when the file was taken.
    static bool resume(int level, const std::vector<uint8_t>& file)
    {
        writeFile(checkpointFilePath(level, EASY_FLAG), std::string(file.begin(), file.end()));
        CHECKPOINT_FILES[(EASY_FLAG ? 12 : 0) + level] = 1;
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_LEVEL = level;
        startLevel(level, 0);
        return CHECKPOINT_FROM_FILE == 1;
    }
    // The last line of the error log.
    static std::string lastLogLine()
    {
        FILE* f = fopen((std::string(saveDirectory()) + "errorLog.txt").c_str(), "rb");
        if (!f)
            return "";
        char tail[1024];
        fseek(f, 0, SEEK_END);
        const long size = ftell(f);
        fseek(f, size > static_cast<long>(sizeof tail) ? size - static_cast<long>(sizeof tail) : 0, SEEK_SET);
        std::string text(tail, fread(tail, 1, sizeof tail, f));
        fclose(f);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
};

// Where a stored field lies in a payload's agent record.
size_t recordOffset(const char* name)
{
    size_t offset = 0;
    for (int32_t f = 0; f < AGENT_FIELD_COUNT && strcmp(AGENT_FIELDS[f].name, name) != 0; f++)
        if (AGENT_FIELDS[f].use & FIELD_CHECKPOINT)
            offset += static_cast<size_t>(checkpointFieldSize(AGENT_FIELDS[f].kind));
    return offset;
}

// The stored fields of the restore point, every agent's in table order, references as ids: taken as they are
// now, since the next level start moves the agents.
std::vector<uint32_t> storedFields()
{
    std::vector<uint32_t> bits;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++)
            if (AGENT_FIELDS[f].use & FIELD_CHECKPOINT)
                bits.push_back(agentFieldBits(aisBackup[i], AGENT_FIELDS[f]));
    return bits;
}

// The first stored field in which two restore points differ, or "".
std::string storedDifference(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got)
{
    if (want.size() != got.size())
        return std::to_string(got.size()) + " stored fields, expected " + std::to_string(want.size());
    size_t k = 0;
    for (size_t i = 0; k < want.size(); i++)
        for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
            if (!(AGENT_FIELDS[f].use & FIELD_CHECKPOINT))
                continue;
            if (want[k] != got[k])
                return "agent " + std::to_string(i) + ", " + AGENT_FIELDS[f].name;
            k++;
        }
    return "";
}

// What a level resumes from: the restore point's stored fields and the figures the file holds beside it, and
// the kind and life of each slot.
struct Resumed {
    std::vector<uint32_t> fields;
    std::vector<AiAgent> agents; // read for their kind and their place in the lists only
    int32_t score, saves, frame, deaths, kills, pages, combo;
    static Resumed now()
    {
        return {storedFields(),       std::vector<AiAgent>(aisBackup, aisBackup + objLenCURRENT_LEVEL),
                Backup_CURRENT_SCORE, ST_NUM_SAVES,
                CURRENT_FRAME,        ST_NUM_DEATHS,
                ST_NUM_KILLS,         ST_NUM_PAGES,
                ST_MAX_COMBO};
    }
    std::string difference(const Resumed& want) const
    {
        const int32_t got[] = {score, saves, frame, deaths, kills, pages, combo};
        const int32_t wanted[] = {want.score, want.saves, want.frame, want.deaths, want.kills, want.pages, want.combo};
        static const char* const NAMES[] = {"score", "checkpoints", "clock", "deaths", "kills", "pages", "best combo"};
        for (int k = 0; k < 7; k++)
            if (got[k] != wanted[k])
                return std::string(NAMES[k]) + " " + std::to_string(got[k]) + ", expected " + std::to_string(wanted[k]);
        return storedDifference(want.fields, fields);
    }
};

// A file to start from: a checkpoint of scripted play, and what the level holds at its start.
struct Base {
    int level;
    std::vector<uint8_t> file;
    Resumed fresh;
    uint64_t freshHash;
};

// The bases: checkpoints of scripted play on the levels that hold every kind between them (the caves' lever, blade
// door, timer, door, bomber and ice; the tower's button, splitter, saw, platform, spears, stabby and ghost; the
// arena's every enemy; the heart), each taken back once.
std::vector<Base> makeBases(const std::vector<int>& steps)
{
    std::vector<Base> bases;
    for (int level : {2, 3, 4, 11})
        for (int at : steps) {
            SCOPED_TRACE("level " + std::to_string(level) + " at step " + std::to_string(at));
            Base b{level, {}, {}, 0};
            Player player{{static_cast<uint32_t>(level * 7919 + at)}};
            CheckpointRanges::begin(level);
            b.fresh = Resumed::now();
            b.freshHash = worldHash();
            for (int i = 0; i < at || girlAI->health < 1; i++)
                CheckpointRanges::playStep(player, i);
            b.file = CheckpointRanges::takeFile();
            EXPECT_TRUE(CheckpointRanges::resume(level, b.file)) << CheckpointRanges::lastLogLine();
            bases.push_back(b);
        }
    EXPECT_EQ(errorRaised, 0);
    return bases;
}

} // namespace

TEST_F(CheckpointRanges, CheckpointsOfScriptedPlayOnEveryDemoLevelComeBackWhole)
{
    int made = 0, payloads = 0, files = 0;
    for (int easy = 0; easy <= 1; easy++)
        for (int level = 1; level <= (easy ? 10 : 11); level++) {
            SCOPED_TRACE((easy ? "novice level " : "level ") + std::to_string(level));
            EASY_FLAG = easy;
            struct Taken {
                int step;
                std::vector<uint8_t> bytes; // a payload, or a whole file
                Resumed restorePoint;
            };
            std::vector<Taken> asPayloads, asFiles;
            Player player{{0x9e3779b9u * static_cast<uint32_t>(level + 16 * easy)}};
            begin(level);
            for (int i = 0; i < 3000; i++) {
                const int32_t saves = ST_NUM_SAVES;
                playStep(player, i);
                if (ST_NUM_SAVES > saves) {
                    // A checkpoint she made: the file that leaving the level now writes.
                    made++;
                    checkpointFileSave();
                    std::vector<uint8_t> file;
                    EXPECT_TRUE(readWholeFile(checkpointFilePath(level, easy).c_str(), file));
                    asFiles.push_back({i, file, Resumed::now()});
                } else if (i % 37 == 36 && girlAI->health > 0) {
                    // A checkpoint at any step she is alive, the other agents in whatever they are doing; every
                    // tenth goes through a whole file.
                    if (i % 370 == 36) {
                        std::vector<uint8_t> file = takeFile();
                        const int32_t kept = ST_NUM_SAVES;
                        ST_NUM_SAVES = kept > 0 ? kept : 1; // as the file holds it
                        asFiles.push_back({i, file, Resumed::now()});
                        ST_NUM_SAVES = kept;
                        continue;
                    }
                    aiPreBackup();
                    aiBackup();
                    std::vector<uint8_t> payload(static_cast<size_t>(aiSaveCheckpointDataLen()));
                    aiSaveCheckpointData(payload.data());
                    asPayloads.push_back({i, payload, Resumed::now()});
                }
            }
            ASSERT_EQ(errorRaised, 0);
            // Each payload read into the level just built, which it is checked against.
            begin(level);
            const std::vector<AiAgent> built(aisBackup, aisBackup + objLenCURRENT_LEVEL);
            for (const Taken& t : asPayloads) {
                char reason[160] = "";
                ASSERT_TRUE(
                    aiLoadCheckpointData(t.bytes.data(), t.bytes.size(), t.restorePoint.score, reason, sizeof reason))
                    << "step " << t.step << ": " << reason;
                aiCommitCheckpointData();
                ASSERT_EQ(storedDifference(t.restorePoint.fields, storedFields()), "") << "step " << t.step;
                std::copy(built.begin(), built.end(), aisBackup);
                payloads++;
            }
            for (const Taken& t : asFiles) {
                ASSERT_TRUE(resume(level, t.bytes)) << "step " << t.step << ": " << lastLogLine();
                ASSERT_EQ(Resumed::now().difference(t.restorePoint), "") << "step " << t.step;
                files++;
            }
        }
    EXPECT_GT(made, 0) << "the player made checkpoints of her own";
    EXPECT_GT(payloads, 1000);
    EXPECT_GT(files, 100);
}

TEST_F(CheckpointRanges, EveryFieldAtEitherEndOfItsRangeIsTakenAndPlaysOn)
{
    const std::vector<Base> bases = makeBases({500});
    const size_t record = static_cast<size_t>(agentCheckpointRecordSize()), frame = recordOffset("frame");
    for (const Base& base : bases) {
        begin(base.level); // its map
        const int32_t mapWidth = TILEMAP_X * TILE_SIZE, mapHeight = TILEMAP_Y * TILE_SIZE;
        size_t offset = 0;
        for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
            const AgentField& field = AGENT_FIELDS[f];
            if (!(field.use & FIELD_CHECKPOINT))
                continue;
            const size_t at = offset;
            offset += static_cast<size_t>(checkpointFieldSize(field.kind));
            double ends[2] = {field.lo, field.hi};
            if (field.range == RANGE_MAP_X || field.range == RANGE_MAP_Y) {
                ends[0] = -MAP_MARGIN;
                ends[1] = (field.range == RANGE_MAP_X ? mapWidth : mapHeight) + MAP_MARGIN;
            } else if (field.range != RANGE_VALUES && field.range != RANGE_LEVEL) {
                continue;
            }
            for (double end : ends) {
                SCOPED_TRACE("level " + std::to_string(base.level) + ": " + field.name + " " + std::to_string(end));
                // Set in every agent of the level; an empty slot stays dead, the girl alive, and a new action
                // starts at its first frame.
                std::vector<uint8_t> file = base.file;
                for (size_t i = 0; i < base.fresh.agents.size(); i++) {
                    const AiAgent& built = base.fresh.agents[i];
                    if (!built.inKindList || (built.type == AI_GIRL && end < 1 && !strcmp(field.name, "health")))
                        continue;
                    uint8_t* p = file.data() + 24 + record * i;
                    const float asFloat = static_cast<float>(end);
                    int32_t bits = static_cast<int32_t>(end);
                    if (field.kind == FIELD_F32)
                        memcpy(&bits, &asFloat, sizeof bits);
                    putI32(p + at, bits);
                    if (!strcmp(field.name, "action"))
                        putI32(p + frame, 0);
                }
                ASSERT_TRUE(resume(base.level, file)) << lastLogLine();
                Player player{{static_cast<uint32_t>(f * 2 + (end == ends[1]))}};
                for (int i = 0; i < 400; i++)
                    playStep(player, i);
                ASSERT_EQ(errorRaised, 0);
            }
        }
    }
}

namespace {

// Case n of the mutants, made from its number alone so that any worker can make it: one to three bits of a base
// flipped anywhere in the file, or one field set to an extreme (a field of a record, now and then a number of
// the container).
std::vector<uint8_t> mutant(int n, const std::vector<Base>& bases, const Base** base, std::string* what)
{
    static const uint32_t EXTREMES[] = {0u,          0xffffffffu, 0x7fffffffu, 0x80000000u,
                                        0x7cf0bdc2u,  // 1e37
                                        0xfcf0bdc2u,  // -1e37
                                        0x7fc00000u}; // NaN
    Dice dice{static_cast<uint32_t>(n) * 2654435761u + 12345u};
    dice.next();
    *base = &bases[dice.below(static_cast<uint32_t>(bases.size()))];
    std::vector<uint8_t> file = (*base)->file;
    char text[96];
    if (dice.below(2) == 0) {
        what->clear();
        for (uint32_t k = dice.below(3); k < 3; k++) {
            const uint32_t bit = dice.below(static_cast<uint32_t>(file.size() * 8));
            file[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            snprintf(text, sizeof text, "bit %u flipped; ", bit);
            *what += text;
        }
        return file;
    }
    const uint32_t v = EXTREMES[dice.below(7)];
    size_t at = 0, size = 4;
    if (dice.below(8) == 0) {
        // Saves, clock, score and count, then the four statistics after the payload.
        const uint32_t k = dice.below(8);
        static constexpr size_t HEADER[] = {4, 8, 16, 20};
        at = k < 4 ? HEADER[k] : file.size() - 16 + 4 * (k - 4);
    } else {
        // The field that holds a byte of a record chosen at random.
        const size_t record = static_cast<size_t>(agentCheckpointRecordSize());
        const size_t pick = dice.below(static_cast<uint32_t>(record));
        size_t offset = 0;
        for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++)
            if (AGENT_FIELDS[f].use & FIELD_CHECKPOINT) {
                size = static_cast<size_t>(checkpointFieldSize(AGENT_FIELDS[f].kind));
                if (pick < offset + size)
                    break;
                offset += size;
            }
        at = 24 + record * dice.below(static_cast<uint32_t>((*base)->fresh.agents.size())) + offset;
    }
    for (size_t b = 0; b < size; b++)
        file[at + b] = static_cast<uint8_t>(v >> (8 * b));
    snprintf(text, sizeof text, "%zu bytes at %zu set to %08x", size, at, v);
    *what = text;
    return file;
}

// What a worker did with its cases, and the first fault it met.
struct Tally {
    int taken = 0, refused = 0;
    char fault[480] = "";
};

// Cases first, first + step, ... below `cases`: each resumed from, and played on for 400 steps when it is taken.
Tally runCases(int first, int step, int cases, const std::vector<Base>& bases)
{
    Tally t;
    auto fault = [&t](int n, const std::string& what, const std::string& detail) {
        snprintf(t.fault, sizeof t.fault, "case %d (%s): %s", n, what.c_str(), detail.c_str());
        return t;
    };
    for (int n = first; n < cases; n += step) {
        const Base* base = nullptr;
        std::string what;
        const std::vector<uint8_t> file = mutant(n, bases, &base, &what);
        if (!CheckpointRanges::resume(base->level, file)) {
            t.refused++;
            const std::string d = Resumed::now().difference(base->fresh);
            if (!d.empty())
                return fault(n, what, "refused, yet the level does not start fresh: " + d);
            if (t.refused % 25 == 0 && worldHash() != base->freshHash)
                return fault(n, what, "refused, yet the world is not the level's start");
            if (CheckpointRanges::lastLogLine().find("BAD Checkpoint file") == std::string::npos)
                return fault(n, what, "refused without a line in the error log");
            continue;
        }
        t.taken++;
        Player player{{static_cast<uint32_t>(n + 1)}};
        for (int i = 0; i < 400; i++)
            CheckpointRanges::playStep(player, i);
        if (errorRaised)
            return fault(n, what, "a fatal error in its play");
    }
    return t;
}

} // namespace

TEST_F(CheckpointRanges, TenThousandMutatedFilesAreRefusedWholeOrPlayedOn)
{
    const std::vector<Base> bases = makeBases({250, 800});
    ASSERT_FALSE(HasFailure());
    // A case costs up to a tenth of a second under the sanitizer: the cases run in worker processes, each in a
    // save folder of its own. A worker that meets a fault, or that the sanitizer stops, fails the test.
    constexpr int CASES = 10000, WORKERS = 4;
    pid_t workers[WORKERS];
    int pipes[WORKERS];
    for (int w = 0; w < WORKERS; w++) {
        int fd[2];
        ASSERT_EQ(pipe(fd), 0);
        workers[w] = fork();
        ASSERT_GE(workers[w], 0);
        if (workers[w] == 0) {
            close(fd[0]);
            const std::string home = freshHome();
            initCheckpointFile();
            GAME_STATE = GAME_STATE_PLAY;
            const Tally t = runCases(w, WORKERS, CASES, bases);
            const bool sent = write(fd[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
            // The worker ends without the program's end, which removes the folders its tests made.
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
            _exit(sent && !t.fault[0] ? 0 : 1);
        }
        close(fd[1]);
        pipes[w] = fd[0];
    }
    Tally all;
    for (int w = 0; w < WORKERS; w++) {
        Tally t;
        size_t got = 0;
        for (ssize_t r; got < sizeof t && (r = read(pipes[w], reinterpret_cast<char*>(&t) + got, sizeof t - got)) > 0;)
            got += static_cast<size_t>(r);
        close(pipes[w]);
        int status = 0;
        waitpid(workers[w], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == sizeof t)
            << "worker " << w << " stopped (status " << status
            << "): " << (got == sizeof t ? t.fault : "see the sanitizer's report above");
        all.taken += t.taken;
        all.refused += t.refused;
    }
    printf("%d mutated checkpoint files: %d taken and played 400 steps, %d refused\n", CASES, all.taken, all.refused);
    EXPECT_EQ(all.taken + all.refused, CASES);
    EXPECT_GT(all.taken, CASES / 10) << "enough of them are played";
    EXPECT_GT(all.refused, CASES / 2);
}
