// Level objects: reading and checking the object files, and building a level's agents with each kind's set-up.
#include "world/objects.h"
#include "shell/filedata.h"

#include "frontend/frontstate.h"
#include "render/camera.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "world/agent.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

LevelObject* obj[OBJ_SETS];
int32_t objLen[OBJ_SETS];
LevelObject* easyobj[EASY_OBJ_SETS];
int32_t easyobjLen[EASY_OBJ_SETS];
LevelObject* tutobj[TUT_OBJ_SETS];
int32_t tutobjLen[TUT_OBJ_SETS];

// What a loaded set owns: its records and, back to back, the lists they point into.
struct ObjectStore {
    std::vector<LevelObject> records;
    std::vector<int32_t> lists;
};
static ObjectStore stores[3][OBJ_SETS];

// Blade doors keep their home position here, indexed by id, rather than in arrays of their own: the backups are
// whole copies of the agents, so storage owned per record could not be freed exactly once.
static int32_t bladeHomeX[MAX_AGENTS];
static int32_t bladeHomeY[MAX_AGENTS];

static LevelObject** familySets(ObjectFamily family)
{
    return family == OBJECTS_TUTORIAL ? tutobj : family == OBJECTS_EASY ? easyobj : obj;
}
static int32_t* familyCounts(ObjectFamily family)
{
    return family == OBJECTS_TUTORIAL ? tutobjLen : family == OBJECTS_EASY ? easyobjLen : objLen;
}
static int familySize(ObjectFamily family)
{
    return family == OBJECTS_TUTORIAL ? TUT_OBJ_SETS : family == OBJECTS_EASY ? EASY_OBJ_SETS : OBJ_SETS;
}

static void clearSet(ObjectFamily family, int index)
{
    familySets(family)[index] = nullptr;
    familyCounts(family)[index] = 0;
    stores[family][index] = ObjectStore{};
}

// Checks a whole object file and fills the store; on failure writes the reason and leaves the store untouched.
// In levels 13 and 15 a page shows action param + 1, so there a page's param must give an action.
static bool parseObjectFile(const std::vector<uint8_t>& data, bool pageParamIsAction, ObjectStore& out, char* reason,
                            size_t reasonSize)
{
    const int64_t size = static_cast<int64_t>(data.size());
    if (size < OBJECT_FILE_HEADER) {
        snprintf(reason, reasonSize, "%lld bytes, too short for its count", static_cast<long long>(size));
        return false;
    }
    const int32_t count = readI32(data.data());
    if (count < 0 || count > MAX_AGENTS) {
        snprintf(reason, reasonSize, "object count %d is outside 0..%d", count, MAX_AGENTS);
        return false;
    }

    // First pass: every record fits, so the second pass can size the lists exactly.
    int64_t at = OBJECT_FILE_HEADER;
    int64_t listTotal = 0;
    int girls = 0;
    for (int32_t i = 0; i < count; i++) {
        if (size - at < objectRecordSize(0)) {
            snprintf(reason, reasonSize, "record %d is cut short", i);
            return false;
        }
        const uint8_t* r = data.data() + at;
        int32_t type = readI32(r);
        int32_t n = readI32(r + 16);
        if (type < 0 || type > AI_SPLITTER) {
            snprintf(reason, reasonSize, "record %d has kind %d, outside 0..%d", i, type, AI_SPLITTER);
            return false;
        }
        if (n < 0 || objectRecordSize(n) > size - at) {
            snprintf(reason, reasonSize, "record %d has list length %d, which does not fit the file", i, n);
            return false;
        }
        if (type == AI_GIRL)
            girls++;
        // A timer's set-up compares its first two targets with its own id.
        if (type == AI_TIMER && n < 2) {
            snprintf(reason, reasonSize, "record %d is a timer with %d list entries, fewer than 2", i, n);
            return false;
        }
        int32_t param = readI32(r + 20 + 8 * int64_t(n));
        if (type == AI_PAGE && pageParamIsAction && (param < -1 || param > AN_ACTION_MAX - 2)) {
            snprintf(reason, reasonSize, "record %d is a page showing action %lld, outside 0..%d", i,
                     static_cast<long long>(param) + 1, AN_ACTION_MAX - 1);
            return false;
        }
        at += objectRecordSize(n);
        listTotal += 2 * int64_t(n);
    }
    if (at != size) {
        snprintf(reason, reasonSize, "%lld bytes follow the last record", static_cast<long long>(size - at));
        return false;
    }
    if (girls != 1) {
        snprintf(reason, reasonSize, "%d girls, expected exactly one", girls);
        return false;
    }

    ObjectStore store;
    store.records.resize(static_cast<size_t>(count));
    store.lists.resize(static_cast<size_t>(listTotal));
    at = OBJECT_FILE_HEADER;
    size_t listAt = 0;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t* r = data.data() + at;
        LevelObject& o = store.records[static_cast<size_t>(i)];
        o.type = readI32(r);
        o.flip = readI32(r + 4) != 0 ? 1 : 0; // it later selects a display list, so only 0 or 1
        o.x = readI32(r + 8);
        o.y = readI32(r + 12);
        o.n = readI32(r + 16);
        o.listA = o.n ? &store.lists[listAt] : nullptr;
        o.listB = o.n ? &store.lists[listAt + static_cast<size_t>(o.n)] : nullptr;
        for (int32_t k = 0; k < o.n; k++) {
            o.listA[k] = readI32(r + 20 + 4 * int64_t(k));
            o.listB[k] = readI32(r + 20 + 4 * (int64_t(o.n) + k));
        }
        o.param = readI32(r + 20 + 8 * int64_t(o.n));
        listAt += 2 * static_cast<size_t>(o.n);
        at += objectRecordSize(o.n);
    }
    out = std::move(store);
    return true;
}

// The levels each family has a set for.
static int familyFirst(ObjectFamily family) { return family == OBJECTS_TUTORIAL ? 0 : 1; }
static int familyLast(ObjectFamily family) { return family == OBJECTS_NORMAL ? 16 : 10; }

bool objectFileLoad(ObjectFamily family, int index, const char* path)
{
    if (index < familyFirst(family) || index > familyLast(family)) {
        error("No object set for", path);
        return false;
    }
    clearSet(family, index);
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data)) {
        error("Could not open file", path);
        noteContentMissing();
        return false;
    }
    bool pageParamIsAction = family == OBJECTS_NORMAL && (index == 13 || index == 15);
    ObjectStore store;
    char reason[160];
    if (!parseObjectFile(data, pageParamIsAction, store, reason, sizeof reason)) {
        std::string detail = std::string(path) + ": " + reason;
        error("Bad object file", detail.c_str());
        return false;
    }
    stores[family][index] = std::move(store);
    ObjectStore& kept = stores[family][index];
    familySets(family)[index] = kept.records.empty() ? nullptr : kept.records.data();
    familyCounts(family)[index] = static_cast<int32_t>(kept.records.size());
    // A normal level's page count is what its results compare the collected pages against.
    if (family == OBJECTS_NORMAL) {
        int32_t pages = 0;
        for (const LevelObject& o : kept.records)
            if (o.type == AI_PAGE)
                pages++;
        BESTSCORES[index].maxPages = pages;
    }
    return true;
}

void aiInit()
{
    struct Family {
        ObjectFamily family;
        const char* format;
        int first, last;
    };
    static constexpr Family FAMILIES[] = {
        {OBJECTS_TUTORIAL, "%sContent/Objects/tutobjectData%d.bin", 0, 10},
        {OBJECTS_EASY, "%sContent/Objects/easyobjectData%d.bin", 1, 10},
        {OBJECTS_NORMAL, "%sContent/Objects/objectData%d.bin", 1, 16},
    };
    for (const Family& f : FAMILIES) {
        for (int d = f.first; d <= f.last; d++) {
            char path[4096];
            if (snprintf(path, sizeof path, f.format, baseDirectory(), d) >= static_cast<int>(sizeof path)) {
                error("Could not open file", path);
                continue;
            }
            objectFileLoad(f.family, d, path);
        }
    }
}

static void freeAgents()
{
    delete[] ais;
    delete[] aisBackup;
    delete[] aisPreBackup;
    ais = aisBackup = aisPreBackup = nullptr;
    objLenCURRENT_LEVEL = 0;
    girlAI = nullptr;
}

void aiCleanup()
{
    // The level's agents borrow their lists from the sets: they go first, and the grid and kind lists with them.
    registryClear();
    freeAgents();
    for (int family = OBJECTS_TUTORIAL; family <= OBJECTS_NORMAL; family++)
        for (int d = 0; d < familySize(static_cast<ObjectFamily>(family)); d++)
            clearSet(static_cast<ObjectFamily>(family), d);
}

// The eleven movement values of a kind, in the record's order.
struct Movement {
    float maxSpeed, accel, decel, iceAccel, slideDecel, maxRiseSpeed, knockSpeed, jumpSpeed, maxFallSpeed, riseGravity,
        damping;
};

static void setMovement(AiAgent* a, const Movement& m)
{
    a->maxSpeed = m.maxSpeed;
    a->accel = m.accel;
    a->decel = m.decel;
    a->iceAccel = m.iceAccel;
    a->slideDecel = m.slideDecel;
    a->maxRiseSpeed = m.maxRiseSpeed;
    a->knockSpeed = m.knockSpeed;
    a->jumpSpeed = m.jumpSpeed;
    a->maxFallSpeed = m.maxFallSpeed;
    a->riseGravity = m.riseGravity;
    a->damping = m.damping;
}

static constexpr Movement GIRL_MOVEMENT = {12, 1, 1, 0.2f, 0.4f, 20, 5, 5, 18, 0.85f, 0.2f};
static constexpr Movement STRETCH_MOVEMENT = {1, 0.25f, 1, 0.2f, 0.4f, 30, 5, 5, 18, 1, 0.2f};
static constexpr Movement SPIKEBLOB_MOVEMENT = {0.45f, 0.1f, 0.05f, 0, 0.2f, 20, 7, 5, 9, 0, 0};
static constexpr Movement SQUIDY_MOVEMENT = {12, 2, 0.75f, 0, 0, 12, 0, 0, 0, 0, 0.95f};
static constexpr Movement BOMBER_MOVEMENT = {6, 1, 0.25f, 0.2f, 0.4f, 30, 25, 5, 18, 1, 0.2f};
static constexpr Movement STABBY_MOVEMENT = {6, 1, 0.25f, 0.1f, 0.2f, 30, 25, 8, 18, 1, 0.2f};
static constexpr Movement GHOST_MOVEMENT = {6, 1, 0.75f, 0.1f, 0.2f, 30, 25, 8, 18, 1, 0.2f};

// The kind's own starting values, over the common defaults.
static void kindSetUp(AiAgent* a, const LevelObject& o)
{
    switch (a->type) {
    case AI_GIRL:
        a->action = AN_TITLE_POSE;
        a->comboCount = 1;
        setMovement(a, GIRL_MOVEMENT);
        girlAI = a;
        break;
    case AI_STRETCH: setMovement(a, STRETCH_MOVEMENT); break;
    case AI_SPIKEBLOB: setMovement(a, SPIKEBLOB_MOVEMENT); break;
    case AI_KIND3: a->action = AN_SETUP; break;
    case AI_SAW:
        a->maxSpeed = static_cast<float>(o.param & ~0x8000) * 3.0f / 100.0f;
        if (a->pathLen >= 2) {
            a->pathIndex = 1;
            if (o.param & 0x8000)
                a->inputY = 1; // starts stopped
        }
        break;
    case AI_SPEAR: a->action = AN_SPEAR; break;
    case AI_PLATFORM: a->maxSpeed = static_cast<float>(o.param & ~0xC000) * 3.0f / 100.0f; break;
    case AI_LEVELEND:
        a->action = o.param == 1 ? 1 : o.param == 0 ? 2 : 3; // 3: the heart of level 11
        break;
    case AI_SQUIDY:
        a->action = AN_RUN;
        setMovement(a, SQUIDY_MOVEMENT);
        a->health = 50;
        break;
    case AI_FSWITCH:
        a->action = AN_PUNCH_2;
        a->frame = 6;
        break;
    case AI_WSWITCH:
        a->action = AN_PUNCH_2;
        a->frame = 11;
        break;
    case AI_VBLADEDOOR:
    case AI_HLBLADEDOOR:
    case AI_HRBLADEDOOR:
        bladeHomeX[a->id] = o.x;
        bladeHomeY[a->id] = o.y;
        a->pathX = &bladeHomeX[a->id];
        a->pathY = &bladeHomeY[a->id];
        a->inputY = o.param;
        break;
    case AI_BOMBER:
        a->hitCount = 0;
        setMovement(a, BOMBER_MOVEMENT);
        break;
    case AI_STABBY: setMovement(a, STABBY_MOVEMENT); break;
    case AI_GHOST:
        setMovement(a, GHOST_MOVEMENT);
        a->health = 66;
        break;
    case AI_TIMER:
        a->aiState = o.param;
        // A timer that targets itself starts stopped; the loader made sure it has two targets.
        if (o.listA[0] == a->id || o.listA[1] == a->id)
            a->inputY = 1;
        break;
    case AI_SPLITTER:
        a->inputY = 0;
        a->prevMoveY = 0;
        break;
    default: // the checkpoint object, page, kind 9, door, blood bubble and trigger keep the common values
        break;
    }
}

// The marker stands 80 units above the girl, and the ring effect rests on it.
static void placeMarkerAtGirl()
{
    checkpointAI = AiAgent{}; // nothing of the last level's marker stays
    checkpointAI.health = 100;
    checkpointAI.x = girlAI->x;
    checkpointAI.y = girlAI->y - 80.0f;
    checkpointAI.type = AI_CHECKPOINT;
    checkpointAI.action = AN_IDLE;
    checkpointAI.frame = 0;
    checkpointAI.frameTick = 0;
    checkpointAI.frameTimer = 0.0f;
    postEffectsRingRest(checkpointAI.x, checkpointAI.y);
}

void reloadObjects(int level)
{
    // 1. Empty the grid and the kind lists, drop the last level's agents and the object images.
    registryClear();
    freeAgents();
    clearImagesObject();

    // 2. The level's set: the lesson's while a lesson runs, else the novice or the standard one.
    ObjectFamily family = TUTORIAL_FLAG ? OBJECTS_TUTORIAL : levelFilesNovice() ? OBJECTS_EASY : OBJECTS_NORMAL;
    if (level < familyFirst(family) || level > familyLast(family)) {
        char detail[64];
        snprintf(detail, sizeof detail, "level %d of family %d", level, static_cast<int>(family));
        error("No object set for", detail);
        return;
    }
    const LevelObject* set = familySets(family)[level];
    int32_t count = familyCounts(family)[level];
    if (count == 0)
        return; // a set that failed to load, already reported at start-up: no agents, no girl
    objLenCURRENT_LEVEL = count;
    ais = new AiAgent[count]();
    aisBackup = new AiAgent[count]();
    aisPreBackup = new AiAgent[count]();

    // 3. One agent per record, in file order, each pushed at the front of its lists.
    for (int32_t i = 0; i < count; i++) {
        const LevelObject& o = set[i];
        AiAgent* a = &ais[i];
        a->id = i;
        if (o.type == AI_HORIZON) { // only the parallax origin: the slot stays empty and joins no list
            parallaxSetHorizon(o.x, o.y);
            continue;
        }
        a->type = o.type;
        a->pathLen = o.n;
        a->pathX = o.listA;
        a->pathY = o.listB;
        a->x = static_cast<float>(o.x);
        a->y = static_cast<float>(o.y);
        a->param = o.param;
        a->facingRight = o.flip;
        a->action = AN_IDLE;
        a->health = 100;
        a->inputX = a->moveX = o.flip ? 1 : -1;
        // A list entry below 1 ends the path, so id 0 can never be a target.
        for (int32_t k = 0; k < o.n; k++)
            if (o.listA[k] < 1) {
                a->pathLen = k;
                break;
            }
        kindSetUp(a, o);
        aiTypeInsert(a);
    }

    // 4. The probe of the girl's drop attack.
    dashChecker = *girlAI;
    dashChecker.action = AN_DROP_ATTACK;
    // 5. The checkpoint marker.
    placeMarkerAtGirl();
    // 6. The camera on the girl.
    cameraPlaceAt(girlAI);
    // 7. The level's statistics.
    levelStatsClear();
    // 8. Both restore points are the world just built, and no request of the last level's girl is pending.
    aiPreBackup();
    aiBackup();
    CHECKPOINT_FLAG = 0;
}

void loadObjects(int level)
{
    reloadObjects(level);
    // Only story levels in play resume, and only from a file that holds a checkpoint.
    if (TUTORIAL_FLAG || CURRENT_LEVEL < 1 || CURRENT_LEVEL > 11 || !girlAI)
        return;
    if (!CHECKPOINT_FILES[(EASY_FLAG ? 12 : 0) + CURRENT_LEVEL])
        return;
    screensSkipTitleCard();
    // A file that fails its checks is left alone and the level starts fresh.
    if (!checkpointFileLoad())
        return;
    aiRestore();
    placeMarkerAtGirl();
}
