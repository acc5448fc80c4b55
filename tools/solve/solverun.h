// Plays a level from its start headless, through the game's own input step and simulation step, with the input
// record filled each step by a pair of scripted hands as the keyboard would fill it: the runner of solution
// scripts (content/solution.h) behind quorvane-solve and the tests that prove them.
#pragma once
#include "content/solution.h"

#include <cstdint>
#include <functional>
#include <string>

// The hands: the keys held in a step, by the step's number since the level's start (0 first, counted on through
// restarts). Asked once per input step, before the step's input is merged and recorded, so the world is then as
// the last step left it.
using SolveHands = std::function<uint16_t(int32_t step)>;

// Replaces every GL entry point with one that does nothing (and answers 0, but for a block of list names,
// which starts at 1), so the level's pictures load and frames draw without a window.
void solveHeadlessGL();
// Reads the demo content under `folder` (ending in '/'): the frame table and every object set. False with the
// reason when a file is missing or refused.
bool solveLoadContent(const std::string& folder, std::string& error);

// Puts the runner into the game's calls: the hands in place of the controller, the level end's progress rules
// replaced by a recorder of its figures (no results page, no save file), the restart counted. solveRelease puts
// back what was there.
void solveConnect();
void solveRelease();

// Starts the level as a player's fresh start does (a lesson as the selection starts one), in play, and sets the
// hands. The step count and the outcome start again.
void solveStart(SolutionFamily family, int32_t level, SolveHands hands);
// Starts a replay of the recording in RawInput (RawInputIndex bytes of RawInputLevel) as the boards start one,
// in the replay state; the hands are still asked each step, though the recording decides the input.
void solveStartReplay(SolveHands hands);
// One step of play without drawing: the input step, then the simulation step (the lesson's in a lesson).
void solveStep();

// How the run stands after the last step.
enum SolveOutcome : int32_t {
    SOLVE_PLAYING,
    SOLVE_ENDED, // the level end was reached, or the lesson passed
    SOLVE_LEFT,  // the game left play some other way (the pause screen, an error)
    SOLVE_DEAD,  // dead and waiting for a continue press
};
SolveOutcome solveOutcome();
// Steps played since the start (the hands' count); at the end, the step that ended the level.
int32_t solveStepsPlayed();
// The results' figures, taken when the level ended (or the lesson passed); zeros before.
SolutionFigures solveFigures();
// Restarts of the level after a death without a checkpoint, since the start.
int32_t solveRestarts();

// A whole script from the start: steps until the level ends, the script runs out, or the game leaves play.
// afterStep, when given, sees the step's number (1 for the first) after each step.
SolveOutcome solvePlay(const SolutionScript& script, const std::function<void(int32_t step)>& afterStep = nullptr);

// The girl's cell in the level's map text (column and row counted from 0, as the level file and its wiring
// count them), where her feet are.
void solveMapCell(float x, float y, int32_t* column, int32_t* row);
// What the step did to the girl that a designer wants to know, in words ("hurt by spikes", "page taken", ...),
// from her state before it (solveWatch) and after; empty when nothing.
struct SolveWatch {
    int32_t health, pages, kills, saves, deaths, restarts, power;
    bool ended;
    bool ringBlocked; // the checkpoint ring was blocked this step
};
SolveWatch solveWatch();
std::string solveEvents(const SolveWatch& before, const SolveWatch& after);
// Where she is and how: "col 40 row 12 (x 2592.0 y 1311.0) run health 100 power 1200".
std::string solveWhere();
