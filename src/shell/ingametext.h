// The in-game text tables of both languages, read once at start-up from "Content/Fonts/InGameText.txt":
// badge titles and descriptions, cut-scene titles and descriptions, credits and other extras texts.
#pragma once
#include <cstdint>

enum : int32_t {
    TEXT_LANGUAGES = 2,
    TEXT_BADGES = 157,
    TEXT_VIDEOS = 8,
    TEXT_VIDEO_LINES = 40, // five a cut-scene
    TEXT_CREDITS = 253,
    TEXT_MISC = 26,
    TEXT_LINE_MAX = 2047, // characters of a line, without its line break
};

// First index the language. Every slot holds a text, "" when the file gave none; never null.
extern const char* bbTitle[TEXT_LANGUAGES][TEXT_BADGES][2];
extern const char* bbDesc[TEXT_LANGUAGES][TEXT_BADGES][3];
extern const char* extraVidTitle[TEXT_LANGUAGES][TEXT_VIDEOS];
extern const char* extraVidDesc[TEXT_LANGUAGES][TEXT_VIDEO_LINES];
extern const char* extraCrd[TEXT_LANGUAGES][TEXT_CREDITS];
extern const char* extraMisc[TEXT_LANGUAGES][TEXT_MISC];

// Reads the tables of that many languages (the game passes 2): 0 when read, 1 when the file does not open,
// 2 when it ends early, 3 on a format error (each but 0 a fatal error; 3 names the line). With 0 or fewer
// languages nothing is read.
int initInGameText(int languages);
