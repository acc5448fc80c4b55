// Levels authored as text, turned into map, object and label data.
#include "content/levels.h"

#include "world/agent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Where an object stands in its cell, by kind of placement.
enum Placement { STAND, CENTRE, SURFACE };

struct ObjectChar {
    char c;
    int32_t type, flip, param;
    Placement placement;
};

constexpr ObjectChar OBJECT_CHARS[] = {
    {'G', AI_GIRL, 1, 0, STAND},
    {'S', AI_STRETCH, 0, 0, STAND},   // patrols and fights
    {'s', AI_STRETCH, 0, 1, STAND},   // stands and strikes when the girl is in reach
    {'i', AI_STRETCH, 0, 100, STAND}, // never acts: a training dummy
    {'a', AI_STRETCH, 0, 200, STAND}, // ambush: guards facing the girl
    {'B', AI_BOMBER, 0, 0, STAND},
    {'b', AI_BOMBER, 0, 1, STAND}, // waits until hurt
    {'K', AI_STABBY, 0, 0, STAND},
    {'H', AI_GHOST, 0, 0, STAND},
    {'Q', AI_SQUIDY, 0, 0, STAND},
    {'O', AI_SPIKEBLOB, 0, 0, STAND},
    {'P', AI_PAGE, 0, 0, STAND},
    {'o', AI_BBUBBLE, 0, 0, STAND},
    {'E', AI_LEVELEND, 0, 1, STAND},
    {'X', AI_LEVELEND, 0, 2, STAND}, // the heart: beaten, not touched
    {'D', AI_DOOR, 0, 0, STAND},
    {'I', AI_SPEAR, 0, 0, STAND},
    {'W', AI_SAW, 0, 0, CENTRE},
    {'w', AI_SAW, 0, 100, CENTRE},       // runs up and down four tiles
    {'M', AI_PLATFORM, 0, 100, SURFACE}, // runs six tiles right and back
    {'p', AI_PAGE, 0, 0, CENTRE},        // a page floating in the middle of its cell
    {'c', AI_BBUBBLE, 0, 0, CENTRE},
    // The machinery; `targets`, `path` and `param` lines wire it.
    {'L', AI_FSWITCH, 1, 0, STAND},             // floor lever pointing right: kicked from its left, it throws
    {'l', AI_FSWITCH, 0, 0, STAND},             // floor lever pointing left
    {'U', AI_WSWITCH, 0, 0, STAND},             // wall button at head height, pressed by an up kick
    {'|', AI_VBLADEDOOR, 0, 0, STAND},          // vertical blade door, shut: four tiles tall, rises 200 to open
    {'<', AI_HLBLADEDOOR, 0, 0, STAND},         // horizontal blade door, shut, opening 88 to the left
    {'>', AI_HRBLADEDOOR, 0, 0, STAND},         // the same opening to the right
    {'T', AI_TIMER, 0, 120, CENTRE},            // timer: signals every param + 2 steps
    {'R', AI_TRIGGER, 0, 2 | (1 << 8), CENTRE}, // trigger: the girl within 2 tiles
    {'Y', AI_SPLITTER, 0, 0, CENTRE},           // splitter: relays to all its targets
};

const ObjectChar* objectChar(char c)
{
    for (const ObjectChar& o : OBJECT_CHARS)
        if (o.c == c)
            return &o;
    return nullptr;
}

bool tileChar(char c, uint8_t& logical, uint8_t& picture)
{
    switch (c) {
    case '.':
    case ' ':
        logical = MAP_NONE;
        picture = 0;
        return true;
    case '#':
        logical = MAP_SOLID;
        picture = TILE_PICTURE_ROCK;
        return true;
    case '=':
        logical = MAP_ICE;
        picture = TILE_PICTURE_ICE;
        return true;
    case ':':
        logical = MAP_INVISIBLE;
        picture = 0;
        return true;
    case '^':
        logical = MAP_SPIKE;
        picture = TILE_PICTURE_FLOOR_SPIKES;
        return true;
    case 'v':
        logical = MAP_SPIKE;
        picture = TILE_PICTURE_CEILING_SPIKES;
        return true;
    default: return false;
    }
}

// A `targets`, `path` or `param` line: the object at a map cell and the cells or the value it names.
struct Wiring {
    std::string word;
    int line;
    int col, row;
    std::vector<std::pair<int, int>> cells;
    int64_t value;
};

bool parseWiring(const std::string& word, std::istringstream& words, int lineNo, Wiring& w, std::string& error)
{
    w = Wiring{word, lineNo, 0, 0, {}, 0};
    auto fail = [&](const char* expected) {
        error = "line " + std::to_string(lineNo) + ": expected '" + word + " " + expected + "'";
        return false;
    };
    if (!(words >> w.col >> w.row))
        return fail(word == "param" ? "<column> <row> <value>" : "<column> <row> <column> <row> ...");
    if (word == "param") {
        std::string v;
        if (!(words >> v))
            return fail("<column> <row> <value>");
        try {
            size_t used = 0;
            w.value = std::stoll(v, &used, 0);
            if (used != v.size() || w.value < INT32_MIN || w.value > INT32_MAX)
                return fail("<column> <row> <value>");
        } catch (...) {
            return fail("<column> <row> <value>");
        }
        return true;
    }
    int c, r;
    while (words >> c >> r)
        w.cells.push_back({c, r});
    if (!words.eof() || w.cells.empty())
        return fail("<column> <row> <column> <row> ...");
    return true;
}

// Object ids count from 1: the horizon, which the builder puts first, is id 0.
bool applyWiring(const std::vector<Wiring>& wiring, const std::vector<std::pair<int, int>>& objectCells,
                 LevelData& level, std::string& error)
{
    auto objectAtCell = [&](int col, int row) -> int {
        for (size_t i = 0; i < objectCells.size(); i++)
            if (objectCells[i].first == col && objectCells[i].second == row)
                return int(i);
        return -1;
    };
    for (const Wiring& w : wiring) {
        const std::string where = "line " + std::to_string(w.line) + ": ";
        int at = objectAtCell(w.col, w.row);
        if (at < 0) {
            error = where + "no object at column " + std::to_string(w.col) + " row " + std::to_string(w.row);
            return false;
        }
        ObjectRecord& o = level.objects[size_t(at) + 1];
        if (w.word == "param") {
            o.param = int32_t(w.value);
            continue;
        }
        o.listA.clear();
        o.listB.clear();
        for (const auto& [col, row] : w.cells) {
            if (w.word == "targets") {
                int t = objectAtCell(col, row);
                if (t < 0) {
                    error = where + "no target at column " + std::to_string(col) + " row " + std::to_string(row);
                    return false;
                }
                o.listA.push_back(t + 1);
            } else { // a waypoint where the object itself would stand in that cell
                const auto& [ownCol, ownRow] = objectCells[size_t(at)];
                o.listA.push_back(o.x + 32 * (col - ownCol));
                o.listB.push_back(o.y + 32 * (row - ownRow));
            }
        }
        const bool relay = o.type == AI_SPLITTER;
        if (w.word == "targets" && !relay && o.listA.size() > 2) {
            error = where + "only a splitter has more than two targets";
            return false;
        }
    }
    // The loader wants two entries from a timer: an entry 0 ends the list.
    for (ObjectRecord& o : level.objects)
        if (o.type == AI_TIMER)
            while (o.listA.size() < 2)
                o.listA.push_back(0);
    return true;
}

} // namespace

bool parseLevelText(const std::string& text, LevelData& level, std::string& error)
{
    level = LevelData{};
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> rows;
    struct LabelAt {
        int kind, col, row, line;
    };
    std::vector<LabelAt> labels;
    std::vector<Wiring> wiring;
    bool inMap = false, mapSeen = false, room = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inMap) {
            if (line == "end") {
                inMap = false;
                continue;
            }
            rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "map" && !mapSeen) {
            inMap = mapSeen = true;
        } else if (line == "room" && !room) {
            room = true;
        } else if (word == "label") {
            LabelAt l{0, 0, 0, lineNo};
            if (!(words >> l.kind >> l.col >> l.row) || l.kind < 0 || l.kind > 58) {
                error = "line " + std::to_string(lineNo) + ": expected 'label <kind 0..58> <column> <row>'";
                return false;
            }
            labels.push_back(l);
        } else if (word == "name" || word == "theme") {
            // The level's name and the theme of its backdrop: the rest of the line, said once.
            std::string& field = word == "name" ? level.name : level.theme;
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (!field.empty() || rest.empty() || (word == "theme" && rest.find(' ') != std::string::npos)) {
                error = "line " + std::to_string(lineNo) + ": expected '" + word +
                    (word == "name" ? " <text>'" : " <word>'") + " once";
                return false;
            }
            field = rest;
        } else if (word == "targets" || word == "path" || word == "param") {
            Wiring w;
            if (!parseWiring(word, words, lineNo, w, error))
                return false;
            wiring.push_back(w);
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown line '" + line + "'";
            return false;
        }
    }
    if (inMap || rows.empty()) {
        error = inMap ? "the map has no 'end' line" : "no map";
        return false;
    }

    int textW = 0;
    for (const std::string& r : rows)
        textW = std::max(textW, int(r.size()));
    const int textH = int(rows.size());
    // A room narrower than the view starts so far from the map's left edge that the camera, held there by that
    // edge while the girl is in the room's left half, shows the room whole in the middle of the screen.
    const int padLeft =
        room ? std::max(0, int(std::lround((LEVEL_VIEW_HALF_WIDTH - 16.0f * float(textW)) / 32.0f))) : LEVEL_PAD_LEFT;
    level.padLeft = padLeft;
    level.width = std::max(padLeft + textW + LEVEL_PAD_RIGHT, LEVEL_MIN_WIDTH);
    level.height = std::max(LEVEL_PAD_TOP + textH + LEVEL_PAD_BOTTOM, LEVEL_MIN_HEIGHT);
    const size_t cells = size_t(level.width) * level.height;
    level.logical.assign(cells, MAP_SOLID);
    level.graphical.assign(cells, TILE_PICTURE_ROCK);

    int girls = 0;
    std::vector<std::pair<int, int>> objectCells; // the map cell of each object, in order
    for (int r = 0; r < textH; r++)
        for (int c = 0; c < textW; c++) {
            char ch = c < int(rows[r].size()) ? rows[r][c] : '.';
            size_t at = size_t(r + LEVEL_PAD_TOP) * level.width + (c + padLeft);
            uint8_t logical, picture;
            if (tileChar(ch, logical, picture)) {
                level.logical[at] = logical;
                level.graphical[at] = picture;
                continue;
            }
            const ObjectChar* o = objectChar(ch);
            if (!o) {
                error = "map row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                    ": unknown character '" + std::string(1, ch) + "'";
                return false;
            }
            level.logical[at] = MAP_NONE;
            level.graphical[at] = 0;
            const int32_t x0 = 32 * (c + padLeft), y0 = 32 * (r + LEVEL_PAD_TOP);
            ObjectRecord rec;
            rec.type = o->type;
            rec.flip = o->flip;
            rec.param = o->param;
            rec.x = x0 + 16;
            // Standing objects have their feet on the cell's bottom row, so the tile below is their floor.
            rec.y = o->placement == STAND ? y0 + 31 : o->placement == CENTRE ? y0 + 16 : y0 + 3;
            if (ch == 'w') {
                rec.listA = {rec.x, rec.x};
                rec.listB = {rec.y, rec.y - 128};
            } else if (ch == 'M') {
                rec.listA = {rec.x, rec.x + 192};
                rec.listB = {rec.y, rec.y};
            }
            if (rec.type == AI_GIRL)
                girls++;
            level.objects.push_back(rec);
            objectCells.push_back({c, r});
        }
    if (girls != 1) {
        error = "the map holds " + std::to_string(girls) + " girls; a level has exactly one";
        return false;
    }

    // The parallax origin: the girl's starting place.
    for (const ObjectRecord& o : level.objects)
        if (o.type == AI_GIRL) {
            ObjectRecord horizon;
            horizon.type = AI_HORIZON;
            horizon.x = o.x;
            horizon.y = o.y;
            level.objects.insert(level.objects.begin(), horizon);
            break;
        }
    if (!applyWiring(wiring, objectCells, level, error))
        return false;

    // Rock next to open space shows its edge picture; rock inside the fill picture.
    for (int r = 0; r < level.height; r++)
        for (int c = 0; c < level.width; c++) {
            size_t at = size_t(r) * level.width + c;
            if (level.logical[at] != MAP_SOLID)
                continue;
            bool open = false;
            for (int dr = -1; dr <= 1 && !open; dr++)
                for (int dc = -1; dc <= 1 && !open; dc++) {
                    int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && cc >= 0 && rr < level.height && cc < level.width) {
                        uint8_t k = level.logical[size_t(rr) * level.width + cc];
                        open = k == MAP_NONE || k == MAP_SPIKE;
                    }
                }
            level.graphical[at] = open ? TILE_PICTURE_ROCK_EDGE : TILE_PICTURE_ROCK;
        }

    for (const LabelAt& l : labels) {
        if (l.col < 0 || l.row < 0 || l.col >= textW || l.row >= textH) {
            error = "line " + std::to_string(l.line) + ": the label lies outside the map";
            return false;
        }
        level.labels.push_back({l.kind, 32 * (l.col + padLeft), 32 * (l.row + LEVEL_PAD_TOP)});
    }
    return true;
}

bool loadLevelFile(const std::string& path, LevelData& level, std::string& error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (!parseLevelText(ss.str(), level, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
