// Writers for the game's content files: each takes plain data and writes the bytes the game reads.
#pragma once

#include "render/atlasrect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Every writer returns false when the file cannot be created or written whole; the folders must exist
// (makeDirectories). All numbers are written little-endian, with no header beyond the format's own fields.

// ---- folders and raw files ----

// Creates the folder and every missing parent; true when it exists afterwards.
bool makeDirectories(const std::string& path);
bool writeWholeFile(const char* path, const void* data, size_t size);

// ---- tile maps (mapData%d.bin, easymapData%d.bin, tutmapData%d.bin) ----

// Map tile kinds, the values of the logical layer.
enum MapTileKind : uint8_t { MAP_NONE = 0, MAP_SPIKE = 1, MAP_SOLID = 2, MAP_ICE = 3, MAP_INVISIBLE = 4 };

// i32 width, i32 height, then each layer (logical, then graphical; width x height cells, row-major) as
// runs of (u8 count, u8 value) that end exactly on the layer's last cell.
bool writeMapFile(const char* path, int32_t width, int32_t height, const uint8_t* logical, const uint8_t* graphical);

// ---- level objects (objectData%d.bin, easyobjectData%d.bin, tutobjectData%d.bin) ----

struct ObjectRecord {
    int32_t type = 0;           // agent kind, 0 the girl
    int32_t flip = 0;           // 1 faces right
    int32_t x = 0, y = 0;       // world units
    std::vector<int32_t> listA; // waypoints x or target ids
    std::vector<int32_t> listB; // waypoints y; written with listA's length (missing entries are 0)
    int32_t param = 0;
};

// i32 count, then per record: type, flip, x, y, n, listA[n], listB[n], param (24 + 8n bytes).
// Refuses (false, nothing written) a record whose listB is longer than its listA.
bool writeObjectFile(const char* path, const std::vector<ObjectRecord>& records);

// ---- in-level labels (labelData%d.bin, easylabelData%d.bin, tutlabelData%d.bin) ----

struct LabelRecord {
    int32_t kind = 0;     // 0..58
    int32_t x = 0, y = 0; // world units
};

// i32 count, then count x (kind, x, y).
bool writeLabelFile(const char* path, const std::vector<LabelRecord>& labels);

// ---- parallax (ParallaxData.bin, parallaxData%d.bin, parallaxSimpleData%d.bin) ----

struct ParallaxRectRecord {
    int32_t offsetX = 0, offsetY = 0;               // extra screen offset
    int32_t recX = 0, recY = 0, recW = 0, recH = 0; // rectangle in the level's parallax picture, texels
};

// i32 N, then six i32[N] arrays: offsetX, offsetY, recX, recY, recW, recH.
bool writeParallaxRectFile(const char* path, const std::vector<ParallaxRectRecord>& rects);

struct ParallaxElementRecord {
    int32_t index = 0;          // rectangle used
    int32_t x = 0, y = 0;       // screen position
    int32_t scrW = 0, scrH = 0; // repeat size; below 1 means the screen's
    float dx = 0, dy = 0;       // depth factors
    float tx = 0, ty = 0;       // oscillation rates, 0 steady drift
    uint8_t tileUp = 0, tileDown = 0, tileLeft = 0, tileRight = 0;
    float scrollX = 0, scrollY = 0;
    int32_t alphaOffset = 0;
    float alphaMin = 1.0f, alphaMax = 1.0f; // alphaMin 1.0 or more: no pulse
    int32_t alphaDRise = 0, alphaDMax = 0, alphaDFall = 0, alphaDMin = 0;
};

// i32 n, then one array per field in the order of the record (4 + 76n bytes).
bool writeParallaxElementFile(const char* path, const std::vector<ParallaxElementRecord>& elements);

// ---- pictures ----

// One text piece set on a picture: what the legibility checks read.
struct TextPiece {
    std::string text;
    AtlasRect box{0, 0, 0, 0}; // the rectangle it was set into, texels of the picture
    AtlasRect ink{0, 0, 0, 0}; // the rectangle its ink covers
    float size = 0;            // the type size used, texels
    uint32_t colour = 0;       // 0xRRGGBBAA
    bool fits = true;          // false when it did not fit even at its smallest size (it is then clipped)
};

// An RGBA8 picture, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;    // 4 x width x height bytes
    std::vector<TextPiece> texts; // the words set on it, when it was drawn with the type module
};

Picture makePicture(int width, int height, uint32_t rgba = 0x000000ffu);
// PNG through LodePNG with zlib at the level given; false also when the picture's buffer does not match its size.
bool writePng(const char* path, const Picture& picture, int deflateLevel = 6);
// A drawn picture as an indexed PNG when 256 colours hold it within the limits of indexedPicture (palette.h):
// a page of paper and ink then takes about a third of its bytes in full colour. Otherwise as writePng.
bool writeDrawnPng(const char* path, const Picture& picture);
// The texels writeDrawnPng stores for the picture, as the game reads them back (the picture itself when it keeps
// full colour); the texts go with them.
Picture drawnPngTexels(const Picture& picture);
// Baseline JPEG through stb_image_write (alpha dropped); quality 1..100.
bool writeJpeg(const char* path, const Picture& picture, int quality = 90);

// ---- sprite frame table (frameData.bin) ----

constexpr int CONTENT_FRAME_TYPES = 82; // 0..26 the agent kinds, 27..81 the bonus-level sets
constexpr int CONTENT_FRAME_ACTIONS = 73;

// {present, leftX0, leftX1, rightX0, rightX1, y0, y1}, world units from the agent's truncated position.
struct FrameBoxData {
    int32_t present = 0;
    int32_t leftX0 = 0, leftX1 = -1, rightX0 = 0, rightX1 = -1; // absent: left edge right of right edge
    int32_t y0 = 0, y1 = -1;
};

struct FrameEntry {
    FrameBoxData body, attack, hurt;
    int32_t atlasX = 0, atlasY = 0, width = 0, height = 0; // picture in frames.png, texels
    int32_t duration = 1;                                  // animation ticks
    int32_t offsetX = 0, offsetY = 0;                      // picture's top-left from the agent, texels
};

// The frames of every (type, action), slot type x actions + action. The header counts are written as given,
// so a reader's mismatch handling can be tested with other values.
struct FrameTableData {
    int32_t types = CONTENT_FRAME_TYPES, actions = CONTENT_FRAME_ACTIONS;
    std::vector<std::vector<FrameEntry>> slots =
        std::vector<std::vector<FrameEntry>>(size_t(CONTENT_FRAME_TYPES) * CONTENT_FRAME_ACTIONS);

    std::vector<FrameEntry>& at(int type, int action) { return slots[size_t(type) * actions + action]; }
    const std::vector<FrameEntry>& at(int type, int action) const { return slots[size_t(type) * actions + action]; }
};

// i32 types, i32 actions, then per type and action: i32 n and n entries of 30 i32 (type, action, body[7],
// attack[7], hurt[7], atlasX, atlasY, width, height, duration, offsetX, offsetY). False when slots does not
// hold types x actions lists.
bool writeFrameTableFile(const char* path, const FrameTableData& table);

// ---- bitmap font (Fonts/%s.data) ----

struct FontGlyph {
    int32_t x = -1, y = 0, w = 0, h = 0; // atlas texels; x below 0: no picture
    int32_t advanceRow = 0;
};

struct FontData {
    int32_t lineHeight = 0;
    std::vector<FontGlyph> glyphs; // indexed by byte value
    int32_t advanceRows = 0;       // M
    std::vector<float> advances;   // M x glyphs.size(), row by row
};

// i32 N, i32 line height, N x (x, y, w, h, advance row), i32 M, M x N f32. False when the advance table does not
// hold M x N entries.
bool writeFontDataFile(const char* path, const FontData& font);

// ---- in-game text tables (Fonts/InGameText.txt) ----

// Each line is a list of strings, written as "text", followed by a blank. False for a string holding a double
// quote or a line break, which the format cannot carry.
bool writeTextTableFile(const char* path, const std::vector<std::vector<std::string>>& lines);

// ---- videos (Videos/*.ogv) ----

// Every picture carries its number twice: as 16 bars across the top (bar b is light when bit b of the number is
// set, dark otherwise) and as digits. Pictures change every `picturesEvery` frames (the frames between repeat
// the last one as Theora duplicate frames, which keeps long videos quick to encode); a frame shows the number of
// the first frame of its run. Below the bars the chroma runs in gradients across and down the picture.
constexpr int VIDEO_BARS = 16;
constexpr int VIDEO_BAR_DARK = 16, VIDEO_BAR_LIGHT = 235;
// The bars' size in a picture: 80 x 48 at 1280 x 720, smaller pictures scaled down (at least 1 x 1).
int videoBarWidth(int pictureWidth);
int videoBarHeight(int pictureHeight);

struct VideoSpec {
    int32_t width = 1280, height = 720; // the picture; the coded frame is the offset plus this, rounded up to 16
    int32_t pictureX = 0, pictureY = 0; // the picture's offset in the frame
    int32_t pixelFormat = 0;            // 0 4:2:0, 2 4:2:2, 3 4:4:4
    int32_t fpsNumerator = 30, fpsDenominator = 1;
    int32_t frames = 1; // also the length of the sound, at the frame rate, when there is no picture
    int32_t picturesEvery = 1;
    int32_t colourSeed = 0; // background colour
    int32_t flatY = -1;     // 0..255: every picture one flat colour (flatY, flatCb, flatCr), without bars
    int32_t flatCb = 128, flatCr = 128;
    bool busy = false; // fine detail over the whole picture that moves every frame, the decoding load of film
    bool video = true; // false: a Vorbis stream alone
    bool tone = false; // a Vorbis tone as long as the video: one sine per channel (220 Hz, 330 Hz ...)
    int32_t toneChannels = 1, toneRate = 22050;
    float toneLevel = 0.05f;
    int32_t quality = 0; // Theora quality 0..63
    // Bytes of the Theora identification header replaced before it is paged (its page checksum stays valid):
    // for files that a reader must refuse.
    std::vector<std::pair<int, uint8_t>> headerPatches;
};

// Ogg Theora (colour space unspecified) and/or Vorbis; the beginning-of-stream pages come first, each on its own
// page, and the pages of the two streams follow in time order. The frames of a tone-only file are its duration.
bool writeVideoFile(const char* path, const VideoSpec& spec);
// The interleaved samples the tone of a spec holds, as fed to the encoder.
std::vector<float> videoToneSamples(const VideoSpec& spec);

// A movie as the game shows it: 1280 x 720 pictures in 4:2:0 from a callback, and a sound track.
constexpr int MOVIE_WIDTH = 1280, MOVIE_HEIGHT = 720;
struct MovieSpec {
    int32_t frames = 1;
    int32_t fpsNumerator = 60, fpsDenominator = 1;
    int32_t quality = 26; // Theora quality 0..63
    // Fills the picture from `frame` on (Y 1280 x 720, then Cb and Cr 640 x 360, rows packed) and returns how
    // many frames it stays (at least 1; the frames after the first are written as duplicates).
    std::function<int(int frame, uint8_t* y, uint8_t* cb, uint8_t* cr)> picture;
    std::vector<float> sound; // interleaved; empty: no sound stream
    int32_t channels = 2, rate = 44100;
    float soundQuality = 0.1f; // Vorbis VBR quality
};
bool writeMovieFile(const char* path, const MovieSpec& spec);

// ---- sound banks (Master Bank.bank, Master Bank.strings.bank) ----

struct BankClip {
    uint8_t encoding = 0; // 0 Ogg Vorbis, 1 PCM s16le
    bool streamed = false;
    uint32_t rate = 48000;
    uint16_t channels = 1;
    std::vector<uint8_t> bytes;
};
struct BankParam {
    std::string name;
    float min = 0, max = 1, def = 0;
};
struct BankLayer {
    int clip = 0;
    bool loop = false;
    float gain = 1, pitch = 1;
};
struct BankCurve {
    int param = 0;
    int layer = -1;              // -1: every layer
    std::string target = "gain"; // gain, pitch or pan
    std::vector<std::pair<float, float>> points;
};
struct BankEvent {
    std::string path;
    int bus = 0;
    int fadeoutMs = 0;
    std::vector<BankParam> params;
    std::vector<BankLayer> layers;
    std::vector<BankCurve> curves;
};
struct BankBus {
    std::string path;
    float volume = 1;
};
struct SoundBankData {
    std::vector<BankBus> buses;
    std::vector<BankClip> clips;
    std::vector<BankEvent> events;
};

// The bank: "SRBANK01", u32 manifest length, the manifest (bus, event, param, layer and curve statements),
// u32 clip count, per clip u8 encoding, u8 streamed, u32 rate, u16 channels, u32 length, bytes. The strings
// bank: "SRSTRS01", u32 count, per path u8 kind (0 bus, 1 event), u16 length, the path, u32 object number.
// Writes exactly what it is given (tests build faulty banks with it); an empty strings path writes no strings bank.
bool writeSoundBank(const char* masterPath, const char* stringsPath, const SoundBankData& bank);
// The master bank's bytes alone.
std::vector<uint8_t> soundBankBytes(const SoundBankData& bank);
// Ogg Vorbis through libvorbisenc; samples interleaved in [-1, 1], quality -0.1 .. 1.
bool encodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality, std::vector<uint8_t>& out);
// A raw clip of samples in [-1, 1] (rounded to 16 bits).
BankClip pcm16Clip(const std::vector<float>& samples, int channels, int rate);
// The game's whole bank: every bus and event the sound module looks up, each event with a sound of its own (the
// music read from the sound cache where it holds the renderings). False with an error when making it fails.
bool gameSoundBank(SoundBankData& bank, std::string& error);
