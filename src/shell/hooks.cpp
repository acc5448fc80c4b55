// The calls that go up from below, each doing nothing until start-up connects it.
#include "shell/hooks.h"

namespace {

void nothing() {}
int32_t noRestore() { return 0; }
bool no() { return false; }
bool yes() { return true; }
void noLevel(int, int) {}

} // namespace

GameHooks gameHooks = {nothing, nothing, nothing, noRestore, no, no, yes, noLevel};
