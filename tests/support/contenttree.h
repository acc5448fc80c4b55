// The demo content tree the tools' tests read: built by the builder's own code once per build folder.
#pragma once
#include "content/tree.h"

#include <string>
#include <vector>

// The tree's root: QUORVANE_BUILD_DIR itself when its Content/ is current for this builder, else
// QUORVANE_BUILD_DIR/test-content, built on the first call when it is missing or stale; a failure to build it is
// a test failure.
const std::string& contentRoot();

// A tree without the videos, built by this process on the first call whatever lies on disk, with the texts that
// build set into its pictures: the tests of a build's own output share one build in a run of the whole program.
// The folder goes when the process ends.
struct FreshTree {
    std::string root;
    std::string error; // empty when the build succeeded
    std::vector<ContentText> texts;
};
const FreshTree& freshTreeWithoutVideos();
