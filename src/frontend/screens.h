// The menus' state machine: each menu pass updates and draws the current screen through one table by screen id,
// and the video overlay turns the page to the next screen behind a page-turn or cut-scene video.
#pragma once
#include "frontend/frontstate.h"

#include <cstdint>

extern int32_t NEXT_SCREEN;      // the screen the running video switches to
extern int32_t MENU_FRAME;       // menu frames drawn since start-up
extern int32_t SHOW_VIDEO_FLAG;  // a video overlays the menus (the intro is started at start-up)
extern int32_t BNK_MUSIC;        // the music started when the video ends, or MUSIC_KEEP
extern int32_t bnkFrame;         // menu frames drawn since the video started
extern int32_t bnkFadeStartTime; // video frames of the fade-in
extern int32_t bnkFadeEndTime;   // video frames of the fade-out (the last frames of the video)

// Where the screens go back to: the pause screen's exit, the options' cancel and the leaderboard's cancel.
extern int32_t OLD_SCREEN;
extern int32_t PREPAUSE_SCREEN;
extern int32_t LEADERBOARD_SCREEN;

// The update and the drawing of one screen; either may be null (nothing to do).
struct ScreenFunctions {
    void (*update)();
    void (*render)();
};
extern ScreenFunctions screenTable[SCREEN_COUNT];

// What the menus call in the video player, the music and the checkpoint files: the game's own functions, put
// through one table so that the tests can record the calls.
struct ScreenCalls {
    int (*videoStart)(int id);
    int (*videoPlay)();
    void (*videoDraw)(float fade);
    void (*videoStop)();
    void (*music)(int id);
    void (*checkpointFiles)();
};
extern ScreenCalls screenCalls;
extern const ScreenCalls SCREEN_CALLS_OF_THE_GAME;

// One menu pass: the update, then the drawing (and over it the video).
void updateScreens();
void renderScreens();
// Starts a video over the menus that switches to nextScreen once it covers the page (when it cannot play, or
// ends before it covered the page, the switch comes then) and starts the music given when it ends; a running
// video is stopped first. The fades count video frames.
void startVideo(int32_t video, int32_t nextScreen, int32_t fadeInFrames, int32_t fadeOutFrames, int32_t music);
// The video overlay of one drawn menu frame.
void showVideo();
// Turns the page: the page-flip video going deeper, the page-back video going back.
void pageFlipTo(int32_t screen);
void pageBackTo(int32_t screen);
// Leaves the game from the menus as the main menu's Quit does: the normal sprite set back, the game state
// QUIT, the scores file saved, the frame times logged.
void screensQuitGame();

// The screens, by id (each pair lives in its screen's own file; id 2 has none, id 11 only a drawing).
void updateSCMain();
void renderSCMain();
void updateSCSelectionNrm();
void renderSCSelectionNrm();
void updateSCExtras();
void renderSCExtras();
void updateGallery();
void renderGallery();
void updateSCOptions();
void renderSCOptions();
void updateSCOptionsVideo();
void renderSCOptionsVideo();
void updateSCOptionsControl();
void renderSCOptionsControl();
void updateSCStartTitle();
void renderSCStartTitle();
void updateSCEndTitle();
void renderSCEndTitle();
void updateSCPause();
void renderSCPause();
void renderSCTutorial();
void updateSCLeaderboard();
void renderSCLeaderboard();
void updateSCCredits();
void renderSCCredits();
void updateSCEasyEnd();
void renderSCEasyEnd();
void updateSCReplayEnd();
void renderSCReplayEnd();
