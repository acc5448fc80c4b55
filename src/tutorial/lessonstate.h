// The lesson state machine that every lesson script walks: the demonstration, the hand-over to the player, the
// judging of the attempt, the result and summary pages. The state is the world's step state (world/state.cpp).
#pragma once
#include "frontend/progress.h" // the lesson badges
#include "shell/gamestate.h"

#include <cstdint>

struct AiAgent;

// The lessons, the values of SELECT_TUT_INDEX while a lesson runs and the level number it is started with.
enum TutorialLesson : int32_t {
    LESSON_BASIC_ATTACK = 0,
    LESSON_SIDE_KICK = 1,
    LESSON_UP_KICK = 2,
    LESSON_AIR_HIT = 3,
    LESSON_DASH_ATTACK = 4,
    LESSON_DUCK = 5,
    LESSON_MAKE_CHECKPOINT = 6,
    LESSON_AIR_JUGGLE = 7,
    LESSON_DROP_KILL = 8,
    LESSON_SLIDE_TRIP = 9,
    LESSON_BOMB_PUNCH = 10,
    LESSON_COUNT = 11,
};

enum TutorialState : int32_t {
    TUTSTATE_START = 0, // first step of a lesson or of a retry
    // 1 to 6: the demonstration's steps, numbered per lesson
    TUTSTATE_YOUR_TURN = 7,
    TUTSTATE_PLAYER = 8,
    TUTSTATE_FAILED = 9,
    TUTSTATE_PASSED = 10,
    TUTSTATE_SUMMARY = 11,
    TUTSTATE_SUMMARY2 = 12, // the second summary page, or lesson 0's intro page
};

// The panels the state machine itself shows (the lessons' own are numbered in their scripts).
constexpr int32_t TUTPANEL_NONE = -1;
constexpr int32_t TUTPANEL_INTRO = 0;
constexpr int32_t TUTPANEL_FAILED = 23;
constexpr int32_t TUTPANEL_GOOD = 24;
constexpr int32_t TUTPANEL_PASSED = 25;
constexpr int32_t TUTPANEL_WATCH = 27;
constexpr int32_t TUTPANEL_YOUR_TURN = 32;

constexpr int32_t TUTORIAL_WAIT = 90; // the standard wait and panel time, 1.5 s

extern int32_t TUTORIAL_STATE;
extern int32_t TUTORIAL_MESSAGE[3]; // [0] the panel on screen, -1 none; [1] and [2] unused
extern int32_t tutorial_timer;
extern int32_t tutorial_failures;
extern int32_t oldAccept, oldEscape; // last step's held confirm and Escape, for press edges
extern int32_t oldHealth;            // the ducking lesson: the girl's health at the last check
extern int32_t oldStretchTime;       // the tripping lesson: steps the stretch has lain dazed
extern int32_t tutorialEndRequested; // the script finished the lesson; carried out at the end of the step

// One lesson's script: the steps it handles itself; false leaves the step to the common action of its state.
using LessonScript = bool (*)(AiAgent* girl);

// What differs between the lessons outside their scripts.
struct Lesson {
    LessonScript script;
    int32_t firstDemoState; // where state 0 goes
    int32_t summary;        // the first summary page
    int32_t summary2;       // the second one, -1 for none
    int32_t passSound;      // a pass also plays the good sound
    int32_t turnHidesPanel; // the hand-over's panel goes when the player's turn begins
};
extern const Lesson LESSONS[];

// Marks the running lesson played and awards the lesson badges.
void checkForBBTutAdv();
// One step of the running lesson's script, run right after the girl's execution.
void lessonStep();
// The lesson's target: the first bomber in the bomb lesson, else the first stretch; null when none is listed.
AiAgent* lessonTarget();

// The script's vocabulary.
void clearCommands(AiAgent* g);
void steerToward(AiAgent* g, const AiAgent* t);
void steerAway(AiAgent* g, const AiAgent* t);
float distance2(const AiAgent* g, const AiAgent* t);  // over both axes
float distanceX2(const AiAgent* g, const AiAgent* t); // horizontal only
bool hitThisStep(const AiAgent* t);                   // hit by the girl in this step (null: no)
bool kickedThisStep(const AiAgent* t);
bool targetAlive(const AiAgent* t); // listed and with health
int32_t attackNumOf(const AiAgent* a);
int32_t attackHitBy(const AiAgent* attacker, const AiAgent* victim);
void showPanel(int32_t panel, int32_t timer);
void feedback(int32_t panel);
void feedbackOnce(int32_t panel);
void good();
void fail();
void pass();
void handOver();
bool acceptPress();
// The room as an attempt finds it: no score, an empty meter, no cells, particles or gibs (the agents are the
// caller's to restore).
void clearAttemptRoom();
