// In-level labels: fixed pictures a level places at world positions, read at start-up into bucket grids and
// drawn around the camera in the chosen language.
#pragma once
#include <SDL2/SDL_opengl.h>
#include <cstdint>

#include "effects/labelatlas.h"

constexpr int LABEL_GRID = 256;           // buckets a side
constexpr int LABEL_BUCKET_SHIFT = 9;     // a bucket is 512 world units a side
constexpr int32_t LABEL_MAX_POS = 131071; // the grid covers 0..this on both axes
constexpr int LABEL_FILE_ENTRY_BYTES = 12;
constexpr int LABEL_LEVELS = 17, LABEL_EASY_LEVELS = 11, LABEL_LESSONS = 11;

struct LabelNode {
    int32_t kind, x, y;
    LabelNode* next; // the next label of the same bucket
};

// A grid of bucket heads, row-major: bucket (row y >> 9, column x >> 9); a bucket lists its labels in
// reverse file order.
using LabelGrid = LabelNode * [LABEL_GRID * LABEL_GRID];

// The grids of the standard levels (0 stays empty), the novice levels (0 stays empty) and the lessons.
extern LabelGrid lbls[LABEL_LEVELS];
extern LabelGrid easylbls[LABEL_EASY_LEVELS];
extern LabelGrid tutlbls[LABEL_LESSONS];
// The current level's grid; the grids never change after start-up, so it is shared, not copied.
extern const LabelGrid* renderLbl;

// The atlas and one list per language and kind: labelDL[LANGUAGE x 59 + kind].
extern unsigned int labelGL;
extern int32_t labelWidth, labelHeight;
extern GLuint labelDL[2 * LABEL_KINDS];

// The atlas, the 118 lists, then every label file. Without the atlas nothing else is done.
void initLabels();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchLabels();
// One label list: the atlas rectangle (x, y, w, h texels) as a quad from (0, 0) to (3w, 3h).
void makeDL(float x, float y, float w, float h, GLuint* list);
// Picks the current grid by the mode; a level without a grid has no labels.
void loadLabels(int level);
// Draws the labels near the camera; camX, camY in whole screen units.
void renderLabels(int camX, int camY);
void cleanupLabels();

// The three families of label files and grids.
enum LabelFamily : int { LABELS_STANDARD, LABELS_EASY, LABELS_TUTORIAL };
// Reads one label file into the family's grid `number` (emptied first). Labels outside the grid or of no
// kind are skipped with a log line, as is the part of the count the file does not hold; false when the file
// does not open (nothing is reported: the caller names the family) or the grid does not exist.
bool labelReadFile(const char* path, int family, int number);
