// The checkpoint files: one per story level and mode in the save folder, holding the level's restore point when
// the player left it after a checkpoint. The world lends the payload through gameHooks; the container around it
// (level, saves, clock, score, then the statistics) is read whole and checked before anything of it is used.
#include "shell/checkpoint.h"

#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/stats.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

int32_t CHECKPOINT_FILES[24];
int32_t CHECKPOINT_FROM_FILE = 0;

namespace {

constexpr int32_t STORY_LEVELS = 11;
constexpr size_t HEADER_BYTES = 20;  // level, saves, the 8-byte clock, the score
constexpr size_t TRAILER_BYTES = 16; // deaths, kills, pages, best combo
constexpr size_t CHECKPOINT_RECORD_BYTES = 245;
constexpr size_t MAX_CHECKPOINT_AGENTS = 2048;
constexpr size_t MAX_FILE_BYTES = HEADER_BYTES + 4 + CHECKPOINT_RECORD_BYTES * MAX_CHECKPOINT_AGENTS + TRAILER_BYTES;
const uint8_t INVALIDATED[4] = {0xff, 0xff, 0xff, 0xff};

bool storyLevel(int32_t level) { return level >= 1 && level <= STORY_LEVELS; }

// The first four bytes of a file as a level number; false when it cannot be opened or is shorter.
enum FileLevel { LEVEL_MISSING, LEVEL_SHORT, LEVEL_READ };
FileLevel firstLevel(const std::string& path, uint32_t* level)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return LEVEL_MISSING;
    uint8_t b[4];
    size_t got = fread(b, 1, sizeof b, f);
    fclose(f);
    if (got != sizeof b)
        return LEVEL_SHORT;
    *level = static_cast<uint32_t>(readI32(b));
    return LEVEL_READ;
}

void putI64(uint8_t* p, int32_t v)
{
    putI32(p, v);
    putI32(p + 4, v < 0 ? -1 : 0);
}

// The older single checkpoint file becomes the standard file of its level, unless that file already holds a
// checkpoint, which is newer; otherwise it goes.
void migrateLegacyFile()
{
    std::string legacy = saveFilePath("checkpoint.bin");
    uint32_t v = 0;
    FileLevel read = firstLevel(legacy, &v);
    if (read == LEVEL_MISSING)
        return;
    char detail[32];
    if (read == LEVEL_READ && storyLevel(static_cast<int32_t>(v))) {
        std::string target = checkpointFilePath(static_cast<int32_t>(v), 0);
        uint32_t held = 0;
        if (firstLevel(target, &held) != LEVEL_READ || held != v) {
            int result = rename(legacy.c_str(), target.c_str());
            if (result != 0) {
                snprintf(detail, sizeof detail, "%d", result);
                logmsg("CHECKPOINT FILE IO rename error:", detail);
            }
            return;
        }
    }
    int result = remove(legacy.c_str());
    if (result != 0) {
        snprintf(detail, sizeof detail, "%d", result);
        logmsg("CHECKPOINT FILE IO remove error:", detail);
    }
}

struct Container {
    int32_t level, saves, frame, score, deaths, kills, pages, combo;
};

// The container's checks; the payload's are the world's. False with the reason.
bool parseContainer(const std::vector<uint8_t>& data, Container* c, char* reason, size_t size)
{
    if (data.size() < HEADER_BYTES + 4 + TRAILER_BYTES) {
        snprintf(reason, size, "%zu bytes, too short for a checkpoint", data.size());
        return false;
    }
    const uint8_t* p = data.data();
    c->level = readI32(p);
    c->saves = readI32(p + 4);
    c->frame = readI32(p + 8); // the low half of the 8-byte clock
    c->score = readI32(p + 16);
    const int32_t count = readI32(p + HEADER_BYTES);
    if (c->level != CURRENT_LEVEL) {
        snprintf(reason, size, "it holds level %d", c->level);
        return false;
    }
    if (count < 0 || static_cast<size_t>(count) > MAX_CHECKPOINT_AGENTS ||
        data.size() != HEADER_BYTES + 4 + CHECKPOINT_RECORD_BYTES * static_cast<size_t>(count) + TRAILER_BYTES) {
        snprintf(reason, size, "%zu bytes do not hold a payload of %d agents", data.size(), count);
        return false;
    }
    const uint8_t* t = p + data.size() - TRAILER_BYTES;
    c->deaths = readI32(t);
    c->kills = readI32(t + 4);
    c->pages = readI32(t + 8);
    c->combo = readI32(t + 12);
    // Only a level left after a checkpoint is written, its counts never run backwards, and none of them rises
    // faster than the level's clock.
    const struct {
        const char* name;
        int32_t value, lo;
    } counts[] = {{"checkpoints", c->saves, 1}, {"steps", c->frame, 0}, {"deaths", c->deaths, 0},
                  {"kills", c->kills, 0},       {"pages", c->pages, 0}, {"best combo", c->combo, 0}};
    for (const auto& n : counts)
        if (n.value < n.lo || n.value > LEVEL_COUNT_LIMIT) {
            snprintf(reason, size, "its count of %s, %d, is outside %d..%d", n.name, n.value, n.lo, LEVEL_COUNT_LIMIT);
            return false;
        }
    return true;
}

} // namespace

void initCheckpointFile()
{
    initSaveFolder();
    migrateLegacyFile();
    checkForCheckpointFiles();
}

void checkpointFileLevelStart() { CHECKPOINT_FROM_FILE = 0; }

void checkForCheckpointFiles()
{
    for (int32_t& entry : CHECKPOINT_FILES)
        entry = 0;
    for (int32_t level = 1; level <= STORY_LEVELS; level++)
        for (int32_t easy = 0; easy <= 1; easy++) {
            uint32_t v = 0;
            FileLevel read = firstLevel(checkpointFilePath(level, easy), &v);
            if (read == LEVEL_MISSING)
                deleteCheckpoint(level, easy);
            CHECKPOINT_FILES[(easy ? 12 : 0) + level] = read == LEVEL_READ && v == static_cast<uint32_t>(level);
        }
}

void checkpointFileSave()
{
    if (GAME_STATE == GAME_STATE_REPLAY || !storyLevel(CURRENT_LEVEL))
        return;
    const int32_t payload = gameHooks.checkpointPayloadLength();
    std::vector<uint8_t> out(HEADER_BYTES + static_cast<size_t>(payload) + TRAILER_BYTES);
    uint8_t* p = out.data();
    putI32(p, CURRENT_LEVEL);
    putI32(p + 4, ST_NUM_SAVES);
    putI64(p + 8, CURRENT_FRAME);
    putI32(p + 16, gameHooks.checkpointScore());
    gameHooks.checkpointPayloadWrite(p + HEADER_BYTES);
    uint8_t* t = p + HEADER_BYTES + payload;
    putI32(t, ST_NUM_DEATHS);
    putI32(t + 4, ST_NUM_KILLS);
    putI32(t + 8, ST_NUM_PAGES);
    putI32(t + 12, ST_MAX_COMBO);
    std::string path = checkpointFilePath(CURRENT_LEVEL, EASY_FLAG);
    if (!writeWholeFile(path, out.data(), out.size()))
        error("ERROR Saving checkpoint file:", path.c_str());
}

bool checkpointFileLoad()
{
    if (GAME_STATE == GAME_STATE_REPLAY || !storyLevel(CURRENT_LEVEL))
        return false;
    std::string path = checkpointFilePath(CURRENT_LEVEL, EASY_FLAG);
    std::vector<uint8_t> data;
    char reason[160] = "";
    Container c{};
    FileRead read = readSaveFile(path, data, MAX_FILE_BYTES);
    if (read != FILE_READ)
        snprintf(reason, sizeof reason, read == FILE_TOO_LONG ? "it is too long" : "it cannot be read");
    else if (parseContainer(data, &c, reason, sizeof reason) &&
             gameHooks.checkpointPayloadStage(data.data() + HEADER_BYTES, data.size() - HEADER_BYTES - TRAILER_BYTES,
                                              c.score, reason, sizeof reason)) {
        // Everything checked: now the file's values replace the level's.
        gameHooks.checkpointPayloadCommit();
        ST_NUM_SAVES = c.saves;
        CURRENT_FRAME = c.frame;
        ST_NUM_DEATHS = c.deaths;
        ST_NUM_KILLS = c.kills;
        ST_NUM_PAGES = c.pages;
        ST_MAX_COMBO = c.combo;
        CHECKPOINT_FROM_FILE = 1;
        return true;
    }
    // A damaged file is left as it is for the player to see; the level starts fresh.
    std::string detail = path + ": " + reason;
    lognote("BAD Checkpoint file, the level starts fresh:", detail.c_str());
    return false;
}

void deleteCheckpoint(int32_t level, int32_t easy)
{
    // Only the story levels have checkpoint files; the level end of a bonus level has none to empty.
    if (GAME_STATE == GAME_STATE_REPLAY || !storyLevel(level))
        return;
    std::string path = checkpointFilePath(level, easy);
    if (!writeWholeFile(path, INVALIDATED, sizeof INVALIDATED))
        error("ERROR Deleting file:", path.c_str());
}

std::string checkpointFilePath(int32_t level, int32_t easy)
{
    char name[32];
    snprintf(name, sizeof name, easy ? "checkpointeasy%02d.bin" : "checkpoint%02d.bin", (int)level);
    return saveFilePath(name);
}
