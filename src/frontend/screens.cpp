// The menus' state machine: the dispatch of each menu pass to the current screen, and the video overlay that
// turns the page behind a video.
#include "frontend/screens.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/rendertarget.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "shell/scores.h"

int32_t NEXT_SCREEN = SCREEN_MAIN;
int32_t MENU_FRAME = 0;
int32_t SHOW_VIDEO_FLAG = 1;
int32_t BNK_MUSIC = MUSIC_KEEP;
int32_t bnkFrame = 0;
int32_t bnkFadeStartTime = 0;
int32_t bnkFadeEndTime = 0;
int32_t OLD_SCREEN = SCREEN_MAIN;
int32_t PREPAUSE_SCREEN = SCREEN_MAIN;
int32_t LEADERBOARD_SCREEN = SCREEN_SELECTION;

// The frames of the running video, as its start reported them: the fade-in counts the video frames shown, so
// a slow draw rate cannot run past the frames in which the video covers the page.
static int32_t bnkLength = 0;

ScreenFunctions screenTable[SCREEN_COUNT] = {
    {updateSCMain, renderSCMain},                     // SCREEN_MAIN
    {updateSCSelectionNrm, renderSCSelectionNrm},     // SCREEN_SELECTION
    {nullptr, nullptr},                               // SCREEN_UNUSED
    {updateSCExtras, renderSCExtras},                 // SCREEN_EXTRAS
    {updateGallery, renderGallery},                   // SCREEN_GALLERY
    {updateSCOptions, renderSCOptions},               // SCREEN_OPTIONS
    {updateSCOptionsVideo, renderSCOptionsVideo},     // SCREEN_OPTIONS_VIDEO
    {updateSCOptionsControl, renderSCOptionsControl}, // SCREEN_OPTIONS_CONTROL
    {updateSCStartTitle, renderSCStartTitle},         // SCREEN_START_TITLE
    {updateSCEndTitle, renderSCEndTitle},             // SCREEN_END_TITLE
    {updateSCPause, renderSCPause},                   // SCREEN_PAUSE
    {nullptr, renderSCTutorial},                      // SCREEN_TUTORIAL
    {updateSCLeaderboard, renderSCLeaderboard},       // SCREEN_LEADERBOARD
    {updateSCCredits, renderSCCredits},               // SCREEN_CREDITS
    {updateSCEasyEnd, renderSCEasyEnd},               // SCREEN_EASY_END
    {updateSCReplayEnd, renderSCReplayEnd},           // SCREEN_REPLAY_END
};

const ScreenCalls SCREEN_CALLS_OF_THE_GAME = {BnkStart, BnkPlay, BnkDraw, BnkStop, loadMusic, checkForCheckpointFiles};
ScreenCalls screenCalls = SCREEN_CALLS_OF_THE_GAME;

static const ScreenFunctions* screenOf(int32_t id) { return id >= 0 && id < SCREEN_COUNT ? &screenTable[id] : nullptr; }

// The video's end, run out or cut short: the page is turned if it was not yet, and the music given starts.
static void endVideo()
{
    SHOW_VIDEO_FLAG = 0;
    screenCalls.videoStop();
    if (CURRENT_SCREEN != NEXT_SCREEN) {
        TUTORIAL_PLAYBACK = 0;
        CURRENT_SCREEN = NEXT_SCREEN;
    }
    if (BNK_MUSIC != MUSIC_KEEP)
        screenCalls.music(BNK_MUSIC);
    if (CURRENT_SCREEN == SCREEN_SELECTION)
        screenCalls.checkpointFiles();
}

void startVideo(int32_t video, int32_t nextScreen, int32_t fadeInFrames, int32_t fadeOutFrames, int32_t music)
{
    if (SHOW_VIDEO_FLAG)
        screenCalls.videoStop(); // the movie before is replaced, never left open under the new one
    bnkFrame = 0;
    NEXT_SCREEN = nextScreen;
    bnkFadeStartTime = fadeInFrames;
    bnkFadeEndTime = fadeOutFrames;
    bnkLength = screenCalls.videoStart(video);
    SHOW_VIDEO_FLAG = 1;
    BNK_MUSIC = music;
}

void pageFlipTo(int32_t screen) { startVideo(VIDEO_PAGEFLIP, screen, 6, 6, MUSIC_KEEP); }
void pageBackTo(int32_t screen) { startVideo(VIDEO_PAGEBACK, screen, 6, 6, MUSIC_KEEP); }

void screensQuitGame()
{
    guestSetFrames(0);
    GAME_STATE = GAME_STATE_QUIT;
    scoresFileSave();
    errorPrintFPS();
}

void updateScreens()
{
    // A quit request taken by this pass's input step (the window closed, Alt+F4, a signal) leaves as the main
    // menu's Quit does, so no progress held in memory is lost.
    if (GAME_STATE == GAME_STATE_QUIT) {
        if (!errorRaised)
            screensQuitGame();
        return;
    }
    if (FULLSCREEN)
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    if (SHOW_VIDEO_FLAG) {
        // Escape, or videos switched off, ends the video at once; no other input acts while one is shown.
        if (menuEscapeFlag || !DO_VIDEO_FLAG[0])
            endVideo();
        return;
    }
    const ScreenFunctions* s = screenOf(CURRENT_SCREEN);
    if (s && s->update)
        s->update();
}

void renderScreens()
{
    MENU_FRAME++;
    const ScreenFunctions* s = screenOf(CURRENT_SCREEN);
    if (s && s->render)
        s->render();
    if (SHOW_VIDEO_FLAG)
        showVideo();
}

void showVideo()
{
    // With videos off the next update ends the move; nothing of the video is drawn.
    if (!DO_VIDEO_FLAG[0])
        return;
    int32_t left = screenCalls.videoPlay();
    bnkFrame++;
    if (left < 0) {
        // Over: also a video that never opened, or one whose covering frames the draw rate skipped.
        endVideo();
        return;
    }
    int32_t shown = bnkLength - left;
    if (left < bnkFadeEndTime) {
        screenCalls.videoDraw((float)left / (float)bnkFadeEndTime);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    } else if (shown < bnkFadeStartTime) {
        screenCalls.videoDraw((float)shown / (float)bnkFadeStartTime);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        // The page is covered: the switch, on every covered frame, takes effect on the first.
        TUTORIAL_PLAYBACK = 0;
        CURRENT_SCREEN = NEXT_SCREEN;
        screenCalls.videoDraw(1.0f);
    }
}

void renderSCTutorial()
{
    // The render target holds the last lesson frame upside down; the quad shows it upright.
    GLDevice.glBindTexture(GL_TEXTURE_2D, tmpTexture2);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(0.0f, 1.0f);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f(1.0f, 1.0f);
    GLDevice.glVertex2f(1280.0f, 0.0f);
    GLDevice.glTexCoord2f(1.0f, 0.0f);
    GLDevice.glVertex2f(1280.0f, 720.0f);
    GLDevice.glTexCoord2f(0.0f, 0.0f);
    GLDevice.glVertex2f(0.0f, 720.0f);
    GLDevice.glEnd();
}
