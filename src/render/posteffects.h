// Post-effect shaders and the screen-effect clocks (the EF_ globals).
#pragma once
#include <cstdint>

#include "render/viewport.h"

// ---- the screen-effect state ----
// A clock below 1 means running for the ripple, swirl, ring and explosion, above 0 for the teleport warp and the
// flame. The agents start an effect by writing its clock and its world position (the starters below).
extern float EF_ripple_timer;         // 0 starts it, 1.0 is off; the stretch reads it
extern float EF_ripple_size;          // half-width in scene-texture units; the stretch reads it
extern float EF_ripple_actual_pos[2]; // the landing shock's world point; the drawn ripple follows the girl
extern float EF_swirl_timer, EF_swirl_actual_pos[2];
extern float EF_ring_timer;         // checkpoint-ring clock, driven by the checkpoint ritual: 0.9 parked, 1.0 hidden
extern float EF_ring_actual_pos[2]; // the ring's world centre
// Frames left of the HUD's sign after a checkpoint is made: set to 100 by the commit, counted down by the HUD.
extern int32_t EF_ring_timer_message;
extern float EF_explosion_timer, EF_explosion_actual_pos[2];
extern float EF_teleport_timer, EF_teleport_actual_pos[2]; // warp strength 0..1, set every step by a ghost
extern float EF_flame_timer;                               // power flame size, 0 off
extern float EF_flame_timer_accl;                          // its rate: 0 idle, above 0 building up, below 0 burning
extern float EF_flame_intensity;                           // its reddening
extern float EF_overlay_index;       // colour grade: 0 none, up to 1 red, up to 2 deeper red, 3 sepia
extern float EF_indexTimer;          // place in the 240-count film cycle, 0..1
extern float EF_INTERNAL_timer_rate; // common rate of the ripple, swirl and explosion clocks
// The effect centres in scene-texture coordinates (origin at the lower left), from the world positions.
extern float EF_ripple_x, EF_ripple_y, EF_swirl_x, EF_swirl_y, EF_ring_x, EF_ring_y;
extern float EF_explosion_x, EF_explosion_y, EF_teleport_x, EF_teleport_y, EF_flame_x, EF_flame_y;

// ---- the programs ----
// PROGRAM1 bends and tints the scene; PROGRAM2 does the same and blends the film grain over it.
extern unsigned int program1, vertexShaderid1, fragmentShaderid1;
extern unsigned int program2, vertexShaderid2, fragmentShaderid2;
// The fragment sources follow the version line and the switches of the effects a build holds.
extern const char* const vertexShaderPrg1;
extern const char* const fragmentShaderPrg1;
extern const char* const vertexShaderPrg2;
extern const char* const fragmentShaderPrg2;
// The film picture (unit 2) and the flame sheet of 8 x 8 cells (unit 3).
extern unsigned int OverlayGL, flameGL;
// The programs' scaleX and scaleY: distances in both axes in widths of the scene as the viewport shows it.
extern float tmpscaleX, tmpscaleY;

// Every uniform of the two programs, in the order they are first set.
enum GlslUniform : int32_t {
    U_RENDER_TEXTURE,
    U_OVERLAY_TEXTURE, // PROGRAM2 only
    U_FLAME_TEXTURE,
    U_SCALE_X,
    U_SCALE_Y,
    U_INDEX, // PROGRAM2's vertex stage only
    U_RIPPLE_TIMER,
    U_RIPPLE_SIZE,
    U_RIPPLE_X,
    U_RIPPLE_Y,
    U_SWIRL_TIMER,
    U_SWIRL_X,
    U_SWIRL_Y,
    U_RING_TIMER,
    U_RING_X,
    U_RING_Y,
    U_EXPLOSION_TIMER,
    U_EXPLOSION_X,
    U_EXPLOSION_Y,
    U_TELEPORT_TIMER,
    U_TELEPORT_X,
    U_TELEPORT_Y,
    U_FLAME_TIMER,
    U_FLAME_INTENSITY,
    U_FLAME_X,
    U_FLAME_Y,
    U_FLAME_FRAME_X,
    U_FLAME_FRAME_Y,
    U_OVERLAY_TIMER,
    GLSL_UNIFORM_COUNT
};
extern const char* const GLSL_UNIFORM_NAMES[GLSL_UNIFORM_COUNT];
// The effects a build of a program holds, as a set of these.
enum GlslEffect : int32_t {
    FX_RIPPLE = 1,
    FX_SWIRL = 2,
    FX_RING = 4,
    FX_EXPLOSION = 8,
    FX_TELEPORT = 16,
    FX_FLAME = 32,
    GLSL_ALL_EFFECTS = 63,
    GLSL_EFFECT_SETS = 64
};
// One build of a program with a set of effects compiled in (the effects that are not in it cost nothing).
struct GlslVariant {
    unsigned int program, vertexShader, fragmentShader;
    int32_t built;                        // 0 not tried, 1 linked, -1 failed
    int32_t location[GLSL_UNIFORM_COUNT]; // -1 where the build has no such uniform
};
// The builds of PROGRAM1 ([0]) and PROGRAM2 ([1]) by effect set; the set of all effects is built at start-up and
// is program1 and program2, the others the first time their effects run together.
extern GlslVariant glslVariants[2][GLSL_EFFECT_SETS];
// Whether each program compiled and linked with every effect; a program that did not is never used.
extern int32_t glslProgramLinked[2];

// ---- start-up, size changes and drawing ----
// Builds both programs with their pictures; without GLSL, SHADER_FLAG becomes 0.
void glslInit();
void glslShaderInit();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void glslPrefetch();
// Compiles, links and reports one program; whether it compiled and linked.
bool LoadShader(const char* name, unsigned int* program, unsigned int* vertexShader, unsigned int* fragmentShader,
                const char* vertexSource, const char* fragmentSource);
// Creates and compiles one shader from its source; whether it compiled.
bool ReadShader(unsigned int* shader, unsigned int type, const char* source);
void DeleteShader(unsigned int program, unsigned int vertexShader, unsigned int fragmentShader);
void glslShaderDelete();
void glslCleanup();
// The scale factors from the viewport.
void glslScaleRatioXY();
// After a change of the window's size or fitting: the programs' scales and both render targets anew.
void glslMakeScreen();
// Rebuilds the render targets when the supersample factor or the selected program has changed since the last
// build; the frame calls it before it draws into the scene target.
void glslKeepScreen();
// 1 selects the program of SHADER_FLAG with its textures and this frame's uniforms, 2 the same program as for a
// frame with no effect running (for the part of the screen outside glslEffectsBox); anything else selects none.
void glslUseProgram(int32_t on);
// The effects that can change a pixel now, as a set.
int32_t glslActiveEffects();
// 1 draws every frame with the build of every effect and the scene sampled linearly, the drawing the lighter
// builds and filter must match; 0 by default.
extern int32_t GLSL_FULL_EFFECTS;
// Whether the frame can take the shader path: SHADER_FLAG names a linked program and the scene target is complete.
bool glslShaderPathReady();
// The rectangle of the virtual screen (units, y down) outside which the running effects change nothing this
// frame, when they reach only part of the screen (the ring and the ripple, at one scene texel a pixel); false
// otherwise.
bool glslEffectsBox(ScreenRect* box);
// 1 draws the scene quad whole through the program of the running effects, never cut round their rectangle (the
// reference the cut quad must match); 0 by default.
extern int32_t POST_EFFECTS_EVERYWHERE;
// Whether the program shows every scene pixel unmoved on the window pixel of the same place this frame: no effect
// moves the scene's pixels, and a scene texel is a pixel.
bool glslPostStill();
// The paper of a frame: its texture and the texture's size in texels, and its corner on the virtual screen: the
// top left one, or where its rows run up from the bottom (a render target's texture), the bottom left one.
struct GlslPaper {
    unsigned int texture = 0;
    int32_t texelsW = 0, texelsH = 0;
    float x = 0.0f, y = 0.0f;
    bool upward = false;
};
// Whether this frame's program can multiply the scene by the paper itself, with the pixels the paper's own pass
// gives: no effect moves the scene's pixels, a scene texel is a pixel, and no pixel centre lies on a paper
// texel's edge. The effect scales must be the window's. Beside the effects: for the part of the screen outside
// glslEffectsBox only, the frame laying the paper under that box itself.
bool glslPostTakesPaper(const GlslPaper& paper, bool besideEffects = false);
// The paper last asked about.
extern GlslPaper glslPaper;
// Set by the frame whose scene was drawn without the paper: the program multiplies it in.
extern int32_t glslPaperInPost;
// 1 always draws the paper in its own pass (the reference the program's paper must match); 0 by default.
extern int32_t PAPER_OWN_PASS;
// The builds of either program that multiply the scene by the paper, made the first time they are used.
extern GlslVariant glslPaperVariants[2];
// The builds of either program, without the paper ([p][0]), with it ([p][1]) and with the renderer's kept paper
// read at the scene's own coordinate, which it shares lying texel for pixel as the scene does ([p][2]), for a frame
// with no effect running and the grade at rest (OverlayTimer 0, folded into the program), made the first time
// they are used.
extern GlslVariant glslRestVariants[2][3];
// 1 reads the kept paper at its placed coordinate, as any other paper (the reference for reading it at the scene's);
// 0 by default.
extern int32_t PAPER_KEPT_PLACED;
// 1 never takes those builds (the reference they must match); 0 by default.
extern int32_t GRADE_ALWAYS_READ;
// PROGRAM2's builds at rest blend the film in a short form, without a branch per channel. 1 draws the frames no
// effect bends through the build of every effect instead, with the grade's branches and the paper in its own
// pass (the reference the short form must match); 0 by default.
extern int32_t GRADE_BRANCHED;
// PROGRAM2 reads the film at two mirrorings a pixel, cross-faded. Where no pixel centre of the viewport lies on
// or near a film texel's edge, the nearest texel of a mirrored place is the mirror of the nearest texel, so the
// cross-faded film is made once for each place in the cycle into a texture of the film's size, and the program
// reads that once a pixel at the plain place (rounded to 8 bits: half a level of the film at most).
// 1 always reads the film twice (the reference the premixed film must match); 0 by default.
extern int32_t FILM_READ_TWICE;
// The builds of PROGRAM2 that read the premixed film, by effect set, with the paper, and at rest without the
// paper ([0]), with it ([1]) and with the kept paper at the scene's coordinate ([2]), each made the first time it
// is used.
extern GlslVariant glslPremixedVariants[GLSL_EFFECT_SETS];
extern GlslVariant glslPremixedPaperVariant;
extern GlslVariant glslPremixedRestVariants[3];
// The premixed film's texture, made with the programs, of the film picture's size in texels.
extern unsigned int filmMixTexture;
extern int32_t filmMixW, filmMixH;
// The scene quads drawn through a build that reads the premixed film, counted.
extern int32_t glslPremixedFilmDraws;
// Whether every pixel centre across `pixels` pixels lies at least 1/256 of a texel off the edges of `texels`
// texels spread over the same span.
bool glslFilmTexelsClear(int32_t pixels, int32_t texels);
// Forgets the premixed film's texture name without deleting it, for a context that is gone.
void glslDropFilmMixNames();

// ---- the clocks ----
// Once per simulation step: the hurt pulse, the common rate, the ripple, swirl and explosion clocks. The world
// reads these (the stretch rides the ripple), so they must not depend on which steps are drawn.
void glslShaderStep(int32_t* hurtPulse);
// Once per drawn frame, before the layers: the film cycle, the grade from the girl's health and the hurt pulse,
// the power flame, and the effect centres in scene-texture coordinates. n is drawFrameCount.
void glslShaderCalc(const int32_t* hurtPulse, int32_t n);

// ---- what the world calls ----
// The level start's part: every step clock at rest (the ring is parked by the object loader).
void postEffectsLevelStart();
// The checkpoint ring parked at the marker's position (x, y).
void postEffectsRingRest(float x, float y);
// The checkpoint ring starts growing around (x, y).
void postEffectsRingStart(float x, float y);
// The girl's landing shock at (x, y) with the ripple's half-width.
void postEffectsRipple(float x, float y, float size);
// A page picked up at (x, y).
void postEffectsSwirl(float x, float y);
// A bomber's blast centred at (x, y).
void postEffectsExplosion(float x, float y);
// A teleporting ghost's warp, strength 0..1 centred at (x, y); strength 0 ends it.
void postEffectsTeleport(float strength, float x, float y);
// The level end: no grade and no flame.
void postEffectsLevelEnd();
