// What every test starts from, put back before each test.
#include "support/teststate.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "effects/hudlists.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/endtitle.h"
#include "frontend/extrasstate.h"
#include "frontend/frontstate.h"
#include "frontend/gallery.h"
#include "frontend/levelendrules.h"
#include "frontend/mainmenu.h"
#include "frontend/pagecache.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "frontend/selectionlists.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/text.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/random.h"
#include "shell/stats.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/levelend.h"
#include "world/objects.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A global's bytes as the program starts with them. Every global named here is constant-initialised, so its
// bytes are those of the program's start when the copy is taken, before main.
struct Initial {
    void* address;
    size_t size;
    std::vector<unsigned char> bytes;
};

template <typename T>
Initial initial(T& global)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&global);
    return {&global, sizeof global, std::vector<unsigned char>(p, p + sizeof global)};
}

// The calls between the subsystems, the game's mode, the screens and where each menu stands, the results page
// and its bonus table.
std::vector<Initial> initialGlobals()
{
    return {initial(gameHooks),
            initial(levelEndRules),
            initial(GAME_STATE_OLD),
            initial(CURRENT_SCREEN),
            initial(OLD_SCREEN),
            initial(NEXT_SCREEN),
            initial(PREPAUSE_SCREEN),
            initial(LEADERBOARD_SCREEN),
            initial(SHOW_VIDEO_FLAG),
            initial(BNK_MUSIC),
            initial(PAUSE_INDEX),
            initial(SELECT_INDEX),
            initial(SELECT_TUT_INDEX),
            initial(titleScreenPos),
            initial(CURRENT_LEVEL),
            initial(REPLAY_SPEED),
            initial(EASY_FLAG),
            initial(TUTORIAL_FLAG),
            initial(TUTORIAL_PLAYBACK),
            initial(in_cur),
            initial(in_old),
            initial(LANG_DIR),
            initial(bonusToBeat),
            initial(END_TIMER),
            initial(EP_HM_TIMER),
            initial(EP_RIP_TIMER),
            initial(EPRank),
            initial(EPRipTutorial_FLAG),
            initial(EPRipArt_FLAG),
            initial(EPRipLevel_FLAG),
            initial(MAIN_INDEX),
            initial(PLAY_INDEX),
            initial(EXTRA_INDEX),
            initial(EXTRA_INDEX_OLD),
            initial(EXTRA_IN_TOOLBAR),
            initial(extraXOffset),
            initial(EXTRA_LVL_INDEX),
            initial(EXTRA_BB_INDEX),
            initial(EXTRA_GAL_INDEX),
            initial(EXTRA_VID_INDEX),
            initial(extraUpArrowY),
            initial(extraDnArrowY),
            initial(SELECTION_MESSAGE_FLAG),
            initial(selectYOffset),
            initial(selectionLeftOffset),
            initial(selectionRightOffset),
            initial(selTextPos),
            initial(selecttutXPos),
            initial(GAL_MAG_FLAG),
            initial(GAL_MENU_FLAG),
            initial(galleryPosX),
            initial(galleryPosY)};
}

const std::vector<Initial> startGlobals = initialGlobals();

std::vector<std::string> environment()
{
    std::vector<std::string> vars;
    for (char** e = environ; *e; e++)
        vars.emplace_back(*e);
    return vars;
}

const std::vector<std::string> startEnvironment = environment();

void restoreEnvironment()
{
    clearenv();
    for (const std::string& v : startEnvironment) {
        size_t eq = v.find('=');
        if (eq != std::string::npos)
            setenv(v.substr(0, eq).c_str(), v.c_str() + eq + 1, 1);
    }
}

// The content folder the game finds by itself: beside the program.
void contentBesideTheProgram()
{
    char* p = SDL_GetBasePath();
    folderSetBaseDirectory(p ? p : "./");
    SDL_free(p);
}

// Each test starts from the program's start; the folders the tests made go at the program's end, but for a failed
// test's.
struct ResetBeforeEachTest : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        testFoldersTestStart();
        resetTestState();
    }
    void OnTestEnd(const testing::TestInfo& test) override { testFoldersTestEnd(test.result()->Failed()); }
    void OnTestProgramEnd(const testing::UnitTest&) override { removeTestFolders(); }
};

const bool resetRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

} // namespace

void forgetGlObjects()
{
    tmpFBO1 = tmpTexture1 = tmpDepthbuffer1 = tmpFBO2 = tmpTexture2 = tmpDepthbuffer2 = 0;
    fboBuilt = RenderTargetSizes{};
    FBO_INIT_FLAG = 0;
    fboBound = TARGET_WINDOW;
    program1 = vertexShaderid1 = fragmentShaderid1 = program2 = vertexShaderid2 = fragmentShaderid2 = 0;
    OverlayGL = flameGL = 0;
    font.texture = outTextureJ = 0;
    glslProgramLinked[0] = glslProgramLinked[1] = 0;
    for (auto& builds : glslVariants)
        for (GlslVariant& v : builds)
            v = GlslVariant{};
    glslPaperVariants[0] = glslPaperVariants[1] = GlslVariant{};
    for (auto& builds : glslRestVariants)
        for (GlslVariant& v : builds)
            v = GlslVariant{};
    for (GlslVariant& v : glslPremixedVariants)
        v = GlslVariant{};
    glslPremixedPaperVariant = GlslVariant{};
    for (GlslVariant& v : glslPremixedRestVariants)
        v = GlslVariant{};
    glslDropFilmMixNames();
    paperTextureGL = paperTextureDL = 0;
    paperTexelsW = paperTexelsH = 0;
    pageCacheDropNames();
    parallaxDropBackdropNames();
    renderDropKeptPaperNames();
    hudDropKeptFrameNames();
    mapDropPictureTextureNames();
    // The movie's planes: the game makes them once and keeps them for its one context, so a movie in a later
    // test would upload into textures that context never had.
    std::free(YUVData);
    YUVData = nullptr;
    videoFrameGL[0] = videoFrameGL[1] = videoFrameGL[2] = 0;
    prevFmt = -1;
}

void resetTestState()
{
    // The process: its environment (a test may have set SDL_VIDEODRIVER, which the game processes that later
    // tests start would inherit), a new per-user folder, the content beside the program.
    restoreEnvironment();
    freshHome();
    contentBesideTheProgram();
    logForgetNotes();
    // The calls between the subsystems and the screens' and the lessons' state at the program's start.
    for (const Initial& g : startGlobals)
        memcpy(g.address, g.bytes.data(), g.size);
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
    tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;
    tutorialLevelStart();
    // An empty world: no agents and no object sets, no map, empty pools, the level start's step state.
    aiCleanup();
    checkpointAI = AiAgent{};
    CHECKPOINT_FLAG = 0;
    INTERNAL_srand(0);
    scoreLevelStart();
    ScoreClear();
    clearParticle();
    gibClear();
    levelStatsClear();
    girlLevelStart();
    levelendLevelStart();
    cameraLevelStart();
    postEffectsLevelStart();
    sndLevelStart();
    nukeInput();
    memset(playSound, 0, sizeof playSound);
    // What was drawn with: every module's GL objects are let go through the recorder (an earlier test's context
    // may be gone, and a name kept from it would delete what a new context gave the same name), the normal sprite
    // set is put back, the screens' pages, the map, the layers and the frame table emptied; no GL table.
    glRecorderInstall();
    renderPrefetchEnd(); // pictures an earlier test asked for ahead and never loaded
    guestSetFrames(0);
    for (int t = 0; t < GUEST_TEXTURE_COUNT; t++)
        guestKeepTexture(t, 0, nullptr, 0, 0);
    screensCleanup();
    clearImagesObject();
    clearFrames();
    renderCleanup();
    forgetGlObjects();
    GLDevice = GLDeviceTable{};
    glTrace.clear();
    glTrace.shrink_to_fit();
}
