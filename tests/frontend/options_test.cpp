// The general options page: what each option leaves in config.txt, the volume ramp, the name entry, the
// language reload, the data reset, the music preview, and a walk through every option page.
#include "frontend/mainmenu.h"
#include "frontend/menulists.h"
#include "frontend/progress.h"
#include "frontend/textures.h"
#include "optionsfixture.h"
#include "render/image.h"
#include "shell/checkpoint.h"
#include "shell/folders.h"
#include "shell/log.h"
#include "shell/scores.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// Types text into the running name entry in one update, with the key the input step reports with it.
void typeName(const char* text, int32_t key = 0)
{
    // The format string keeps a percent sign in the text literal, and the size bound cuts text
    // that is longer than the buffer.
    snprintf(NAME_STRING, sizeof NAME_STRING, "%s", text);
    NAMEINPUT_KEY = key;
    pass();
}

} // namespace

TEST_F(OptionsTest, EachOptionReachesConfigTxtWhenThePageIsLeft)
{
    // One option driven by its own inputs, and the lines that config.txt must then contain.
    struct Row {
        const char* what;
        std::function<void()> drive; // starts and ends on the general page
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        {"the name Zoë",
         [] {
             opMainIndex = OPT_PLAYER_NAME;
             pass(ACCEPT);
             for (int i = 0; i < 7; i++)
                 typeName("", 8); // "Player1" away
             // The file holds the name as the hex of its UTF-8 bytes: Z is 5a, o is 6f and ë is c3
             // ab, which gives 5a6fc3ab.
             typeName("Zo\xc3\xab");
             typeName("", 13);
         },
         {"NAME = 5a6fc3ab\n"}},
        {"three held updates on the music volume",
         [] {
             // The step grows by 0.0001 with each held update, so three take off 0.0001 + 0.0002 +
             // 0.0003 = 0.0006 and leave 0.999400. The second wanted line shows that the effects
             // volume did not move along.
             opMainIndex = OPT_MUSIC_VOLUME;
             passes({LEFT, HOLD_LEFT, HOLD_LEFT});
         },
         {"SND_MUSIC_VOL = 0.999400\n", "SND_SFX_VOL = 1.000000\n"}},
        {"the effects volume down to nothing",
         [] {
             // 200 growing steps add up to 2.01, about twice the full range, so the volume reaches
             // zero and has to stay there rather than go negative.
             opMainIndex = OPT_SFX_VOLUME;
             for (int i = 0; i < 200; i++)
                 pass(HOLD_LEFT);
         },
         {"SND_SFX_VOL = 0.000000\n"}},
        {"the restart warning",
         [] {
             opMainIndex = OPT_RESTART_WARNING;
             pass(RIGHT);
         },
         {"RESTART_WARNING_FLAG = 0\n"}},
        {"the language, applied",
         [] {
             // ACCEPT starts the reload, which takes one update per step. The loop lets it finish,
             // as the row check below requires LANG_STEP to be back at -1.
             opMainIndex = OPT_LANGUAGE;
             passes({LEFT, ACCEPT});
             for (int i = 0; i < LANG_STEPS; i++)
                 pass();
         },
         {"LANGUAGE = 1\n"}},
        {"the video page's toggles",
         [] {
             // This row sets no index and relies on SetUp leaving the cursor on the item that
             // opens the video page. The last four items are changed with RIGHT and LEFT in turn,
             // so both directions are seen to switch a toggle.
             pass(ACCEPT);
             passes({DOWN, DOWN, DOWN, RIGHT, DOWN, LEFT, DOWN, RIGHT, DOWN, LEFT, CANCEL});
         },
         {"SHADER_FLAG = 0\n", "PARALLAX_FLAG = 0\n", "DRAW_PAPER_TEXTURE = 0\n", "VSYNCH_FLAG = 0\n"}},
        {"a look key rebound",
         [] {
             // The first ACCEPT opens the controls page and the second starts waiting for a key.
             // The key is then placed in inLastKey by hand and picked up by the NONE update; 113
             // is the code of q.
             opMainIndex = OPT_CONTROLS;
             passes({ACCEPT, ACCEPT});
             inLastKey = SDLK_q;
             passes({NONE, CANCEL});
         },
         {"IN_KB_C_UP = 113\n"}},
        {"the dead zone and the rumble with a controller",
         [] {
             INPUT_TYPE = 1;
             opMainIndex = OPT_CONTROLS;
             passes({ACCEPT, LEFT, LEFT, DOWN, ACCEPT, RIGHT, ESCAPE, DOWN, ACCEPT, LEFT, LEFT, ESCAPE, CANCEL});
         },
         {"DO_RUMBLE = 0\n", "JOYSTICK_DEADZONE = 8\n"}},
    };
    for (const Row& r : rows) {
        // The framework runs SetUp once per test, so it is called again here to give each row
        // fresh settings.
        SetUp();
        r.drive();
        // These three stop the test if a row left a page, a name entry or a reload open, because
        // the CANCEL below would then act on that instead of leaving the options.
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS) << r.what;
        ASSERT_EQ(NAMEINPUT_FLAG, 0) << r.what;
        ASSERT_EQ(LANG_STEP, -1) << r.what;
        // The cursor is moved first because CANCEL can do more on other items: on the language
        // item it also puts the old language back.
        opMainIndex = OPT_VIDEO;
        pass(CANCEL);
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN) << r.what;
        // The wanted lines include their newline, so a longer value that merely starts with the
        // same digits does not match.
        std::string text = config();
        for (const std::string& line : r.lines)
            EXPECT_NE(text.find(line), std::string::npos) << r.what << ": no " << line << " in\n" << text;
    }
}

TEST_F(OptionsTest, VolumeRampsWhileHeldAndStartsAgainAfterARelease)
{
    opMainIndex = OPT_MUSIC_VOLUME;
    SND_MUSIC_VOL = 0.0f;
    int updates = 0;
    // The limit of 1000 ends the loop if the volume ever stops rising.
    while (SND_MUSIC_VOL < 1.0f && updates < 1000) {
        pass(updates == 0 ? RIGHT : HOLD_RIGHT);
        updates++;
    }
    // After n updates the sum is 0.0001 * n * (n + 1) / 2: 0.987 after 140 and 1.0011 after 141.
    // The exact 1.0 checked next shows that the excess is cut off.
    EXPECT_EQ(updates, 141) << "0.0001, 0.0002 ... summed pass 1.0 at the 141st update";
    EXPECT_EQ(SND_MUSIC_VOL, 1.0f);
    EXPECT_EQ(SND_FORCE_VOLUME_CHANGE, 1);
    EXPECT_EQ(soundsRaised(SND_CLAWBLOCK), 0) << "the music item has no sample";

    // Released for one update, the step starts again from 0.0001.
    pass();
    pass(LEFT);
    EXPECT_FLOAT_EQ(SND_MUSIC_VOL, 0.9999f);
    // Holding the other way straight away carries the step over: the volume keeps going down for a while.
    passes({HOLD_LEFT, HOLD_LEFT});
    // The press and two held updates have built up a step downwards, so one update the other way
    // is not enough to turn it round.
    float before = SND_MUSIC_VOL;
    pass(HOLD_RIGHT);
    EXPECT_LT(SND_MUSIC_VOL, before);

    // The effects sample sounds on the press only.
    opMainIndex = OPT_SFX_VOLUME;
    pass(LEFT);
    EXPECT_EQ(soundsRaised(SND_CLAWBLOCK), 1);
    // Cleared by hand, or the flag raised by the press would still be counted after the held
    // update.
    playSound[SND_CLAWBLOCK] = 0;
    pass(HOLD_LEFT);
    EXPECT_EQ(soundsRaised(SND_CLAWBLOCK), 0);
}

TEST_F(OptionsTest, NameEntryByTypedTextAndKeys)
{
    // Four characters in five bytes, since the last one takes two. The rows below count on both
    // numbers.
    const std::string old = "Old\xc3\xa9";
    // The input of one update: typed text, a key code and a menu press. When text and a key come
    // together, the key is applied first.
    struct Step {
        const char* text;
        int32_t key;
        Menu menu;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::string name;  // STM_NAME afterwards
        bool stillRunning; // the entry has not ended
    };
    // The steps store plain pointers, so this string has to live as long as the table that points
    // into it.
    const std::string long300(300, 'a');
    // Some rows traced: three Backspaces after a three-byte character and x remove the x, that
    // character and the é, leaving Old. In the next row four empty the name, the fifth finds
    // nothing, and the last comes with ab, which is then added. For Olz the first takes the é and
    // the second the d before z is added. The long paste has room for 255 - 5 = 250 letters.
    // Literals are split after some hex escapes because a following b, c or d would be read as
    // another hex digit.
    const std::vector<Row> rows = {
        {"typed, then Return", {{"Zo", 0, NONE}, {"\xc3\xab", 0, NONE}, {"", 13, NONE}}, old + "Zo\xc3\xab", false},
        {"Backspace takes whole characters of two and three bytes",
         {{"\xe3\x81\x8bx", 0, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}},
         "Old",
         true},
        {"Backspace on an empty name does nothing",
         {{"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"ab", 8, NONE}},
         "ab",
         true},
        {"text of the same update comes after the deletion", {{"", 8, NONE}, {"z", 8, NONE}}, "Olz", true},
        {"Escape brings back the name as it was, deletions too",
         {{"", 8, NONE}, {"q", 0, NONE}, {"", 27, NONE}},
         old,
         false},
        {"cancel likewise", {{"xyz", 0, NONE}, {"", 0, CANCEL}}, old, false},
        {"accept keeps what stands", {{"!", 0, NONE}, {"", 0, ACCEPT}}, old + "!", false},
        {"an emptied name is refused and the entry goes on",
         {{"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"", 8, NONE}, {"", 13, NONE}},
         "",
         true},
        {"a four-byte character is kept whole",
         {{"a\xf0\x9f\x98\x80"
           "b",
           0, NONE}},
         old +
             "a\xf0\x9f\x98\x80"
             "b",
         true},
        {"control characters and DEL are dropped", {{"\tA\nB\x7f\r", 0, NONE}}, old + "AB", true},
        {"stray continuation bytes and overlong forms are dropped",
         {{"\x80"
           "c\xc0\xaf"
           "d\xed\xa0\x80",
           0, NONE}},
         old + "cd",
         true},
        {"an overlong paste stops at 255 bytes",
         {{long300.c_str(), 0, NONE}},
         old + std::string(255 - old.size(), 'a'),
         true},
    };
    for (const Row& r : rows) {
        SetUp();
        // Has to come after SetUp and before the ACCEPT, since Escape and cancel bring back the
        // name that stood when the entry began.
        snprintf(STM_NAME, sizeof STM_NAME, "%s", old.c_str());
        opMainIndex = OPT_PLAYER_NAME;
        pass(ACCEPT);
        ASSERT_EQ(NAMEINPUT_FLAG, 1) << r.what;
        for (const Step& s : r.steps) {
            snprintf(NAME_STRING, sizeof NAME_STRING, "%s", s.text);
            NAMEINPUT_KEY = s.key;
            pass(s.menu);
        }
        EXPECT_EQ(std::string(STM_NAME), r.name) << r.what;
        EXPECT_EQ(NAMEINPUT_FLAG, r.stillRunning ? 1 : 0) << r.what;
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS) << r.what << ": the entry's cancel does not leave the page";
    }

    // A name of three-byte characters fills to the last whole one under 255 bytes.
    SetUp();
    // From an empty name, 85 characters of three bytes fill exactly 255 bytes and the other 15 of
    // the hundred are dropped. One Backspace then removes three bytes, which gives 252.
    STM_NAME[0] = '\0';
    opMainIndex = OPT_PLAYER_NAME;
    pass(ACCEPT);
    std::string many;
    for (int i = 0; i < 100; i++)
        many += "\xe3\x81\x8b";
    typeName(many.c_str());
    EXPECT_EQ(strlen(STM_NAME), 255u);
    typeName("", 8);
    EXPECT_EQ(strlen(STM_NAME), 252u);
}

TEST_F(OptionsTest, LanguageReloadRewritesThePicturesInPlaceOverSixteenUpdates)
{
    const std::string content = std::string(getenv("QUORVANE_BUILD_DIR")) + "/";
    ASSERT_TRUE(fileExists(content + "Content/1/Screens/scr_05_options.png")) << "the build writes the content";
    ASSERT_TRUE(folderSetBaseDirectory(content.c_str()));
    // Texture names of our own; the recorder needs no texture to exist.
    unsigned int* textures[] = {&selectGL, &globalGL,  &mainGL,    &extraGL,   &optionGenGL,  &easyEndGL,
                                &ripGL,    &instGL[0], &instGL[1], &instGL[2], &optionBackGL, &rankGL};
    // The twelve textures get the names 500 to 511, all different, so a bind call in the trace
    // tells which one is meant.
    unsigned int name = 500;
    for (unsigned int* t : textures)
        *t = name++;
    // The rank letters' normal texels, which the bonus levels restore from, start in language 0.
    int32_t tw, th;
    ASSERT_EQ(renderLoadImage(&rankImage, &rankWidth, &rankHeight, "Content/0/", "LevelSpecific/ranks0.png", &tw, &th),
              0u);
    // The texels of language 1, loaded separately as the reference for the comparison after the
    // reload.
    uint8_t* want = nullptr;
    int32_t w, h;
    ASSERT_EQ(renderLoadImage(&want, &w, &h, "Content/1/", "LevelSpecific/ranks0.png", &tw, &th), 0u);
    // If the two pictures were the same, the comparison at the end would pass without any reload.
    // The size of the second is used for both, so they must have equal dimensions.
    ASSERT_NE(memcmp(rankImage, want, (size_t)tw * th * 4), 0) << "the two languages' rank pictures differ";

    // Cancel on the language item puts the old language back without a reload.
    opMainIndex = OPT_PLAYER_NAME;
    pass(DOWN);
    ASSERT_EQ(opMainIndex, OPT_LANGUAGE);
    passes({LEFT});
    EXPECT_EQ(LANGUAGE, 1) << "the toggle acts at once";
    glTrace.clear();
    pass(CANCEL);
    EXPECT_EQ(LANGUAGE, 0);
    EXPECT_EQ(LANG_STEP, -1);
    // That CANCEL also left the options page, so the screen is put back by hand.
    CURRENT_SCREEN = SCREEN_OPTIONS;

    // Toggled and moved off: the reload runs, one step per update, with the cursor already on the next item.
    passes({RIGHT, DOWN});
    EXPECT_EQ(opMainIndex, OPT_DELETE_DATA);
    EXPECT_EQ(LANG_STEP, 0);
    glTrace.clear();
    for (int step = 0; step < LANG_STEPS; step++) {
        // UP would move the cursor and ACCEPT would open the delete confirmation, so the two
        // checks after the loop show that both were ignored.
        pass(step == 5 ? UP : step == 6 ? ACCEPT : NONE); // input during the reload is ignored
        EXPECT_EQ(LANG_STEP, step == LANG_STEPS - 1 ? -1 : step + 1);
    }
    EXPECT_EQ(opMainIndex, OPT_DELETE_DATA);
    EXPECT_EQ(OPTION_DELETE_CONFIRM_FLAG, 0);
    EXPECT_STREQ(LANG_DIR, "Content/1/");
    // A texture counts as rewritten if one of the seven calls after a bind of its name uploads
    // into the existing image.
    for (unsigned int* t : textures) {
        std::string bind = glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, *t);
        bool rewritten = false;
        for (size_t i = 0; i + 1 < glTrace.size(); i++)
            if (glTrace[i] == bind)
                for (size_t j = i + 1; j < glTrace.size() && j < i + 8; j++)
                    rewritten |= glTrace[j].rfind("glTexSubImage2D(", 0) == 0;
        EXPECT_TRUE(rewritten) << "texture " << *t << " got no new texels";
    }
    // A compiled list that binds a texture stores its name. Keeping the same names is what lets
    // the lists already built show the new pictures.
    for (const std::string& call : glTrace) {
        EXPECT_NE(call.rfind("glNewList(", 0), 0u) << "no list is built again: " << call;
        EXPECT_NE(call.rfind("glGenTextures(", 0), 0u) << "no texture is made again: " << call;
        EXPECT_NE(call.rfind("glDeleteTextures(", 0), 0u) << call;
    }
    EXPECT_EQ(memcmp(rankImage, want, (size_t)tw * th * 4), 0) << "the kept rank texels are the new language's";

    // Accept on the item with the language unchanged still runs all sixteen steps.
    opMainIndex = OPT_LANGUAGE;
    pass(ACCEPT);
    int updates = 0;
    while (LANG_STEP >= 0 && updates < 100) {
        pass();
        updates++;
    }
    EXPECT_EQ(updates, LANG_STEPS);
    // The loaded pictures are released here. rankImage is a global, so it is also nulled to keep
    // later code from using freed memory, and the made-up texture names go back to 0.
    free(want);
    free(rankImage);
    rankImage = nullptr;
    for (unsigned int* t : textures)
        *t = 0;
}

TEST_F(OptionsTest, DeletingAllDataRemovesOnlyTheGamesProgressFiles)
{
    initCheckpointFile();
    ASSERT_TRUE(scoresFileSave());
    const std::string save = userDir() + "savedata/";
    ASSERT_TRUE(fileExists(save + "scores.bin"));
    // Eleven levels in two modes give 22 checkpoint files, each of which has to be gone after the
    // deletion.
    for (int level = 1; level <= 11; level++)
        for (int easy = 0; easy <= 1; easy++)
            writeFile(checkpointFilePath(level, easy), std::string("\xff\xff\xff\xff", 4));
    saveConfig();
    // These sit in the same folder as the files to be deleted, so emptying the whole folder would
    // fail the test.
    writeFile(save + "LEADERBOARD01.LBD", "board");
    writeFile(save + "0101.sta", "replay");
    writeFile(save + "notes.txt", "the player's own");
    writeFile(userDir() + "other.txt", "the player's own");
    // Progress in memory is moved off its starting values too. The deletion must reset it as well,
    // or the next save would write the old progress back.
    LEVEL_FLAG[2] = PROGRESS_SEEN;
    BB_flag[5] = PROGRESS_NEW;
    TUT_FLAG[8] = PROGRESS_SEEN;

    opMainIndex = OPT_DELETE_DATA;
    // ACCEPT opens the confirmation, LEFT and DOWN are ignored, and CANCEL closes it without also
    // leaving the page.
    passes({ACCEPT, LEFT, DOWN, CANCEL});
    EXPECT_EQ(OPTION_DELETE_CONFIRM_FLAG, 0) << "cancel closes the confirmation";
    EXPECT_EQ(opMainIndex, OPT_DELETE_DATA) << "directions do nothing while it is open";
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    EXPECT_TRUE(fileExists(save + "scores.bin")) << "cancel leaves everything";
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_SEEN);

    // The first ACCEPT opens the confirmation again and the second one confirms it.
    passes({ACCEPT, ACCEPT});
    EXPECT_EQ(OPTION_DELETE_CONFIRM_FLAG, 0);
    EXPECT_FALSE(fileExists(save + "scores.bin"));
    for (int level = 1; level <= 11; level++)
        for (int easy = 0; easy <= 1; easy++)
            EXPECT_FALSE(fileExists(checkpointFilePath(level, easy))) << level << " " << easy;
    for (const char* kept : {"LEADERBOARD01.LBD", "0101.sta", "notes.txt"})
        EXPECT_TRUE(fileExists(save + kept)) << kept;
    EXPECT_TRUE(fileExists(userDir() + "config.txt"));
    EXPECT_TRUE(fileExists(userDir() + "other.txt"));
    EXPECT_EQ(LEVEL_FLAG[1], PROGRESS_NEW);
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_LOCKED);
    EXPECT_EQ(LEVEL_FLAG[14], PROGRESS_SEEN) << "bonus levels 14 to 16 stay open";
    EXPECT_EQ(BB_flag[5], PROGRESS_LOCKED);
    EXPECT_EQ(TUT_FLAG[0], PROGRESS_NEW);
    EXPECT_EQ(TUT_FLAG[8], PROGRESS_LOCKED);
}

TEST_F(OptionsTest, MusicPreviewOnlyWhenOpenedFromTheMainMenu)
{
    opMainIndex = OPT_CONTROLS;
    // The music volume is the item below the controls. DOWN arrives there and plays 1, the second
    // DOWN leaves and plays 0, UP returns for 1, and CANCEL leaves the page for the last 0.
    passes({DOWN, DOWN, UP, CANCEL});
    EXPECT_EQ(musicPlayed, (std::vector<int>{1, 0, 1, 0})) << "arriving plays the first level's, leaving the menus'";

    SetUp();
    // Everything else is the same as in the first half. This value alone turns the preview off and
    // makes CANCEL go back to the pause screen.
    PREPAUSE_SCREEN = SCREEN_PAUSE;
    opMainIndex = OPT_CONTROLS;
    passes({DOWN, DOWN, UP, CANCEL});
    EXPECT_TRUE(musicPlayed.empty()) << "opened from the pause the music never changes";
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_PAUSE);
    EXPECT_EQ(videosStarted, (std::vector<int>{VIDEO_PAGEBACK}));
}

// Every item of every option page, entered from the main menu and left back to it, each update drawn too.
TEST_F(OptionsTest, HeadlessWalkThroughEveryOptionPage)
{
    CURRENT_SCREEN = SCREEN_MAIN;
    MAIN_INDEX = MAIN_OPTIONS;
    pass(ACCEPT);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    // One DOWN per item goes once round the page, which is why the cursor is back on the video
    // item afterwards. LEFT and RIGHT come as a pair and undo each other on the language item,
    // where a reload would swallow the inputs that follow.
    for (int i = 0; i < OPTIONS_ITEMS; i++)
        passes({LEFT, RIGHT, DOWN});
    EXPECT_EQ(opMainIndex, OPT_VIDEO);
    pass(ACCEPT);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_VIDEO);
    for (int i = 0; i < VIDEO_OPTIONS_ITEMS; i++) {
        passes({LEFT, RIGHT});
        // While RES_TIMER is running it is answered with ACCEPT, so that the DOWN afterwards goes
        // to the page's items.
        while (RES_TIMER)
            pass(ACCEPT);
        pass(DOWN);
    }
    pass(CANCEL);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    pass(DOWN);
    pass(ACCEPT);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_CONTROL);
    // Switched with the page already open, so its items are walked with a controller in use.
    INPUT_TYPE = 1;
    for (int i = 0; i < 20; i++)
        passes({DOWN, RIGHT, LEFT, LEFT, UP});
    pass(CANCEL);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    pass(CANCEL);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
    EXPECT_TRUE(fileExists(userDir() + "config.txt"));
    // Covers the whole walk: no error may have been raised on any of the pages.
    EXPECT_EQ(errorRaised, 0);
}
