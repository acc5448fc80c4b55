// The in-play HUD over the level: health, score, combo, the power meter, score tags, checkpoint signs, the
// replay caption, the run clocks and the pulsing confirm glyph; and its per-step logic.
#pragma once
#include <cstddef>
#include <cstdint>

struct AiAgent;

// The HUD's display counters, advanced once per drawn frame (also under the pause screen, and in a replay only on
// drawn steps), and the pulsing glyph's phase and scale.
extern int32_t DISPLAYED_SCORE;    // rises by 1 a frame toward CURRENT_SCORE, drops to it at once
extern int32_t OLD_COMBO;          // the girl's combo at the last frame
extern int32_t DRAW_COMBO_BREAK;   // frames left of the combo-break sign
extern int32_t tmp_GIRL_POWER_GOT; // this frame's meter preview: the shown level and the tags' would-be power
extern int32_t GIRL_POWER_GOT;     // the preview kept until the meter catches up, at most 2400
extern float renderAPulse, renderAZoom;

// The per-step logic: the power motes' flight, the pop-ups, the tags' pulse and the meter's catch-up.
void doHud();
// Draws the whole HUD; camX, camY are the camera's whole screen units.
void renderHud(int camX, int camY);
// The score tags over the agents of one kind list with points pending.
void renderScore(AiAgent* list, int camX, int camY);
// The level clock and the run clock.
void RenderTimer();
// The confirm glyph of the input in use, pulsing at (1230, 680) of the current transform; it binds the HUD atlas.
void renderPulsingA();
// The list of the confirm glyph for the input in use, 0 for none.
unsigned int hudConfirmGlyph();
// A run clock's text, "h:mm:ss.hh" of f steps at 60 a second.
void hudClockText(int32_t f, char* out, size_t size);
