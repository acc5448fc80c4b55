// The demo content tree the tools' tests read: built by the builder's own code once per build folder.
#pragma once
#include <string>

// The tree's root (QUORVANE_BUILD_DIR/test-content), built on the first call when it is missing or stale; a
// failure to build it is a test failure.
const std::string& contentRoot();
