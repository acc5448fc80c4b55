// Sound effects, looped sounds and music over the sound runtime.
#pragma once
#include "audio/sr.h"

#include <cstdint>

struct AiAgent;

// The one-shot sounds, by the id of their event "event:/SFX/<name>"; 3 and 66 name nothing.
enum SoundId : int32_t {
    SND_PAGEPICKUP = 0,
    SND_CHARGEDOWNATTACKSTART = 1,
    SND_CHARGEDOWNATTACKEND = 2,
    SND_CLAWBLOCK = 4,
    SND_DOUBLEJUMP = 5,
    SND_GIRLDEATH = 6,
    SND_GIRLHIT = 7,
    SND_HIT_IMPACT = 8,
    SND_JUMP = 9,
    SND_LAND = 10,
    SND_MISS = 11,
    SND_STRETCHATTACK = 12,
    SND_DOOR_DEATH = 13,
    SND_SPIKE_HIT = 14,
    SND_SPIKE_DEATH = 15,
    SND_POP_BUBBLE = 16,
    SND_FSWITCH = 17,
    SND_WSWITCH = 18,
    SND_HDOOROPEN = 19,
    SND_HDOORCLOSE = 20,
    SND_VDOOROPEN = 21,
    SND_VDOORCLOSE = 22,
    SND_BURNING = 23,
    SND_CATCHFIRE = 24,
    SND_SPEARED = 25,
    SND_SAW_CUT = 26,
    SND_TIMERON = 27,
    SND_TIMERTICK1 = 28,
    SND_TIMERTICK2 = 29,
    SND_GIBBING = 30,
    SND_KICKHIT = 31,
    SND_KICKMISS = 32,
    SND_SAVESPOTBLOCKED = 33,
    SND_SAVESPOTREACHED = 34,
    SND_SAVESPOTSTART = 35,
    SND_HIT_COMBO_UP = 36,
    SND_GIRLSPLASHDEATH = 37,
    SND_MENU_SELECTED = 38,
    SND_MENU_UPLEFT = 39,
    SND_MENU_DOWNRIGHT = 40,
    SND_MENU_BLOCKED = 41,
    SND_ACHIEVEMENT = 42,
    SND_TUT_GOOD = 43,
    SND_TUT_BAD = 44,
    SND_SQUIDDASH = 45,
    SND_BOMBCOUNTDOWN = 46,
    SND_EXPLOSION = 47,
    SND_BOMBER_ACTIVATED = 48,
    SND_BOMBER_SETBOMB = 49,
    SND_BOMBER_DEATH = 50,
    SND_BOMBER_KICKED = 51,
    SND_GHOST_CHASE_SE = 52,
    SND_GHOST_TELEPORT = 53,
    SND_GHOST_ATTACK = 54,
    SND_GHOST_DEATH = 55,
    SND_GHOST_HEADBOUNCE = 56,
    SND_GHOST_HURT = 57,
    SND_STABBYDROPATTACK = 58,
    SND_STABBYJUMP = 59,
    SND_STABBY_ACTIVATE = 60,
    SND_STABBY_DA_RECOVER = 61,
    SND_STABBY_JUMP_DOWN = 62,
    SND_STABBY_JUMP_UP = 63,
    SND_STABBY_SIDE_ATTACK = 64,
    SND_HEARTBEAT = 65,
    SND_AUTO_SIGIL_METER_UP = 67,
};
constexpr int SOUND_IDS = 71;
constexpr int SFX_EVENTS = 66; // one-shot events, ids 0 to 65
// The name of each one-shot id 0 to 65, null for 3; the content builder names the bank's events with it.
inline constexpr const char* soundIdNames[SFX_EVENTS] = {
    "SND_PAGEPICKUP",
    "SND_CHARGEDOWNATTACKSTART",
    "SND_CHARGEDOWNATTACKEND",
    nullptr,
    "SND_CLAWBLOCK",
    "SND_DOUBLEJUMP",
    "SND_GIRLDEATH",
    "SND_GIRLHIT",
    "SND_HIT_IMPACT",
    "SND_JUMP",
    "SND_LAND",
    "SND_MISS",
    "SND_STRETCHATTACK",
    "SND_DOOR_DEATH",
    "SND_SPIKE_HIT",
    "SND_SPIKE_DEATH",
    "SND_POP_BUBBLE",
    "SND_FSWITCH",
    "SND_WSWITCH",
    "SND_HDOOROPEN",
    "SND_HDOORCLOSE",
    "SND_VDOOROPEN",
    "SND_VDOORCLOSE",
    "SND_BURNING",
    "SND_CATCHFIRE",
    "SND_SPEARED",
    "SND_SAW_CUT",
    "SND_TIMERON",
    "SND_TIMERTICK1",
    "SND_TIMERTICK2",
    "SND_GIBBING",
    "SND_KICKHIT",
    "SND_KICKMISS",
    "SND_SAVESPOTBLOCKED",
    "SND_SAVESPOTREACHED",
    "SND_SAVESPOTSTART",
    "SND_HIT_COMBO_UP",
    "SND_GIRLSPLASHDEATH",
    "SND_MENU_SELECTED",
    "SND_MENU_UPLEFT",
    "SND_MENU_DOWNRIGHT",
    "SND_MENU_BLOCKED",
    "SND_ACHIEVEMENT",
    "SND_TUT_GOOD",
    "SND_TUT_BAD",
    "SND_SQUIDDASH",
    "SND_BOMBCOUNTDOWN",
    "SND_EXPLOSION",
    "SND_BOMBER_ACTIVATED",
    "SND_BOMBER_SETBOMB",
    "SND_BOMBER_DEATH",
    "SND_BOMBER_KICKED",
    "SND_GHOST_CHASE_SE",
    "SND_GHOST_TELEPORT",
    "SND_GHOST_ATTACK",
    "SND_GHOST_DEATH",
    "SND_GHOST_HEADBOUNCE",
    "SND_GHOST_HURT",
    "SND_STABBYDROPATTACK",
    "SND_STABBYJUMP",
    "SND_STABBY_ACTIVATE",
    "SND_STABBY_DA_RECOVER",
    "SND_STABBY_JUMP_DOWN",
    "SND_STABBY_JUMP_UP",
    "SND_STABBY_SIDE_ATTACK",
    "SND_HEARTBEAT",
};
// 1 = play this one-shot sound in the current step.
extern int32_t playSound[SOUND_IDS];

// What loadMusic plays: -3 to 16. MUSIC_KEEP is only a value the screens keep for "the music goes on".
enum MusicId : int32_t { MUSIC_KEEP = -5, MUSIC_STOP = -3, MSC_CREDITS = -2, MSC_LEVELEND = -1 };

constexpr int MUSIC_LEVELS = 17; // "event:/LEVEL MUSIC/LEVEL_00" to "_16"
constexpr int SIGIL_INSTANCES = 16;
constexpr int LOOP_INSTANCES = 3; // each of the saw, idle-ghost and chasing-ghost loops
constexpr int SFX_RING = 256;     // one-shot instances alive at once

// The runtime's objects, null until sndInit has made them.
extern SrSystem fmSystem;
extern SrCore fmCore;
extern SrBank masterBank, stringsBank;
extern SrBus sfxBus, musicBus;
// Each bus's volume as the bank gives it (1.0 before start-up); every bus volume set is a setting times this.
extern float MAX_SFX_FADE, MAX_MUSIC_FADE;
extern SrEventDesc musicEventDesc[MUSIC_LEVELS];
extern SrEventDesc musicLevelEndEventDesc, musicCreditsEventDesc;
extern SrEventDesc slideEventDesc;
extern SrInstance slideInst;
extern SrParam slidePitch;
extern SrEventDesc sigilEventDesc;
extern SrInstance sigilInst[SIGIL_INSTANCES];
extern SrParam sigilPitch[SIGIL_INSTANCES];
extern SrEventDesc sawEventDesc, ghostIdleEventDesc, ghostChaseEventDesc;
extern SrInstance sawInst[LOOP_INSTANCES], ghostIdleInst[LOOP_INSTANCES], ghostChaseInst[LOOP_INSTANCES];
extern SrParam sawX[LOOP_INSTANCES], sawY[LOOP_INSTANCES];
extern SrParam ghostIdleX[LOOP_INSTANCES], ghostIdleY[LOOP_INSTANCES];
extern SrParam ghostChaseX[LOOP_INSTANCES], ghostChaseY[LOOP_INSTANCES];
extern SrEventDesc sfxEventDesc[SFX_EVENTS]; // entry 3 stays empty

// A sound's requester as it stood when it asked: a copy, so a level start that frees the agents leaves
// nothing behind that points into them.
struct SndRequester {
    int32_t present; // 0: nobody asked
    int32_t girl;    // the girl asked: the sound plays centred on her
    float x, y;
};

// Requests of this step: the requester nearest to the girl per one-shot id, and the three nearest of each loop,
// nearest first, with their squared distances to the girl.
extern SndRequester sfxAi[SFX_EVENTS];
extern float sfxDist[SFX_EVENTS];
extern SndRequester sawPosAi[LOOP_INSTANCES], ghostIdlePosAi[LOOP_INSTANCES], ghostChasePosAi[LOOP_INSTANCES];
extern float sawDist[LOOP_INSTANCES], ghostIdleDist[LOOP_INSTANCES], ghostChaseDist[LOOP_INSTANCES];

// The per-step update's own state.
extern SrInstance sfxInst[SFX_RING];
extern int32_t sfxIndex;            // the ring slot the next one-shot takes
extern int32_t sigilIndex;          // the sigil instance the next tick uses
extern int32_t oldSND_SLIDE_action; // the girl's action last applied to the wall-slide loop
extern float currentDamage;         // where the music's "Damage" is heading (1.0 at start)
extern float oldcurrentDamage;      // the value last sent (1.0 at start)
// A factor on the music bus, lowered by the heart of the last level; the menus put it back to 1.0.
extern float SND_HEART_MUSIC_VOL;
// 1: the next update applies the bus volumes (the options screen and the heart set it).
extern int32_t SND_FORCE_VOLUME_CHANGE;

// Music: two slots used in turn, so the old track fades while the new one plays.
extern SrInstance musicInstance[2];
extern int32_t musicIndex; // the slot of the current track
extern SrParam Damage;     // "Damage" of the current track when it is level music, else none

// A user stream: float samples a fill function makes on demand, played on the runtime's core outside the buses.
struct SndStream {
    SrSound sound;
    SrChannel channel;                           // none until played
    void (*fill)(float* destination, int count); // writes count interleaved floats
    float volume;                                // 1.0 at creation
};

// Brings the sound runtime up once at start-up: output, banks, buses, every event, the looped instances.
void sndInit();
// Once per simulation step and per menu pass: turns this step's requests into runtime calls.
void sndUpdate();
// Releases the runtime, when one was made, and forgets every handle.
void sndCleanup();
// Requests the one-shot sound `id` for this step on behalf of source (null: unpositioned); returns id.
int sndStartSound(int id, AiAgent* source);
// Sees every sndStartSound call before it is served (the tests record the world's requests through it); null in
// the game.
extern void (*sndStartSoundHook)(int id, AiAgent* source);
// Offers a moving saw to the saw loops.
void sndDoSaw(AiAgent* saw);
// Offers a ghost to the idle or the chasing ghost loops by its action; returns its squared distance to the girl.
float sndDoGhost(AiAgent* ghost);
// The level start's part: the agents are replaced, so this step's requesters are forgotten.
void sndLevelStart();
// Fades the current music out and starts music `id` (a MusicId, or 0 to 16: the front end's, a level's).
void loadMusic(int id);

// A user stream of `channels` interleaved floats at `rate`, `lengthBytes` long; never null. Without a runtime,
// or when the runtime refuses it, the stream stays silent and no call reaches the runtime.
SndStream* sndCreateStream(int channels, int rate, unsigned lengthBytes, void (*fill)(float* destination, int count));
void sndStreamPlay(SndStream* stream);
void sndStreamVolume(SndStream* stream, float volume);
// Ends the stream's playing and frees it; no fill call runs once this returns, so the caller must not hold a
// lock its fill function takes.
void sndDestroyStream(SndStream* stream);
// The stream's read callback, on the runtime's stream thread: the fill function for bytes / 4 floats.
int StreamCallback(SrSound sound, void* data, unsigned bytes);
// The stream cannot seek: a seek leaves it where it was.
int SetPosCallback(SrSound sound, unsigned position);

// Tests: the output sndInit selects instead of the SDL plug-in (null: the SDL plug-in).
extern const SrOutputDesc* sndTestOutput;
