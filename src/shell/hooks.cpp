// The calls that go up from below, each doing nothing until start-up connects it.
#include "shell/hooks.h"

namespace {

void nothing() {}
int32_t noRestore() { return 0; }
bool no() { return false; }
bool yes() { return true; }
void noLevel(int, int) {}
// No world: an empty payload, which no level takes.
int32_t emptyPayloadLength() { return 4; }
void emptyPayload(uint8_t* out) { out[0] = out[1] = out[2] = out[3] = 0; }
int32_t noScore() { return 0; }
bool noStage(const uint8_t*, size_t, int32_t, char* reason, size_t size)
{
    if (size > 0)
        reason[0] = '\0';
    return false;
}
void noCommit() {}

} // namespace

GameHooks gameHooks = {nothing,      nothing, nothing, noRestore, no, no, yes, noLevel, emptyPayloadLength,
                       emptyPayload, noScore, noStage, noCommit};
