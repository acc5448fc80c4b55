// Steps the world headless (no window, no GL) from a list of recorded input bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Puts one recorded byte into the input record before its step; null leaves the input record as it is.
using InputApplier = void (*)(uint8_t byte);
// The playback's own decoding of a recorded byte into in_cur (movement, look, attack and jump).
void applyRecordedByte(uint8_t byte);

// One step as the main loop plays it, with the input step replaced: the pending checkpoint request, the byte,
// then the game's own simulation step.
// lesson: the lesson's step instead of play's.
void worldStep(uint8_t byte, InputApplier apply, bool lesson = false);

// Runs one step per byte and returns worldHash() after each; afterStep, when given, sees the step number
// (0 for the first byte) once the step has run.
std::vector<uint64_t> driveWorld(const std::vector<uint8_t>& bytes, InputApplier apply,
                                 const std::function<void(int step)>& afterStep = nullptr);
