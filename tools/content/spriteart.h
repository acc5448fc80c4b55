// The pictures of the sprite frames: a sketch at the texel grid (shapes painted crisply, then an ink outline and
// sepia shading), a posed humanoid rig, who draws which kind and bonus set, and the packing of every picture into
// frames.png. The frame table itself (counts, durations, boxes, offsets) is sprites.cpp's; a picture only fits it.
#pragma once

#include "content/style.h"
#include "content/writers.h"

#include <cstdint>
#include <vector>

constexpr float RIG_PI = 3.14159265f;

// ---- the sprites' inks ----

// Black and sepia inks and the few other tones the figures are drawn in; red only for blood and what must catch
// the eye.
constexpr uint32_t SPRITE_INK = 0x1e1a16ffu;
constexpr uint32_t SPRITE_INK_SOFT = 0x3b322affu;
constexpr uint32_t SPRITE_SEPIA_DARK = 0x5a3c28ffu;
constexpr uint32_t SPRITE_SEPIA_MID = 0x8e6946ffu;
constexpr uint32_t SPRITE_SEPIA_LIGHT = 0xba966effu;
constexpr uint32_t SPRITE_BONE = 0xe6d6baffu;  // pale masks, paper, light wood
constexpr uint32_t SPRITE_PAGE = 0xf4ecd8ffu;  // a page's paper, lighter than the book it lies on
constexpr uint32_t SPRITE_IRON = 0xd9d2c2ffu;  // bright iron: blades, points, rivets
constexpr uint32_t SPRITE_STEEL = 0x6e6a64ffu; // iron in shade
constexpr uint32_t SPRITE_GLINT = 0xfff6e4ffu; // an eye in shadow, a spark's heart
constexpr uint32_t SPRITE_EMBER = 0xe08a2effu;
constexpr uint32_t SPRITE_FLAME = 0xc2261cffu;
constexpr uint32_t SPRITE_BLOOD = 0xa3161cffu;
constexpr uint32_t SPRITE_BLOOD_DARK = 0x6a0e12ffu;
constexpr uint32_t SPRITE_LAMP = 0xf2d27affu; // warm light

// ---- the frame a picture is drawn for ----

// One frame of the table as its picture sees it. The offsets and boxes are gameplay: a picture is drawn to fit
// them, never the other way round.
struct SpriteFrame {
    int type = 0;             // frame type, 0..81
    int kind = 0;             // the agent kind it plays as (the type itself below 27)
    int set = 0;              // 0, or the bonus level (12..16) whose guest type this is
    int action = 0;           // AnAction
    int frame = 0, count = 1; // its place in the action
    int offX = 0, offY = 0;   // the picture's top-left corner from the agent, texels
    FrameBoxData body, attack, hurt;
};

// Where a frame lies in its action: `phase` for a loop (0 up to but not reaching 1), `progress` for an action
// played through (0 at its first frame, 1 at its last).
float framePhase(const SpriteFrame& f);
float frameProgress(const SpriteFrame& f);
bool frameStrikes(const SpriteFrame& f);

// ---- the sketch: a picture painted at the texel grid ----

// Painting is in rig units: texels from the agent's feet, fx forward (toward the facing: the atlas picture faces
// left, so forward is its left) and fy up from the floor. fx 0 is the texel column the picture mirrors about,
// so a figure centred there stands the same in both facings. Every shape fills the texels whose centres it
// covers (crisp, no blur), over what was painted before; each paint carries a tag (a body part) that the
// finishing passes and later clipped paints read.
struct Sketch {
    int w = 0, h = 0;
    float originU = 0.0f, floorV = 0.0f; // fx 0, fy 0 in texels of the picture
    std::vector<uint32_t> colour;        // 0xRRGGBBAA, 0 = empty
    std::vector<uint8_t> tag;            // 0 = empty
};

constexpr uint8_t TAG_ANY = 0; // a clip of TAG_ANY paints everywhere

Sketch makeSketch(const SpriteFrame& f, int w, int h);
Point sketchTexelCentre(const Sketch& s, int x, int y); // in rig units
// The texel centre nearest a point: a round shape centred there comes out the same wherever it is drawn.
Point sketchSnap(const Sketch& s, Point p);
bool sketchInside(const Sketch& s, int x, int y);
uint32_t sketchAt(const Sketch& s, int x, int y); // 0 outside
uint8_t sketchTagAt(const Sketch& s, int x, int y);
void sketchPut(Sketch& s, int x, int y, uint32_t colour, uint8_t tag);

// Shapes, in rig units. `clip` paints only over texels already tagged so (TAG_ANY: everywhere).
void sketchDisc(Sketch& s, Point c, float r, uint32_t colour, uint8_t tag, uint8_t clip = TAG_ANY);
void sketchEllipse(Sketch& s, Point c, float rx, float ry, float degrees, uint32_t colour, uint8_t tag,
                   uint8_t clip = TAG_ANY);
// A limb from a to b, radius ra at a narrowing or widening to rb at b, round ends.
void sketchCapsule(Sketch& s, Point a, Point b, float ra, float rb, uint32_t colour, uint8_t tag,
                   uint8_t clip = TAG_ANY);
// A chain of capsules through the points, radius ra at the first narrowing to rb at the last.
void sketchChain(Sketch& s, const std::vector<Point>& points, float ra, float rb, uint32_t colour, uint8_t tag,
                 uint8_t clip = TAG_ANY);
void sketchPolygon(Sketch& s, const std::vector<Point>& points, uint32_t colour, uint8_t tag,
                   uint8_t clip = TAG_ANY);
// A two-part limb (thigh and shin, upper arm and forearm): radius r0 at the root, r1 at the joint, r2 at the end.
void sketchLimb(Sketch& s, Point root, Point joint, Point end, float r0, float r1, float r2, uint32_t colour,
                uint8_t tag);
// A point in the frame of a part tilted `degrees` from upright (+ forward): `fwd` along its front, `up` along it.
Point rigLocal(Point origin, float degrees, float fwd, float up);

// Finishing passes, by tag masks (bit t for tag t). The outline inks every texel of the masked tags that borders
// an empty texel (4 neighbours; the picture's edge counts as empty). The rim then recolours the texels of the
// masked tags lying just inside that outline on the side toward (dx, dy) (picture texels, y down): light caught
// by the edge of a form.
uint64_t tagBit(uint8_t tag);
void sketchOutline(Sketch& s, uint64_t tags, uint32_t ink);
void sketchRim(Sketch& s, uint64_t tags, int dx, int dy, uint32_t colour, uint32_t ink);
// Light lines where one part lies over another: every texel of a `behind` tag that borders a `front` texel takes
// `colour`, unless it lies on the silhouette's edge (which keeps its outline).
void sketchSeparate(Sketch& s, uint64_t front, uint64_t behind, uint32_t colour);
// Takes off the single texels a round shape leaves sticking out of its edge (those of the masked tags with at
// most one painted neighbour of the four).
void sketchTidy(Sketch& s, uint64_t tags);
// Every painted texel of the masked tags in one colour.
void sketchRecolour(Sketch& s, uint64_t tags, uint32_t colour);
// A rig direction (forward, up) as the texel step of the picture that faces left.
void sketchStep(float forward, float up, int* dx, int* dy);

Picture sketchPicture(const Sketch& s);

// ---- the humanoid rig ----

// A humanoid's build, in texels.
struct Build {
    float thigh, shin;     // hip to knee, knee to ankle
    float torso;           // hip to the base of the neck
    float shoulderDrop;    // the shoulders below the base of the neck
    float neck, head;      // neck length, head radius
    float upperArm, forearm;
    float thighR, shinR;   // leg radii at the hip and the ankle
    float armR, handR;
    float foot;            // the boot's reach forward of the ankle
};

// A pose: where the hips are, how the body leans, where the hands and feet go; the knees and elbows follow.
struct Pose {
    Point hip;        // the pelvis, rig units
    float lean;       // the torso's tilt from upright, degrees, + forward
    float nod;        // the head's tilt from the torso, degrees, + forward and down
    Point hand[2];    // near and far hand, from its shoulder
    Point foot[2];    // near and far ankle, rig units
    float toe[2];     // the foot's angle below level, degrees (90 points the toes down)
    float wind;       // what streams behind (a scarf, a coat): degrees it is lifted from hanging, 90 straight back
    float ripple;     // the wave running along it, turns
};

Pose mixPose(const Pose& a, const Pose& b, float t);
// The pose at keyframe position t along keys (0 the first key, count - 1 the last), mixed between neighbours;
// a looping track wraps from the last key to the first.
Pose trackPose(const Pose* keys, int count, float t, bool loop);
// Keys spread over an action played through (the first key at its first frame, the last at its last), or over a
// loop (the frames step round the keys and back to the first).
Pose playedPose(const Pose* keys, int count, const SpriteFrame& f);
Pose loopedPose(const Pose* keys, int count, const SpriteFrame& f);
// Moves the whole pose (hips, feet) by (dx, dy), hands follow through their shoulders.
Pose movedPose(Pose p, float dx, float dy);
Pose rippledPose(Pose p, float ripple);

// A walk or a run: both legs on one foot path half a cycle apart (on the ground for the `stance` part of the
// cycle, pushed back under the body, then swung through with the heel lifted), the arms swinging against them.
struct Gait {
    float stride, lift;  // texels the foot travels and rises
    float hipY, bob;     // the hips' height and how far they rise and fall twice a cycle
    float lean, swing;   // the torso's lean, degrees; how far the hands swing forward and back
    float handY;         // the hands' height from the shoulder
    float stance;        // the part of the cycle a foot is on the ground
    float wind;          // what streams behind
};
// The pose at `phase` (0..1) of the gait; what the gait does not move comes from `base`.
Pose gaitPose(const Gait& g, const Pose& base, float phase);

// The joints of a posed humanoid, rig units. Knees bend forward, elbows back, as a body's do.
struct Skeleton {
    Point hip, neck, head, shoulder;
    Point knee[2], ankle[2], toe[2];
    Point elbow[2], hand[2];
    float lean, headTilt; // degrees
};

Skeleton poseSkeleton(const Build& b, const Pose& p);
// The middle joint of a two-bone limb from `root` toward `target`, bending to the side `bendSign` (+1 forward of
// the line for a knee, -1 for an elbow); the limb reaches as far toward the target as it can.
Point limbJoint(Point root, Point target, float a, float b, float bendSign, Point* end);
Point rigPoint(Point base, float degrees, float length); // a point `length` from base at `degrees` from up, + forward

// ---- who draws what ----

// A kind's drawing: the picture of one frame, at the size its KindArt gives.
using SpriteArtist = Picture (*)(const SpriteFrame& f, int w, int h);

struct KindArt {
    int w, h;             // picture size, texels (content: any size that keeps the figure on its body box)
    SpriteArtist draw;
};

// An action drawn on a larger picture than its kind's: a strike that lands far past the figure (a stretched
// arm, a spear's thrust, spikes shot up) reaches its attack box. The picture grows `forward` texels ahead and
// `up` texels above, which moves its top-left corner (the frame's draw offset), and `down` below. The world reads
// no frame's picture rectangle or draw offset, only the renderer does, so this changes the drawing alone.
struct ArtReach {
    int forward = 0, up = 0, down = 0;
};
ArtReach actionReach(int kind, int action);

// The artist of a kind (0..26) and of a bonus set's guest (set 12..16 dressing `kind`); a guest draws at its
// kind's size.
const KindArt& kindArt(int kind);
SpriteArtist guestArtist(int set, int kind);

// The drawn kinds (spriteart_girl.cpp, spriteart_humanoids.cpp, spriteart_creatures.cpp, spriteart_objects.cpp).
Picture drawGirlFrame(const SpriteFrame& f, int w, int h);
Picture drawStretchFrame(const SpriteFrame& f, int w, int h);
Picture drawStabbyFrame(const SpriteFrame& f, int w, int h);
Picture drawBomberFrame(const SpriteFrame& f, int w, int h);
Picture drawGibFrame(const SpriteFrame& f, int w, int h);
Picture drawSpikeblobFrame(const SpriteFrame& f, int w, int h);
Picture drawSquidyFrame(const SpriteFrame& f, int w, int h);
Picture drawGhostFrame(const SpriteFrame& f, int w, int h);
Picture drawGhostGib(const SpriteFrame& f, int w, int h);
Picture drawSawFrame(const SpriteFrame& f, int w, int h);
Picture drawSpearFrame(const SpriteFrame& f, int w, int h);
Picture drawPlatformFrame(const SpriteFrame& f, int w, int h);
Picture drawPageFrame(const SpriteFrame& f, int w, int h);
Picture drawCheckpointFrame(const SpriteFrame& f, int w, int h);
Picture drawLevelEndFrame(const SpriteFrame& f, int w, int h);
Picture drawDoorFrame(const SpriteFrame& f, int w, int h);
Picture drawLeverFrame(const SpriteFrame& f, int w, int h);
Picture drawButtonFrame(const SpriteFrame& f, int w, int h);
Picture drawBladeDoorFrame(const SpriteFrame& f, int w, int h);
Picture drawBubbleFrame(const SpriteFrame& f, int w, int h);
// The kinds never drawn in play (the signals, the horizon, the kinds without behaviour): a clear picture.
Picture drawNothingFrame(const SpriteFrame& f, int w, int h);

// The bonus sets (spriteart_sets.cpp): each draws every kind it dresses in its own look.
Picture drawInkwellFrame(const SpriteFrame& f, int w, int h);   // 12 The Inkwell
Picture drawLanternFrame(const SpriteFrame& f, int w, int h);   // 13 The Lantern Fair
Picture drawMarginsFrame(const SpriteFrame& f, int w, int h);   // 14 The Margins
Picture drawBinderyFrame(const SpriteFrame& f, int w, int h);   // 15 The Bindery
Picture drawLastPageFrame(const SpriteFrame& f, int w, int h);  // 16 The Last Page

// ---- packing ----

// Every distinct picture once: frames that look the same share one rectangle of the atlas.
struct SpriteAtlas {
    std::vector<Picture> pictures;
    std::vector<AtlasRect> placed; // filled by packSpriteAtlas
    std::vector<std::pair<uint64_t, int>> index; // content hash, picture (sorted by hash)
};

// The picture's index in the atlas, shared with an earlier identical one.
int addSpritePicture(SpriteAtlas& atlas, Picture picture);
// Places every picture (tallest first, in shelves, one clear texel between pictures) and draws the atlas.
Picture packSpriteAtlas(SpriteAtlas& atlas, int width);
