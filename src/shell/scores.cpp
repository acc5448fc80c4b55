// The scores file: best results, unlocks and badges, read at start-up, written whole on every save,
// erased on request; and the import of the older "stats.bin".
#include "shell/scores.h"

#include "shell/checkpoint.h"
#include "shell/filedata.h"
#include "shell/log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

BestScore BESTSCORES[SCORES_LEVELS];
int32_t BB_flag[BB_COUNT];
int32_t TUT_FLAG[TUT_FLAGS];
int32_t LEVEL_FLAG[LEVEL_FLAGS];
int32_t LEVEL_EASY_FLAG[LEVEL_EASY_FLAGS];
int32_t ART_FLAG[ART_FLAGS];

namespace {

// The flag blocks of the scores file after the best results, in file order, with the entries each
// stores. A badge once earned or seen never becomes locked again by reading: only a lower value is taken.
struct FlagBlock {
    int32_t* flags;
    int32_t fileCount;
    bool keepLower;
};
constexpr FlagBlock FLAG_BLOCKS[] = {
    {BB_flag, BB_COUNT, true},    {TUT_FLAG, 11, false},        {LEVEL_FLAG, 17, false},
    {LEVEL_EASY_FLAG, 11, false}, {ART_FLAG, ART_FLAGS, false},
};
constexpr size_t FLAG_BLOCK_COUNT = sizeof FLAG_BLOCKS / sizeof FLAG_BLOCKS[0];
enum : size_t { BLOCK_BADGES = 0, BLOCK_ART = 4 }; // the blocks the older file fills

constexpr int32_t scoresFileSize()
{
    int32_t n = 4 + SCORES_LEVELS * int32_t(sizeof(BestScore));
    for (const FlagBlock& b : FLAG_BLOCKS)
        n += 4 + 4 * b.fileCount;
    return n;
}
static_assert(scoresFileSize() == SCORES_FILE_SIZE, "the scores file's blocks");

// The older file's blocks: N records of five i64 (at most one per level), M groups of seven badges,
// K level bytes (tutorial flag, then levels 1..15), A gallery flags.
enum : int32_t { STATS_MAX_RECORDS = 17, STATS_MAX_BADGE_GROUPS = 22, STATS_MAX_LEVEL_BYTES = 16 };
static_assert(7 * STATS_MAX_BADGE_GROUPS <= BB_COUNT, "the older badges fit");
constexpr size_t STATS_MAX_SIZE =
    4 + 40 * STATS_MAX_RECORDS + 4 + 28 * STATS_MAX_BADGE_GROUPS + 4 + STATS_MAX_LEVEL_BYTES + 4 + 4 * ART_FLAGS;

int32_t checkedFlag(int32_t v) { return v >= PROGRESS_SEEN && v <= PROGRESS_LOCKED ? v : PROGRESS_LOCKED; }
int32_t checkedRank(int32_t v) { return v >= 0 && v <= RANK_NONE ? v : RANK_NONE; }

// Reads the file's numbers in order; the caller has checked that they are there.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    bool fits(size_t n) const { return n <= b.size() - pos; }
    int32_t i32()
    {
        int32_t v = readI32(&b[pos]);
        pos += 4;
        return v;
    }
};

// What a file holds, parsed apart from the arrays, which change only once the whole file has passed.
struct Progress {
    BestScore best[SCORES_LEVELS] = {};
    int32_t bestRecords = 0;
    bool hasPages = false; // the older file has no page counts
    std::vector<int32_t> blocks[FLAG_BLOCK_COUNT];
};

// A scores file is exactly the layout the game writes: every count as written, nothing after the last block.
const char* parseScores(const std::vector<uint8_t>& b, Progress& p)
{
    if (b.size() != SCORES_FILE_SIZE)
        return "scores.bin has the wrong size:";
    Reader r{b};
    if (r.i32() != SCORES_LEVELS)
        return "scores.bin block count out of range:";
    for (BestScore& s : p.best)
        s = {r.i32(), r.i32(), r.i32(), r.i32(), r.i32()};
    p.bestRecords = SCORES_LEVELS;
    p.hasPages = true;
    for (size_t k = 0; k < FLAG_BLOCK_COUNT; k++) {
        if (r.i32() != FLAG_BLOCKS[k].fileCount)
            return "scores.bin block count out of range:";
        for (int32_t i = 0; i < FLAG_BLOCKS[k].fileCount; i++)
            p.blocks[k].push_back(r.i32());
    }
    return nullptr;
}

// A stats.bin block count must fit its array and the file must end exactly after the last block.
const char* parseStats(const std::vector<uint8_t>& b, Progress& p, std::vector<int32_t>& levelBytes)
{
    Reader r{b};
    int32_t n = 0;
    auto count = [&](int32_t max, size_t bytesEach) -> const char* {
        if (!r.fits(4))
            return "stats.bin ends before a block:";
        n = r.i32();
        if (n < 0 || n > max)
            return "stats.bin block count out of range:";
        return r.fits(size_t(n) * bytesEach) ? nullptr : "stats.bin ends inside a block:";
    };
    if (const char* fault = count(STATS_MAX_RECORDS, 40))
        return fault;
    for (int32_t i = 0; i < n; i++) {
        int32_t low[5];
        for (int32_t& v : low) {
            v = r.i32(); // the low 32 bits of each i64
            r.pos += 4;
        }
        p.best[i] = {low[0], low[1], low[2], low[3], 0};
    }
    p.bestRecords = n;
    if (const char* fault = count(STATS_MAX_BADGE_GROUPS, 28))
        return fault;
    for (int32_t i = 0; i < 7 * n; i++)
        p.blocks[BLOCK_BADGES].push_back(r.i32());
    if (const char* fault = count(STATS_MAX_LEVEL_BYTES, 1))
        return fault;
    for (int32_t i = 0; i < n; i++)
        levelBytes.push_back((int8_t)b[r.pos++]);
    if (const char* fault = count(ART_FLAGS, 4))
        return fault;
    for (int32_t i = 0; i < n; i++)
        p.blocks[BLOCK_ART].push_back(r.i32());
    if (r.pos != b.size())
        return "stats.bin has bytes after its last block:";
    return nullptr;
}

// Takes a parsed file into memory: ranks outside 0..4 become none and flags outside 0..2 locked.
void applyProgress(const Progress& p)
{
    for (int32_t i = 0; i < p.bestRecords; i++) {
        BestScore s = p.best[i];
        s.bestRank = checkedRank(s.bestRank);
        if (!p.hasPages)
            s.maxPages = BESTSCORES[i].maxPages;
        BESTSCORES[i] = s;
    }
    for (size_t k = 0; k < FLAG_BLOCK_COUNT; k++) {
        const FlagBlock& block = FLAG_BLOCKS[k];
        for (size_t i = 0; i < p.blocks[k].size(); i++) {
            int32_t v = checkedFlag(p.blocks[k][i]);
            if (!block.keepLower || v < block.flags[i])
                block.flags[i] = v;
        }
    }
}

// The older file: best results, badges, the tutorial and level flags and the gallery.
bool importStats(const std::vector<uint8_t>& bytes, const std::string& path)
{
    Progress p;
    std::vector<int32_t> levelBytes;
    if (const char* fault = parseStats(bytes, p, levelBytes)) {
        lognote(fault, path.c_str());
        return false;
    }
    applyProgress(p);
    for (size_t i = 0; i < levelBytes.size(); i++) {
        int32_t v = checkedFlag(levelBytes[i]);
        if (i == 0)
            TUT_FLAG[0] = v;
        else
            LEVEL_FLAG[i] = v;
    }
    for (int level = 14; level <= 16; level++)
        if (LEVEL_FLAG[level] != PROGRESS_SEEN)
            LEVEL_FLAG[level] = PROGRESS_NEW;
    return true;
}

// A damaged file is kept aside rather than lost under the next save, and the player's progress in it is
// said to be lost whatever DEBUG_FLAG holds.
void refuseScores(const char* fault, const std::string& path)
{
    std::string bad = path + ".bad";
    std::string detail = path;
    if (rename(path.c_str(), bad.c_str()) == 0)
        detail += ", kept aside as " + bad;
    else
        detail += ", which could not be kept aside as " + bad;
    detail += "; the progress saved in it is not read";
    lognote(fault, detail.c_str());
}

} // namespace

void scoresSetInitialProgress()
{
    for (int32_t& f : BB_flag)
        f = PROGRESS_LOCKED;
    for (int i = 0; i < TUT_FLAGS; i++)
        TUT_FLAG[i] = i <= 6 ? PROGRESS_NEW : PROGRESS_LOCKED;
    for (int i = 0; i < LEVEL_FLAGS; i++)
        LEVEL_FLAG[i] = i == 1 ? PROGRESS_NEW : i >= 14 && i <= 16 ? PROGRESS_SEEN : PROGRESS_LOCKED;
    for (int i = 0; i < LEVEL_EASY_FLAGS; i++)
        LEVEL_EASY_FLAG[i] = i == 1 ? PROGRESS_NEW : PROGRESS_LOCKED;
    for (int32_t& f : ART_FLAG)
        f = PROGRESS_LOCKED;
}

// The progress must hold its initial values before initStatsFile, which writes them on a first start.
static const bool initialProgress = (scoresSetInitialProgress(), true);

void scoresResetBest()
{
    for (int level = 1; level < SCORES_LEVELS; level++) {
        BestScore& s = BESTSCORES[level];
        s.bestRank = RANK_NONE;
        s.bestScore = 0;
        s.bestTime = BEST_TIME_NONE;
        s.bestPages = 0;
    }
}

void initStatsFile()
{
    scoresResetBest();

    const std::string path = saveFilePath("scores.bin");
    std::vector<uint8_t> bytes;
    FileRead got = readSaveFile(path, bytes, SCORES_FILE_SIZE);
    if (got != FILE_MISSING) {
        Progress p;
        // A file too long was read one byte past its size, which the size check refuses.
        const char* fault = got == FILE_UNREADABLE ? "scores.bin can't be read:" : parseScores(bytes, p);
        if (!fault) {
            applyProgress(p);
            return;
        }
        refuseScores(fault, path);
    }

    // No usable scores file: import the older one, or start from the defaults; either way save at once.
    const std::string statsPath = saveFilePath("stats.bin");
    bool imported = false;
    got = readSaveFile(statsPath, bytes, STATS_MAX_SIZE);
    if (got == FILE_READ || got == FILE_TOO_LONG)
        imported = importStats(bytes, statsPath);
    else if (got == FILE_UNREADABLE)
        lognote("stats.bin can't be read:", statsPath.c_str());
    // The older file goes only once its progress is safe in the new one.
    if (!scoresFileSave() || !imported)
        return;
    int result = remove(statsPath.c_str());
    if (result != 0) {
        char detail[16];
        snprintf(detail, sizeof detail, "%d", result);
        error("STATS FILE IO remove error:", detail);
    }
}

bool scoresFileSave()
{
    std::vector<uint8_t> out;
    out.reserve(SCORES_FILE_SIZE);
    appendI32(out, SCORES_LEVELS);
    for (const BestScore& s : BESTSCORES)
        for (int32_t v : {s.bestRank, s.bestScore, s.bestTime, s.bestPages, s.maxPages})
            appendI32(out, v);
    for (const FlagBlock& block : FLAG_BLOCKS) {
        appendI32(out, block.fileCount);
        for (int32_t i = 0; i < block.fileCount; i++)
            appendI32(out, block.flags[i]);
    }
    const std::string path = saveFilePath("scores.bin");
    if (!writeWholeFile(path, out.data(), out.size())) {
        error("IO ERROR: Can't create:", path.c_str());
        return false;
    }
    return true;
}

void deleteAllData()
{
    scoresResetBest();
    memset(CHECKPOINT_FILES, 0, sizeof CHECKPOINT_FILES);

    int result = remove(saveFilePath("scores.bin").c_str());
    if (result != 0) {
        char detail[16];
        snprintf(detail, sizeof detail, "%d", result);
        logmsg("scores.bin FILE IO remove error:", detail);
    }
    for (int level = 1; level <= 11; level++)
        for (int easy = 0; easy <= 1; easy++) {
            std::string path = checkpointFilePath(level, easy);
            if (remove(path.c_str()) != 0)
                logmsg("*.bin FILE IO remove error:", path.c_str());
        }
}
