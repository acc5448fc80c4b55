// Replay recording and playback: one byte per step of play, run-length coded at the level end, the
// replay file, and the step clocks the input step advances.
#pragma once
#include <cstdint>

struct InputState;

// One step of input: moveX digit + 3 moveY digit + 9 attack + 18 jump + 36 lookX digit + 108 lookY
// digit, a digit being 0 none, 1 left or up, 2 right or down. The look part is left out when the
// sum would pass 255.
using ReplayFrameByte = uint8_t;
// Written over the byte of the step before a restore to a checkpoint after a death.
enum : uint8_t { REPLAY_RESPAWN_MARK = 254 };

enum : int32_t {
    RAW_INPUT_SIZE = 16777216,     // bytes of RawInput: 77.6 hours of play
    REC_COMPRESSED_SIZE = 1000000, // bytes of RecCompressed: 500,000 (value, count) pairs
    REPLAY_LEVEL_MAX = 16,
};

extern int32_t CURRENT_FRAME;    // steps played in the level
extern int32_t TOTAL_FRAME;      // run clock over the story levels; a replay never moves it
extern int32_t RawInputLevel;    // the level the recording belongs to
extern int32_t RawInputIndex;    // while recording the next byte to write; after decoding the byte count
extern int32_t RawInputStep;     // the next byte to play
extern uint8_t* RawInput;        // RAW_INPUT_SIZE bytes, allocated by inputInit
extern uint8_t* RecCompressed;   // REC_COMPRESSED_SIZE bytes, allocated by inputInit
extern int32_t RecCompressedInd; // index of the last byte of RecCompressed, -1 when empty
// Set when the recording outgrew RawInput or its coding outgrew RecCompressed: it is incomplete and
// must not be stored as a run. A new recording (a byte written at index 0) clears it.
extern int32_t RawInputOverflow;

// The byte of a step's input. While the girl is dead the one input that would give the restore
// mark (move right, look left, look down) keeps only its movement.
ReplayFrameByte replayEncodeFrame(const InputState* in, bool girlDead);
// Sets the six fields the world reads (moveX, moveY, lookX, lookY, jump, attack) from a byte.
void replayDecodeFrame(ReplayFrameByte b, InputState* in);

// The level start's part: the level clock back to 0; a replay plays again from its first byte at speed 1,
// otherwise the recording starts over for `level`; story level 1 outside a lesson and a replay also starts the
// run clock again.
void replayLevelStart(int level);

// The recording and playback parts of the input step, each with the step counters.
// restored: the step's checkpoint request restored the world after a death.
void replayRecordStep(int32_t restored);
void replayPlayStep();

void encodeRecording();
// Expands RecCompressed into RawInput; false (with an error) when the pairs do not fit.
bool decodeRecording();
// "playback.rpy" in the save folder.
void playbackSave();
// False when the file is missing or refused (logged); then no recording is left to be played.
bool playbackLoad();

// A replay file: i32 level, i32 RecCompressedInd, then RecCompressedInd + 1 bytes of pairs. Written
// whole through a temporary file; false when it cannot be created.
bool replayFileWrite(const char* path);
// Reads and checks a replay file into RawInputLevel, RecCompressedInd and RecCompressed; with level not 0
// the file must belong to that level. A missing or malformed file changes nothing: the caller decides what a
// failure means, and it never ends the game. A missing file is a diagnostic; a malformed one is written to the
// log whatever DEBUG_FLAG holds, with the reason.
bool replayFileRead(const char* path, int32_t level);
