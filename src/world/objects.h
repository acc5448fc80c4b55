// Level objects: the object files read at start-up and the construction of a level's agents from them.
#pragma once
#include <cstdint>

// One placed object as its file holds it. listA and listB (n entries each) belong to the loaded set; the agents
// built from it borrow them as pathX and pathY.
struct LevelObject {
    int32_t type;
    int32_t flip; // 1 faces right, 0 faces left (kept as 0 or 1 whatever the file holds)
    int32_t x, y;
    int32_t n;
    int32_t* listA;
    int32_t* listB;
    int32_t param;
};

// The object sets: normal levels 1..16, easy levels 1..10, tutorial lessons 0..10. An unloaded or refused set
// is null with count 0.
constexpr int OBJ_SETS = 18;
constexpr int EASY_OBJ_SETS = 12;
constexpr int TUT_OBJ_SETS = 12;
extern LevelObject* obj[OBJ_SETS];
extern int32_t objLen[OBJ_SETS];
extern LevelObject* easyobj[EASY_OBJ_SETS];
extern int32_t easyobjLen[EASY_OBJ_SETS];
extern LevelObject* tutobj[TUT_OBJ_SETS];
extern int32_t tutobjLen[TUT_OBJ_SETS];

enum ObjectFamily : int { OBJECTS_TUTORIAL = 0, OBJECTS_EASY = 1, OBJECTS_NORMAL = 2 };

// The size of an object record with n list entries, and of a file header.
constexpr int64_t OBJECT_FILE_HEADER = 4;
constexpr int64_t objectRecordSize(int64_t n) { return 24 + 8 * n; }

// Reads one object file into set `index` of `family`, replacing what it held. A file that cannot be read or
// breaks the format is a fatal error naming the file and the reason, and leaves the set empty; returns whether
// the set was loaded. A normal level's set also gives BESTSCORES its page count.
bool objectFileLoad(ObjectFamily family, int index, const char* path);

// Reads every object file (tutorial 0..10, easy 1..10, normal 1..16) and stores each normal level's page count.
void aiInit();
// Frees the level's agents and every loaded set.
void aiCleanup();
// Builds the level's agents afresh from its object set.
void reloadObjects(int level);
// reloadObjects, then resumes a story level from its checkpoint file when one is valid.
void loadObjects(int level);
