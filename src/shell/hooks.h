// The calls that go up from below: the ground and the subsystems call into parts they may not include (the
// renderer's window, the world, the screens and the program's level start) through these entries. The
// program's start-up points each at the real function (game/hooks.cpp); until then each does nothing, so the
// ground runs, and is tested, on its own.
#pragma once
#include <cstddef>
#include <cstdint>

struct GameHooks {
    // The input step.
    void (*windowChanged)();       // the window got the focus back or a new size: refit the viewport
    void (*swapIntervalChanged)(); // the debug key switched VSYNCH_FLAG
    void (*toggleFullScreen)();    // F10
    int32_t (*checkPoint)();       // carries out the pending checkpoint request; 1 after a restore
    bool (*debugReplayAllowed)();  // the current screen is the one the debug replay key works on
    // The recording.
    bool (*girlDead)();       // a dead girl's continue press is what the restore mark records
    bool (*levelClockRuns)(); // the girl has left her title pose and her appearance: the step clocks run
    // The level start (game/level.cpp), for the screens, the lessons, the checkpoint request and the debug
    // replay key, which start levels from below it.
    void (*startLevel)(int level, int reload);
    // The checkpoint file's payload, the world's restore point: its length and bytes with the restore point's
    // score, and a file's payload and score read into a staging copy and checked whole (false with the reason),
    // then committed as the restore point.
    int32_t (*checkpointPayloadLength)();
    void (*checkpointPayloadWrite)(uint8_t* out);
    int32_t (*checkpointScore)();
    bool (*checkpointPayloadStage)(const uint8_t* data, size_t size, int32_t score, char* reason, size_t reasonSize);
    void (*checkpointPayloadCommit)();
};
extern GameHooks gameHooks;
