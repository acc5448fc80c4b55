// An X server of a test's own: the windows a test looks for by their titles are then only its own, whatever
// other tests open on the shared display at the same time.
#pragma once

#include <sys/types.h>

#include <string>

// An Xvfb of 1280 x 720, started for the test; `name` (":N") is empty when it could not start. It tells its
// display number on a pipe once it takes clients, so it is ready when the constructor returns.
struct OwnDisplay {
    pid_t pid = -1;
    std::string name;
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
};
