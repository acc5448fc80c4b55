// The figures of the book's small plates: the girl in her red scarf in the poses of her moves, the ink
// creatures she meets, and the marks drawn round them (speed lines, a blow's burst); and the paper of the large
// pages.
#pragma once

#include "content/style.h"

enum GirlPose {
    POSE_STAND,
    POSE_RUN,
    POSE_SLIDE,
    POSE_JUMP,
    POSE_TUCK, // the double jump's turn
    POSE_WALL, // clinging to a wall behind her
    POSE_PUNCH,
    POSE_LOW_PUNCH,
    POSE_SIDE_KICK,
    POSE_UP_KICK,
    POSE_UP_STRIKE,
    POSE_AIR_STRIKE,
    POSE_DROP,
    POSE_LOOK,
    POSE_RITUAL, // standing still, arms a little out, while the checkpoint ring grows
    POSE_WALK,
};

// The girl, `height` tall from the soles at `feet` in the pose, facing right or left.
void drawGirlPose(Canvas& c, Point feet, float height, GirlPose pose, bool facingRight, uint32_t seed);
// One of the page's creatures: a hunched blot of ink on thin legs, with a pale eye.
void drawCreature(Canvas& c, Point feet, float height, bool facingRight, uint32_t seed);
// Speed lines: `count` short strokes trailing from `from` against the direction (dx, dy).
void speedLines(Canvas& c, Point from, float dx, float dy, float length, int count, float spread, uint32_t colour,
                uint32_t seed);
// A blow's burst: short red strokes round a point.
void impactBurst(Canvas& c, Point at, float radius, uint32_t seed);
// An arrow of ink from a to b, its head at b.
void inkArrow(Canvas& c, Point a, Point b, float width, uint32_t colour, uint32_t seed);

// Paper for the large pages: drawPaper's mottling and darkened edges and a few fibres, without its texel-fine
// flecks, which cost about a byte a texel in the PNG of a large page.
void smoothPaper(Canvas& c, AtlasRect r, uint32_t seed, uint32_t colour);
