// The settings and "config.txt": one table of keys drives the reader, the default file,
// the writer and the debug echo, so the four never drift apart.
#include "shell/config.h"

#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

char STM_NAME[256] = "Player1";
int32_t LANGUAGE;
int32_t FIT_TO_SCREEN;
int32_t FULLSCREEN;
int32_t SCREEN_X;
int32_t SCREEN_Y;
int32_t VSYNCH_FLAG;
int32_t SHADER_FLAG;
int32_t DRAW_PAPER_TEXTURE;
int32_t MS_60;
int32_t DO_RUMBLE;
int32_t SOUND_FLAG;
int32_t PARALLAX_FLAG;
int32_t MAX_TEXTURE_SIZE;
int32_t RESTART_WARNING_FLAG;
float SND_MUSIC_VOL;
float SND_SFX_VOL;
int32_t CONTROLLER_INDEX;
float JOYSTICK_DEADZONE;
int32_t LEFT_STICK_X_AXIS;
int32_t LEFT_STICK_Y_AXIS;
int32_t RIGHT_STICK_X_AXIS;
int32_t RIGHT_STICK_Y_AXIS;
int32_t JOYSTICK_PAUSE_BUTTON;
int32_t INPUT_FORCEGLYPHS;
int32_t INPUT_GLYPHREGION;
int32_t WAIT_TIME_DELAY;
int32_t FORCE_30FPS;
int32_t FORCE_SUPERSAMPLE;
int32_t FMOD_DRIVER_ID;

char LANG_DIR[1024] = "Content/0/";
int32_t STANDALONE_FLAG = 1;
int32_t SHOW_FPS;
int32_t inArray[IN_SLOTS];

namespace {

// How a value read from the file becomes the setting.
enum ReadRule : uint8_t {
    READ_AS_IS,
    READ_LANGUAGE,     // 0 and 1 kept, any other 0; also sets LANG_DIR
    READ_KEEP_1_2,     // 1 and 2 kept, any other 0
    READ_ONE_IF_ONE,   // 1 if 1, else 0
    READ_ZERO_IF_ZERO, // 0 if 0, else 1
    READ_VOLUME,       // a float clamped to 0..1
    READ_DEADZONE,     // the integer times 0.05
    READ_GLYPHS,       // 0..2 kept, any other leaves the setting
    READ_PAD_BUTTON,   // a pad button 0..7, any other the default (it indexes the button tables)
    READ_DEBUG,        // only 1 acts: DEBUG_FLAG 1 and SHOW_FPS 0
    READ_NAME,         // hexadecimal bytes
    READ_NEVER,        // not a key of the file (echo only)
};

// How saveConfig writes the setting.
enum SaveForm : uint8_t {
    SAVE_NEVER,
    SAVE_INT,
    SAVE_FLOAT,          // "%f"
    SAVE_NAME,           // only when STANDALONE_FLAG is set
    SAVE_FULLSCREEN,     // value AND 1
    SAVE_DEADZONE,       // value / 0.05 in single precision, to the nearest integer
    SAVE_IF_NOT_DEFAULT, // "%d", only when it differs from its default
};

struct ConfigKey {
    const char* key;
    int32_t* value; // the integer global, or
    float* fvalue;  // the float global
    int32_t idefault;
    float fdefault;
    ReadRule read;
    bool inDefaultFile;
    SaveForm save;
    bool echo;
    // The values the setting can work with; an integer read from the file outside them takes the default, with a
    // line in the log. Most settings take any value their rule gives.
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
};

// The order is that of the files: the default file and saveConfig write their lines in it,
// the debug echo lists its settings in it.
const ConfigKey configKeys[] = {
    {"NAME", nullptr, nullptr, 0, 0, READ_NAME, true, SAVE_NAME, true},
    {"LANGUAGE", &LANGUAGE, nullptr, 0, 0, READ_LANGUAGE, true, SAVE_INT, true},
    {"FIT_TO_SCREEN", &FIT_TO_SCREEN, nullptr, 0, 0, READ_KEEP_1_2, true, SAVE_INT, true},
    {"FULLSCREEN", &FULLSCREEN, nullptr, 1, 0, READ_ONE_IF_ONE, true, SAVE_FULLSCREEN, true},
    {"SCREEN_X", &SCREEN_X, nullptr, 1280, 0, READ_AS_IS, true, SAVE_INT, true, SCREEN_X_LOW, SCREEN_SIDE_HIGH},
    {"SCREEN_Y", &SCREEN_Y, nullptr, 720, 0, READ_AS_IS, true, SAVE_INT, true, SCREEN_Y_LOW, SCREEN_SIDE_HIGH},
    {"VSYNCH_FLAG", &VSYNCH_FLAG, nullptr, 1, 0, READ_ONE_IF_ONE, true, SAVE_INT, true},
    {"SHADER_FLAG", &SHADER_FLAG, nullptr, 2, 0, READ_KEEP_1_2, true, SAVE_INT, true},
    {"DRAW_PAPER_TEXTURE", &DRAW_PAPER_TEXTURE, nullptr, 1, 0, READ_ZERO_IF_ZERO, true, SAVE_INT, true},
    {"MS_60", &MS_60, nullptr, 1, 0, READ_ONE_IF_ONE, false, SAVE_NEVER, false},
    {"DO_RUMBLE", &DO_RUMBLE, nullptr, 1, 0, READ_ONE_IF_ONE, true, SAVE_INT, true},
    {"SOUND_FLAG", &SOUND_FLAG, nullptr, 1, 0, READ_ZERO_IF_ZERO, true, SAVE_INT, true},
    {"PARALLAX_FLAG", &PARALLAX_FLAG, nullptr, 1, 0, READ_ZERO_IF_ZERO, true, SAVE_INT, true},
    {"MAX_TEXTURE_SIZE", &MAX_TEXTURE_SIZE, nullptr, 4096, 0, READ_AS_IS, true, SAVE_INT, true, TEXTURE_EDGE_LOW},
    {"RESTART_WARNING_FLAG", &RESTART_WARNING_FLAG, nullptr, 1, 0, READ_ZERO_IF_ZERO, true, SAVE_INT, true},
    {"SND_MUSIC_VOL", nullptr, &SND_MUSIC_VOL, 0, 1.0f, READ_VOLUME, true, SAVE_FLOAT, true},
    {"SND_SFX_VOL", nullptr, &SND_SFX_VOL, 0, 1.0f, READ_VOLUME, true, SAVE_FLOAT, true},
    {"IN_GP_ATTACK", &inArray[IN_GP_ATTACK], nullptr, 1, 0, READ_PAD_BUTTON, true, SAVE_INT, true},
    {"IN_GP_JUMP", &inArray[IN_GP_JUMP], nullptr, 0, 0, READ_PAD_BUTTON, true, SAVE_INT, true},
    {"IN_KB_M_UP", &inArray[IN_KB_M_UP], nullptr, 1073741906, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_M_DN", &inArray[IN_KB_M_DN], nullptr, 1073741905, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_M_LF", &inArray[IN_KB_M_LF], nullptr, 1073741904, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_M_RT", &inArray[IN_KB_M_RT], nullptr, 1073741903, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_ATTACK", &inArray[IN_KB_ATTACK], nullptr, 120, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_JUMP", &inArray[IN_KB_JUMP], nullptr, 122, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_C_UP", &inArray[IN_KB_C_UP], nullptr, 119, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_C_DN", &inArray[IN_KB_C_DN], nullptr, 115, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_C_LF", &inArray[IN_KB_C_LF], nullptr, 97, 0, READ_AS_IS, true, SAVE_INT, true},
    {"IN_KB_C_RT", &inArray[IN_KB_C_RT], nullptr, 100, 0, READ_AS_IS, true, SAVE_INT, true},
    {"CONTROLLER_INDEX", &CONTROLLER_INDEX, nullptr, 0, 0, READ_AS_IS, true, SAVE_INT, true},
    {"JOYSTICK_DEADZONE", nullptr, &JOYSTICK_DEADZONE, 0, 0.5f, READ_DEADZONE, true, SAVE_DEADZONE, true},
    {"LEFT_STICK_X_AXIS", &LEFT_STICK_X_AXIS, nullptr, 0, 0, READ_AS_IS, false, SAVE_IF_NOT_DEFAULT, true},
    {"LEFT_STICK_Y_AXIS", &LEFT_STICK_Y_AXIS, nullptr, 1, 0, READ_AS_IS, false, SAVE_IF_NOT_DEFAULT, true},
    {"RIGHT_STICK_X_AXIS", &RIGHT_STICK_X_AXIS, nullptr, 2, 0, READ_AS_IS, false, SAVE_IF_NOT_DEFAULT, true},
    {"RIGHT_STICK_Y_AXIS", &RIGHT_STICK_Y_AXIS, nullptr, 3, 0, READ_AS_IS, false, SAVE_IF_NOT_DEFAULT, true},
    {"JOYSTICK_PAUSE_BUTTON", &JOYSTICK_PAUSE_BUTTON, nullptr, 8, 0, READ_AS_IS, false, SAVE_IF_NOT_DEFAULT, true},
    {"INPUT_FORCEGLYPHS", &INPUT_FORCEGLYPHS, nullptr, -1, 0, READ_GLYPHS, true, SAVE_NEVER, true},
    {"INPUT_GLYPHREGION", &INPUT_GLYPHREGION, nullptr, 0, 0, READ_AS_IS, true, SAVE_NEVER, true},
    {"DEBUG_FLAG", &DEBUG_FLAG, nullptr, 0, 0, READ_DEBUG, false, SAVE_IF_NOT_DEFAULT, false},
    {"WAIT_TIME_DELAY", &WAIT_TIME_DELAY, nullptr, 62, 0, READ_AS_IS, true, SAVE_INT, true, 0, WAIT_TIME_DELAY_MAX},
    {"STANDALONE_FLAG", &STANDALONE_FLAG, nullptr, 1, 0, READ_NEVER, false, SAVE_NEVER, true},
    {"FORCE_30FPS", &FORCE_30FPS, nullptr, 0, 0, READ_ONE_IF_ONE, true, SAVE_INT, true},
    {"FORCE_SUPERSAMPLE", &FORCE_SUPERSAMPLE, nullptr, 0, 0, READ_AS_IS, true, SAVE_INT, true},
    {"FMOD_DRIVER_ID", &FMOD_DRIVER_ID, nullptr, 0, 0, READ_AS_IS, true, SAVE_INT, true},
};

void setLangDir() { snprintf(LANG_DIR, sizeof LANG_DIR, "Content/%d/", LANGUAGE); }

// The NAME value: two hex digits per byte; the characters compare as signed bytes, and pairs
// decode while both are non-zero, so an odd last digit is dropped.
void decodeName(const char* hex)
{
    size_t out = 0;
    while (out < sizeof STM_NAME - 1 && hex[0] != 0 && hex[1] != 0) {
        signed char h = (signed char)hex[0];
        signed char l = (signed char)hex[1];
        int high = (h > 96 ? h + 9 : h) * 16;
        int low = l > 96 ? l - 87 : l - 48;
        STM_NAME[out++] = (char)(uint8_t)((high + low) & 0xFF);
        hex += 2;
    }
    STM_NAME[out] = '\0';
}

void encodeName(std::string& line)
{
    char pair[3];
    for (const char* p = STM_NAME; *p; p++) {
        snprintf(pair, sizeof pair, "%02x", (unsigned)(uint8_t)*p);
        line += pair;
    }
}

bool parseInt(const char* word, int32_t* out)
{
    if (!*word)
        return false;
    errno = 0;
    char* end;
    long v = strtol(word, &end, 10);
    if (*end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = (int32_t)v;
    return true;
}

bool parseFloat(const char* word, float* out)
{
    if (!*word)
        return false;
    char* end;
    float v = strtof(word, &end);
    if (*end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

const ConfigKey* findKey(const std::string& key)
{
    for (const ConfigKey& k : configKeys)
        if (k.read != READ_NEVER && key == k.key)
            return &k;
    return nullptr;
}

// Applies a value word to its setting by the key's rule; a value that does not parse is dropped.
void applyValue(const ConfigKey& k, const std::string& word)
{
    if (k.read == READ_NAME) {
        decodeName(word.c_str());
        return;
    }
    if (k.read == READ_VOLUME) {
        float v;
        if (parseFloat(word.c_str(), &v))
            *k.fvalue = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return;
    }
    int32_t v;
    if (!parseInt(word.c_str(), &v))
        return;
    if (v < k.low || v > k.high) {
        char detail[160];
        snprintf(detail, sizeof detail, "%s = %d (it works with %d to %d), so it is %d", k.key, v, k.low, k.high,
                 k.idefault);
        lognote("A setting in config.txt cannot work and takes its default:", detail);
        *k.value = k.idefault;
        return;
    }
    switch (k.read) {
    case READ_AS_IS: *k.value = v; break;
    case READ_LANGUAGE:
        *k.value = (v == 0 || v == 1) ? v : 0;
        setLangDir();
        break;
    case READ_KEEP_1_2: *k.value = (v == 1 || v == 2) ? v : 0; break;
    case READ_ONE_IF_ONE: *k.value = v == 1 ? 1 : 0; break;
    case READ_ZERO_IF_ZERO: *k.value = v == 0 ? 0 : 1; break;
    case READ_DEADZONE: *k.fvalue = (float)v * 0.05f; break;
    case READ_GLYPHS:
        if (v >= 0 && v <= 2)
            *k.value = v;
        break;
    case READ_PAD_BUTTON: *k.value = v >= 0 && v <= 7 ? v : k.idefault; break;
    case READ_DEBUG:
        if (v == 1) {
            DEBUG_FLAG = 1;
            SHOW_FPS = 0;
        }
        break;
    default: break;
    }
}

// Reads the text line by line: a key, a second word (normally "="), a value. A line whose words
// overrun their buffers, or whose value does not parse, is skipped.
void readConfig(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string words[3];
        int count = 0;
        size_t i = pos;
        while (i < eol) {
            while (i < eol && isspace((unsigned char)text[i]))
                i++;
            if (i >= eol)
                break;
            size_t start = i;
            while (i < eol && !isspace((unsigned char)text[i]))
                i++;
            if (count < 3) // words after the value are ignored
                words[count++] = text.substr(start, i - start);
        }
        pos = eol + 1;
        if (count < 2)
            continue;
        const ConfigKey* k = findKey(words[0]);
        if (!k || words[0].size() > 255 || words[1].size() > 255)
            continue;
        // A NAME holds at most 255 bytes, so its value has at most 510 digits.
        size_t limit = k->read == READ_NAME ? 510 : 255;
        if (words[2].size() > limit)
            continue;
        if (count < 3 && k->read != READ_NAME)
            continue;
        applyValue(*k, words[2]);
    }
}

// The dead zone in twentieths, rounded: the control options step it by 0.05, and 0.5 - 0.05 - 0.05 is a little
// under 0.4, which truncated would read back 0.05 lower at every start. A dead zone read from the file can be far
// outside what an int holds.
int32_t saveDeadzone()
{
    float q = roundf(JOYSTICK_DEADZONE / 0.05f);
    if (!(q == q))
        return 0;
    if (q >= 2147483648.0f)
        return INT32_MAX;
    if (q < -2147483648.0f)
        return INT32_MIN;
    return (int32_t)q;
}

// The file is written whole: a temporary file beside it, renamed over config.txt.
bool writeWhole(const char* path, const std::string& text) { return writeWholeFile(path, text.data(), text.size()); }

void appendLine(std::string& out, const char* key, const char* value)
{
    out += key;
    out += " = ";
    out += value;
    out += "\n";
}

std::string defaultFileText()
{
    std::string out;
    char value[64];
    for (const ConfigKey& k : configKeys) {
        if (!k.inDefaultFile)
            continue;
        if (k.read == READ_NAME) {
            if (!STANDALONE_FLAG)
                continue;
            std::string line = "NAME = ";
            encodeName(line);
            out += line + "\n";
            continue;
        }
        if (k.read == READ_VOLUME)
            snprintf(value, sizeof value, "%.1f", *k.fvalue);
        else if (k.read == READ_DEADZONE)
            snprintf(value, sizeof value, "%d", saveDeadzone());
        else
            snprintf(value, sizeof value, "%d", *k.value);
        appendLine(out, k.key, value);
    }
    return out;
}

std::string savedFileText()
{
    std::string out;
    char value[64];
    for (const ConfigKey& k : configKeys) {
        switch (k.save) {
        case SAVE_NEVER: continue;
        case SAVE_NAME: {
            if (!STANDALONE_FLAG)
                continue;
            std::string line = "NAME = ";
            encodeName(line);
            out += line + "\n";
            continue;
        }
        case SAVE_INT: snprintf(value, sizeof value, "%d", *k.value); break;
        case SAVE_FLOAT: snprintf(value, sizeof value, "%f", *k.fvalue); break;
        case SAVE_FULLSCREEN: snprintf(value, sizeof value, "%d", *k.value & 1); break;
        case SAVE_DEADZONE: snprintf(value, sizeof value, "%d", saveDeadzone()); break;
        case SAVE_IF_NOT_DEFAULT:
            if (*k.value == k.idefault)
                continue;
            snprintf(value, sizeof value, "%d", *k.value);
            break;
        }
        appendLine(out, k.key, value);
    }
    return out;
}

void echoSettings()
{
    time_t t = time(nullptr);
    logmsg("\n\n\nCurrent Time: ", asctime(localtime(&t)));
    char text[300];
    char value[64];
    for (const ConfigKey& k : configKeys) {
        if (!k.echo)
            continue;
        snprintf(text, sizeof text, "%s: ", k.key);
        if (k.read == READ_NAME) {
            logmsg(text, STM_NAME);
            continue;
        }
        if (k.fvalue)
            snprintf(value, sizeof value, "%f", *k.fvalue);
        else
            snprintf(value, sizeof value, "%d", *k.value);
        logmsg(text, value);
    }
}

bool configPath(char* path) { return snprintf(path, 4096, "%sconfig.txt", configDirectory()) < 4096; }

// The most of config.txt that is read; the game writes about 700 bytes.
constexpr size_t CONFIG_READ_LIMIT = 64 * 1024;

enum ConfigFile { CONFIG_MISSING, CONFIG_READ, CONFIG_REFUSED };

// Reads at most CONFIG_READ_LIMIT bytes of config.txt, and only from a regular file: a FIFO would block the
// start and a device would read until memory runs out. Opened without blocking, so a FIFO is only looked at.
ConfigFile readConfigFile(const char* path, std::string* text)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return CONFIG_MISSING;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        lognote("config.txt is not a regular file, so the settings keep their defaults:", path);
        return CONFIG_REFUSED;
    }
    text->resize(CONFIG_READ_LIMIT + 1);
    size_t got = 0;
    while (got < text->size()) {
        ssize_t n = read(fd, &(*text)[got], text->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    if (got > CONFIG_READ_LIMIT) {
        got = CONFIG_READ_LIMIT;
        lognote("config.txt is larger than 64 KiB; only its first 65536 bytes are read:", path);
    }
    text->resize(got);
    return CONFIG_READ;
}

} // namespace

void initConfig()
{
    char path[4096];
    bool havePath = configPath(path);
    std::string text;
    ConfigFile got = havePath ? readConfigFile(path, &text) : CONFIG_MISSING;
    if (got == CONFIG_READ) {
        readConfig(text);
    } else if (got == CONFIG_MISSING) {
        FULLSCREEN = 1;
        setLangDir();
        // A file that cannot be created leaves the defaults standing.
        if (havePath)
            writeWhole(path, defaultFileText());
    }
    echoSettings();
    if (FULLSCREEN == 1)
        FULLSCREEN = 4097;
}

void saveConfig()
{
    char path[4096];
    if (!configPath(path) || !writeWhole(path, savedFileText()))
        error("Can't write to config.txt!", "ARGH!!!");
}

void configResetDefaults()
{
    for (const ConfigKey& k : configKeys) {
        if (k.value)
            *k.value = k.idefault;
        if (k.fvalue)
            *k.fvalue = k.fdefault;
    }
    snprintf(STM_NAME, sizeof STM_NAME, "Player1");
    inArray[2] = inArray[3] = inArray[4] = inArray[9] = -1;
    SHOW_FPS = 0;
    setLangDir();
}

// The settings hold their defaults before the file is read.
static const bool defaultsSet = (configResetDefaults(), true);
