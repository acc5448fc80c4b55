// Key caps and controller buttons: a cap of light paper with an inked rim and its lower lip, the key's name or
// arrow on it; face buttons as inked rings with their letter or sign, shoulders and triggers as their shapes.
#include "content/keyart.h"

#include "content/typeset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float PI = 3.14159265f;

// The key tiles' labels by tile; an arrow key is drawn, not named ("^", "v", "<", ">").
const char* const KEY_LABELS[KEY_TILES] = {
    "A",     "+",     "B",    "C",     "D",    "0",    "1",     "2",      "3",     "4",    "5",    "6",    "7",
    "8",     "9",     ".",    "Del",   "/",    "v",    "E",     "End",    "Enter", "Esc",  "F",    "G",    "H",
    "Home",  "I",     "Ins",  "J",     "K",    "L",    "<",     "Left\nAlt", "Left\nCtrl", "Left\nShift", "M", "*",
    "N",     "O",     "P",    "Page\nDown", "Page\nUp", "Q", "R", ">", "Right\nAlt", "Right\nCtrl", "Right\nShift",
    "S",     "Space", "-",    "T",     "Tab",  "U",    "^",     "V",      "W",     "X",    "Y",    "Z",
};

uint32_t seedOf(float x, float y) { return uint32_t(int(x) * 7919 + int(y) * 104729 + 17); }

// A filled arrow pointing at `angle` (0 right, pi/2 down), centred on c, `len` long.
std::vector<Point> arrowPoints(Point c, float len, float angle)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float u, float v) { return Point{c.x + u * ca - v * sa, c.y + u * sa + v * ca}; };
    const float h = len * 0.5f, head = len * 0.42f, shaft = len * 0.13f, wing = len * 0.36f;
    return {at(h, 0),          at(h - head, -wing), at(h - head, -shaft), at(-h, -shaft),
            at(-h, shaft),     at(h - head, shaft), at(h - head, wing)};
}

// A mark drawn where a text would be too small to read: the full stop and the minus.
bool drawMark(Canvas& c, const char* label, AtlasRect face)
{
    const float cx = float(face.x) + float(face.w) * 0.5f, cy = float(face.y) + float(face.h) * 0.5f;
    const float s = float(std::min(face.w, face.h));
    if (std::strcmp(label, ".") == 0) {
        inkFill(c, circlePoints({cx, cy + s * 0.12f}, s * 0.09f), INK);
        return true;
    }
    if (std::strcmp(label, "-") == 0) {
        inkFill(c, roundedRectPoints(cx - s * 0.22f, cy - s * 0.05f, s * 0.44f, s * 0.10f, s * 0.04f), INK);
        return true;
    }
    static const struct {
        const char* label;
        float angle;
    } ARROWS[] = {{">", 0.0f}, {"v", PI * 0.5f}, {"<", PI}, {"^", -PI * 0.5f}};
    for (const auto& a : ARROWS)
        if (std::strcmp(label, a.label) == 0) {
            inkFill(c, arrowPoints({cx, cy}, s * 0.62f, a.angle), INK);
            return true;
        }
    return false;
}

// The label of a cap: one capital large, a word small, two lines smaller still.
void setCapLabel(Canvas& c, AtlasRect face, const char* label, float size)
{
    if (drawMark(c, label, face))
        return;
    TextStyle t;
    t.face = FACE_BOOK;
    t.colour = INK;
    t.wrap = true;
    t.lineSpacing = 0.78f;
    const size_t n = std::strlen(label);
    const bool twoLines = std::strchr(label, '\n') != nullptr;
    t.size = n == 1 ? size * 1.15f : twoLines ? size * 0.74f : size * 0.82f;
    t.minSize = 16.0f;
    // A key's name has few descenders: its line is set a little lower, so that its ink sits in the middle.
    const int drop = twoLines ? 0 : int(t.size * (n == 1 ? 0.1f : 0.08f) + 0.5f);
    setText(c, {face.x, face.y + drop, face.w, face.h}, label, 0, t);
}

} // namespace

std::vector<Point> roundedRectPoints(float x, float y, float w, float h, float radius)
{
    const float r = std::min({radius, w * 0.5f, h * 0.5f});
    std::vector<Point> p;
    const Point centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i <= 6; i++) {
            float a = -PI * 0.5f + PI * 0.5f * float(k) + PI * 0.5f * float(i) / 6.0f;
            p.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    return p;
}

void drawKeyCap(Canvas& c, AtlasRect r, const char* label, float size)
{
    const float x = float(r.x) + 1.5f, y = float(r.y) + 1.5f, w = float(r.w) - 3.0f, h = float(r.h) - 3.5f;
    const float round = std::min(w, h) * 0.18f;
    const uint32_t seed = seedOf(x, y);
    // The cap's body with its lower lip, then the face it is pressed by, a little smaller and higher.
    inkFill(c, roundedRectPoints(x, y + 1.5f, w, h, round), colourAlpha(PAPER_SHADOW, 255));
    inkFill(c, roundedRectPoints(x + 2.0f, y + 1.0f, w - 4.0f, h - 5.0f, round * 0.8f), PAPER_LIGHT);
    inkStroke(c, roundedRectPoints(x, y + 1.5f, w, h, round), Pen{INK, 1.5f, 0.2f, 0.2f, false, seed}, true);
    inkLine(c, {x + round, y + h - 2.5f}, {x + w - round, y + h - 2.5f}, Pen{SEPIA, 1.0f, 0.2f, 0.2f, true, seed + 1});
    setCapLabel(c, {int(x + 2), int(y + 2), int(w - 4), int(h - 8)}, label, size);
}

void drawKeyTile(Canvas& c, int tile, AtlasRect r)
{
    if (tile < 0 || tile >= KEY_TILES)
        return;
    drawKeyCap(c, r, KEY_LABELS[tile], 22.0f);
}

void drawPadButton(Canvas& c, int set, int button, AtlasRect r)
{
    const float cx = float(r.x) + float(r.w) * 0.5f, cy = float(r.y) + float(r.h) * 0.5f;
    const float s = float(std::min(r.w, r.h));
    const uint32_t seed = seedOf(cx, cy);
    if (button >= 0 && button < 4) {
        // A face button: a ring of ink round a paper face, its letter or sign on it.
        const float radius = s * 0.43f;
        inkFill(c, circlePoints({cx + 0.8f, cy + 1.2f}, radius), PAPER_SHADOW);
        inkFill(c, circlePoints({cx, cy}, radius), PAPER_LIGHT);
        inkStroke(c, circlePoints({cx, cy}, radius), Pen{INK, s * 0.05f, 0.15f, 0.2f, false, seed}, true);
        inkStroke(c, circlePoints({cx, cy}, radius * 0.82f), Pen{SEPIA, 0.9f, 0.2f, 0.2f, false, seed + 1}, true);
        if (set == 2) {
            // Cross, circle, square and triangle, south, east, west and north.
            const float k = s * 0.17f;
            Pen pen{INK, s * 0.06f, 0.1f, 0.15f, false, seed + 2};
            if (button == 0) {
                inkLine(c, {cx - k, cy - k}, {cx + k, cy + k}, pen);
                inkLine(c, {cx - k, cy + k}, {cx + k, cy - k}, pen);
            } else if (button == 1) {
                inkStroke(c, circlePoints({cx, cy}, k * 1.05f), pen, true);
            } else if (button == 2) {
                inkStroke(c, rectPoints({int(cx - k), int(cy - k), int(2 * k), int(2 * k)}), pen, true);
            } else {
                inkStroke(c, {{cx, cy - k * 1.15f}, {cx + k * 1.2f, cy + k * 0.85f}, {cx - k * 1.2f, cy + k * 0.85f}}, pen,
                          true);
            }
            return;
        }
        // Xbox-style letters by place, and Nintendo-style, whose letters lie the other way round.
        static const char* const LETTERS[2][4] = {{"A", "B", "X", "Y"}, {"B", "A", "Y", "X"}};
        TextStyle t;
        t.face = FACE_BOOK_BOLD;
        t.size = s * 0.5f;
        t.minSize = 16.0f;
        const float inner = radius * 1.3f;
        setText(c, {int(cx - inner * 0.5f), int(cy - inner * 0.5f), int(inner), int(inner)},
                LETTERS[set == 1 ? 1 : 0][button], 0, t);
        return;
    }
    if (button < 4 || button > 7)
        return;
    static const char* const NAMES[3][4] = {{"LB", "RB", "LT", "RT"}, {"L", "R", "ZL", "ZR"}, {"L1", "R1", "L2", "R2"}};
    const bool trigger = button >= 6;
    const bool left = button == 4 || button == 6;
    const float w = s * 0.86f, h = trigger ? s * 0.78f : s * 0.5f;
    const float x = cx - w * 0.5f, y = cy - h * 0.5f;
    std::vector<Point> shape;
    if (trigger) {
        // A trigger: rounded on top, its outer side swept down.
        shape = bezierPoints({x, y + h}, {x, y + h * 0.2f}, {x + w * 0.2f, y}, {x + w * 0.5f, y});
        std::vector<Point> right = bezierPoints({x + w * 0.5f, y}, {x + w * 0.8f, y}, {x + w, y + h * 0.2f}, {x + w, y + h});
        shape.insert(shape.end(), right.begin(), right.end());
        if (!left)
            for (Point& p : shape)
                p.x = 2 * cx - p.x;
    } else {
        shape = roundedRectPoints(x, y, w, h, h * 0.45f);
    }
    inkFill(c, movedPoints(shape, 0.8f, 1.2f), PAPER_SHADOW);
    inkFill(c, shape, PAPER_LIGHT);
    inkStroke(c, shape, Pen{INK, s * 0.045f, 0.15f, 0.2f, false, seed}, true);
    TextStyle t;
    t.face = set == 2 ? FACE_BOOK : FACE_BOOK_BOLD; // the bold face's figures are old-style
    t.size = s * 0.4f;
    t.minSize = 16.0f;
    const AtlasRect box = {int(x + 2), int(trigger ? y + h * 0.25f : y), int(w - 4), int(trigger ? h * 0.72f : h)};
    setText(c, box, NAMES[set >= 0 && set < 3 ? set : 0][button - 4], 0, t);
}

void drawStick(Canvas& c, int direction, AtlasRect r)
{
    const float cx = float(r.x) + float(r.w) * 0.5f, cy = float(r.y) + float(r.h) * 0.5f;
    const float s = float(std::min(r.w, r.h));
    const uint32_t seed = seedOf(cx, cy);
    // The stick's cap seen from above, pushed a little the way it goes, with the way drawn in red.
    const float push = s * 0.07f;
    Point top = {cx, cy};
    if (direction == 0)
        top.y -= push;
    else if (direction == 1)
        top.y += push;
    inkFill(c, circlePoints({cx, cy}, s * 0.24f), PAPER_SHADOW);
    inkStroke(c, circlePoints({cx, cy}, s * 0.24f), Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, seed}, true);
    inkFill(c, circlePoints(top, s * 0.17f), PAPER_LIGHT);
    inkStroke(c, circlePoints(top, s * 0.17f), Pen{INK, s * 0.045f, 0.15f, 0.2f, false, seed + 1}, true);
    inkStroke(c, circlePoints(top, s * 0.09f), Pen{SEPIA, 0.9f, 0.2f, 0.2f, false, seed + 2}, true);
    const float reach = s * 0.40f, len = s * 0.2f;
    if (direction == 0) {
        inkFill(c, arrowPoints({cx, cy - reach}, len, -PI * 0.5f), INK_RED);
    } else if (direction == 1) {
        inkFill(c, arrowPoints({cx, cy + reach}, len, PI * 0.5f), INK_RED);
    } else {
        inkFill(c, arrowPoints({cx + reach, cy}, len, 0.0f), INK_RED);
        inkFill(c, arrowPoints({cx - reach, cy}, len, PI), INK_RED);
    }
}

void drawPromptGlyph(Canvas& c, int glyphSet, PromptButton button, AtlasRect r)
{
    if (glyphSet <= 0) {
        static const char* const KEYS[3] = {"Space", "Shift", "Esc"};
        drawKeyCap(c, r, KEYS[button], 22.0f);
        return;
    }
    // The button's place on the pad: confirm south (east on Nintendo-style pads and on the swapped PlayStation
    // layout), the other button north, cancel on the other of south and east.
    const bool east = glyphSet == 2 || glyphSet == 4;
    const int place = button == PROMPT_OTHER ? 3 : (button == PROMPT_CONFIRM) == east ? 1 : 0;
    const int set = glyphSet == 1 ? 0 : glyphSet == 2 ? 1 : 2;
    const int side = std::min(r.w, r.h);
    drawPadButton(c, set, place, {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side});
}
