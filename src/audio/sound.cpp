// Sound over the sound runtime: start-up and shut-down, the game's requests and the per-step update that turns
// them into runtime calls, music, and user streams. A failed runtime call is fatal ("FMOD ERROR:" and the call)
// and ends the operation at once; the program then ends after the frame.
#include "audio/sound.h"

#include "audio/sdloutput.h"
#include "effects/score.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "world/agent.h"

#include <cstdio>
#include <string>

int32_t playSound[SOUND_IDS];
const SrOutputDesc* sndTestOutput = nullptr;

SrSystem fmSystem;
SrCore fmCore;
SrBank masterBank, stringsBank;
SrBus sfxBus, musicBus;
float MAX_SFX_FADE = 1.0f, MAX_MUSIC_FADE = 1.0f;
SrEventDesc musicEventDesc[MUSIC_LEVELS];
SrEventDesc musicLevelEndEventDesc, musicCreditsEventDesc;
SrEventDesc slideEventDesc;
SrInstance slideInst;
SrParam slidePitch;
SrEventDesc sigilEventDesc;
SrInstance sigilInst[SIGIL_INSTANCES];
SrParam sigilPitch[SIGIL_INSTANCES];
SrEventDesc sawEventDesc, ghostIdleEventDesc, ghostChaseEventDesc;
SrInstance sawInst[LOOP_INSTANCES], ghostIdleInst[LOOP_INSTANCES], ghostChaseInst[LOOP_INSTANCES];
SrParam sawX[LOOP_INSTANCES], sawY[LOOP_INSTANCES];
SrParam ghostIdleX[LOOP_INSTANCES], ghostIdleY[LOOP_INSTANCES];
SrParam ghostChaseX[LOOP_INSTANCES], ghostChaseY[LOOP_INSTANCES];
SrEventDesc sfxEventDesc[SFX_EVENTS];

SndRequester sfxAi[SFX_EVENTS];
float sfxDist[SFX_EVENTS];
SndRequester sawPosAi[LOOP_INSTANCES], ghostIdlePosAi[LOOP_INSTANCES], ghostChasePosAi[LOOP_INSTANCES];
float sawDist[LOOP_INSTANCES], ghostIdleDist[LOOP_INSTANCES], ghostChaseDist[LOOP_INSTANCES];
SrInstance sfxInst[SFX_RING];
int32_t sfxIndex = 0;
int32_t sigilIndex = 0;
int32_t oldSND_SLIDE_action = 0;
float currentDamage = 1.0f;
float oldcurrentDamage = 1.0f;
float SND_HEART_MUSIC_VOL = 1.0f;
int32_t SND_FORCE_VOLUME_CHANGE = 0;
SrInstance musicInstance[2];
int32_t musicIndex = 0;
SrParam Damage;

namespace {

// Set once sndInit has made everything the update, the music and the streams use; until then (sound off, or a
// start-up that failed and ends the program after this frame) they leave the runtime alone.
bool soundReady = false;

// The three positioned loops: started at -2/-2 (silent) by the start-up, moved every step by the update from
// the nearest three agents offered to them.
struct LoopTable {
    const char* path;
    SrEventDesc* desc;
    SrInstance* inst;
    SrParam* x;
    SrParam* y;
    const char* createText;
    const char* setXText;
    const char* setYText;
    const char* startText;
    SndRequester* offered;
    float* dist;
    float divisor; // world units per unit of PosX and PosY
    const char* moveXText;
    const char* moveYText;
};
const LoopTable LOOPS[] = {
    {"event:/SFX - AUTO/SND_AUTO_SAW_MOVING", &sawEventDesc, sawInst, sawX, sawY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(sawEventDesc, &sawInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(sawInst[i])", sawPosAi, sawDist, 360.0f,
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawX, 0.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawY, 0.0f)"},
    {"event:/SFX - AUTO/SND_AUTO_GHOST_IDLE", &ghostIdleEventDesc, ghostIdleInst, ghostIdleX, ghostIdleY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(ghostIdleEventDesc, &ghostIdleInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostIdleInst[i])", ghostIdlePosAi, ghostIdleDist, 640.0f,
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleX, 0.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleY, 0.0f)"},
    {"event:/SFX - AUTO/SND_AUTO_GHOST_CHASE", &ghostChaseEventDesc, ghostChaseInst, ghostChaseX, ghostChaseY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(ghostChaseEventDesc, &ghostChaseInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostChaseInst[i])", ghostChasePosAi, ghostChaseDist, 640.0f,
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseX, 0.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseY, 0.0f)"},
};
enum { LOOP_SAW, LOOP_GHOST_IDLE, LOOP_GHOST_CHASE };

// True (and the failure recorded) when a runtime call failed.
bool failed(int result, const char* text, const char* detail = "")
{
    if (result == SR_OK)
        return false;
    error(text, detail);
    return true;
}

// A line on standard output ("FMOD: %s" or "\t%s") and in the debug log.
void driverLine(bool indented, const char* line)
{
    std::printf(indented ? "\t%s\n" : "FMOD: %s\n", line);
    std::fflush(stdout);
    logmsg(indented ? "" : "FMOD:", line);
}

bool getEvent(const char* path, SrEventDesc* desc, const char* detail)
{
    return !failed(srSystemGetEvent(fmSystem, path, desc), "FMOD ERROR:FMOD_Studio_System_GetEvent", detail);
}

// Steps 4 and 5: the drivers listed, the chosen one checked and set.
bool chooseDriver()
{
    int n = 0;
    if (failed(srCoreGetNumDrivers(fmCore, &n), "FMOD ERROR:FMOD_System_GetNumDrivers"))
        return false;
    char line[256];
    std::snprintf(line, sizeof line, "Number of drivers: %d", n);
    driverLine(false, line);
    for (int i = 0; i < n; i++) {
        char name[256];
        if (failed(srCoreGetDriverInfo(fmCore, i, name, sizeof name, nullptr, nullptr, nullptr, nullptr),
                   "FMOD ERROR:FMOD_System_GetDriverInfo"))
            return false;
        // A long name is cut to the line; the result is looked at so the compiler lets the cut stand.
        if (std::snprintf(line, sizeof line, "Driver #%d: %s", i, name) < 0)
            line[0] = 0;
        driverLine(true, line);
    }
    if (FMOD_DRIVER_ID < 0 || FMOD_DRIVER_ID >= n)
        FMOD_DRIVER_ID = 0;
    std::snprintf(line, sizeof line, "Using Driver %d", FMOD_DRIVER_ID);
    driverLine(false, line);
    return !failed(srCoreSetDriver(fmCore, FMOD_DRIVER_ID), "FMOD ERROR:FMOD_System_SetDriver");
}

// One bank; a refusal whose cause the runtime can name (an unknown key of the manifest) says it after the
// bank's name.
bool loadBank(const char* file, SrBank* bank, const char* name)
{
    char path[4096];
    std::snprintf(path, sizeof path, "%sContent/%s", baseDirectory(), file);
    int result = srSystemLoadBankFile(fmSystem, path, 0, bank);
    std::string detail = name;
    if (result == SR_ERR_FORMAT && srBankRefusal()[0])
        detail += std::string(": ") + srBankRefusal();
    return !failed(result, "FMOD ERROR:FMOD_Studio_System_LoadBankFile", detail.c_str());
}

bool loadBanks()
{
    return loadBank("Master Bank.bank", &masterBank, "masterBank") &&
        loadBank("Master Bank.strings.bank", &stringsBank, "stringsBank");
}

// Both bus volumes from the settings, the music's times `heart`.
bool setBusVolumes(float heart, const char* musicText)
{
    return !failed(srBusSetVolume(sfxBus, SND_SFX_VOL * MAX_SFX_FADE),
                   "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&sfxBus, SND_SFX_VOL)") &&
        !failed(srBusSetVolume(musicBus, SND_MUSIC_VOL * heart * MAX_MUSIC_FADE), musicText);
}

bool setUpBuses()
{
    return !failed(srSystemGetBus(fmSystem, "bus:/SFX", &sfxBus), "FMOD ERROR:FMOD_Studio_System_GetBus", "bus:/SFX") &&
        !failed(srSystemGetBus(fmSystem, "bus:/Music", &musicBus), "FMOD ERROR:FMOD_Studio_System_GetBus",
                "bus:/Music") &&
        !failed(srBusGetVolume(sfxBus, &MAX_SFX_FADE, nullptr),
                "FMOD ERROR:FMOD_Studio_Bus_GetVolume(&sfxBus, SND_SFX_VOL, NULL)") &&
        !failed(srBusGetVolume(musicBus, &MAX_MUSIC_FADE, nullptr),
                "FMOD ERROR:FMOD_Studio_Bus_GetVolume(&musicBus, SND_MUSIC_VOL, NULL)") &&
        // The heart's factor on the music is not applied at start-up.
        setBusVolumes(1.0f, "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&musicBus, SND_MUSIC_VOL)");
}

bool findMusic()
{
    for (int i = 0; i < MUSIC_LEVELS; i++) {
        char path[256];
        std::snprintf(path, sizeof path, "event:/LEVEL MUSIC/LEVEL_%02d", i);
        if (!getEvent(path, &musicEventDesc[i], path))
            return false;
    }
    return getEvent("event:/NON LEVEL MUSIC/MSC_LEVELEND", &musicLevelEndEventDesc,
                    "event:/NON LEVEL MUSIC/MSC_LEVELEND") &&
        getEvent("event:/NON LEVEL MUSIC/MSC_CREDITS", &musicCreditsEventDesc, "event:/NON LEVEL MUSIC/MSC_CREDITS");
}

// The wall-slide loop plays, silent, for the whole run; the per-step update raises and lowers its volume.
bool startSlide()
{
    const char* path = "event:/SFX - AUTO/SND_AUTO_WALLSLIDE";
    return getEvent(path, &slideEventDesc, path) &&
        !failed(srEventCreateInstance(slideEventDesc, &slideInst),
                "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(slideEventDesc, &slideInst)") &&
        !failed(srInstanceGetParameter(slideInst, "Pitch", &slidePitch),
                "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter", "Pitch") &&
        !failed(srInstanceSetVolume(slideInst, 0.0f),
                "FMOD ERROR:FMOD_Studio_EventInstance_SetVolume(slideInst, 0.0f)") &&
        !failed(srParamSetValue(slidePitch, 0.0f),
                "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(slidePitch, 0.0f)") &&
        !failed(srInstanceStart(slideInst), "FMOD ERROR:FMOD_Studio_EventInstance_Start(slideInst)");
}

// The sigil ticks: 16 instances, started one by one by the per-step update.
bool makeSigils()
{
    const char* path = "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP";
    if (!getEvent(path, &sigilEventDesc, path))
        return false;
    for (int i = 0; i < SIGIL_INSTANCES; i++)
        if (failed(srEventCreateInstance(sigilEventDesc, &sigilInst[i]),
                   "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(sigilEventDesc, &sigilInst[i])") ||
            failed(srInstanceGetParameter(sigilInst[i], "Pitch", &sigilPitch[i]),
                   "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter", "Pitch - sigilPitch"))
            return false;
    return true;
}

bool startLoops()
{
    for (const LoopTable& loop : LOOPS) {
        if (!getEvent(loop.path, loop.desc, loop.path))
            return false;
        for (int i = 0; i < LOOP_INSTANCES; i++)
            if (failed(srEventCreateInstance(*loop.desc, &loop.inst[i]), loop.createText) ||
                failed(srInstanceGetParameter(loop.inst[i], "PosX", &loop.x[i]),
                       "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter", "PosX") ||
                failed(srInstanceGetParameter(loop.inst[i], "PosY", &loop.y[i]),
                       "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter", "PosY") ||
                failed(srParamSetValue(loop.x[i], -2.0f), loop.setXText) ||
                failed(srParamSetValue(loop.y[i], -2.0f), loop.setYText) ||
                failed(srInstanceStart(loop.inst[i]), loop.startText))
                return false;
    }
    return true;
}

bool findOneShots()
{
    for (int id = 0; id < SFX_EVENTS; id++) {
        if (!soundIdNames[id])
            continue;
        char path[256];
        std::snprintf(path, sizeof path, "event:/SFX/%s", soundIdNames[id]);
        if (!getEvent(path, &sfxEventDesc[id], soundIdNames[id]))
            return false;
    }
    return true;
}

// ---- requests ----

float squaredDistanceToGirl(const AiAgent* a)
{
    float dx = girlAI->x - a->x, dy = girlAI->y - a->y;
    return dx * dx + dy * dy;
}

SndRequester requesterOf(const AiAgent* a) { return SndRequester{1, a == girlAI, a->x, a->y}; }

// Keeps the three nearest, nearest first: the newcomer goes before the first slot that is empty or strictly
// farther, so of two at one distance the earlier stays ahead.
void offerToLoop(SndRequester* slots, float* dist, const AiAgent* a, float d)
{
    for (int i = 0; i < LOOP_INSTANCES; i++) {
        if (slots[i].present && !(dist[i] > d))
            continue;
        for (int k = LOOP_INSTANCES - 1; k > i; k--) {
            slots[k] = slots[k - 1];
            dist[k] = dist[k - 1];
        }
        slots[i] = requesterOf(a);
        dist[i] = d;
        return;
    }
}

void forgetRequesters()
{
    for (SndRequester& r : sfxAi)
        r = SndRequester{};
    for (const LoopTable& loop : LOOPS)
        for (int i = 0; i < LOOP_INSTANCES; i++)
            loop.offered[i] = SndRequester{};
}

float clampPosition(float v) { return v < -2.0f ? -2.0f : v > 2.0f ? 2.0f : v; }

// The requester's offset from the girl in units of `divisor`, each limited to [-2, 2].
void offsetFromGirl(const SndRequester& r, float divisor, float* x, float* y)
{
    *x = clampPosition((r.x - girlAI->x) / divisor);
    *y = clampPosition((r.y - girlAI->y) / divisor);
}

// ---- the per-step update, in its order ----

// Music loops: the current track starts again once it has stopped.
bool restartMusic()
{
    SrInstance current = musicInstance[musicIndex];
    if (!current.id)
        return true;
    int state = SR_PLAYING;
    if (failed(srInstanceGetPlaybackState(current, &state),
               "FMOD ERROR:FMOD_Studio_EventInstance_GetPlaybackState(musicInstance[musicIndex], &state)"))
        return false;
    return state != SR_STOPPED ||
        !failed(srInstanceStart(current), "FMOD ERROR:FMOD_Studio_EventInstance_Start(musicInstance[musicIndex])");
}

// When asked, and in the menus whenever the heart has lowered the music (the menus undo that).
bool applyBusVolumes()
{
    bool menuUndoesHeart = GAME_STATE == GAME_STATE_MENU && SND_HEART_MUSIC_VOL < 1.0f;
    if (!SND_FORCE_VOLUME_CHANGE && !menuUndoesHeart)
        return true;
    if (menuUndoesHeart)
        SND_HEART_MUSIC_VOL = 1.0f;
    if (!setBusVolumes(SND_HEART_MUSIC_VOL,
                       "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&musicBus, SND_MUSIC_VOL * SND_HEART_MUSIC_VOL)"))
        return false;
    SND_FORCE_VOLUME_CHANGE = 0;
    return true;
}

bool setDamage(float value)
{
    return !Damage.instance ||
        !failed(srParamSetValue(Damage, value), "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(Damage, 0.0f)");
}

// The level music's "Damage" follows the girl's health by steps of 0.01. Single precision: the number of steps
// a change takes depends on this rounding (0.5 to 0 takes 51).
bool followDamage()
{
    if (GAME_STATE != GAME_STATE_PLAY && GAME_STATE != GAME_STATE_REPLAY) {
        // Outside a level the music is calm; old is put apart from current so that play sends it again.
        if (currentDamage == 0.0f)
            return true;
        oldcurrentDamage = currentDamage - 1.0f;
        return setDamage(0.0f);
    }
    int32_t health = girlAI ? girlAI->health : 100;
    if (girlAI && health >= 1 && health <= 49) {
        if (currentDamage != 0.5f) {
            currentDamage -= 0.01f;
            if (currentDamage < 0.5f)
                currentDamage = 0.5f;
        }
    } else if (girlAI && health <= 0) {
        if (currentDamage != 1.0f) {
            currentDamage += 0.01f;
            if (currentDamage > 1.0f)
                currentDamage = 1.0f;
        }
    } else if (currentDamage != 0.0f) {
        currentDamage -= 0.01f;
        if (currentDamage < 0.0f)
            currentDamage = 0.0f;
    }
    bool sent = currentDamage == oldcurrentDamage || setDamage(currentDamage);
    oldcurrentDamage = currentDamage;
    return sent;
}

// The wall-slide loop sounds while she slides (pitch 1) or clings (pitch 0); each change is sent once.
bool followWallSlide()
{
    int32_t action = girlAI ? girlAI->action : AN_IDLE;
    if (action == AN_WALL_SLIDE || action == AN_WALL_CLING) {
        if (oldSND_SLIDE_action == action)
            return true;
        bool slide = action == AN_WALL_SLIDE;
        if (failed(srInstanceSetVolume(slideInst, 1.0f),
                   "FMOD ERROR:FMOD_Studio_EventInstance_SetVolume(slideInst, 1.0f)") ||
            failed(srParamSetValue(slidePitch, slide ? 1.0f : 0.0f),
                   slide ? "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(slidePitch, 1.0f)"
                         : "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(slidePitch, 0.0f)"))
            return false;
        oldSND_SLIDE_action = action;
        return true;
    }
    if (oldSND_SLIDE_action != AN_WALL_SLIDE && oldSND_SLIDE_action != AN_WALL_CLING)
        return true;
    if (failed(srInstanceSetVolume(slideInst, 0.0f), "FMOD ERROR:FMOD_Studio_EventInstance_SetVolume(slideInst, 0.0f)"))
        return false;
    oldSND_SLIDE_action = AN_IDLE;
    return true;
}

// A power mote reached the meter: the next of the 16 ticks, pitched by the meter (1.0 when full). The meter
// is read, never written: the world caps it itself, so the world never depends on whether sound is on.
bool sigilTick()
{
    if (!playSound[SND_AUTO_SIGIL_METER_UP])
        return true;
    int32_t power = GIRL_POWER < 2400 ? GIRL_POWER : 2400;
    if (failed(srParamSetValue(sigilPitch[sigilIndex], (float)power / 200.0f / 12.0f),
               "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sigilPitch[sigilIndex], (float)GIRL_POWER / 200.0f "
               "/ 12.0f)") ||
        failed(srInstanceStart(sigilInst[sigilIndex]),
               "FMOD ERROR:FMOD_Studio_EventInstance_Start(sigilInst[sigilIndex])"))
        return false;
    sigilIndex = (sigilIndex + 1) % SIGIL_INSTANCES;
    playSound[SND_AUTO_SIGIL_METER_UP] = 0;
    return true;
}

// The nine loops follow this step's nearest agents; an empty slot, or any state but play, rests at -2/-2 (out
// of hearing). The lists are emptied for the next step.
bool moveLoops()
{
    for (const LoopTable& loop : LOOPS)
        for (int i = 0; i < LOOP_INSTANCES; i++) {
            float x = -2.0f, y = -2.0f;
            if (loop.offered[i].present && GAME_STATE == GAME_STATE_PLAY && girlAI)
                offsetFromGirl(loop.offered[i], loop.divisor, &x, &y);
            loop.offered[i] = SndRequester{};
            if (failed(srParamSetValue(loop.x[i], x), loop.moveXText) ||
                failed(srParamSetValue(loop.y[i], y), loop.moveYText))
                return false;
        }
    return true;
}

// One one-shot through the ring: the slot's earlier instance is stopped and let go, a new one is made, placed
// by its requester when its event has a position, and started.
bool playOneShot(int id)
{
    SrInstance& slot = sfxInst[sfxIndex];
    if (slot.id) {
        int state = SR_PLAYING;
        if (failed(srInstanceGetPlaybackState(slot, &state),
                   "FMOD ERROR:FMOD_Studio_EventInstance_GetPlaybackState(sfxInst[sfxIndex], &state)") ||
            (state != SR_STOPPED &&
             failed(srInstanceStop(slot, SR_STOP_IMMEDIATE),
                    "FMOD ERROR:FMOD_Studio_EventInstance_Stop(sfxInst[sfxIndex], FMOD_STUDIO_STOP_IMMEDIATE)")) ||
            failed(srInstanceRelease(slot), "FMOD ERROR:FMOD_Studio_EventInstance_Release(sfxInst[sfxIndex])"))
            return false;
        slot = SrInstance{};
    }
    if (failed(srEventCreateInstance(sfxEventDesc[id], &slot),
               "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(sfxEventDesc[i], &sfxInst[sfxIndex])"))
        return false;
    // An event without "PosX" is not positioned; one with it must have "PosY" too.
    SrParam px, py;
    if (srInstanceGetParameter(slot, "PosX", &px) == SR_OK) {
        if (failed(srInstanceGetParameter(slot, "PosY", &py),
                   "FMOD ERROR:fmResult = FMOD_Studio_EventInstance_GetParameter", "PosY"))
            return false;
        float x = 0.0f, y = 0.0f;
        const SndRequester& r = sfxAi[id];
        if (r.present && !r.girl && girlAI)
            offsetFromGirl(r, 640.0f, &x, &y);
        if (failed(srParamSetValue(px, x), "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(PX, px)") ||
            failed(srParamSetValue(py, y), "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(PY, py)"))
            return false;
    }
    if (failed(srInstanceStart(slot), "FMOD ERROR:FMOD_Studio_EventInstance_Start(sfxInst[sfxIndex])"))
        return false;
    sfxIndex = (sfxIndex + 1) % SFX_RING;
    return true;
}

bool playOneShots()
{
    for (int id = 0; id < SFX_EVENTS; id++) {
        // An id without an event (3) has nothing to play.
        if (playSound[id] && sfxEventDesc[id].id && !playOneShot(id))
            return false;
        playSound[id] = 0;
        sfxAi[id] = SndRequester{};
    }
    return true;
}

// ---- music ----

// Stops a music slot's instance (letting it fade, or at once) unless it has stopped already.
bool stopMusic(SrInstance instance, int mode)
{
    int state = SR_PLAYING;
    if (failed(srInstanceGetPlaybackState(instance, &state),
               "FMOD ERROR:FMOD_Studio_EventInstance_GetPlaybackState(musicInstance[musicIndex], &state)"))
        return false;
    if (state == SR_STOPPED)
        return true;
    return !failed(
        srInstanceStop(instance, mode),
        mode == SR_STOP_FADE
            ? "FMOD ERROR:FMOD_Studio_EventInstance_Stop(musicInstance[musicIndex], FMOD_STUDIO_STOP_ALLOWFADEOUT)"
            : "FMOD ERROR:FMOD_Studio_EventInstance_Stop(musicInstance[musicIndex], FMOD_STUDIO_STOP_IMMEDIATE)");
}

// ---- user streams ----

bool streamLive(const SndStream* s) { return s && s->sound.id && SOUND_FLAG && soundReady; }

} // namespace

void sndInit()
{
    if (!SOUND_FLAG)
        return;
    if (failed(srSystemCreate(SR_HEADER_VERSION, &fmSystem), "FMOD ERROR:FMOD_Studio_System_Create") ||
        failed(srSystemGetCore(fmSystem, &fmCore), "FMOD ERROR:FMOD_Studio_System_GetLowLevelSystem"))
        return;
    if (sndTestOutput) {
        SrPlugin plugin;
        srCoreRegisterOutput(fmCore, sndTestOutput, &plugin);
        srCoreSetOutputByPlugin(fmCore, plugin);
    } else
        FMOD_SDL_Register(fmCore); // the SDL plug-in when SDL's audio starts, else the runtime's own output
    if (!chooseDriver())
        return;
    if (failed(srSystemInitialize(fmSystem, 512, 0, 0, nullptr), "FMOD ERROR:FMOD_Studio_System_Initialize"))
        return;
    // Paths are looked up only after both banks are in.
    soundReady =
        loadBanks() && setUpBuses() && findMusic() && startSlide() && makeSigils() && startLoops() && findOneShots();
}

void sndUpdate()
{
    if (!SOUND_FLAG || !soundReady)
        return;
    (void)(!failed(srSystemUpdate(fmSystem), "FMOD ERROR:FMOD_Studio_System_Update(fmSystem)") && restartMusic() &&
           applyBusVolumes() && followDamage() && followWallSlide() && sigilTick() && moveLoops() && playOneShots());
}

void sndCleanup()
{
    if (!SOUND_FLAG)
        return;
    // Only what was made is released: a start-up that failed before the system existed leaves nothing.
    if (fmSystem.id)
        srSystemRelease(fmSystem);
    soundReady = false;
    fmSystem = SrSystem{};
    fmCore = SrCore{};
    masterBank = stringsBank = SrBank{};
    sfxBus = musicBus = SrBus{};
    MAX_SFX_FADE = MAX_MUSIC_FADE = 1.0f;
    // Every handle went with the runtime.
    for (SrInstance& i : sfxInst)
        i = SrInstance{};
    musicInstance[0] = musicInstance[1] = SrInstance{};
    Damage = SrParam{};
    musicIndex = sfxIndex = sigilIndex = oldSND_SLIDE_action = 0;
    currentDamage = oldcurrentDamage = SND_HEART_MUSIC_VOL = 1.0f;
    SND_FORCE_VOLUME_CHANGE = 0;
    for (int32_t& flag : playSound)
        flag = 0;
    forgetRequesters();
}

void (*sndStartSoundHook)(int, AiAgent*) = nullptr;

int sndStartSound(int id, AiAgent* source)
{
    if (sndStartSoundHook)
        sndStartSoundHook(id, source);
    if (!SOUND_FLAG)
        return id;
    // Ids index the flags (71) and the requesters (0 to 65); anything else asks for nothing.
    if (id < 0 || id >= SOUND_IDS) {
        char detail[32];
        std::snprintf(detail, sizeof detail, "%d", id);
        logmsg("sndStartSound: no sound of id", detail);
        return id;
    }
    playSound[id] = 1;
    // Without a girl, or a requester, the sound plays centred.
    if (id >= SFX_EVENTS || !source || !girlAI)
        return id;
    float d = squaredDistanceToGirl(source);
    if (!sfxAi[id].present || d < sfxDist[id]) {
        sfxAi[id] = requesterOf(source);
        sfxDist[id] = d;
    }
    return id;
}

void sndDoSaw(AiAgent* saw)
{
    if (SOUND_FLAG && saw && girlAI)
        offerToLoop(sawPosAi, sawDist, saw, squaredDistanceToGirl(saw));
}

float sndDoGhost(AiAgent* ghost)
{
    if (!ghost || !girlAI)
        return 0.0f;
    float d = squaredDistanceToGirl(ghost);
    if (!SOUND_FLAG)
        return d;
    if (ghost->action == AN_IDLE || ghost->action == AN_JUMP)
        offerToLoop(ghostIdlePosAi, ghostIdleDist, ghost, d);
    else if (ghost->action == AN_WALK || ghost->action == AN_RUN)
        offerToLoop(ghostChasePosAi, ghostChaseDist, ghost, d);
    return d;
}

void sndLevelStart() { forgetRequesters(); }

void loadMusic(int id)
{
    if (!SOUND_FLAG || !soundReady)
        return;
    // Checked before anything is let go: an id without a track must not cost the music its slots.
    if (id < MUSIC_STOP || id >= MUSIC_LEVELS) {
        char detail[32];
        std::snprintf(detail, sizeof detail, "%d", id);
        logmsg("loadMusic: no music of id", detail);
        return;
    }
    // The current track fades out in its slot; the other slot takes the new one.
    if (musicInstance[musicIndex].id && !stopMusic(musicInstance[musicIndex], SR_STOP_FADE))
        return;
    musicIndex = 1 - musicIndex;
    SrInstance& slot = musicInstance[musicIndex];
    // The track before the previous one, if it still fades, is cut off.
    if (slot.id) {
        if (!stopMusic(slot, SR_STOP_IMMEDIATE) ||
            failed(srInstanceRelease(slot), "FMOD ERROR:FMOD_Studio_EventInstance_Release(musicInstance[musicIndex])"))
            return;
        slot = SrInstance{};
    }
    Damage = SrParam{};
    if (id == MUSIC_STOP)
        return;
    if (id < 0) {
        bool credits = id == MSC_CREDITS;
        if (failed(srEventCreateInstance(credits ? musicCreditsEventDesc : musicLevelEndEventDesc, &slot),
                   "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance",
                   credits ? "musicCreditsEventDesc" : "musicLevelEndEventDesc"))
            return;
    } else {
        SrParam damage;
        if (failed(srEventCreateInstance(musicEventDesc[id], &slot),
                   "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance", "musicEventDesc[level]") ||
            failed(srInstanceGetParameter(slot, "Damage", &damage), "FMOD ERROR:FMOD_Studio_EventInstance_GetParameter",
                   "Damage"))
            return;
        Damage = damage;
        if (failed(srParamSetValue(Damage, 0.0f), "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(Damage, 0.0f)"))
            return;
        currentDamage = 0.0f;
    }
    failed(srInstanceStart(slot), "FMOD ERROR:FMOD_Studio_EventInstance_Start(musicInstance[musicIndex])");
}

int StreamCallback(SrSound sound, void* data, unsigned bytes)
{
    void* user = nullptr;
    if (srSoundGetUserData(sound, &user) == SR_OK && user) {
        SndStream* s = static_cast<SndStream*>(user);
        if (s->fill)
            s->fill(static_cast<float*>(data), int(bytes / 4));
    }
    return 0;
}

int SetPosCallback(SrSound, unsigned) { return 0; }

SndStream* sndCreateStream(int channels, int rate, unsigned lengthBytes, void (*fill)(float* destination, int count))
{
    SndStream* s = new SndStream{SrSound{}, SrChannel{}, fill, 1.0f};
    if (!SOUND_FLAG || !soundReady)
        return s;
    SrStreamInfo info = {lengthBytes, channels, rate, SR_FMT_FLOAT, StreamCallback, SetPosCallback, s};
    // A stream the runtime refuses stays silent: the record keeps no sound, so nothing reaches the runtime.
    if (srCoreCreateSound(fmCore, nullptr, SR_MODE_CREATESTREAM | SR_MODE_OPENUSER, &info, &s->sound) != SR_OK)
        s->sound = SrSound{};
    return s;
}

void sndStreamPlay(SndStream* stream)
{
    if (!streamLive(stream) || stream->channel.id)
        return;
    if (srCorePlaySound(fmCore, stream->sound, nullptr, 0, &stream->channel) != SR_OK) {
        stream->channel = SrChannel{};
        return;
    }
    srChannelSetVolume(stream->channel, stream->volume);
}

void sndStreamVolume(SndStream* stream, float volume)
{
    if (!stream)
        return;
    stream->volume = volume;
    if (streamLive(stream) && stream->channel.id)
        srChannelSetVolume(stream->channel, volume);
}

void sndDestroyStream(SndStream* stream)
{
    if (!stream)
        return;
    // The release waits out a fill in progress, and no fill runs after it.
    if (streamLive(stream))
        srSoundRelease(stream->sound);
    delete stream;
}
