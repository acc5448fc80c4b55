// A fresh per-user folder for a test: a new HOME, cached folders forgotten, settings at their defaults.
#pragma once
#include <string>

// Makes a new empty HOME and returns it; the per-user folder is then userDir().
std::string freshHome();
// The per-user folder under the current HOME ($HOME/.local/share/Quorvane/).
std::string userDir();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
