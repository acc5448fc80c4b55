// The simulation state as named values: every agent field that the simulation reads, the random index, slow
// motion, the score state and the stain layer.
#include "support/worldstate.h"

#include "effects/score.h"
#include "render/camera.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/snapshot.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t floatBits(float f)
{
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

// A reference as an id: -1 none, -2 checkpointAI, -100 - k gib k, -3 anything else.
int32_t refId(const AiAgent* r)
{
    if (!r)
        return -1;
    if (r == &checkpointAI)
        return -2;
    if (ais && r >= ais && r < ais + objLenCURRENT_LEVEL)
        return static_cast<int32_t>(r - ais);
    if (r >= gibs && r < gibs + MAX_GIBS)
        return -100 - static_cast<int32_t>(r - gibs);
    return -3;
}

// The list links and cell are included: the order of a cell's list is the order of every neighbour search.
// clang-format off
#define AGENT_FIELDS(I, F, R)                                                                                \
    I(active) I(id) I(type) R(impaledOn) F(x) F(y) F(prevX) F(prevY) R(typeNext) R(typePrev) R(cellNext)       \
    R(cellPrev) I(cellX) I(cellY) F(vx) F(vy) F(prevVx) F(prevVy) F(angle) F(jumpCut) I(pathIndex) I(pathLen)  \
    R(standingOn) I(param) F(maxSpeed) F(accel) F(decel) F(iceAccel) F(slideDecel) F(maxRiseSpeed)            \
    F(knockSpeed) F(jumpSpeed) F(maxFallSpeed) F(riseGravity) F(damping) I(hitFrom) I(kickPush) I(hitState)    \
    I(dropFrames) I(stunTimer) I(hurtTimer) F(hitX) F(hitY) F(hitVx) F(hitVy) I(hitCount) I(dashMeter)         \
    R(touchedSaw) I(inAir) I(jumpHold) I(health) I(inputX) I(inputY) I(inputAttack) I(inputJump)               \
    I(attackQueued) I(jumpStarted) I(moveX) I(moveY) I(attackHeld) I(jumpFrames) I(prevMoveX) I(prevMoveY)     \
    I(prevAttackHeld) I(prevJumpFrames) I(aiState) I(aiCounter) I(continueRequest) I(action) I(facingRight)    \
    I(frame) I(frameTick) F(frameTimer) I(lowCeiling) I(touchCeiling) I(inCeiling) I(touchLeft) I(inLeft)      \
    I(touchRight) I(inRight) I(onFloor) I(inFloor) I(canWallSlide) I(cornerSolid[0]) I(cornerSolid[1])         \
    I(cornerSolid[2]) I(cornerSolid[3]) I(floorLeft) I(floorRight) I(onIce) I(spikeLeft) I(spikeRight)         \
    I(spikeAbove) I(spikeBelow) I(prevCollision[0]) I(prevCollision[1]) I(prevCollision[2])                   \
    I(prevCollision[3]) I(prevCollision[4]) I(prevCollision[5]) I(prevCollision[6]) I(prevCollision[7])        \
    I(prevCollision[8]) I(prevCollision[9]) F(spikeVx) F(spikeVy) I(chainCount) I(dropHitCount)               \
    I(scorePoints) I(comboCount) F(comboPulse) F(ringBlockTime) I(scoreTimer) I(ringClear) I(juggled)         \
    I(inKindList)

// clang-format on

template <class Visit>
void visitAgent(Visit& visit, WorldScope scope, int32_t index, const AiAgent& a)
{
#define VISIT_I(f) visit(scope, false, index, #f, static_cast<uint32_t>(a.f));
#define VISIT_F(f) visit(scope, true, index, #f, floatBits(a.f));
#define VISIT_R(f) visit(scope, false, index, #f, static_cast<uint32_t>(refId(a.f)));
    AGENT_FIELDS(VISIT_I, VISIT_F, VISIT_R)
#undef VISIT_I
#undef VISIT_F
#undef VISIT_R
}

template <class Visit>
void visitWorld(Visit& visit)
{
    visit(SCOPE_GLOBAL, false, 0, "Rindex", Rindex);
    visit(SCOPE_GLOBAL, true, 0, "GLOBAL_SPEED", floatBits(GLOBAL_SPEED));
    visit(SCOPE_GLOBAL, false, 0, "GLOBAL_SPEED_TIMER", static_cast<uint32_t>(GLOBAL_SPEED_TIMER));
    visit(SCOPE_GLOBAL, false, 0, "GIRL_DRAW_DASH", static_cast<uint32_t>(GIRL_DRAW_DASH));
    visit(SCOPE_GLOBAL, true, 0, "GLOBAL_ACCEL", floatBits(GLOBAL_ACCEL));
    visit(SCOPE_GLOBAL, false, 0, "GIRL_INVINSIBLE", static_cast<uint32_t>(GIRL_INVINSIBLE));
    visit(SCOPE_GLOBAL, false, 0, "GIRL_ANIMDONE", static_cast<uint32_t>(GIRL_ANIMDONE));
    visit(SCOPE_GLOBAL, false, 0, "GIRL_SHOW_CP_BLOCKED", static_cast<uint32_t>(GIRL_SHOW_CP_BLOCKED));
    visit(SCOPE_GLOBAL, false, 0, "HurtPulse", static_cast<uint32_t>(HurtPulse));
    visit(SCOPE_GLOBAL, false, 0, "THERE_IS_A_GUY_IN_THE_AIR", static_cast<uint32_t>(THERE_IS_A_GUY_IN_THE_AIR));
    visit(SCOPE_GLOBAL, false, 0, "girlOldHealth", static_cast<uint32_t>(girlOldHealth));
    visit(SCOPE_GLOBAL, false, 0, "old_goX_index", static_cast<uint32_t>(old_goX_index));
    static const char* const OLD_GOX[4] = {"old_goX[0]", "old_goX[1]", "old_goX[2]", "old_goX[3]"};
    for (int32_t i = 0; i < 4; i++)
        visit(SCOPE_GLOBAL, false, i, OLD_GOX[i], static_cast<uint32_t>(old_goX[i]));
    // The camera step's state: the enemies read timeInDash, the power motes home in on the view.
    visit(SCOPE_GLOBAL, false, 0, "timeInDash", static_cast<uint32_t>(timeInDash));
    visit(SCOPE_GLOBAL, false, 0, "dashLength", static_cast<uint32_t>(dashLength));
    visit(SCOPE_GLOBAL, false, 0, "dashIndex", static_cast<uint32_t>(dashIndex));
    static const char* const CAMERA[3][2] = {{"cameraPosition[0]", "cameraPosition[1]"},
                                             {"cameraPrePosition[0]", "cameraPrePosition[1]"},
                                             {"cameraVelocity[0]", "cameraVelocity[1]"}};
    const float* cameraValues[3] = {cameraPosition, cameraPrePosition, cameraVelocity};
    for (int32_t k = 0; k < 3; k++)
        for (int32_t i = 0; i < 2; i++)
            visit(SCOPE_GLOBAL, true, i, CAMERA[k][i], floatBits(cameraValues[k][i]));
    visit(SCOPE_GLOBAL, false, 0, "cameraLookHorDistance", static_cast<uint32_t>(cameraLookHorDistance));
    visit(SCOPE_GLOBAL, false, 0, "cameraLookVertDistance", static_cast<uint32_t>(cameraLookVertDistance));
    visit(SCOPE_GLOBAL, true, 0, "camRstXVal", floatBits(camRstXVal));
    visit(SCOPE_GLOBAL, true, 0, "camRstYVal", floatBits(camRstYVal));
    visit(SCOPE_GLOBAL, false, 0, "cameraLookTime", static_cast<uint32_t>(cameraLookTime));
    visit(SCOPE_GLOBAL, false, 0, "girlAIOldAction", static_cast<uint32_t>(girlAIOldAction));
    visit(SCOPE_GLOBAL, false, 0, "CURRENT_SCORE", static_cast<uint32_t>(CURRENT_SCORE));
    visit(SCOPE_GLOBAL, false, 0, "GIRL_POWER", static_cast<uint32_t>(GIRL_POWER));
    visit(SCOPE_GLOBAL, false, 0, "PreBackup_CURRENT_SCORE", static_cast<uint32_t>(PreBackup_CURRENT_SCORE));
    visit(SCOPE_GLOBAL, false, 0, "Backup_CURRENT_SCORE", static_cast<uint32_t>(Backup_CURRENT_SCORE));
    visit(SCOPE_GLOBAL, false, 0, "objLenCURRENT_LEVEL", static_cast<uint32_t>(objLenCURRENT_LEVEL));
    visit(SCOPE_GLOBAL, false, 0, "girlAI", static_cast<uint32_t>(refId(girlAI)));
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++) {
        visitAgent(visit, SCOPE_AIS, i, ais[i]);
        visitAgent(visit, SCOPE_AIS_BACKUP, i, aisBackup[i]);
        visitAgent(visit, SCOPE_AIS_PREBACKUP, i, aisPreBackup[i]);
    }
    visitAgent(visit, SCOPE_CHECKPOINT, 0, checkpointAI);
    visitAgent(visit, SCOPE_DASHCHECKER, 0, dashChecker);
    for (int32_t i = 0; i < MAX_GIBS; i++)
        visitAgent(visit, SCOPE_GIB, i, gibs[i]);
    if (mapGraphical && TILEMAP_X > 0 && TILEMAP_Y > 0)
        for (int32_t i = 0; i < TILEMAP_X * TILEMAP_Y; i++)
            visit(SCOPE_TILE, false, i, "mapGraphical", static_cast<uint32_t>(mapGraphical[i]));
}

const char* scopeName(WorldScope s)
{
    switch (s) {
    case SCOPE_GLOBAL: return "";
    case SCOPE_AIS: return "ais";
    case SCOPE_AIS_BACKUP: return "aisBackup";
    case SCOPE_AIS_PREBACKUP: return "aisPreBackup";
    case SCOPE_CHECKPOINT: return "checkpointAI";
    case SCOPE_DASHCHECKER: return "dashChecker";
    case SCOPE_GIB: return "gibs";
    default: return "tiles";
    }
}

std::string valueText(const WorldValue& v)
{
    char text[48];
    if (v.isFloat) {
        float f;
        memcpy(&f, &v.bits, sizeof f);
        snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    } else {
        snprintf(text, sizeof text, "%d", static_cast<int32_t>(v.bits));
    }
    return text;
}

} // namespace

std::string describeValue(const WorldValue& v)
{
    char where[96];
    switch (v.scope) {
    case SCOPE_GLOBAL: snprintf(where, sizeof where, "%s", v.field); break;
    case SCOPE_CHECKPOINT:
    case SCOPE_DASHCHECKER: snprintf(where, sizeof where, "%s.%s", scopeName(v.scope), v.field); break;
    case SCOPE_TILE:
        snprintf(where, sizeof where, "mapGraphical[%d] (tile %d,%d)", v.index,
                 TILEMAP_X > 0 ? v.index % TILEMAP_X : v.index, TILEMAP_X > 0 ? v.index / TILEMAP_X : 0);
        break;
    default: snprintf(where, sizeof where, "%s[%d].%s", scopeName(v.scope), v.index, v.field); break;
    }
    return std::string(where) + " " + valueText(v);
}

WorldState captureWorld()
{
    WorldState s;
    auto add = [&s](WorldScope scope, bool isFloat, int32_t index, const char* field, uint32_t bits) {
        s.values.push_back(WorldValue{scope, isFloat, index, field, bits});
    };
    visitWorld(add);
    return s;
}

uint64_t worldHash()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](WorldScope, bool, int32_t, const char*, uint32_t bits) {
        for (int k = 0; k < 4; k++) {
            h ^= (bits >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    visitWorld(mix);
    return h;
}

std::string worldDifference(const WorldState& got, const WorldState& expected)
{
    size_t n = got.values.size() < expected.values.size() ? got.values.size() : expected.values.size();
    for (size_t i = 0; i < n; i++) {
        const WorldValue& g = got.values[i];
        const WorldValue& e = expected.values[i];
        if (g.scope != e.scope || g.index != e.index || strcmp(g.field, e.field) != 0)
            return "the worlds differ in shape at " + describeValue(g) + ", expected " + describeValue(e);
        if (g.bits != e.bits)
            return describeValue(g) + ", expected " + valueText(e);
    }
    if (got.values.size() != expected.values.size())
        return "the worlds hold " + std::to_string(got.values.size()) + " values, expected " +
            std::to_string(expected.values.size());
    return "";
}
