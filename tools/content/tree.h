// The whole Content/ tree of the demo: every file the game reads, written under a root folder.
#pragma once

#include "content/writers.h"

#include <string>
#include <vector>

struct ContentOptions {
    bool videos = true; // the cut-scenes and page turns take the longest to write
};

// Writes root/Content/... ; on failure returns false with the first file that could not be made.
bool buildContentTree(const std::string& root, const ContentOptions& options, std::string& error);

// Builds the tree unless root/Content already holds a complete tree from this very builder (the manifest
// "Content/.quorvane-content" names the builder's stamp and every file with its size). Processes that call it
// for one root at the same time wait for each other, so test programs running side by side share one tree.
// `built` tells whether anything was written.
bool ensureContentTree(const std::string& root, const ContentOptions& options, std::string& error,
                       bool* built = nullptr);

// Whether root/Content holds a whole tree written by this very builder, with or without the videos.
bool contentTreeCurrent(const std::string& root);

// Every text piece the last buildContentTree set into a picture, with the picture's file under Content/
// ("0/Screens/scr_02_main.png").
struct ContentText {
    std::string file;
    TextPiece piece;
};
const std::vector<ContentText>& builtTexts();

// Changes whenever the builder is rebuilt from changed sources.
const char* contentBuilderStamp();

// The demo levels, by family and number, and the text file each is built from.
struct LevelSource {
    const char* family; // "" story and bonus levels, "easy", "tut"
    int number;
    const char* file; // in tools/levels
};
const std::vector<LevelSource>& demoLevels();

// The level texts built into the program (tools/levels/*.txt by file name); empty when there is none.
const std::string& embeddedLevelText(const std::string& file);
