// A fresh per-user folder for a test: a new HOME, cached folders forgotten, settings at their defaults.
#pragma once
#include <string>

// Makes a new empty HOME and returns it; the per-user folder is then userDir(). It goes when the test ends.
std::string freshHome();

// A folder a test made for itself, removed with all it holds once the program's tests are done (a later test may
// still use what an earlier one made and kept). A failed test's folders stay, and its output names them, for the
// files its messages point to.
void removeWhenDone(const std::string& folder);
// Called by the listener that runs around every test: where a test's folders begin, whether it failed, and at the
// program's end.
void testFoldersTestStart();
void testFoldersTestEnd(bool failed);
void removeTestFolders();
// The per-user folder under the current HOME ($HOME/.local/share/Quorvane/).
std::string userDir();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
