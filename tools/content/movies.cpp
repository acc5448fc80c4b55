// The movies' making: panels and captions turned into Y'CbCr once, the camera's framing of each frame sampled
// from them, the page turns drawn frame by frame, and every file encoded in a thread of its own.
#include "content/movies.h"

#include "content/figures.h"
#include "content/soundcache.h"

#include <theora/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

// 60 frames a second, the display's rate, for the cut-scenes; about 25 for the page turns, whose 33 frames are
// then a little over a second.
const MovieFile MOVIES[MOVIE_COUNT] = {
    {"cs_1.ogv", 1628, 60},       {"cs_2.ogv", 1270, 60},       {"cs_3.ogv", 1430, 60}, {"cs_4.ogv", 1474, 60},
    {"cs_5.ogv", 1670, 60},       {"cs_6.ogv", 928, 60},        {"cs_7.ogv", 601, 60},  {"cs_8.ogv", 1031, 60},
    {"tr_pageflip.ogv", 33, 25}, {"tr_pageback.ogv", 33, 25},
};

namespace {

// A picture in video range BT.709 Y'CbCr, the conversion the player's shader undoes: Y at full size, Cb and Cr at
// half size each way, and for pictures drawn over others an alpha plane at each size (0..255).
struct YuvImage {
    int w = 0, h = 0;
    std::vector<uint8_t> y, cb, cr, alpha, chromaAlpha;
};

YuvImage toYuv(const Picture& p, bool keepAlpha)
{
    YuvImage img;
    img.w = p.width, img.h = p.height;
    const int cw = p.width / 2, ch = p.height / 2;
    img.y.resize(size_t(p.width) * p.height);
    img.cb.resize(size_t(cw) * ch);
    img.cr.resize(size_t(cw) * ch);
    if (keepAlpha) {
        img.alpha.resize(img.y.size());
        img.chromaAlpha.resize(img.cb.size());
    }
    std::vector<float> rowCb(size_t(p.width)), rowCr(size_t(p.width)), rowA(size_t(p.width));
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++) {
            const uint8_t* s = &p.rgba[(size_t(y) * p.width + x) * 4];
            const float r = s[0] / 255.0f, g = s[1] / 255.0f, b = s[2] / 255.0f;
            const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
            img.y[size_t(y) * p.width + x] = uint8_t(std::lround(16.0f + 219.0f * luma));
            rowCb[size_t(x)] = (b - luma) / 1.8556f;
            rowCr[size_t(x)] = (r - luma) / 1.5748f;
            rowA[size_t(x)] = s[3];
            if (keepAlpha)
                img.alpha[size_t(y) * p.width + x] = s[3];
        }
        if (y % 2 == 1 || y / 2 >= ch)
            continue;
        // Chroma: the mean of each 2 x 2 block (the row below read again here).
        for (int cx = 0; cx < cw; cx++) {
            float cb = 0, cr = 0, a = 0;
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++) {
                    const int sx = 2 * cx + dx, sy = std::min(y + dy, p.height - 1);
                    const uint8_t* s = &p.rgba[(size_t(sy) * p.width + sx) * 4];
                    const float r = s[0] / 255.0f, g = s[1] / 255.0f, b = s[2] / 255.0f;
                    const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
                    cb += (b - luma) / 1.8556f;
                    cr += (r - luma) / 1.5748f;
                    a += s[3];
                }
            const size_t i = size_t(y / 2) * cw + cx;
            img.cb[i] = uint8_t(std::clamp(std::lround(128.0f + 224.0f * cb / 4), 16L, 240L));
            img.cr[i] = uint8_t(std::clamp(std::lround(128.0f + 224.0f * cr / 4), 16L, 240L));
            if (keepAlpha)
                img.chromaAlpha[i] = uint8_t(std::lround(a / 4));
        }
    }
    return img;
}

// A movie frame's planes, Y 1280 x 720 and 640 x 360 chroma, as 8.8 fixed point while they are mixed.
struct Frame {
    std::vector<uint16_t> y, cb, cr;
};

// Adds weight (0..256) times the camera's view of one plane of a panel into the frame's plane.
void samplePlane(const uint8_t* src, int sw, int sh, float cx, float cy, float scale, int ow, int oh, int weight,
                 uint16_t* out)
{
    // Per column and row: the texel to the left and above, and the fraction towards the next (0..255).
    std::vector<int> x0(static_cast<size_t>(ow)), fx(static_cast<size_t>(ow));
    for (int x = 0; x < ow; x++) {
        const float u = std::clamp(cx + (float(x) + 0.5f) * scale - 0.5f, 0.0f, float(sw - 1) - 0.001f);
        x0[size_t(x)] = int(u);
        fx[size_t(x)] = int((u - float(int(u))) * 256.0f);
    }
    for (int y = 0; y < oh; y++) {
        const float v = std::clamp(cy + (float(y) + 0.5f) * scale - 0.5f, 0.0f, float(sh - 1) - 0.001f);
        const int row = int(v), fy = int((v - float(row)) * 256.0f);
        const uint8_t* a = src + size_t(row) * sw;
        const uint8_t* b = a + sw;
        uint16_t* o = out + size_t(y) * ow;
        for (int x = 0; x < ow; x++) {
            const int i = x0[size_t(x)], f = fx[size_t(x)];
            const int top = a[i] * (256 - f) + a[i + 1] * f, bottom = b[i] * (256 - f) + b[i + 1] * f;
            const int value = (top * (256 - fy) + bottom * fy) >> 16; // 0..255
            o[x] = uint16_t(o[x] + value * weight);
        }
    }
}

void sampleImage(const YuvImage& img, Camera cam, int weight, Frame& f)
{
    if (weight <= 0)
        return;
    const float scale = 1.0f;
    samplePlane(img.y.data(), img.w, img.h, cam.x, cam.y, scale, MOVIE_WIDTH, MOVIE_HEIGHT, weight, f.y.data());
    samplePlane(img.cb.data(), img.w / 2, img.h / 2, cam.x / 2, cam.y / 2, scale, MOVIE_WIDTH / 2, MOVIE_HEIGHT / 2,
                weight, f.cb.data());
    samplePlane(img.cr.data(), img.w / 2, img.h / 2, cam.x / 2, cam.y / 2, scale, MOVIE_WIDTH / 2, MOVIE_HEIGHT / 2,
                weight, f.cr.data());
}

// Lays a caption over the finished planes at its opacity (0..256 times the caption's own alpha).
void overlay(const YuvImage& cap, int weight, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    if (weight <= 0)
        return;
    auto lay = [weight](const uint8_t* src, const uint8_t* alpha, size_t n, uint8_t* dst) {
        for (size_t i = 0; i < n; i++) {
            if (alpha[i] == 0)
                continue;
            const int a = alpha[i] * weight >> 8; // 0..255
            dst[i] = uint8_t((dst[i] * (255 - a) + src[i] * a + 127) / 255);
        }
    };
    lay(cap.y.data(), cap.alpha.data(), cap.y.size(), y);
    lay(cap.cb.data(), cap.chromaAlpha.data(), cap.cb.size(), cb);
    lay(cap.cr.data(), cap.chromaAlpha.data(), cap.cr.size(), cr);
}

float easeInOut(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Camera cameraAt(const Shot& s, float t)
{
    const float e = easeInOut(t);
    // Even texels, so that the half-size chroma planes shift by whole texels too.
    auto even = [](float v) { return 2.0f * std::round(v / 2.0f); };
    // The longer way sets the pace and the shorter one steps only with it, along the straight line between the
    // two framings: a diagonal move is then one new picture per step of the longer way, not one per step of
    // either, and every new picture costs the video its bytes. The view strays from the eased line by less than
    // a step.
    const float dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    if (std::fabs(dx) >= std::fabs(dy)) {
        const float x = even(s.from.x + dx * e);
        return {x, dx != 0.0f ? even(s.from.y + dy * (x - s.from.x) / dx) : s.from.y};
    }
    const float y = even(s.from.y + dy * e);
    return {even(s.from.x + dx * (y - s.from.y) / dy), y};
}

// What one frame of a cut-scene shows: up to two panels (the shot and the one it fades from, or its pulse),
// each framed by a camera at a weight, and the captions' weights. Two frames of equal state are one picture.
struct FrameState {
    int panel[3] = {-1, -1, -1};
    Camera cam[3] = {};
    int weight[3] = {0, 0, 0};
    std::vector<int> captions;

    bool operator==(const FrameState& o) const
    {
        for (int k = 0; k < 3; k++)
            if (panel[k] != o.panel[k] || weight[k] != o.weight[k] ||
                (weight[k] > 0 && (cam[k].x != o.cam[k].x || cam[k].y != o.cam[k].y)))
                return false;
        return captions == o.captions;
    }
};

// The shots' start frames, the last shot stretched or cut to the movie's length.
std::vector<int> shotStarts(const Storyboard& board, int frames)
{
    std::vector<int> starts;
    int at = 0;
    for (const Shot& s : board.shots) {
        starts.push_back(std::min(at, frames));
        at += s.frames;
    }
    return starts;
}

// The picture changes on every second frame only: a camera that moves a texel at a time looks as smooth at
// 30 steps a second, and the encoder has half the pictures to code.
constexpr int MOVE_STEP = 2;

FrameState stateAt(const Storyboard& board, const std::vector<int>& starts, int frames, int frame)
{
    frame -= frame % MOVE_STEP;
    FrameState st;
    size_t i = 0;
    while (i + 1 < board.shots.size() && starts[i + 1] <= frame)
        i++;
    const Shot& s = board.shots[i];
    const int length = (i + 1 < board.shots.size() ? starts[i + 1] : frames) - starts[i];
    const int local = frame - starts[i];
    const float t = length > 1 ? float(local) / float(length - 1) : 0.0f;
    int weight = 256;
    if (i > 0 && local < s.fade) {
        // The shot before holds its last framing while this one fades in over it.
        const Shot& before = board.shots[i - 1];
        weight = int(256.0f * easeInOut(float(local + 1) / float(s.fade + 1)));
        st.panel[1] = before.panel;
        st.cam[1] = before.to;
        st.weight[1] = 256 - weight;
    }
    st.panel[0] = s.panel;
    st.cam[0] = cameraAt(s, t);
    if (s.pulsePanel >= 0 && s.pulsePeriod > 0) {
        // Mixes the pulse panel in and out smoothly; quantised, so still frames of the pulse repeat exactly.
        const float phase = 0.5f - 0.5f * std::cos(6.2831853f * float(local) / float(s.pulsePeriod));
        const int pulse = int(std::lround(phase * 32.0f)) * weight / 32;
        st.panel[2] = s.pulsePanel;
        st.cam[2] = st.cam[0];
        st.weight[2] = pulse;
        weight -= pulse;
    }
    st.weight[0] = weight;
    for (const Caption& c : board.shown) {
        int w = 0;
        if (frame >= c.start && frame < c.end) {
            const int in = frame - c.start, out = c.end - 1 - frame;
            w = int(256.0f * easeInOut(std::min(1.0f, float(std::min(in, out) + 1) / float(std::max(1, c.fade)))));
        }
        st.captions.push_back(w);
    }
    return st;
}

// A cut-scene's panels and captions, converted once.
struct CutScene {
    Storyboard board;
    std::vector<int> starts;
    std::vector<YuvImage> panels, captions;
};

CutScene loadCutScene(int scene, int frames)
{
    CutScene cs;
    cs.board = cutSceneStoryboard(scene);
    cs.starts = shotStarts(cs.board, frames);
    for (int p = 0; p < cs.board.panels; p++)
        cs.panels.push_back(toYuv(cutScenePanel(scene, p), false));
    for (int c = 0; c < cs.board.captions; c++)
        cs.captions.push_back(toYuv(cutSceneCaption(scene, c), true));
    return cs;
}

int drawCutSceneFrame(const CutScene& cs, int frames, int frame, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    const FrameState st = stateAt(cs.board, cs.starts, frames, frame);
    Frame f;
    f.y.assign(size_t(MOVIE_WIDTH) * MOVIE_HEIGHT, 0);
    f.cb.assign(size_t(MOVIE_WIDTH / 2) * (MOVIE_HEIGHT / 2), 0);
    f.cr.assign(f.cb.size(), 0);
    for (int k = 0; k < 3; k++)
        if (st.panel[k] >= 0)
            sampleImage(cs.panels[size_t(st.panel[k])], st.cam[k], st.weight[k], f);
    auto settle = [](const std::vector<uint16_t>& from, uint8_t* to) {
        for (size_t i = 0; i < from.size(); i++)
            to[i] = uint8_t(std::min(255, (from[i] + 128) >> 8));
    };
    settle(f.y, y);
    settle(f.cb, cb);
    settle(f.cr, cr);
    for (size_t c = 0; c < st.captions.size(); c++)
        overlay(cs.captions[c], st.captions[c], y, cb, cr);
    // The picture stays while nothing moves.
    int run = 1;
    while (frame + run < frames && stateAt(cs.board, cs.starts, frames, frame + run) == st)
        run++;
    return run;
}

} // namespace

namespace {

// Changes whenever the way a movie's frames are made from its pictures changes (the camera, the fades, the
// captions' laying, the encoder's use), so the cache never answers with a file made the old way.
constexpr const char* MOVIE_PROCESS = "movie-process 2";

std::string hex(uint64_t v)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
    return buf;
}

uint64_t hashImage(const YuvImage& img, uint64_t h)
{
    h = soundHash(img.y.data(), img.y.size(), h);
    h = soundHash(img.cb.data(), img.cb.size(), h);
    h = soundHash(img.cr.data(), img.cr.size(), h);
    return soundHash(img.alpha.data(), img.alpha.size(), h);
}

// Every input of a movie's file, as text: the encoder's settings, the storyboard, and hashes of the pictures and
// of the sound track.
std::string movieKey(const MovieFile& file, const MovieSpec& spec, const CutScene* scene,
                     const std::vector<YuvImage>& turn)
{
    std::string key = std::string(MOVIE_PROCESS) + " " + th_version_string() + " " + file.name + " frames " +
        std::to_string(spec.frames) + " fps " + std::to_string(spec.fpsNumerator) + "/" +
        std::to_string(spec.fpsDenominator) + " quality " + std::to_string(spec.quality) + " sound " +
        std::to_string(spec.channels) + "x" + std::to_string(spec.rate) + " q" + std::to_string(spec.soundQuality) +
        " " + hex(soundHash(spec.sound.data(), spec.sound.size() * sizeof(float)));
    uint64_t pictures = 1469598103934665603ull;
    if (scene) {
        for (const Shot& s : scene->board.shots)
            key += " shot " + std::to_string(s.panel) + " " + std::to_string(s.frames) + " " + std::to_string(s.from.x) +
                "," + std::to_string(s.from.y) + " " + std::to_string(s.to.x) + "," + std::to_string(s.to.y) + " " +
                std::to_string(s.fade) + " " + std::to_string(s.pulsePanel) + " " + std::to_string(s.pulsePeriod);
        for (const Caption& c : scene->board.shown)
            key += " caption " + std::to_string(c.caption) + " " + std::to_string(c.start) + " " +
                std::to_string(c.end) + " " + std::to_string(c.fade);
        for (const YuvImage& p : scene->panels)
            pictures = hashImage(p, pictures);
        for (const YuvImage& p : scene->captions)
            pictures = hashImage(p, pictures);
    }
    for (const YuvImage& p : turn)
        pictures = hashImage(p, pictures);
    return key + " pictures " + hex(pictures);
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

bool writeMovies(const std::string& folder, std::string& error)
{
    std::vector<std::future<bool>> made;
    std::vector<std::string> errors(MOVIE_COUNT);
    for (int m = 0; m < MOVIE_COUNT; m++)
        made.push_back(std::async(std::launch::async, [m, &folder, &errors] {
            const MovieFile& file = MOVIES[m];
            const std::string path = folder + "/" + file.name;
            MovieSpec spec;
            spec.frames = file.frames;
            spec.fpsNumerator = file.fps;
            spec.sound = movieSoundTrack(m, errors[size_t(m)]);
            if (spec.sound.empty())
                return false;
            spec.channels = 2;
            spec.rate = MOVIE_SOUND_RATE;
            CutScene scene;
            std::vector<YuvImage> turn;
            const bool pageTurn = m == MOVIE_PAGEFLIP || m == MOVIE_PAGEBACK;
            if (pageTurn) {
                for (int k = 0; k < file.frames; k++)
                    turn.push_back(toYuv(pageTurnPicture(m == MOVIE_PAGEFLIP, k, file.frames), false));
                spec.picture = [&turn](int frame, uint8_t* y, uint8_t* cb, uint8_t* cr) {
                    const YuvImage& p = turn[size_t(frame)];
                    std::memcpy(y, p.y.data(), p.y.size());
                    std::memcpy(cb, p.cb.data(), p.cb.size());
                    std::memcpy(cr, p.cr.data(), p.cr.size());
                    return 1;
                };
            } else {
                scene = loadCutScene(m + 1, file.frames);
                spec.picture = [&scene, &file](int frame, uint8_t* y, uint8_t* cb, uint8_t* cr) {
                    return drawCutSceneFrame(scene, file.frames, frame, y, cb, cr);
                };
            }
            // The encoding is the slow part: a file made before from the same inputs is copied instead.
            const std::string key = movieKey(file, spec, pageTurn ? nullptr : &scene, turn);
            std::vector<uint8_t> bytes;
            if (soundCacheGet(key, bytes))
                return writeWholeFile(path.c_str(), bytes.data(), bytes.size());
            if (!writeMovieFile(path.c_str(), spec))
                return false;
            soundCachePut(key, readFile(path));
            return true;
        }));
    bool ok = true;
    for (int m = 0; m < MOVIE_COUNT; m++)
        if (!made[size_t(m)].get() && ok) {
            ok = false;
            error = errors[size_t(m)].empty() ? std::string("could not write ") + folder + "/" + MOVIES[m].name
                                              : std::string(MOVIES[m].name) + ": " + errors[size_t(m)];
        }
    return ok;
}
