// The camera: the follow point with its speed limit, the map clamp, look-around, look-up and shake, and the
// dash-trail, dash-time and frame-count clocks. All arithmetic is single precision, truncating toward zero.
#include "render/camera.h"

#include "render/tilemap.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/girl.h"

#include <cmath>

float cameraPosition[2] = {0.0f, 0.0f};
float cameraPrePosition[2] = {0.0f, 0.0f};
float cameraVelocity[2] = {0.0f, 0.0f};
int32_t cameraLookHorDistance = 0, cameraLookVertDistance = 0;
float camRstXVal = 0.0f, camRstYVal = 0.0f;
int32_t cameraLookTime = 0;
int32_t girlAIOldAction = AN_IDLE;

int32_t dashLength = 0;
int32_t dashIndex = 0;
int32_t timeInDash = 0;
float drawFrameCountf = 0.0f;
int32_t drawFrameCount = 0;

namespace {

constexpr float RAMP_STEP = 0.1f;
constexpr float LOOK_SIDE = 600.0f;
constexpr float LOOK_UP_DOWN = -320.0f; // the y ramp is positive up, the offset negative up
constexpr float LOOK_EASE = 0.07f;
constexpr float SHAKE_DECAY = 0.7f;
constexpr int32_t DASH_TRAIL_MAX = 16;
constexpr int32_t DASH_RING = 32;

// Steps the follow point one coordinate: half the distance, within the caps.
float followStep(float d, float vx, bool dashing, bool horizontal)
{
    if (dashing)
        return d > 0.0f ? std::fmin(d, 12.0f) : std::fmax(d, -12.0f);
    if (!horizontal)
        return d;
    return d > 0.0f ? std::fmin(d, std::fmax(vx + 1.0f, 12.0f)) : std::fmax(d, std::fmin(vx - 1.0f, -12.0f));
}

// A look ramp: +0.1 or -0.1 per step within -1..1 while held, else 0.1 back toward 0.
float rampStep(float ramp, int32_t direction)
{
    if (direction > 0)
        return std::fmin(ramp + RAMP_STEP, 1.0f);
    if (direction < 0)
        return std::fmax(ramp - RAMP_STEP, -1.0f);
    // Within 0.1 of 0 the ramp is 0. Sums of 0.1 are inexact in single precision: released after three to nine
    // steps, the ramp passes 0.100000016 and then 1.5e-8, a step that still aims the view at its full distance.
    if (std::fabs(ramp) <= RAMP_STEP)
        return 0.0f;
    return ramp > 0.0f ? ramp - RAMP_STEP : ramp + RAMP_STEP;
}

// Eases one look offset toward its target; a small error still moves it by one unit.
int32_t easeOffset(int32_t offset, float target)
{
    float e = (target - static_cast<float>(offset)) * LOOK_EASE;
    if (e > 0.5f && e < 1.0f)
        return offset + 1;
    if (e < -0.5f && e > -1.0f)
        return offset - 1;
    return offset + static_cast<int32_t>(e);
}

int32_t snapBack(int32_t offset) { return static_cast<int32_t>(static_cast<float>(offset) * CAMERA_SNAPBACK); }

bool looksUp(int32_t action) { return action == AN_LOOK_UP || action == AN_ATTACK_UP; }

void lookAround(const AiAgent* girl)
{
    camRstXVal = rampStep(camRstXVal, in_cur->lookX);
    camRstYVal = rampStep(camRstYVal, -in_cur->lookY); // lookY is -1 up, the ramp positive up
    if (camRstXVal != 0.0f || camRstYVal != 0.0f) {
        float ax = std::fabs(camRstXVal), ay = std::fabs(camRstYVal);
        float m = ax > ay ? ax : ay;
        cameraLookHorDistance = easeOffset(cameraLookHorDistance, camRstXVal * LOOK_SIDE / m);
        cameraLookVertDistance = easeOffset(cameraLookVertDistance, camRstYVal * LOOK_UP_DOWN / m);
    } else if (looksUp(girl->action) && looksUp(girlAIOldAction)) {
        if (cameraLookTime < CAMERA_LOOKTIMEUP_MAX) {
            cameraLookTime++;
            cameraLookVertDistance = snapBack(cameraLookVertDistance);
        } else if (cameraLookVertDistance > -CAMERA_VERT_DIST_MAX) {
            // 11 units at 0, slowing to 1 near the top.
            float phase = (static_cast<float>(cameraLookVertDistance) * 0.5f / -216.0f + 0.5f) * 3.1415927f;
            cameraLookVertDistance -= 1 + static_cast<int32_t>(std::sin(phase) * 100.0f * 0.1f);
        }
        cameraLookHorDistance = snapBack(cameraLookHorDistance);
    } else {
        cameraLookTime = 0;
        cameraLookHorDistance = snapBack(cameraLookHorDistance);
        cameraLookVertDistance = snapBack(cameraLookVertDistance);
    }
}

} // namespace

bool girlActionKeepsTrail(int32_t action)
{
    return action == AN_FALL || action == AN_PUNCH_1 || action == AN_PUNCH_2 || action == AN_PUNCH_3 ||
        action == AN_DROP_ATTACK;
}

void cameraLevelStart()
{
    camRstXVal = camRstYVal = 0.0f;
    cameraLookHorDistance = cameraLookVertDistance = 0;
    cameraLookTime = 0;
    girlAIOldAction = AN_IDLE;
    cameraVelocity[0] = cameraVelocity[1] = 0.0f;
    // The enemies read the time in a dash and the follow caps the trail's length.
    dashLength = 0;
    timeInDash = 0;
    dashIndex = 0;
    // The effect clocks run from it, so a replay's effects run as its recording's did.
    drawFrameCountf = 0.0f;
    drawFrameCount = 0;
}

void cameraPlaceAt(const AiAgent* girl)
{
    cameraPrePosition[0] = cameraPosition[0] = std::trunc(girl->x - CAMERA_HALF_VIEW_X);
    cameraPrePosition[1] = cameraPosition[1] = std::trunc(girl->y - CAMERA_ADJUSTMENT - CAMERA_HALF_VIEW_Y);
}

void renderCamera()
{
    // 1. The bars outside the viewport are cleared by the frame itself, which clears the whole window every
    // drawn frame; a step that draws nothing makes no GL call.
    const AiAgent* girl = girlAI;
    if (!girl)
        return;
    // The trail is cut when the girl's action keeps none. Doing it here, from the action of her last step,
    // rather than while drawing keeps the follow caps below the same whichever steps are drawn.
    if (girl->health != 0 && !girlActionKeepsTrail(girl->action))
        dashLength = 0;

    // 2-4. The follow point moves toward the girl: sideways at most max(vx + 1, 12) a step, vertically the
    // whole half distance; both at most 12 while the trail shows.
    float* pre = cameraPrePosition;
    pre[0] = std::trunc(pre[0]);
    pre[1] = std::trunc(pre[1]);
    bool dashing = dashLength >= 1;
    float dx = std::trunc((girl->x - CAMERA_HALF_VIEW_X - pre[0]) * 0.5f);
    pre[0] += followStep(dx, girl->vx, dashing, true);
    float dy = std::trunc((girl->y - CAMERA_ADJUSTMENT - CAMERA_HALF_VIEW_Y - pre[1]) * 0.5f);
    pre[1] += followStep(dy, girl->vx, dashing, false);

    // 5. Inside the map; when the map is smaller than the screen, the upper bound wins.
    float maxX = static_cast<float>(TILEMAP_X * 32 - 1 - CAMERA_MARGIN_X);
    float maxY = static_cast<float>(TILEMAP_Y * 32 - 1 - CAMERA_MARGIN_Y);
    if (pre[0] < 0.0f)
        pre[0] = 0.0f;
    if (pre[0] > maxX)
        pre[0] = maxX;
    if (pre[1] < 0.0f)
        pre[1] = 0.0f;
    if (pre[1] >= maxY)
        pre[1] = maxY;
    float bx = std::trunc(pre[0]), by = std::trunc(pre[1]);

    // 6-8. Look-around from the look keys or stick, and the look-up while she looks up.
    lookAround(girl);
    girlAIOldAction = girl->action;

    // 9. The view, with the decaying shake.
    cameraPosition[0] = bx + static_cast<float>(cameraLookHorDistance) + cameraVelocity[0];
    cameraPosition[1] = by + static_cast<float>(cameraLookVertDistance) + cameraVelocity[1];
    cameraVelocity[0] *= SHAKE_DECAY;
    cameraVelocity[1] *= SHAKE_DECAY;

    // 10-12. The dash clocks: the trail grows by one per dashing step up to 16 and shrinks by one otherwise.
    timeInDash = GIRL_DRAW_DASH && girl->health > 0 ? timeInDash + 1 : 0;
    if (GIRL_DRAW_DASH) {
        dashLength = (dashLength < DASH_TRAIL_MAX - 1 ? dashLength : DASH_TRAIL_MAX - 1) + 1;
    } else {
        dashLength = dashLength - 1 > 0 ? dashLength - 1 : 0;
        if (dashLength > DASH_TRAIL_MAX - 1)
            dashLength = DASH_TRAIL_MAX - 1;
    }
    dashIndex = (dashIndex + 2) % DASH_RING;

    // 13. The frame count runs slower in slow motion.
    drawFrameCountf += GLOBAL_SPEED;
    drawFrameCount = static_cast<int32_t>(drawFrameCountf);
}
