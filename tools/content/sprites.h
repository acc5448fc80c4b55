// The demo's sprite frames: how many frames each kind and action has, how long each lasts, where it strikes,
// and the atlas picture every frame shows.
#pragma once

#include "content/writers.h"

// How an action plays for one kind: `count` frames of `duration` steps each (the last frame `lastDuration`
// when non-zero), striking with `strike` on the frames strikeFrom..strikeTo.
struct ActionPlan {
    uint8_t count = 1, duration = 4;
    int8_t strikeFrom = -1, strikeTo = -1;
    uint8_t strike = 0; // a Strike value
    bool low = false;   // crouched body
    uint8_t lastDuration = 0;
};

ActionPlan spriteActionPlan(int type, int action);

// Fills the frame table of the 27 agent kinds and of the bonus levels' guest types (each plays as the kind it
// dresses) and draws frames.png: every frame's picture by its kind's artist (spriteart.h), packed.
FrameTableData buildSpriteFrames(Picture& atlas);
