// Sound start-up and shut-down over the sound runtime; a failed runtime call is fatal ("FMOD ERROR:" and the
// call) and ends the start-up at once.
#include "audio/sound.h"

#include "audio/sdloutput.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <cstdio>

int32_t playSound[SOUND_IDS];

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

namespace {

// The three positioned loops, started at -2/-2 (silent) and moved by the per-step update.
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
};
const LoopTable LOOPS[] = {
    {"event:/SFX - AUTO/SND_AUTO_SAW_MOVING", &sawEventDesc, sawInst, sawX, sawY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(sawEventDesc, &sawInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(sawY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(sawInst[i])"},
    {"event:/SFX - AUTO/SND_AUTO_GHOST_IDLE", &ghostIdleEventDesc, ghostIdleInst, ghostIdleX, ghostIdleY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(ghostIdleEventDesc, &ghostIdleInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostIdleY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostIdleInst[i])"},
    {"event:/SFX - AUTO/SND_AUTO_GHOST_CHASE", &ghostChaseEventDesc, ghostChaseInst, ghostChaseX, ghostChaseY,
     "FMOD ERROR:FMOD_Studio_EventDescription_CreateInstance(ghostChaseEventDesc, &ghostChaseInst[i])",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseX[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_ParameterInstance_SetValue(ghostChaseY[i], -2.0f)",
     "FMOD ERROR:FMOD_Studio_EventInstance_Start(ghostChaseInst[i])"},
};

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

bool loadBanks()
{
    char path[4096];
    std::snprintf(path, sizeof path, "%sContent/Master Bank.bank", baseDirectory());
    if (failed(srSystemLoadBankFile(fmSystem, path, 0, &masterBank), "FMOD ERROR:FMOD_Studio_System_LoadBankFile",
               "masterBank"))
        return false;
    std::snprintf(path, sizeof path, "%sContent/Master Bank.strings.bank", baseDirectory());
    return !failed(srSystemLoadBankFile(fmSystem, path, 0, &stringsBank), "FMOD ERROR:FMOD_Studio_System_LoadBankFile",
                   "stringsBank");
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
        !failed(srBusSetVolume(sfxBus, SND_SFX_VOL * MAX_SFX_FADE),
                "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&sfxBus, SND_SFX_VOL)") &&
        !failed(srBusSetVolume(musicBus, SND_MUSIC_VOL * MAX_MUSIC_FADE),
                "FMOD ERROR:FMOD_Studio_Bus_SetVolume(&musicBus, SND_MUSIC_VOL)");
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

} // namespace

void sndInit()
{
    if (!SOUND_FLAG)
        return;
    if (failed(srSystemCreate(SR_HEADER_VERSION, &fmSystem), "FMOD ERROR:FMOD_Studio_System_Create") ||
        failed(srSystemGetCore(fmSystem, &fmCore), "FMOD ERROR:FMOD_Studio_System_GetLowLevelSystem"))
        return;
    FMOD_SDL_Register(fmCore); // the SDL plug-in when SDL's audio starts, else the runtime's own output
    if (!chooseDriver())
        return;
    if (failed(srSystemInitialize(fmSystem, 512, 0, 0, nullptr), "FMOD ERROR:FMOD_Studio_System_Initialize"))
        return;
    // Paths are looked up only after both banks are in.
    (void)(loadBanks() && setUpBuses() && findMusic() && startSlide() && makeSigils() && startLoops() &&
           findOneShots());
}

// The per-step update comes with the sound requests; until then it does nothing.
void sndUpdate() {}

void sndCleanup()
{
    if (!SOUND_FLAG)
        return;
    // Only what was made is released: a start-up that failed before the system existed leaves nothing.
    if (fmSystem.id)
        srSystemRelease(fmSystem);
    fmSystem = SrSystem{};
    fmCore = SrCore{};
    masterBank = stringsBank = SrBank{};
    sfxBus = musicBus = SrBus{};
    MAX_SFX_FADE = MAX_MUSIC_FADE = 1.0f;
}

// One-shot requests come with the sound requests; until then this only returns the id.
int sndStartSound(int id, AiAgent*) { return id; }

// Music comes with its own issue; until then this does nothing.
void loadMusic(int) {}

// The user stream comes with the sound requests; until then no stream is made, and the caller plays silently.
SndStream* sndCreateStream(int, int, unsigned, void (*)(float*, int)) { return nullptr; }
// The user stream comes with the sound requests; until then this does nothing.
void sndStreamPlay(SndStream*) {}
// The user stream comes with the sound requests; until then this does nothing.
void sndStreamVolume(SndStream*, float) {}
// The user stream comes with the sound requests; until then this does nothing.
void sndDestroyStream(SndStream*) {}
