// Replay recording and playback: the byte of each step, the restore mark, the run-length code, the
// replay file and the step clocks.
#include "shell/replay.h"

#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/log.h"

#include <cstdio>
#include <cstring>
#include <vector>

int32_t CURRENT_FRAME = 0;
int32_t TOTAL_FRAME = 0;
int32_t RawInputLevel = 0;
int32_t RawInputIndex = 0;
int32_t RawInputStep = 0;
uint8_t* RawInput = nullptr;
uint8_t* RecCompressed = nullptr;
int32_t RecCompressedInd = -1;
int32_t RawInputOverflow = 0;

namespace {

int digitOf(int32_t v) { return v < 0 ? 1 : v > 0 ? 2 : 0; }
int32_t valueOf(int digit) { return digit == 1 ? -1 : digit == 2 ? 1 : 0; }

bool replayPath(char* path, size_t size)
{
    int n = snprintf(path, size, "%s/playback.rpy", Dir);
    return n >= 0 && (size_t)n < size;
}

} // namespace

ReplayFrameByte replayEncodeFrame(const InputState* in, bool dead)
{
    int move = digitOf(in->moveX) + 3 * digitOf(in->moveY) + 9 * (in->attack != 0) + 18 * (in->jump != 0);
    int look = 36 * digitOf(in->lookX) + 108 * digitOf(in->lookY);
    int sum = move + look;
    if (sum > 255)
        return (ReplayFrameByte)move;
    // Only the restore mark may read as a confirm while the girl is dead; the look means nothing then.
    if (dead && sum == REPLAY_RESPAWN_MARK)
        return (ReplayFrameByte)move;
    return (ReplayFrameByte)sum;
}

void replayDecodeFrame(ReplayFrameByte b, InputState* in)
{
    in->moveX = valueOf(b % 3);
    in->moveY = valueOf(b / 3 % 3);
    in->attack = b / 9 % 2;
    in->jump = b / 18 % 2;
    in->lookX = valueOf(b / 36 % 3);
    in->lookY = b >= 216 ? 1 : b >= 108 ? -1 : 0;
}

void replayRecordStep(int32_t restored)
{
    ReplayFrameByte b = replayEncodeFrame(in_cur, gameHooks.girlDead());
    if (RawInputIndex == 0)
        RawInputOverflow = 0; // a new recording
    if (RawInput && RawInputIndex >= 0 && RawInputIndex < RAW_INPUT_SIZE) {
        RawInput[RawInputIndex] = b;
        if (restored == 1 && RawInputIndex > 0)
            RawInput[RawInputIndex - 1] = REPLAY_RESPAWN_MARK;
        RawInputIndex++;
    } else {
        // A full recording stops instead of wrapping over its start.
        RawInputOverflow = 1;
    }
    // The world sees exactly what a replay of this byte will give it.
    replayDecodeFrame(b, in_cur);

    if (gameHooks.levelClockRuns()) {
        CURRENT_FRAME++;
        TOTAL_FRAME++;
    }
}

void replayLevelStart(int level)
{
    CURRENT_FRAME = 0;
    if (GAME_STATE == GAME_STATE_REPLAY) {
        RawInputStep = 0;
        REPLAY_SPEED = 1;
        return;
    }
    // The recording starts again and the previous one is overwritten as the level plays.
    RawInputLevel = level;
    RawInputIndex = 0;
    if (level == 1 && !TUTORIAL_FLAG)
        TOTAL_FRAME = 0;
}

void replayPlayStep()
{
    InputState* in = in_cur;
    in->moveX = in->moveY = in->lookX = in->lookY = 0;
    in->jump = in->attack = 0;
    // Bytes past the recording play as no input.
    ReplayFrameByte b = 0;
    if (RawInput && RawInputStep >= 0 && RawInputStep < RawInputIndex && RawInputStep < RAW_INPUT_SIZE)
        b = RawInput[RawInputStep];
    replayDecodeFrame(b, in);
    if (gameHooks.girlDead() && b == REPLAY_RESPAWN_MARK) {
        // The dead girl is told to continue from the checkpoint, as the player did.
        in->moveX = in->moveY = in->lookX = in->lookY = 0;
        in->jump = in->attack = 0;
        menuAccept = 1;
    } else {
        menuAccept = 0; // no device confirms during playback
    }
    bool over = RawInputStep >= RawInputIndex;
    if (over)
        GAME_STATE = GAME_STATE_MENU;
    RawInputStep++;
    // A replay never moves the run clock.
    if (!over && gameHooks.levelClockRuns())
        CURRENT_FRAME++;
}

void encodeRecording()
{
    if (GAME_STATE == GAME_STATE_REPLAY)
        return; // a replay never replaces the recording it plays
    RecCompressedInd = -1;
    if (RawInputIndex < 1 || !RawInput || !RecCompressed)
        return;
    int32_t n = RawInputIndex < RAW_INPUT_SIZE ? RawInputIndex : RAW_INPUT_SIZE;
    int32_t ind = -1;
    int prev = -1; // no byte yet
    bool fits = true;
    auto openPair = [&](uint8_t value, uint8_t count) {
        if (ind + 2 >= REC_COMPRESSED_SIZE)
            return fits = false;
        RecCompressed[++ind] = value;
        RecCompressed[++ind] = count;
        prev = value;
        return true;
    };
    for (int32_t i = 0; i < n && fits; i++) {
        if (RawInput[i] != prev && !openPair(RawInput[i], 0))
            break;
        RecCompressed[ind]++;
        // After 256 equal bytes (a count of 0) the next byte opens a pair of its own, counted once.
        if (RecCompressed[ind] == 0 && i + 1 < n) {
            i++;
            openPair(RawInput[i], 1);
        }
    }
    if (!fits) {
        // A coding that does not fit is refused rather than cut short: the run is not stored.
        RawInputOverflow = 1;
        return;
    }
    RecCompressedInd = ind;
}

bool decodeRecording()
{
    RawInputIndex = 0;
    if (!RawInput || !RecCompressed)
        return false;
    memset(RawInput, 0, RAW_INPUT_SIZE);
    if (RecCompressedInd < 0)
        return true;
    if (RecCompressedInd >= REC_COMPRESSED_SIZE) {
        error("IO ERROR: Replay length out of range:", "RecCompressed");
        return false;
    }
    for (int32_t j = 0; j + 1 <= RecCompressedInd; j += 2) {
        int32_t count = RecCompressed[j + 1] ? RecCompressed[j + 1] : 256;
        if (count > RAW_INPUT_SIZE - RawInputIndex) {
            error("IO ERROR: Replay expands past its buffer:", "RawInput");
            RawInputIndex = 0;
            return false;
        }
        memset(RawInput + RawInputIndex, RecCompressed[j], (size_t)count);
        RawInputIndex += count;
    }
    return true;
}

bool replayFileWrite(const char* path)
{
    int32_t len = RecCompressedInd + 1;
    if (len < 0 || len > REC_COMPRESSED_SIZE || (len > 0 && !RecCompressed))
        len = 0;
    std::vector<uint8_t> file(8 + (size_t)len);
    putI32(file.data(), RawInputLevel);
    putI32(file.data() + 4, len - 1);
    if (len > 0)
        memcpy(file.data() + 8, RecCompressed, (size_t)len);
    return writeWholeFile(path, file.data(), file.size());
}

bool replayFileRead(const char* path, int32_t level)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        logmsg("IO ERROR: Can't open to read:", path);
        return false;
    }
    // Every field comes from the file and is checked before it sizes or indexes anything; the buffers
    // change only once the whole file has passed.
    const char* fault = nullptr;
    uint8_t head[8];
    long size = -1;
    int32_t fileLevel = 0, ind = 0;
    std::vector<uint8_t> pairs;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    if (size < 8 || fseek(f, 0, SEEK_SET) != 0 || fread(head, 1, 8, f) != 8) {
        fault = "IO ERROR: Replay file too short:";
    } else {
        fileLevel = readI32(head);
        ind = readI32(head + 4);
        if (fileLevel < 1 || fileLevel > REPLAY_LEVEL_MAX)
            fault = "IO ERROR: Replay level out of range:";
        else if (level != 0 && fileLevel != level)
            fault = "IO ERROR: Replay of another level:";
        else if (ind < -1 || ind >= REC_COMPRESSED_SIZE || (ind & 1) == 0)
            fault = "IO ERROR: Replay length out of range:";
        else if (size != 8 + (long)ind + 1)
            fault = "IO ERROR: Replay size does not match its length:";
        else if (!RecCompressed)
            fault = "IO ERROR: No replay buffer for:";
        else {
            pairs.resize((size_t)ind + 1);
            if (ind >= 0 && fread(pairs.data(), 1, pairs.size(), f) != pairs.size())
                fault = "IO ERROR: Can't read:";
        }
    }
    fclose(f);
    if (!fault) {
        int64_t total = 0;
        for (int32_t j = 0; j + 1 <= ind; j += 2)
            total += pairs[(size_t)j + 1] ? pairs[(size_t)j + 1] : 256;
        if (total > RAW_INPUT_SIZE)
            fault = "IO ERROR: Replay expands past its buffer:";
    }
    if (fault) {
        // A file that is there and refused is said whatever DEBUG_FLAG holds: the run in it cannot be watched.
        lognote(fault, path);
        return false;
    }
    RawInputLevel = fileLevel;
    RecCompressedInd = ind;
    if (ind >= 0)
        memcpy(RecCompressed, pairs.data(), pairs.size());
    return true;
}

void playbackSave()
{
    if (RawInputLevel == 0)
        return; // lesson 0, or nothing started yet
    char path[256];
    if (!replayPath(path, sizeof path) || !replayFileWrite(path))
        error("IO ERROR: Can't create:", path);
}

bool playbackLoad()
{
    char path[256];
    bool ok;
    if (replayPath(path, sizeof path)) {
        ok = replayFileRead(path, 0);
    } else {
        logmsg("IO ERROR: Can't open to read:", path);
        ok = false;
    }
    // A failed load leaves no recording: the one in memory is not the one asked for.
    if (!ok)
        RecCompressedInd = -1;
    CURRENT_LEVEL = RawInputLevel;
    return ok;
}
