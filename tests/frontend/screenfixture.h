// What the pause, leaderboard and ending tests share: recorders in place of the video, the music, the checkpoint
// refresh and the level start, the menu keys of one step, and the sounds a step raised.
#pragma once
#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/screens.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "support/glrecorder.h"

#include <cstring>
#include <utility>
#include <vector>

struct ScreenCallsSeen {
    std::vector<int> videos, music;
    std::vector<std::pair<int, int>> levels; // (level, reload) of each level start
    int checkpointRefreshes = 0;
};
inline ScreenCallsSeen seen;

inline int seenVideoStart(int id) { return seen.videos.push_back(id), 33; }
inline int seenVideoPlay() { return -1; }
inline void seenVideoDraw(float) {}
inline void seenVideoStop() {}
inline void seenMusic(int id) { seen.music.push_back(id); }
inline void seenCheckpoints() { seen.checkpointRefreshes++; }
inline void seenLevel(int level, int reload) { seen.levels.push_back({level, reload}); }

enum MenuKey { KEY_NONE, KEY_ACCEPT, KEY_CANCEL, KEY_ESCAPE, KEY_OTHER, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN };

// The menu keys of one step: the one key pressed (up and down as held now, not before).
inline void menuKeys(MenuKey k)
{
    menuAcceptFlag = k == KEY_ACCEPT;
    menuCancelFlag = k == KEY_CANCEL;
    menuEscapeFlag = k == KEY_ESCAPE;
    menuOtherFlag = k == KEY_OTHER;
    menuLeftFlag = menuLeft = k == KEY_LEFT;
    menuRightFlag = menuRight = k == KEY_RIGHT;
    menuUp = k == KEY_UP;
    menuDown = k == KEY_DOWN;
    menuUpOld = menuDownOld = menuLeftOld = menuRightOld = 0;
}

// The sound ids raised since the last call, cleared.
inline std::vector<int> soundsRaised()
{
    std::vector<int> ids;
    for (int id = 0; id < (int)(sizeof playSound / sizeof playSound[0]); id++)
        if (playSound[id]) {
            ids.push_back(id);
            playSound[id] = 0;
        }
    return ids;
}

// Recorders in place of the game's calls, the GL recorder, no video running, the menus' state.
inline void installScreenRecorders()
{
    glRecorderInstall();
    seen = ScreenCallsSeen();
    screenCalls = {seenVideoStart, seenVideoPlay, seenVideoDraw, seenVideoStop, seenMusic, seenCheckpoints};
    gameHooks.startLevel = seenLevel;
    SHOW_VIDEO_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
    menuKeys(KEY_NONE);
    memset(playSound, 0, sizeof playSound);
}

inline void removeScreenRecorders()
{
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
    SHOW_VIDEO_FLAG = 0;
    menuKeys(KEY_NONE);
}
