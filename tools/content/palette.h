// A drawn picture in at most 256 colours, for the indexed PNGs that keep the content folder small.
#pragma once

#include "content/writers.h"

#include <cstdint>
#include <vector>

// How far the indexed picture may stray from the picture it stands for, in levels of a premultiplied channel
// (0..255), taken texel by texel as the channel that strays the most.
struct PaletteLimits {
    float meanError = 1.5f;   // the mean over the texels that are not fully transparent
    int rareError = 24;       // what only a few of those texels may pass:
    float rareShare = 0.001f; // at most this share of them
};

struct IndexedPicture {
    std::vector<uint8_t> palette; // RGBA, straight alpha, at most 256 entries
    std::vector<uint8_t> indexes; // one per texel, rows top to bottom
    bool exact = false;           // every texel as it was: the picture held no more than 256 colours
};

// The picture's own colours when they are 256 or fewer; otherwise 256 found by median cut and refined a few
// rounds (k-means) in premultiplied RGBA. Fully transparent texels keep 0,0,0,0, opaque texels stay opaque and
// translucent ones translucent. False (and `out` left empty) when the colours found stray beyond the limits:
// smooth washes and gradients over a wide range of colours, which the picture then keeps in full colour.
// Deterministic: the same picture gives the same palette and indexes.
bool indexedPicture(const Picture& picture, const PaletteLimits& limits, IndexedPicture& out);
