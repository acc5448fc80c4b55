// The leaderboard screen: browsing a level's two tables, watching a stored run, and the page back.
#include "frontend/leaderboardscreen.h"

#include "audio/video.h"
#include "effects/hud.h"
#include "effects/score.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/leaderboardatlas.h"
#include "frontend/levelendrules.h"
#include "frontend/screens.h"
#include "frontend/selectionatlas.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/leaderboard.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "world/girl.h"

#include <cstdio>
#include <cstring>

int32_t LEADERBOARD_LEVEL = 1;
int32_t LB_BT_OFFSET = 0, LB_HS_OFFSET = 0, LB_SELECTOR_LR = 0, LB_SELECTOR_UD = 0;
int32_t LB_LOADING = 0;
int32_t LB_LOADING_FRAME = 0;
int32_t LB_REFUSED_TIMER = 0;
int32_t LB_REPLAY_EASY = -1;

namespace {

constexpr int32_t REFUSED_STEPS = 180;
const char REFUSED_TEXT[] = "This replay could not be loaded.";

LeaderboardCell selectedCell() { return leaderboardCell(LB_SELECTOR_LR, LB_SELECTOR_UD); }

bool pressed(int32_t held, int32_t old) { return held && !old; }

// Plays the selected entry's run; false when its replay file was refused, with nothing changed but the
// emptied recording.
bool launchReplay()
{
    const int32_t level = LEADERBOARD_LEVEL;
    const LeaderboardCell cell = selectedCell();
    // The recording buffer is emptied first, so a refused file can never leave another run in it to play.
    if (RecCompressed)
        memset(RecCompressed, 0, REC_COMPRESSED_SIZE);
    RecCompressedInd = -1;
    if (!RecCompressed || !STA_DownloadUSG(level, LB_SELECTOR_LR, LB_SELECTOR_UD, RecCompressed, &RecCompressedInd) ||
        !decodeRecording()) {
        RecCompressedInd = -1;
        lognote("Replay refused:", cell.replay);
        LB_REFUSED_TIMER = REFUSED_STEPS;
        return false;
    }
    char value[64];
    leaderboardValueText(LB_SELECTOR_LR, cell.value, value, sizeof value);
    leaderboardReplayCaption(cell.name, LB_SELECTOR_UD + 1, LB_SELECTOR_LR, value, REPLAY_DETAILS, sizeof REPLAY_DETAILS);

    CURRENT_LEVEL = level;
    TUTORIAL_FLAG = 0;
    // The boards hold standard runs: the replay plays on the standard level, and the board's mode comes back
    // with the board.
    LB_REPLAY_EASY = EASY_FLAG;
    EASY_FLAG = 0;
    GAME_STATE = GAME_STATE_REPLAY;
    GLOBAL_SPEED = 1.0f;
    GIRL_POWER = GIRL_POWER_DISPLAY = GIRL_POWER_GOT = GIRL_POWER_OUTSTANDING = 0;
    screenCalls.music(level);
    gameHooks.startLevel(level, 1);
    return true;
}

// ---- drawing ----

void selectPiece(const AtlasRect& r, float x, float y, float w, float h)
{
    addImagePart((uint32_t)selectWidth, (uint32_t)selectHeight, (float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y, w,
                 h);
}
void selectPiece(const AtlasRect& r, float x, float y) { selectPiece(r, x, y, (float)r.w, (float)r.h); }

void globalPiece(const AtlasRect& r, float x, float y)
{
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y,
                 (float)r.w, (float)r.h);
}

void drawPage()
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, 1, 1, 1280, 720, 0, 0, 1280, 720);
    globalPiece({1, 1, 1280, 186}, 0, 0);
    globalPiece({1, 664, 1280, 57}, 0, 664);
}

void drawReplayButton()
{
    const bool dim = selectedCell().replay[0] == '\0';
    if (dim)
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    selectPiece(LEADERBOARD_REPLAY_BUTTON, 569, 390);
    renderSmButton(BUTTON_ACCEPT, 579, 401);
    if (dim)
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawLoading()
{
    LB_LOADING_FRAME++;
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    selectPiece(SELECTION_WAIT_PANEL, 394, 285);
    const int32_t dots = (LB_LOADING_FRAME / 32) % 4;
    for (int32_t d = 0; d < dots; d++)
        selectPiece(LEADERBOARD_LOADING_DOT, 728.0f + 10.0f * d, 362);
}

// Where each column draws its rows' pieces: the replay icon, the rank's centre, the name's left edge, the value's
// right edge and the stripe.
struct ColumnPlace {
    float iconX, rankX, nameX, valueEdge, stripeX;
};
constexpr ColumnPlace COLUMN_PLACES[LB_KINDS] = {{89, 144, 284, 264, 57}, {729, 784, 924, 905, 697}};

// One column's filled rows: replay icon, rank, name, value and the stripe over them.
void drawColumn(int32_t kind)
{
    const ColumnPlace& p = COLUMN_PLACES[kind];
    const int32_t offset = kind == LB_KIND_SCORE ? LB_HS_OFFSET : LB_BT_OFFSET;
    for (int32_t r = 0; r < LB_ROWS; r++) {
        const LeaderboardCell c = leaderboardCell(kind, r);
        if (!leaderboardCellFilled(c))
            continue;
        const float dy = 24.0f * r;
        if (c.replay[0])
            renderDL(selectReplayIconDL, p.iconX, 189 + dy);
        char text[64];
        snprintf(text, sizeof text, "%d", r + 1);
        sizeText(0, text, 0.66f);
        renderText(0, text, selectGL, p.rankX - textSizeX / 2.0f, 183 + dy, 0, 0, 0, 1, 0.66f);
        renderTextLmt(0, c.name, selectGL, p.nameX, 183 + dy, 0, 0, 0, 1, 0.66f, 230.0f);
        leaderboardValueText(kind, c.value, text, sizeof text);
        sizeText(0, text, 0.66f);
        renderText(0, text, selectGL, p.valueEdge - textSizeX, 183 + dy, 0, 0, 0, 1, 0.66f);
        // The player's own rows, byte for byte; the others alternate.
        const AtlasRect& stripe = strcmp(c.name, STM_NAME) == 0 ? LEADERBOARD_STRIPE_OWN
            : (r + offset) % 2 == 0                             ? LEADERBOARD_STRIPE_EVEN
                                                                : LEADERBOARD_STRIPE_ODD;
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        selectPiece(stripe, p.stripeX, 185 + dy);
    }
}

// The selector on a filled cell; on an empty one it falls back to the score column's second row when that
// is filled, else none is drawn and the selection keeps its value.
void drawSelector()
{
    if (!leaderboardCellFilled(selectedCell())) {
        if (!leaderboardCellFilled(leaderboardCell(LB_KIND_SCORE, 1)))
            return;
        LB_SELECTOR_LR = 0;
        LB_SELECTOR_UD = 1;
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    selectPiece(LEADERBOARD_SELECTOR, 57.0f + 640.0f * LB_SELECTOR_LR, 181.0f + 24.0f * LB_SELECTOR_UD);
}

void drawRefusal()
{
    sizeText(0, REFUSED_TEXT, 0.66f);
    renderText(0, REFUSED_TEXT, selectGL, 640.0f - textSizeX / 2.0f, 470, 0, 0, 0, 1, 0.66f);
}

} // namespace

LeaderboardCell leaderboardCell(int32_t kind, int32_t row)
{
    // The store answers an empty cell for anything outside its 20 rows and two columns.
    return {STA_GetPlayerScore(LEADERBOARD_LEVEL, kind, row), STA_GetPlayerName(LEADERBOARD_LEVEL, kind, row),
            STA_GetPlayerUGC(LEADERBOARD_LEVEL, kind, row)};
}

bool leaderboardCellFilled(const LeaderboardCell& c) { return c.value > 0; }

void leaderboardValueText(int32_t kind, int32_t value, char* out, size_t size)
{
    if (kind == LB_KIND_TIME) {
        screenTimeText(value, out, size);
        return;
    }
    if (value > 999999)
        value = 999999;
    if (value < 1000)
        snprintf(out, size, "%d", value);
    else
        snprintf(out, size, "%d,%03d", value / 1000, value % 1000);
}

void leaderboardReplayCaption(const char* name, int32_t rank, int32_t kind, const char* value, char* out, size_t size)
{
    if (size == 0)
        return;
    char tail[128];
    int t = snprintf(tail, sizeof tail, " - Rank %d - %s %s", rank, kind == LB_KIND_SCORE ? "Score" : "Time", value);
    size_t tailLen = t < 0 ? 0 : (size_t)t < sizeof tail ? (size_t)t : sizeof tail - 1;
    size_t room = size - 1 > tailLen ? size - 1 - tailLen : 0;
    size_t n = strlen(name);
    if (n > room) {
        n = room;
        // Never half a character: back off the continuation bytes of the one cut.
        while (n > 0 && ((unsigned char)name[n] & 0xC0) == 0x80)
            n--;
    }
    snprintf(out, size, "%.*s%s", (int)n, name, tail);
}

void openLeaderboard(int32_t level, int32_t from)
{
    LEADERBOARD_LEVEL = level;
    LEADERBOARD_SCREEN = from;
    LB_BT_OFFSET = LB_HS_OFFSET = LB_SELECTOR_LR = LB_SELECTOR_UD = 0;
    LB_LOADING = 1;
    LB_REFUSED_TIMER = 0;
    STDA_DownloadBoard(level);
    pageFlipTo(SCREEN_LEADERBOARD);
}

void updateSCLeaderboard()
{
    // Back from a replay, however it ended: the mode the board was opened in.
    if (LB_REPLAY_EASY >= 0) {
        EASY_FLAG = LB_REPLAY_EASY;
        LB_REPLAY_EASY = -1;
    }
    if (LB_REFUSED_TIMER > 0)
        LB_REFUSED_TIMER--;
    if (LB_LOADING) {
        STDA_DownloadBoard(LEADERBOARD_LEVEL);
        LB_LOADING = 0;
        LB_SELECTOR_LR = LB_SELECTOR_UD = 0;
    } else {
        if (menuAcceptFlag && selectedCell().replay[0]) {
            launchReplay();
            return;
        }
        if (pressed(menuUp, menuUpOld)) {
            if (LB_SELECTOR_UD > 0)
                LB_SELECTOR_UD--;
        } else if (pressed(menuDown, menuDownOld)) {
            LB_SELECTOR_UD++; // past the last row the cell reads as empty
        } else if (pressed(menuLeft, menuLeftOld)) {
            LB_SELECTOR_LR = 0;
        } else if (pressed(menuRight, menuRightOld)) {
            LB_SELECTOR_LR = 1;
        }
    }
    if (menuCancelFlag) {
        LB_LOADING = 0;
        LB_HS_OFFSET = LB_BT_OFFSET = 0;
        LB_SELECTOR_LR = LB_SELECTOR_UD = 0;
        LB_LOADING_FRAME = 0;
        LB_REFUSED_TIMER = 0;
        pageBackTo(LEADERBOARD_SCREEN);
    }
}

void renderSCLeaderboard()
{
    drawPage();
    drawReplayButton();
    if (LB_LOADING) {
        drawLoading();
    } else {
        drawColumn(LB_KIND_SCORE);
        drawColumn(LB_KIND_TIME);
        drawSelector();
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    selectPiece(SELECTION_RULE_TEXEL, 0, 93, 1280, 6);
    if (LEADERBOARD_LEVEL >= 1 && LEADERBOARD_LEVEL <= 16) {
        const LeaderboardTitle& t = LEADERBOARD_TITLES[LEADERBOARD_LEVEL - 1];
        selectPiece(t.rect, t.x, t.y);
    }
    selectPiece(LEADERBOARD_SCORE_HEADING, 85, 121);
    selectPiece(LEADERBOARD_TIME_HEADING, 966, 121);
    renderButton(BUTTON_BACK, 35, 650);
    if (LB_REFUSED_TIMER > 0)
        drawRefusal();
}
