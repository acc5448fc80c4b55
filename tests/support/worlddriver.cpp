// The headless step driver.
#include "support/worlddriver.h"

#include "support/worldstate.h"

#include "game/step.h"
#include "shell/inputstate.h"
#include "shell/replay.h"
#include "world/snapshot.h"

void applyRecordedByte(uint8_t byte) { replayDecodeFrame(byte, in_cur); }

void worldStep(uint8_t byte, InputApplier apply, bool lesson)
{
    // The input step carries out the checkpoint request raised in the last step before it reads this one.
    aiCheckPointFunction();
    if (apply)
        apply(byte);
    simulationStep(lesson);
}

std::vector<uint64_t> driveWorld(const std::vector<uint8_t>& bytes, InputApplier apply,
                                 const std::function<void(int step)>& afterStep)
{
    std::vector<uint64_t> hashes;
    hashes.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) {
        worldStep(bytes[i], apply);
        if (afterStep)
            afterStep(static_cast<int>(i));
        hashes.push_back(worldHash());
    }
    return hashes;
}
