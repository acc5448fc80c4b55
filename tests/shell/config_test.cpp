// The folders and config.txt: the default file, each read rule, the written form and the folder rules.
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/testhome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Checks the path of settings from config.txt into the shell's global variables and back, and the
// folders these files live in. A test puts a config.txt in a fresh HOME, or lets initConfig write
// one, then compares the globals, the bytes of the file and errorLog.txt. The settings, the
// environment and the cached folder names are shared by the whole process, so the HOME has to be
// set up before initConfig runs, and a check has to be made before the next read overwrites the
// globals. DEFAULT_FILE is compared byte for byte, so the order of its lines and its number
// formats matter as much as the values.
const char DEFAULT_FILE[] = "NAME = 506c6179657231\n"
                            "LANGUAGE = 0\n"
                            "FIT_TO_SCREEN = 0\n"
                            "FULLSCREEN = 1\n"
                            "SCREEN_X = 1280\n"
                            "SCREEN_Y = 720\n"
                            "VSYNCH_FLAG = 1\n"
                            "SHADER_FLAG = 2\n"
                            "DRAW_PAPER_TEXTURE = 1\n"
                            "DO_RUMBLE = 1\n"
                            "SOUND_FLAG = 1\n"
                            "PARALLAX_FLAG = 1\n"
                            "MAX_TEXTURE_SIZE = 4096\n"
                            "RESTART_WARNING_FLAG = 1\n"
                            "SND_MUSIC_VOL = 1.0\n"
                            "SND_SFX_VOL = 1.0\n"
                            "IN_GP_ATTACK = 1\n"
                            "IN_GP_JUMP = 0\n"
                            "IN_KB_M_UP = 1073741906\n"
                            "IN_KB_M_DN = 1073741905\n"
                            "IN_KB_M_LF = 1073741904\n"
                            "IN_KB_M_RT = 1073741903\n"
                            "IN_KB_ATTACK = 120\n"
                            "IN_KB_JUMP = 122\n"
                            "IN_KB_C_UP = 119\n"
                            "IN_KB_C_DN = 115\n"
                            "IN_KB_C_LF = 97\n"
                            "IN_KB_C_RT = 100\n"
                            "CONTROLLER_INDEX = 0\n"
                            "JOYSTICK_DEADZONE = 10\n"
                            "INPUT_FORCEGLYPHS = -1\n"
                            "INPUT_GLYPHREGION = 0\n"
                            "WAIT_TIME_DELAY = 62\n"
                            "FORCE_30FPS = 0\n"
                            "FORCE_SUPERSAMPLE = 0\n"
                            "FMOD_DRIVER_ID = 0\n";

// What saveConfig writes with every setting at its default: the default file with the volumes in
// "%f" form and without the two glyph lines.
std::string savedDefaults()
{
    std::string text = DEFAULT_FILE;
    // Swaps the first match only, and leaves the text alone when there is none. A default line
    // that changes without its pattern here is therefore not noticed in this helper; the byte
    // count checked in SaveWritesTheSavedForm is what shows it.
    auto replace = [&text](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    replace("SND_MUSIC_VOL = 1.0\n", "SND_MUSIC_VOL = 1.000000\n");
    replace("SND_SFX_VOL = 1.0\n", "SND_SFX_VOL = 1.000000\n");
    replace("INPUT_FORCEGLYPHS = -1\nINPUT_GLYPHREGION = 0\n", "");
    return text;
}

// Asks for the folder on each call instead of keeping it, so the path follows the HOME that the
// latest freshHome set. userDir ends in a slash, which is why the file name is appended directly.
std::string configFile() { return userDir() + "config.txt"; }

// Starts with a fresh HOME whose config.txt holds the text, and reads it.
void readConfigText(const std::string& text)
{
    freshHome();
    std::string dir = userDir();
    // The folder has to exist before writeFile can put a file in it, since initConfig, which could
    // make it, runs only afterwards. The quotes keep a path with spaces in one piece.
    system(("mkdir -p '" + dir + "'").c_str());
    writeFile(dir + "config.txt", text);
    initConfig();
}

} // namespace

// With no config.txt, initConfig writes the defaults and also applies them. The file keeps
// FULLSCREEN = 1 while the variable holds 4097, so the conversion is made in memory and must not
// leak into the file. No .tmp file may be left behind.
TEST(Config, FirstStartWritesTheDefaultFile)
{
    freshHome();
    initConfig();
    EXPECT_EQ(readFile(configFile()), DEFAULT_FILE);
    EXPECT_EQ(FULLSCREEN, 4097);
    EXPECT_STREQ(LANG_DIR, "Content/0/");
    EXPECT_STREQ(STM_NAME, "Player1");
    EXPECT_FALSE(fileExists(configFile() + ".tmp"));
}

TEST(Config, EachReadRule)
{
    // One config.txt text with the condition it must lead to. The condition is a function because
    // it reads globals that are right only after this case's file has been read; a plain bool
    // would be worked out while the table is built.
    struct Case {
        std::string file;
        std::function<bool()> holds;
        const char* what;
    };
    // Two outcomes need telling apart. A number that parses may be converted: SHADER_FLAG 3
    // becomes 0, not its default 2, and a volume of 1.5 becomes 1.0. Text that does not parse is
    // skipped and leaves the default, as 12abc leaves SCREEN_X at 1280. That case follows one that
    // set SCREEN_X to 1024, so it also shows that initConfig puts the defaults back before it
    // reads.
    const Case cases[] = {
        {"LANGUAGE = 5\n", [] { return LANGUAGE == 0 && std::string(LANG_DIR) == "Content/0/"; }, "LANGUAGE 5 -> 0"},
        {"LANGUAGE = -1\n", [] { return LANGUAGE == 0 && std::string(LANG_DIR) == "Content/0/"; }, "LANGUAGE -1 -> 0"},
        {"LANGUAGE = 1\n", [] { return LANGUAGE == 1 && std::string(LANG_DIR) == "Content/1/"; }, "LANGUAGE 1"},
        {"FULLSCREEN = 1\n", [] { return FULLSCREEN == 4097; }, "FULLSCREEN 1 -> 4097"},
        {"FULLSCREEN = 2\n", [] { return FULLSCREEN == 0; }, "FULLSCREEN 2 -> 0"},
        {"FIT_TO_SCREEN = 2\nSHADER_FLAG = 3\n", [] { return FIT_TO_SCREEN == 2 && SHADER_FLAG == 0; }, "keep 1 and 2"},
        {"SOUND_FLAG = 7\nDRAW_PAPER_TEXTURE = 0\n", [] { return SOUND_FLAG == 1 && DRAW_PAPER_TEXTURE == 0; },
         "zero if zero, else one"},
        {"VSYNCH_FLAG = 2\nFORCE_30FPS = 1\n", [] { return VSYNCH_FLAG == 0 && FORCE_30FPS == 1; }, "one if one"},
        {"SND_MUSIC_VOL = 1.5\n", [] { return SND_MUSIC_VOL == 1.0f; }, "volume 1.5 -> 1.0"},
        {"SND_SFX_VOL = -2\n", [] { return SND_SFX_VOL == 0.0f; }, "volume -2 -> 0.0"},
        {"SND_SFX_VOL = 0.25\n", [] { return SND_SFX_VOL == 0.25f; }, "volume 0.25"},
        {"INPUT_FORCEGLYPHS = 7\n", [] { return INPUT_FORCEGLYPHS == -1; }, "glyphs 7 leaves -1"},
        {"INPUT_FORCEGLYPHS = 2\n", [] { return INPUT_FORCEGLYPHS == 2; }, "glyphs 2"},
        {"DEBUG_FLAG = 2\n", [] { return DEBUG_FLAG == 0; }, "DEBUG_FLAG 2 leaves debug off"},
        {"DEBUG_FLAG = 1\n", [] { return DEBUG_FLAG == 1 && SHOW_FPS == 0; }, "DEBUG_FLAG 1"},
        {"NAME = 506c6179657231\n", [] { return std::string(STM_NAME) == "Player1"; }, "NAME Player1"},
        {"NAME = 41\n", [] { return std::string(STM_NAME) == "A"; }, "NAME 41"},
        {"NAME = 414\n", [] { return std::string(STM_NAME) == "A"; }, "NAME 414: odd digit dropped"},
        {"NAME = c3a9\n", [] { return std::string(STM_NAME) == "\xc3\xa9"; }, "NAME of non-ASCII bytes"},
        {"NAME = \nLANGUAGE = 1\n", [] { return STM_NAME[0] == 0 && LANGUAGE == 1; }, "empty NAME keeps the next line"},
        {"JOYSTICK_DEADZONE = 4\n", [] { return JOYSTICK_DEADZONE == 4 * 0.05f; }, "dead zone 4 -> 0.2"},
        {"IN_GP_ATTACK = 7\nIN_GP_JUMP = 3\n", [] { return inArray[IN_GP_ATTACK] == 7 && inArray[IN_GP_JUMP] == 3; },
         "pad buttons 0..7 kept"},
        {"IN_GP_ATTACK = 8\nIN_GP_JUMP = -1\n", [] { return inArray[IN_GP_ATTACK] == 1 && inArray[IN_GP_JUMP] == 0; },
         "a pad button outside 0..7 takes its default"},
        {"SCREEN_X = 800\nSCREEN_X = 1024\n", [] { return SCREEN_X == 1024; }, "the last of a key twice"},
        {"IN_KB_JUMP = 32\nUNKNOWN_KEY = 5\n", [] { return inArray[IN_KB_JUMP] == 32; }, "unknown key skipped"},
        {"SCREEN_X = abc\nSCREEN_Y = 600\n", [] { return SCREEN_X == 1280 && SCREEN_Y == 600; },
         "a value that does not parse is skipped"},
        {"SCREEN_X = 12abc\n", [] { return SCREEN_X == 1280; }, "a value with trailing junk is skipped"},
        {"SCREEN_X = 99999999999\n", [] { return SCREEN_X == 1280; }, "an out-of-range value is skipped"},
        {std::string(300, 'K') + " = 1\nSCREEN_Y = 600\n", [] { return SCREEN_Y == 600; },
         "an over-long word is skipped with its line"},
        {"NAME = " + std::string(600, 'a') + "\nLANGUAGE = 1\n",
         [] { return std::string(STM_NAME) == "Player1" && LANGUAGE == 1; }, "an over-long NAME is skipped"},
        {"", [] { return SCREEN_X == 1280 && FULLSCREEN == 4097; }, "an empty file keeps the defaults"},
    };
    for (const Case& c : cases) {
        const std::string& text = c.file;
        readConfigText(text);
        EXPECT_TRUE(c.holds()) << c.what;
        // Reading corrects the variables only; the player's text stays, wrong values and unknown
        // keys included, until something calls saveConfig.
        EXPECT_EQ(readFile(configFile()), text) << c.what << ": the file must not be rewritten at start-up";
    }
}

TEST(Config, AValueASettingCannotWorkWithTakesItsDefaultWithALogLine)
{
    const char* NOTE = "A setting in config.txt cannot work and takes its default: ";
    // Values on both sides of a limit are tried: 63 is refused and 64 kept for MAX_TEXTURE_SIZE,
    // 288 kept and 289 refused for WAIT_TIME_DELAY. Unlike a volume, a refused number is not moved
    // to the nearest limit: SCREEN_Y = 99999 gives the default 720, not 16384.
    const struct {
        const char* line;
        int32_t* setting;
        int32_t want;
        const char* note; // the log's line, or null when the value is kept without one
    } cases[] = {
        {"MAX_TEXTURE_SIZE = 0\n", &MAX_TEXTURE_SIZE, 4096,
         "MAX_TEXTURE_SIZE = 0 (it works with 64 to 2147483647), so it is 4096\n"},
        {"MAX_TEXTURE_SIZE = 63\n", &MAX_TEXTURE_SIZE, 4096, "MAX_TEXTURE_SIZE = 63 "},
        {"MAX_TEXTURE_SIZE = 64\n", &MAX_TEXTURE_SIZE, 64, nullptr},
        {"MAX_TEXTURE_SIZE = 100000\n", &MAX_TEXTURE_SIZE, 100000, nullptr},
        {"SCREEN_X = -5\n", &SCREEN_X, 1280, "SCREEN_X = -5 (it works with 320 to 16384), so it is 1280\n"},
        {"SCREEN_X = 320\n", &SCREEN_X, 320, nullptr},
        {"SCREEN_Y = 99999\n", &SCREEN_Y, 720, "SCREEN_Y = 99999 (it works with 180 to 16384), so it is 720\n"},
        {"SCREEN_Y = 179\n", &SCREEN_Y, 720, "SCREEN_Y = 179 "},
        {"SCREEN_Y = 16384\n", &SCREEN_Y, 16384, nullptr},
        {"WAIT_TIME_DELAY = -16\n", &WAIT_TIME_DELAY, 62, "WAIT_TIME_DELAY = -16 (it works with 0 to 288), so it is 62\n"},
        {"WAIT_TIME_DELAY = 289\n", &WAIT_TIME_DELAY, 62, "WAIT_TIME_DELAY = 289 "},
        {"WAIT_TIME_DELAY = 0\n", &WAIT_TIME_DELAY, 0, nullptr},
        {"WAIT_TIME_DELAY = 288\n", &WAIT_TIME_DELAY, 288, nullptr},
    };
    for (const auto& c : cases) {
        readConfigText(c.line);
        EXPECT_EQ(*c.setting, c.want) << c.line;
        // The log belongs to this case alone, because readConfigText moved to a fresh HOME.
        // Without that, the check for an empty log would fail after the first refused value.
        std::string log = readFile(userDir() + "errorLog.txt");
        if (c.note)
            EXPECT_NE(log.find(NOTE + std::string(c.note)), std::string::npos) << c.line << log;
        else
            EXPECT_EQ(log, "") << c.line;
        EXPECT_EQ(readFile(configFile()), c.line) << "the file is left as it is";
    }
    // The three together, as a player's file had them: each is put right, with a line of its own.
    readConfigText("MAX_TEXTURE_SIZE = 0\nSCREEN_X = -5\nSCREEN_Y = 99999\n");
    EXPECT_EQ(MAX_TEXTURE_SIZE, 4096);
    EXPECT_EQ(SCREEN_X, 1280);
    EXPECT_EQ(SCREEN_Y, 720);
    std::string log = readFile(userDir() + "errorLog.txt");
    // The space after each number ends the match there, so a logged value that merely starts with
    // the same digits does not pass.
    for (const char* key : {"MAX_TEXTURE_SIZE = 0 ", "SCREEN_X = -5 ", "SCREEN_Y = 99999 "})
        EXPECT_NE(log.find(NOTE + std::string(key)), std::string::npos) << key << " in " << log;
}

TEST(Config, DebugModeEchoesTheSettings)
{
    // The echo shows the dead zone as the variable holds it, 10 x 0.05 = 0.500000, but FULLSCREEN
    // as the file gives it. Debug mode is switched on by the file itself, yet the echo must also
    // contain NAME, which this file does not set.
    readConfigText("DEBUG_FLAG = 1\nJOYSTICK_DEADZONE = 10\n");
    std::string log = readFile(userDir() + "errorLog.txt");
    EXPECT_NE(log.find("\n\n\nCurrent Time:  "), std::string::npos);
    EXPECT_NE(log.find("NAME:  Player1\n"), std::string::npos);
    EXPECT_NE(log.find("FULLSCREEN:  1\n"), std::string::npos) << "echoed before the 4097 conversion";
    EXPECT_NE(log.find("JOYSTICK_DEADZONE:  0.500000\n"), std::string::npos);
    EXPECT_NE(log.find("STANDALONE_FLAG:  1\nFORCE_30FPS:  0\n"), std::string::npos);
    EXPECT_EQ(log.find("DEBUG_FLAG:"), std::string::npos);
    EXPECT_EQ(log.find("MS_60:"), std::string::npos);

    // Only the value 1 turns debug on. The fresh HOME has no log from the read above, so a file
    // found here could only come from this one.
    readConfigText("DEBUG_FLAG = 2\n");
    EXPECT_FALSE(fileExists(userDir() + "errorLog.txt"));
}

TEST(Config, SaveWritesTheSavedForm)
{
    freshHome();
    initConfig();
    saveConfig();
    EXPECT_EQ(readFile(configFile()), savedDefaults());
    // Worked from the default file's 36 lines and 686 bytes: each volume grows by 5 bytes (1.0 to
    // 1.000000), and the two glyph lines take away 23 + 22, so 686 + 10 - 45 = 651.
    EXPECT_EQ(savedDefaults().size(), 651u) << "34 lines, 651 bytes";

    // These settings are missing from the saved defaults and are written once they differ from
    // their default. LEFT_STICK_X_AXIS is left untouched as the counterexample, and
    // INPUT_FORCEGLYPHS stays out of the file even when changed.
    LEFT_STICK_Y_AXIS = 4;
    JOYSTICK_PAUSE_BUTTON = 9;
    DEBUG_FLAG = 1;
    INPUT_FORCEGLYPHS = 2;
    SND_MUSIC_VOL = 0.5f;
    saveConfig();
    std::string saved = readFile(configFile());
    // Searching for the five lines as one text also fixes their order and shows that nothing is
    // written between them.
    EXPECT_NE(saved.find("JOYSTICK_DEADZONE = 10\nLEFT_STICK_Y_AXIS = 4\nJOYSTICK_PAUSE_BUTTON = 9\n"
                         "DEBUG_FLAG = 1\nWAIT_TIME_DELAY = 62\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("LEFT_STICK_X_AXIS"), std::string::npos);
    EXPECT_EQ(saved.find("INPUT_FORCEGLYPHS"), std::string::npos);
    EXPECT_NE(saved.find("SND_MUSIC_VOL = 0.500000\n"), std::string::npos);
    EXPECT_NE(saved.find("FULLSCREEN = 1\n"), std::string::npos) << "4097 is saved as 1";
    EXPECT_FALSE(fileExists(configFile() + ".tmp"));
}

TEST(Config, NameAndDeadZoneRoundTrip)
{
    // The file holds whole twentieths and the variable a float, so saving has to undo the 0.05
    // scale exactly: 7 is read as about 0.35 and must be written as 7 again.
    for (int n = 0; n <= 20; n++) {
        readConfigText("JOYSTICK_DEADZONE = " + std::to_string(n) + "\n");
        saveConfig();
        EXPECT_NE(readFile(configFile()).find("JOYSTICK_DEADZONE = " + std::to_string(n) + "\n"), std::string::npos)
            << "dead zone " << n;
    }
    // Each step of -0.05 from 0.5 (the control options' step) leaves a single-precision value a little off its
    // twentieth; rounded, every start reads back the value shown, never 0.05 less.
    readConfigText("JOYSTICK_DEADZONE = 10\n");
    for (int n = 9; n >= 2; n--) {
        JOYSTICK_DEADZONE -= 0.05f;
        saveConfig();
        EXPECT_NE(readFile(configFile()).find("JOYSTICK_DEADZONE = " + std::to_string(n) + "\n"), std::string::npos)
            << "stepped down to " << n;
        // Reads back the file just saved, without a fresh HOME, so the next step starts from n x
        // 0.05 as it would after a restart. The last round saves 2, hence the 0.1 expected below.
        initConfig();
    }
    EXPECT_FLOAT_EQ(JOYSTICK_DEADZONE, 0.1f);

    readConfigText("NAME = 41\n");
    // 255 bytes make 510 hex digits, which must be read back whole, whereas the 600 digits in
    // EachReadRule are refused. The byte 0xff is negative where char is signed, and given to a hex
    // format unconverted it would print as ffffffff. Starting from the name A shows that the
    // result came from the save.
    snprintf(STM_NAME, sizeof STM_NAME, "%s", std::string(255, '\xff').c_str());
    saveConfig();
    initConfig();
    EXPECT_EQ(std::string(STM_NAME), std::string(255, '\xff')) << "a 255-byte name survives a save";
}

TEST(Config, HostileFiles)
{
    // A hang becomes a failure rather than the suite's time-out.
    alarm(20);
    // A dead zone whose value in twentieths lies beyond what an int holds is saved as the nearest int.
    const struct {
        const char* read;
        const char* saved;
    } deadZones[] = {{"2147483647", "2147483647"}, {"-2147483648", "-2147483648"}, {"1000000000", "1000000000"}};
    // 2147483647 has no exact float form; the nearest is 2147483648, one more than an int32_t
    // holds, so converting back needs the limit. 1000000000 fits and must return unchanged.
    for (const auto& d : deadZones) {
        readConfigText(std::string("JOYSTICK_DEADZONE = ") + d.read + "\n");
        saveConfig();
        EXPECT_NE(readFile(configFile()).find(std::string("JOYSTICK_DEADZONE = ") + d.saved + "\n"), std::string::npos)
            << "dead zone " << d.read << ": " << readFile(configFile());
    }

    // Only a regular file is read: a FIFO, a device without end or a folder leaves the defaults and stays.
    const struct {
        const char* what;
        // Returns void because ASSERT_EQ can only be used in such a function. A failed one leaves
        // just this function, not the test; the lstat check below then stops the test if nothing
        // was made.
        std::function<void(const std::string& path)> make;
    } notFiles[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
        {"/dev/zero", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0777), 0); }},
    };
    for (const auto& n : notFiles) {
        freshHome();
        system(("mkdir -p '" + userDir() + "'").c_str());
        // Has to come before initConfig, which would otherwise find no config.txt and write the
        // default file. Opening a FIFO without a writer can block and /dev/zero never reaches its
        // end, which is what the alarm guards against.
        n.make(configFile());
        initConfig();
        EXPECT_EQ(SCREEN_X, 1280) << n.what;
        EXPECT_EQ(FULLSCREEN, 4097) << n.what;
        struct stat st;
        // lstat looks at the link itself, where stat would follow it to /dev/zero. A regular file
        // here would mean that initConfig had replaced the entry.
        ASSERT_EQ(lstat(configFile().c_str(), &st), 0) << n.what;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << n.what << " is left as it is";
        EXPECT_NE(readFile(userDir() + "errorLog.txt").find("config.txt is not a regular file"), std::string::npos)
            << n.what;
    }

    // At most 64 KiB is read: a setting beyond it is not.
    std::string big = "SCREEN_Y = 600\n";
    // Each filler line has 16 bytes after the 15 of the first, so the loop stops at 71695 bytes.
    // SCREEN_X then starts well beyond the 65536 that are read, while SCREEN_Y lies at the very
    // start.
    while (big.size() < 70 * 1024)
        big += "UNKNOWN_KEY = 1\n";
    readConfigText(big + "SCREEN_X = 800\n");
    EXPECT_EQ(SCREEN_Y, 600);
    EXPECT_EQ(SCREEN_X, 1280);
    EXPECT_NE(readFile(userDir() + "errorLog.txt").find("larger than 64 KiB"), std::string::npos);
    // The alarm belongs to the process, so one left pending would end whichever test is running
    // when the 20 seconds are over.
    alarm(0);
}

TEST(Config, Folders)
{
    std::string home = freshHome();
    EXPECT_EQ(std::string(saveDirectory()), home + "/.local/share/Quorvane/");
    EXPECT_EQ(std::string(configDirectory()), home + "/.local/share/Quorvane/");
    struct stat st;
    EXPECT_EQ(stat(saveDirectory(), &st), 0) << "missing parents are created";

    setenv("XDG_DATA_HOME", (home + "/xdg").c_str(), 1);
    // The folder names are kept after the first request, so a change of environment shows only
    // once the cache is dropped. XDG_DATA_HOME then takes the place of HOME's .local/share.
    folderResetCache();
    EXPECT_EQ(std::string(saveDirectory()), home + "/xdg/Quorvane/");

    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    folderResetCache();
    EXPECT_STREQ(saveDirectory(), "./");
    // Puts HOME back and drops the cached "./", so that later requests do not land in the working
    // directory.
    setenv("HOME", home.c_str(), 1);
    folderResetCache();

    const char* base = baseDirectory();
    // Stops the test on null, since strlen on the next line would crash. The final slash matters
    // because callers append file names directly.
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base[strlen(base) - 1], '/');
}

TEST(Config, AnUnwritableConfigIsFatal)
{
    freshHome();
    // Makes the folder as well as the file, so the mkdir below has a parent to work in.
    initConfig();
    std::string path = configFile();
    remove(path.c_str());
    mkdir(path.c_str(), 0777); // config.txt is a folder: the rename cannot replace it
    // Set to another state first, so that GAME_STATE_QUIT can only come from the failed save.
    GAME_STATE = GAME_STATE_MENU;
    saveConfig();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_NE(readFile(userDir() + "errorLog.txt").find("Can't write to config.txt! ARGH!!!\n"), std::string::npos);
}

TEST(Config, TheSaveFolderLiesInThePerUserFolder)
{
    freshHome();
    // A test's save files land in its own folder, never in an earlier test's or at the root.
    EXPECT_EQ(std::string(Dir), userDir() + "savedata/");
    // rfind with position 0 tries a match at the start only, so the result 0 means that the path
    // begins with this folder.
    EXPECT_EQ(checkpointFilePath(3, 0).rfind(userDir() + "savedata/", 0), 0u);
    EXPECT_TRUE(fileExists(userDir() + "savedata/"));
    // The game's start sets it and makes it.
    snprintf(Dir, sizeof Dir, "elsewhere/");
    // Both the name and the folder are undone, so the checks below hold only if initCheckpointFile
    // restores them. rmdir removes only an empty folder, so this also fails if anything has been
    // written there.
    ASSERT_EQ(rmdir((userDir() + "savedata").c_str()), 0);
    initCheckpointFile();
    EXPECT_EQ(std::string(Dir), userDir() + "savedata/");
    EXPECT_TRUE(fileExists(userDir() + "savedata/"));
}
