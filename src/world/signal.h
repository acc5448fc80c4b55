// Signals between the level's machinery: a sender's targets, toggling and starting them, and the firing of a
// switch that both kinds of switch share.
#pragma once
#include <cstdint>

#include "world/agent.h"

// What one kind of sender toggles and what it starts.
struct SignalSets {
    uint32_t toggle;
    uint32_t start;
};
// Switches and triggers: they toggle switches, blade doors, triggers and splitters and start saws, platforms and
// timers.
constexpr SignalSets SWITCH_SIGNALS = {AI_MASK_SIGNAL_TOGGLE, AI_MASK_SIGNAL_START};
// Timers and splitters also toggle timers, and start only saws and platforms.
constexpr SignalSets RELAY_SIGNALS = {AI_MASK_SIGNAL_TOGGLE_RELAY, AI_MASK_SIGNAL_START & ~(1u << AI_TIMER)};

// A sender's k-th target (k 0 or 1), when its path holds that many entries and the id is valid.
AiAgent* signalTarget(const AiAgent* sender, int k);
// Signals one target: toggles or starts it by the sets, and runs a toggled splitter at once.
void signalSend(AiAgent* target, const SignalSets& sets);
// Signals a sender's two targets in order.
void signalTargets(AiAgent* sender, const SignalSets& sets);
// A switch sends its signal to its targets.
void flipSwitchOpenDoor(AiAgent* s);
// The part of a flip or a press both switches share, once the new pose is set: the click (unless the switch
// sits in a floor), the timer lock, the sending and the one-shot rule.
void switchFire(AiAgent* s, int soundId);
