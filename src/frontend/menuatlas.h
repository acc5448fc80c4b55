// Rectangles of the shared menu atlas (scr_01_global), the main menu atlas (scr_02_main), the rank letters,
// the controller pictures and the whole-page pictures.
#pragma once

#include "render/atlasrect.h"

// ---- shared atlas, scr_01_global ----

constexpr AtlasRect GLOBAL_PLAIN_PAGE = {1, 1, 1280, 720};
constexpr AtlasRect GLOBAL_SELECTION_PAGE = {1, 1, 1280, 1440};

// Button glyphs, 66 x 67; A, B and Y in the three label sets.
constexpr AtlasRect GLOBAL_A_GLYPH[3] = {{1969, 660, 66, 67}, {2036, 660, 66, 67}, {2036, 864, 66, 67}};
constexpr AtlasRect GLOBAL_B_GLYPH[3] = {{1969, 728, 66, 67}, {2036, 728, 66, 67}, {2036, 932, 66, 67}};
constexpr AtlasRect GLOBAL_Y_GLYPH[3] = {{1969, 796, 66, 67}, {2036, 796, 66, 67}, {2036, 1000, 66, 67}};
constexpr AtlasRect GLOBAL_SPACE_GLYPH = {1969, 1068, 66, 67};
constexpr AtlasRect GLOBAL_ESCAPE_GLYPH = {1969, 1136, 66, 67};
constexpr AtlasRect GLOBAL_LSHIFT_GLYPH = {1969, 1204, 66, 67};
constexpr AtlasRect GLOBAL_ENTER_GLYPH = {1969, 1272, 66, 67};

constexpr AtlasRect GLOBAL_BONUS_STAMP = {1667, 1191, 206, 22};
constexpr AtlasRect GLOBAL_NEW_MARKER = {1915, 689, 46, 24};

// Pause panel and its five items (resume, options, instructions, exit, restart), plain and highlighted.
constexpr AtlasRect GLOBAL_PAUSE_PANEL = {1282, 891, 384, 341};
constexpr int PAUSE_ITEMS = 5;
constexpr int PAUSE_ITEM_WIDTH[PAUSE_ITEMS] = {144, 140, 211, 227, 245};
constexpr AtlasRect globalPauseLabel(int k) { return {1667, 1041 + 30 * k, PAUSE_ITEM_WIDTH[k], 29}; }
constexpr AtlasRect globalPauseLabelWhite(int k) { return {1667, 891 + 30 * k, PAUSE_ITEM_WIDTH[k], 29}; }
constexpr AtlasRect GLOBAL_PAUSE_EXIT_SHORT = {1895, 1131, 68, 29};
constexpr AtlasRect GLOBAL_PAUSE_EXIT_SHORT_WHITE = {1895, 981, 68, 29};

// Dialog boxes: the box and the two answer labels, then one question each.
constexpr AtlasRect GLOBAL_DIALOG_BOX = {1282, 660, 626, 230};
constexpr AtlasRect GLOBAL_DIALOG_LEFT_ANSWER = {1969, 1340, 49, 25};
constexpr AtlasRect GLOBAL_DIALOG_RIGHT_ANSWER = {1969, 1366, 99, 25};
constexpr AtlasRect GLOBAL_DELETE_QUESTION = {1299, 1357, 551, 91};
constexpr AtlasRect GLOBAL_RESOLUTION_QUESTION = {1583, 1449, 551, 91};
constexpr AtlasRect GLOBAL_RESTART_QUESTION = {1583, 1541, 551, 62};
constexpr AtlasRect GLOBAL_PAUSE_EXIT_QUESTION = {1443, 1233, 263, 27};
constexpr AtlasRect GLOBAL_EXIT_SAVE_QUESTION = {1299, 1265, 551, 91};

// Name entry: the title; the text field is the one texel stretched.
constexpr AtlasRect GLOBAL_NAME_TITLE = {1301, 1449, 201, 27};
constexpr AtlasRect GLOBAL_NAME_FIELD_TEXEL = {1701, 1053, 1, 1};
// What the enter and escape caps of the name entry do, in words beside each cap.
constexpr AtlasRect GLOBAL_NAME_DONE_LABEL = {1320, 1620, 200, 30};
constexpr AtlasRect GLOBAL_NAME_CANCEL_LABEL = {1530, 1620, 116, 30};
constexpr AtlasRect GLOBAL_START_LOAD_BOX = {669, 1449, 634, 288};

constexpr AtlasRect GLOBAL_QUIT_PANEL = {1282, 1, 756, 658};
constexpr AtlasRect GLOBAL_INST_LEFT_ARROW = {579, 1442, 44, 162};
constexpr AtlasRect GLOBAL_INST_RIGHT_ARROW = {624, 1442, 44, 162};

// Pictures of the credits' closing block.
constexpr AtlasRect GLOBAL_CREDITS_PICTURE_1 = {409, 1614, 259, 116};
constexpr AtlasRect GLOBAL_CREDITS_PICTURE_2 = {1, 1442, 406, 310};

// ---- main menu atlas, scr_02_main ----

constexpr AtlasRect MAIN_PLAY_PAGE = {1, 1, 1280, 720};
constexpr AtlasRect MAIN_EXTRAS_PAGE = {1, 722, 1280, 720};
constexpr AtlasRect MAIN_OPTIONS_PAGE = {1, 1443, 1280, 720};
constexpr AtlasRect MAIN_QUIT_LABEL = {1, 2215, 124, 25};
constexpr AtlasRect MAIN_TEXT = {587, 2164, 705, 49};
constexpr AtlasRect MAIN_PLAY_WHITE = {1, 2164, 111, 45};
constexpr AtlasRect MAIN_EXTRAS_WHITE = {113, 2164, 176, 45};
constexpr AtlasRect MAIN_OPTIONS_WHITE = {290, 2164, 191, 45};
constexpr AtlasRect MAIN_QUIT_WHITE = {482, 2164, 104, 49};
constexpr AtlasRect MAIN_CONFIRM_STANDARD = {1, 2250, 1017, 309};
constexpr AtlasRect MAIN_CONFIRM_NOVICE = {1, 2560, 1017, 309};
constexpr AtlasRect MAIN_CONFIRM_STANDARD_WHITE = {1019, 2250, 262, 46};
constexpr AtlasRect MAIN_CONFIRM_NOVICE_WHITE = {1019, 2297, 164, 45};
constexpr AtlasRect MAIN_QUIT_QUESTION = {587, 2214, 512, 36};

// ---- rank letters (ranks0) S, A, B, C, D ----

constexpr int RANKS = 5;
constexpr AtlasRect rankLetterRect(int r) { return {1, 1 + 129 * r, 436, 128}; }

// ---- controller pictures (controllers.png) ----

constexpr int CONTROLLER_PICTURES = 4;
constexpr AtlasRect controllerPictureRect(int c) { return {0, 129 * c, 317, 129}; }

// ---- whole pages: credits, novice end, and the results screen's rip bands ----

constexpr AtlasRect FULL_PAGE = {0, 0, 1280, 720};
constexpr int RIP_BANDS = 3; // lesson, gallery key, bonus-level token
constexpr AtlasRect ripBandRect(int band) { return {0, 441 * band, 1280, 441}; }
