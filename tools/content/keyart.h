// Key caps and controller buttons in the book style: the options atlas, the tutorial sheet and the extras prompts
// draw every key and button the same way, so a control looks alike wherever the game shows it.
#pragma once

#include "content/style.h"

// The bindable keys' tiles, in the order of the game's key pictures (alphabetical by name).
constexpr int KEY_TILES = 61;

// Key tile `tile` (0 to 60) as a key cap filling the rectangle.
void drawKeyTile(Canvas& canvas, int tile, AtlasRect r);
// A key cap of any width with its label (one line, or two split at '\n'), set no smaller than `minSize`.
void drawKeyCap(Canvas& canvas, AtlasRect r, const char* label, float size = 22.0f);

// Pad button `button` by its place on the pad (0 south, 1 east, 2 west, 3 north, 4 left shoulder, 5 right shoulder,
// 6 left trigger, 7 right trigger) as label set `set` names it (0 Xbox-style, 1 Nintendo-style, 2 PlayStation-style).
void drawPadButton(Canvas& canvas, int set, int button, AtlasRect r);
// The left stick pushed: 0 up, 1 down, 2 to either side.
void drawStick(Canvas& canvas, int direction, AtlasRect r);

// The buttons a menu names, in a glyph set of the game (0 keyboard, 1 Xbox-style, 2 Nintendo-style, 3 PlayStation,
// 4 PlayStation with confirm on the east button).
enum PromptButton { PROMPT_CONFIRM, PROMPT_OTHER, PROMPT_CANCEL };
void drawPromptGlyph(Canvas& canvas, int glyphSet, PromptButton button, AtlasRect r);

// A rounded rectangle's outline as points.
std::vector<Point> roundedRectPoints(float x, float y, float w, float h, float radius);
