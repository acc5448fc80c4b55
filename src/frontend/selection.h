// The level selection: the lesson row and the story levels' rows of either mode.
#pragma once

extern float selecttutXPos;             // how far the lesson row has scrolled
extern const char* const rankLetter[5]; // "S" .. "D" by rank 0..4
