// The window and GL context, the display-mode lists and the fitting of the virtual screen into the window.
#include "render/display.h"

#include "render/gldevice.h"
#include "render/posteffects.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/limiter.h"
#include "shell/log.h"

#include <SDL2/SDL_syswm.h> // after the others: it brings in Xlib and its macros
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <cstdio>

SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;

const char* GL_VERSION_STRING = "";
const char* GL_EXTENSION_STRING = "";

int32_t modeX[MODE_LISTS][MODE_CAPACITY + 1];
int32_t modeY[MODE_LISTS][MODE_CAPACITY + 1];
int32_t modeK[MODE_LISTS];

int32_t opResIndex, opOldResIndex, RES_OLD_X, RES_OLD_Y, RES_TIMER;

namespace {

struct Size {
    int32_t w, h;
};
// The fixed sizes: the virtual screen at 1/3, 2/3, 1, 4/3 and 5/3.
constexpr Size FIXED_SIZES[5] = {{427, 240}, {853, 480}, {1280, 720}, {1707, 960}, {2133, 1200}};
// The fixed-size fitting takes the largest of these that fits the window, else the smallest fixed size.
constexpr Size FIT_SIZES[4] = {{2133, 1200}, {1707, 960}, {1280, 720}, {853, 480}};

// Modes read from the display at most; a display reporting more has the rest ignored.
constexpr int MODE_QUERY_CAPACITY = 1024;

bool modeListHas(int list, int32_t w, int32_t h)
{
    for (int i = 0; i < modeK[list]; i++)
        if (modeX[list][i] == w && modeY[list][i] == h)
            return true;
    return false;
}

// Appends the size when the list does not hold it yet and has room; whether it was appended.
bool modeListAdd(int list, int32_t w, int32_t h)
{
    if (modeK[list] >= MODE_CAPACITY || modeListHas(list, w, h))
        return false;
    modeX[list][modeK[list]] = w;
    modeY[list][modeK[list]] = h;
    modeK[list]++;
    return true;
}

void modeListSort(int list)
{
    auto key = [list](int i) { return (int64_t)modeX[list][i] * 10000 + modeY[list][i]; };
    for (int i = 0; i < modeK[list]; i++)
        for (int j = i + 1; j < modeK[list]; j++)
            if (key(j) < key(i)) {
                int32_t x = modeX[list][i], y = modeY[list][i];
                modeX[list][i] = modeX[list][j];
                modeY[list][i] = modeY[list][j];
                modeX[list][j] = x;
                modeY[list][j] = y;
            }
}

void logMode(const char* text, int index, const SDL_DisplayMode& m)
{
    char line[128];
    snprintf(line, sizeof line, "%d %d\t%d X %d\t %d", index, (int)m.format, m.w, m.h, m.refresh_rate);
    logmsg(text, line);
}

void queryModeLists()
{
    SDL_DisplayMode current = {};
    if (SDL_GetCurrentDisplayMode(0, &current) == 0)
        logMode("Current DisplayMode:", 0, current);
    static SDL_DisplayMode modes[MODE_QUERY_CAPACITY];
    int count = 0;
    int reported = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < reported && count < MODE_QUERY_CAPACITY; i++)
        if (SDL_GetDisplayMode(0, i, &modes[count]) == 0)
            count++;
    renderBuildModeLists(modes, count);
}

// The size of the display the window is on, when it can be read.
bool windowDisplaySize(int32_t* w, int32_t* h, int* refreshRate)
{
    SDL_DisplayMode m = {};
    int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &m) != 0)
        return false;
    *w = m.w;
    *h = m.h;
    if (refreshRate)
        *refreshRate = m.refresh_rate;
    return true;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's X display and X window into info; false without a window or off X.
bool x11Window(SDL_SysWMinfo* info)
{
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}
#endif

// Whether a window manager runs, one that can make a window full screen: on X, one that announces itself on the
// root window as window managers do.
#if defined(SDL_VIDEO_DRIVER_X11)
bool windowManagerAnnounced(::Display* d)
{
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool announced = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &after, &data) == Success &&
        data && count == 1;
    if (data)
        XFree(data);
    return announced;
}
#endif

bool windowManagerRuns()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (x11Window(&info))
        return windowManagerAnnounced(info.info.x11.display);
#endif
    return true;
}

// The same before the window exists, asked of SDL's X display on a connection of its own.
bool windowManagerRunsBeforeTheWindow()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return true;
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return true;
    bool announced = windowManagerAnnounced(d);
    XCloseDisplay(d);
    return announced;
#else
    return true;
#endif
}

// Full screen asked for but not given (an X server without a window manager keeps the window's size): said in
// the log, since the window then stays as it was whatever F10 or the options do. With no window manager at all,
// SDL is told the window is not full screen: it would otherwise wait 100 ms for one at every later change of the
// window and at the quit. FULLSCREEN keeps the player's choice.
void checkFullScreenGiven()
{
    int32_t dw, dh, ww, wh;
    if (!FULLSCREEN || !windowDisplaySize(&dw, &dh, nullptr) || !renderWindowSize(&ww, &wh) || (ww == dw && wh == dh))
        return;
    char detail[160];
    snprintf(detail, sizeof detail, "the window stays %d x %d on the %d x %d display, and the picture fits the window",
             ww, wh, dw, dh);
    lognote("The window system did not make the window full screen (is a window manager running?):", detail);
    if (!windowManagerRuns())
        SDL_SetWindowFullscreen(window, 0);
}

void centreWindow()
{
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
}

// The window at SCREEN_X x SCREEN_Y with FULLSCREEN's flags, and its context; null, or the failure's text
// with nothing left open.
const char* openWindowAndContext()
{
    // With no window manager, full screen would not come, and SDL would wait 100 ms for it: the window is made
    // as it would stay (checkFullScreenGiven then says so in the log when it is not the display's size).
    Uint32 fullScreen = FULLSCREEN && windowManagerRunsBeforeTheWindow() ? (Uint32)FULLSCREEN : 0;
    window = SDL_CreateWindow(gameName, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SCREEN_X,
                              SCREEN_Y, fullScreen | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window)
        return "Unable to set SCREEN_X x SCREEN_Y window:";
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return "Unable to create GL context:";
    }
    return nullptr;
}

const char* glText(GLenum which)
{
    const char* s = reinterpret_cast<const char*>(GLDevice.glGetString(which));
    return s ? s : "";
}

} // namespace

// SDL keeps the size it asked for: a full-screen request that no window manager carries out leaves SDL telling
// the display's size of a window that stayed as it was. So on X the server is asked.
bool renderWindowSize(int32_t* w, int32_t* h)
{
    if (!window)
        return false;
    int rw = 0, rh = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (x11Window(&info)) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
            rw = a.width;
            rh = a.height;
        }
    }
#endif
    if (rw <= 0 || rh <= 0)
        SDL_GL_GetDrawableSize(window, &rw, &rh);
    if (rw <= 0 || rh <= 0)
        return false;
    *w = rw;
    *h = rh;
    return true;
}

void renderBuildModeLists(const SDL_DisplayMode* modes, int count)
{
    for (int32_t& k : modeK)
        k = 0;
    for (const Size& s : FIXED_SIZES)
        modeListAdd(1, s.w, s.h);
    for (int i = 0; i < count; i++) {
        const SDL_DisplayMode& m = modes[i];
        if (m.format != SDL_PIXELFORMAT_RGB888 || modeListHas(0, m.w, m.h))
            continue;
        if (!modeListAdd(0, m.w, m.h))
            continue; // list 0 is full: the size is ignored
        modeListAdd(3, m.w, m.h);
        logMode("DisplayMode:", i, m);
    }
    for (int i = 0; i < count; i++) {
        const SDL_DisplayMode& m = modes[i];
        if (m.format != SDL_PIXELFORMAT_RGB888)
            continue;
        int32_t cutW = (int32_t)((float)m.h * 1280.0f / 720.0f);
        int32_t cutH = (int32_t)((float)m.w * 720.0f / 1280.0f);
        modeListAdd(2, m.w < cutW ? m.w : cutW, m.h < cutH ? m.h : cutH);
    }
    for (const Size& s : FIXED_SIZES) {
        modeListAdd(2, s.w, s.h);
        modeListAdd(3, s.w, s.h);
    }
    modeListSort(2);
    modeListSort(3);
}

ViewportFit fitViewport(int32_t W, int32_t H, int32_t fit)
{
    int32_t x, y, w, h;
    if (fit == 1) {
        // Single precision: at 1920 x 1080 the product is exactly 1920, so the window counts as 16:9.
        if (1.7777778f * (float)H > (float)W) {
            w = W;
            h = (int32_t)((float)W * 720.0f / 1280.0f);
            x = 0;
            y = (H - h) >> 1;
        } else {
            w = (int32_t)((float)H * 1280.0f / 720.0f);
            h = H;
            x = (W - w) >> 1;
            y = 0;
        }
    } else if (fit == 2) {
        x = y = 0;
        w = W;
        h = H;
    } else {
        w = FIXED_SIZES[0].w;
        h = FIXED_SIZES[0].h;
        for (const Size& s : FIT_SIZES)
            if (W >= s.w && H >= s.h) {
                w = s.w;
                h = s.h;
                break;
            }
        // Arithmetic shifts: a window smaller than the smallest size centres it at a negative offset.
        x = (W - w) >> 1;
        y = (H - h) >> 1;
    }
    ViewportFit f;
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = h;
    f.offset1x = (float)x / (float)W;
    f.offset1y = (float)y / (float)H;
    f.offset2x = (float)(x + w) / (float)W;
    f.offset2y = (float)(y + h) / (float)H;
    f.scaleX = (float)w / (float)W;
    f.scaleY = (float)h / (float)H;
    return f;
}

void renderCheckScreenSize()
{
    if (SCREEN_X < SCREEN_X_LOW || SCREEN_Y < SCREEN_Y_LOW) {
        SCREEN_X = 1280;
        SCREEN_Y = 720;
    }
}

bool renderOpenWindow()
{
    queryModeLists();
    renderCheckScreenSize();

    const char* failed = openWindowAndContext();
    if (failed && !(SCREEN_X == 1280 && SCREEN_Y == 720 && FULLSCREEN == 0)) {
        // A size no window can have would fail every start until config.txt is edited by hand.
        char detail[512];
        snprintf(detail, sizeof detail, "%d x %d%s: %s", SCREEN_X, SCREEN_Y, FULLSCREEN ? ", full screen" : "",
                 SDL_GetError());
        lognote("Unable to open the window as configured, so it opens in a window of 1280 x 720:", detail);
        SCREEN_X = 1280;
        SCREEN_Y = 720;
        FULLSCREEN = 0;
        failed = openWindowAndContext();
    }
    if (failed) {
        error(failed, SDL_GetError());
        return false;
    }
    if (FULLSCREEN)
        windowDisplaySize(&SCREEN_X, &SCREEN_Y, nullptr);
    checkFullScreenGiven();

    render_gldevice_init();
    if (!GLDevice.hasBasicGL)
        return false; // already reported; no GL call may follow

    logmsg("GL_VENDOR", glText(GL_VENDOR));
    logmsg("GL_RENDERER", glText(GL_RENDERER));
    GL_VERSION_STRING = glText(GL_VERSION);
    logmsg("GL_VERSION", GL_VERSION_STRING);
    GL_EXTENSION_STRING = glText(GL_EXTENSIONS);
    logmsg("GL_EXTENSIONS", GL_EXTENSION_STRING);

    SDL_ShowCursor(0);
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    renderResetViewport();
    return true;
}

void renderResetViewport()
{
    if (!glContext || !GLDevice.hasBasicGL)
        return;
    renderCheckScreenSize();
    // The picture fits the window as it really is, whatever size was asked for: the display's in full screen,
    // SCREEN_X x SCREEN_Y in a window. The size is kept, so the window-size textures follow it too.
    renderWindowSize(&SCREEN_X, &SCREEN_Y);
    int32_t W = SCREEN_X, H = SCREEN_Y;
    applyViewport(0, 0, W, H);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderSwapBuffers();

    ViewportFit f = fitViewport(W, H, FIT_TO_SCREEN);
    applyViewport(f.x, f.y, f.w, f.h);
    OverlayOffset1x = f.offset1x;
    OverlayOffset1y = f.offset1y;
    OverlayOffset2x = f.offset2x;
    OverlayOffset2y = f.offset2y;
    EF_scaleX = f.scaleX;
    EF_scaleY = f.scaleY;
}

void renderToggleFullScreen()
{
    if (!window)
        return;
    FULLSCREEN = FULLSCREEN == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    SDL_SetWindowFullscreen(window, (Uint32)FULLSCREEN);
    centreWindow();
    checkFullScreenGiven();
    // The window's size changed with its mode: fit the viewport to what the window really is now, so
    // neither this frame nor a later refit works from the old size.
    renderResetViewport();
    glslMakeScreen();
}

void renderWindowChanged()
{
    int32_t oldW = SCREEN_X, oldH = SCREEN_Y;
    renderResetViewport();
    // A new size needs render targets of that size; a focus gain alone rebuilds nothing.
    if (SCREEN_X != oldW || SCREEN_Y != oldH)
        glslMakeScreen();
}

void renderMakeNewRes()
{
    if (!window)
        return;
    SDL_SetWindowFullscreen(window, (Uint32)FULLSCREEN);
    renderCheckScreenSize();
    SDL_SetWindowSize(window, SCREEN_X, SCREEN_Y);
    centreWindow();
    if (FULLSCREEN)
        windowDisplaySize(&SCREEN_X, &SCREEN_Y, nullptr);
    checkFullScreenGiven();
    renderApplySwapInterval();
    renderResetViewport();
    glslMakeScreen();
}

int optionsModeList()
{
    int list = FULLSCREEN || FIT_TO_SCREEN < 0 || FIT_TO_SCREEN > 2 ? 0 : FIT_TO_SCREEN + 1;
    // Nothing divides by an empty list's count or reads its entries.
    return modeK[list] > 0 ? list : 1;
}

void findGoodRes()
{
    int list = optionsModeList();
    int32_t i = FULLSCREEN ? 0 : 2;
    for (int32_t k = 0; k < modeK[list]; k++)
        if (modeX[list][k] == SCREEN_X && modeY[list][k] == SCREEN_Y) {
            i = k;
            break;
        }
    opOldResIndex = opResIndex;
    opResIndex = i;
    RES_OLD_X = SCREEN_X;
    RES_OLD_Y = SCREEN_Y;
    // A list too short for the fallback entry (a display that reported no modes) keeps the size in force.
    if (i < modeK[list]) {
        SCREEN_X = modeX[list][i];
        SCREEN_Y = modeY[list][i];
    }
    renderMakeNewRes();
    RES_TIMER = 600;
}

int swapPacesFor(int setIntervalResult, int32_t vsync, int refreshRate)
{
    // SDL reports a 59.94 Hz display as 59 or 60.
    return setIntervalResult == 0 && vsync == 1 && refreshRate >= 59 && refreshRate <= 61;
}

void renderApplySwapInterval()
{
    int result = SDL_GL_SetSwapInterval(VSYNCH_FLAG);
    if (result == -1)
        logmsg("SDL_GL_SetSwapInterval failed!", SDL_GetError());
    int32_t w, h;
    int refreshRate = 0;
    windowDisplaySize(&w, &h, &refreshRate);
    // An interval that could not be set counts as vertical sync off: the frame limiter paces the loop.
    swapPacesLoop = swapPacesFor(result, VSYNCH_FLAG, refreshRate);
}

void renderSwapBuffers()
{
    if (!window)
        return;
    SDL_GL_SwapWindow(window);
    // The swap returns once the frame is drawn, so no driver queues frames without bound: Mesa drawing off-screen
    // on its own threads queued two gigabytes in twenty seconds, then stalled for a minute.
    if (glContext && GLDevice.hasBasicGL)
        GLDevice.glFinish();
}
