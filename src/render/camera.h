// The camera: follows the girl, looks around, shakes; and the renderer's per-step clocks.
#pragma once
#include <cstdint>

struct AiAgent;

// The view's top-left corner in world units: whole numbers plus the shake's fraction.
extern float cameraPosition[2];
extern float cameraPrePosition[2];                            // the follow point, before look-around and shake
extern float cameraVelocity[2];                               // the shake added to the view, x 0.7 every step
extern int32_t cameraLookHorDistance, cameraLookVertDistance; // look-around offset, world units (up < 0)
extern float camRstXVal, camRstYVal;                          // look ramps -1..1: x positive right, y positive up
extern int32_t cameraLookTime;                                // steps spent looking up
extern int32_t girlAIOldAction;                               // the girl's action at the end of the last camera step

constexpr float CAMERA_ADJUSTMENT = 80.0f;   // the view aims this far above the girl
constexpr int32_t CAMERA_LOOKTIMEUP_MAX = 1; // steps of looking up before the view rises
constexpr int32_t CAMERA_VERT_DIST_MAX = 216;
constexpr float CAMERA_SNAPBACK = 0.95f;

// The view spans 5120/3 x 2880/3 world units; the follow target puts the girl at its middle.
constexpr float CAMERA_HALF_VIEW_X = 853.3333f;
constexpr float CAMERA_HALF_VIEW_Y = 480.0f;
// The follow point is kept inside the map by the virtual screen's size taken as world units, so what a
// player sees of a level does not depend on the window.
constexpr int32_t CAMERA_MARGIN_X = 1280;
constexpr int32_t CAMERA_MARGIN_Y = 720;

// Renderer clocks kept by the camera step.
extern int32_t dashLength; // 0..16: length of the dash trail in steps
extern int32_t dashIndex;  // 0..30, even: write cursor of the dash-trail ring
extern int32_t timeInDash; // steps in a row with the dash streak shown while alive (enemies read it)
extern float drawFrameCountf;
extern int32_t drawFrameCount; // advances by GLOBAL_SPEED per step; drives the effect clocks

// Whether an action of the girl keeps her dash trail (fall, the three punches, the drop attack).
bool girlActionKeepsTrail(int32_t action);

// The level start's part: no look-around, no shake, no dash trail and no dash time, so nothing of what was
// played before carries into the level (a replay must begin where its play began).
void cameraLevelStart();
// The view with the girl at the middle of the 5120/3 by 2880/3 view, 80 units below its centre line.
void cameraPlaceAt(const AiAgent* girl);

// One camera step, once per simulation step after the input step and before the agents decide, so it follows
// the girl's position of the last step.
void renderCamera();
