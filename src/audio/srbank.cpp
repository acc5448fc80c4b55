// The sound runtime's bank loader. A bank file is outside input: every count, index, length and number in it
// is checked before it sizes, indexes or offsets anything, and a bad bank changes nothing.
//
// "Master Bank.bank": "SRBANK01", u32 manifest length, the manifest text, u32 clip count, then per clip
// u8 encoding (0 Ogg Vorbis, 1 PCM s16le), u8 streamed, u32 rate, u16 channels, u32 byte length, the bytes.
// The manifest has one statement a line, words of key=value; a statement or key not listed here refuses the bank:
//   bus volume=V
//   event bus=B fadeout_ms=T          (the statements below belong to the event above them)
//   param name=N min=A max=B default=D
//   layer clip=C loop=0|1 gain=G pitch=P
//   curve param=P layer=L|* target=gain|pitch|pan points=x:y,x:y,...
// Bus, event and clip numbers count from 0 within the bank.
#include "audio/srinternal.h"

#include <sys/mman.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Cursor over a bank's bytes. A read past the end sets fail, which stays set, so a caller can read
// several fields in a row and test once. pos never passes size, provided that whoever moves it by
// hand, as the loaders do, checks need() first.
struct Reader {
    const uint8_t* p;
    size_t size, pos = 0;
    bool fail = false;

    bool need(size_t n)
    {
        // Comparing with size - pos instead of testing pos + n > size keeps a huge length out of
        // the file from wrapping round. need() only checks; it does not advance pos.
        if (fail || n > size - pos)
            fail = true;
        return !fail;
    }
    uint32_t u32()
    {
        // A failed read gives 0, which can also be a real value, so callers must look at fail
        // before they trust it.
        if (!need(4))
            return 0;
        // Little-endian, built byte by byte, so neither alignment nor the host's byte order
        // matters: 01 02 00 00 gives 513.
        uint32_t v =
            uint32_t(p[pos]) | uint32_t(p[pos + 1]) << 8 | uint32_t(p[pos + 2]) << 16 | uint32_t(p[pos + 3]) << 24;
        pos += 4;
        return v;
    }
    uint16_t u16()
    {
        if (!need(2))
            return 0;
        uint16_t v = uint16_t(p[pos] | p[pos + 1] << 8);
        pos += 2;
        return v;
    }
    uint8_t u8()
    {
        if (!need(1))
            return 0;
        return p[pos++];
    }
};

// ---- Ogg Vorbis from memory ----
struct MemoryFile {
    const uint8_t* data;
    // pos stays within 0..size; memRead relies on that when it subtracts.
    size_t size, pos;
};

// Follows fread: the result counts whole items, not bytes. With 10 bytes left, size 4 and count 5
// it copies 2 items and moves pos by 8; at the end it returns 0.
size_t memRead(void* dst, size_t size, size_t count, void* src)
{
    MemoryFile* m = static_cast<MemoryFile*>(src);
    if (size == 0)
        return 0;
    size_t n = std::min(count, (m->size - m->pos) / size);
    std::memcpy(dst, m->data + m->pos, n * size);
    m->pos += n * size;
    return n;
}

// A target outside the data is refused and leaves pos where it was. Exactly size is allowed, since
// vorbisfile seeks to the end to learn the length.
int memSeek(void* src, ogg_int64_t offset, int whence)
{
    MemoryFile* m = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->size))
        return -1;
    m->pos = size_t(to);
    return 0;
}

long memTell(void* src) { return long(static_cast<MemoryFile*>(src)->pos); }

// The close callback is null because the bytes belong to the caller: ov_clear frees the decoder's
// own memory and leaves the data alone. Having a seek callback makes the stream seekable, which
// ov_pcm_total and ov_pcm_seek need.
const ov_callbacks MEMORY_CALLBACKS = {memRead, memSeek, nullptr, memTell};

// Decodes a whole clip; false when it is not Ogg Vorbis of the stated rate and channels, or too long (over
// its own limit or over `budget` samples).
bool decodeVorbis(const uint8_t* data, size_t size, int rate, int channels, size_t budget, std::vector<float>& pcm)
{
    MemoryFile m{data, size, 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&m, &vf, nullptr, 0, MEMORY_CALLBACKS) != 0)
        return false;
    bool ok = true;
    // Counted in frames, whereas budget counts samples: one second of stereo at 48000 Hz is 48000
    // against this limit but 96000 against the budget.
    size_t limit = size_t(SR_MAX_CLIP_SECONDS) * size_t(rate);
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->channels != channels || vi->rate != rate)
        ok = false;
    // The stated length sizes the buffer once, within the limits; the clip may still turn out longer or shorter.
    ogg_int64_t stated = ok ? ov_pcm_total(&vf, -1) : -1;
    // The limit is tested first, so the multiplication by channels works on a bounded number. A
    // stated length that does not fit only skips the reservation; the loop below decides on what
    // is really decoded.
    if (stated > 0 && size_t(stated) <= limit && size_t(stated) * size_t(channels) <= budget - pcm.size())
        pcm.reserve(pcm.size() + size_t(stated) * size_t(channels));
    while (ok) {
        float** planes = nullptr;
        int section = 0;
        // Returns at most 4096 frames, often fewer; 0 is the end of the clip. A negative result,
        // which includes a gap in the data, refuses the clip.
        long n = ov_read_float(&vf, &planes, 4096, &section);
        if (n == 0)
            break;
        // A chained Ogg file may change its format from one section to the next, so the channel
        // count is looked up again before planes is indexed with it.
        vi = ov_info(&vf, section);
        // Both limits are tested before the block is appended, so pcm never grows beyond them. On
        // failure it may hold part of the clip, which the caller must drop.
        if (n < 0 || !vi || vi->channels != channels || pcm.size() / size_t(channels) + size_t(n) > limit ||
            pcm.size() + size_t(n) * size_t(channels) > budget) {
            ok = false;
            break;
        }
        for (long i = 0; i < n; i++)
            for (int c = 0; c < channels; c++)
                pcm.push_back(planes[c][i]);
    }
    // Reached on every path once the open has succeeded, also when the format did not match.
    ov_clear(&vf);
    pcm.shrink_to_fit(); // a clip is held for the whole run: no room beyond its samples
    return ok;
}

// The counterpart of decodeVorbis for streamed clips: it opens the data and compares the format
// without decoding the clip, so damage further in shows only when srVorbisRead gets there.
bool checkVorbis(const uint8_t* data, size_t size, int rate, int channels)
{
    MemoryFile m{data, size, 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&m, &vf, nullptr, 0, MEMORY_CALLBACKS) != 0)
        return false;
    vorbis_info* vi = ov_info(&vf, -1);
    bool ok = vi && vi->channels == channels && vi->rate == rate;
    ov_clear(&vf);
    return ok;
}

// ---- the manifest ----
bool parseFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so an old value would refuse a good
    // number.
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // *end refuses trailing text such as "1.5x"; isfinite refuses "inf" and "nan", which strtof
    // accepts. out is written only on success, so a caller's default survives.
    if (errno || *end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Both bounds are inclusive. A range with hi below lo accepts nothing, which parseManifest uses:
// with no bus declared yet, hi is -1 and every bus number is refused.
bool parseInt(const std::string& s, int lo, int hi, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

// One manifest line: the verb and its key=value words in the order written.
struct Statement {
    std::string verb;
    std::vector<std::pair<std::string, std::string>> words;

    const std::string* get(const char* key) const
    {
        // The first match wins, so a key given twice keeps its first value.
        for (const auto& w : words)
            if (w.first == key)
                return &w.second;
        return nullptr;
    }
    // A missing key is fine unless required and leaves out untouched, so callers set the default
    // beforehand. A key that is present but malformed always fails.
    bool num(const char* key, float& out, bool required = false) const
    {
        const std::string* v = get(key);
        return v ? parseFloat(*v, out) : !required;
    }
    bool integer(const char* key, int lo, int hi, int& out, bool required = false) const
    {
        const std::string* v = get(key);
        return v ? parseInt(*v, lo, hi, out) : !required;
    }
};

// Cuts "layer clip=3 gain=0.5 # loud" into the verb "layer" and two pairs. A blank or comment-only
// line succeeds with an empty verb. The first word is the verb whatever it looks like, so a line
// starting with "volume=1" is later refused as an unknown statement.
bool splitStatement(const std::string& line, Statement& st)
{
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            i++;
    };
    skip();
    // Tested only where a word begins: a '#' inside a word belongs to that word.
    while (i < line.size() && line[i] != '#') {
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            i++;
        std::string word = line.substr(start, i - start);
        if (st.verb.empty())
            st.verb = word;
        else {
            size_t eq = word.find('=');
            // A word without '=' or with nothing before it is refused. An empty value passes here
            // and is left to the code that reads the key.
            if (eq == std::string::npos || eq == 0)
                return false;
            st.words.push_back({word.substr(0, eq), word.substr(eq + 1)});
        }
        skip();
    }
    return true;
}

// A bank parsed into its own tables before anything is committed.
struct Staged {
    // Bus and clip numbers inside these tables still count from 0 within the bank; loadMaster
    // shifts them when it commits.
    std::vector<float> busVolumes;
    std::vector<SrEvent> events;
    std::vector<SrClip> clips;
};

// Reads "x:y,x:y" with x never falling. Two points may share an x, which makes a step in
// srCurveValue.
bool parsePoints(const std::string& text, SrCurve& c)
{
    size_t start = 0;
    c.points = 0;
    // With <= a trailing comma gives one more, empty pair, which has no colon and is refused;
    // empty text fails the same way.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string pair = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = pair.find(':');
        // The point count is tested before the parses, because they write straight into slot
        // c.points.
        if (colon == std::string::npos || c.points >= SR_MAX_POINTS ||
            !parseFloat(pair.substr(0, colon), c.x[c.points]) || !parseFloat(pair.substr(colon + 1), c.y[c.points]))
            return false;
        if (c.points > 0 && c.x[c.points] < c.x[c.points - 1])
            return false;
        c.points++;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return c.points >= 1;
}

// The keys each statement takes. Any other is refused: a misspelt key would otherwise leave its value at the
// default without a word.
struct StatementKeys {
    // A statement with fewer than four keys leaves null slots, which unknownWord must skip before
    // it compares.
    const char* verb;
    const char* keys[4];
};
constexpr StatementKeys STATEMENT_KEYS[] = {
    {"bus", {"volume"}},
    {"event", {"bus", "fadeout_ms"}},
    {"param", {"name", "min", "max", "default"}},
    {"layer", {"clip", "loop", "gain", "pitch"}},
    {"curve", {"param", "layer", "target", "points"}},
};

// The statement's verb, or its first key, that the manifest may not hold ("key colour"); empty when all are known.
std::string unknownWord(const Statement& st)
{
    for (const StatementKeys& known : STATEMENT_KEYS) {
        if (st.verb != known.verb)
            continue;
        for (const auto& w : st.words)
            if (std::none_of(std::begin(known.keys), std::end(known.keys),
                             [&](const char* k) { return k && w.first == k; }))
                return "key " + w.first;
        return "";
    }
    return "statement " + st.verb;
}

// False when the manifest is refused; an unknown statement or key is then named in srRt.bankRefusal.
bool parseManifest(const std::string& text, int clipCount, Staged& s)
{
    size_t start = 0;
    int lineNumber = 0;
    // The event that param, layer and curve lines add to; null until the first event line, so such
    // a line before it is refused.
    SrEvent* ev = nullptr;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() : nl + 1;
        // Blank and comment lines count too, so the number in bankRefusal matches what a text
        // editor shows.
        lineNumber++;
        Statement st;
        if (!splitStatement(line, st))
            return false;
        if (st.verb.empty())
            continue;
        std::string unknown = unknownWord(st);
        if (!unknown.empty()) {
            srRt.bankRefusal = "unknown " + unknown + " on line " + std::to_string(lineNumber) + " of the manifest";
            return false;
        }
        if (st.verb == "bus") {
            float v = 1.0f;
            if (!st.num("volume", v) || v < 0 || v > 16)
                return false;
            s.busVolumes.push_back(v);
        } else if (st.verb == "event") {
            s.events.emplace_back();
            // Taken afresh after each emplace_back, since growing the vector can move the events
            // and leave an older pointer dangling.
            ev = &s.events.back();
            int fade = 0;
            // Only buses declared on earlier lines count, so a bus must come before the events
            // that use it.
            if (!st.integer("bus", 0, int(s.busVolumes.size()) - 1, ev->bus, true) ||
                !st.integer("fadeout_ms", 0, 600000, fade))
                return false;
            ev->fadeoutMs = uint32_t(fade);
        } else if (st.verb == "param") {
            if (!ev || ev->params >= SR_MAX_EVENT_PARAMS)
                return false;
            SrParamDesc& p = ev->param[ev->params];
            const std::string* name = st.get("name");
            // Strictly shorter than SR_MAX_NAME, which leaves room for the terminator copied
            // below.
            if (!name || name->empty() || name->size() >= size_t(SR_MAX_NAME))
                return false;
            std::memcpy(p.name, name->c_str(), name->size() + 1);
            for (int i = 0; i < ev->params; i++)
                if (!std::strcmp(ev->param[i].name, p.name))
                    return false;
            if (!st.num("min", p.min) || !st.num("max", p.max) || p.max < p.min)
                return false;
            // Without a default the parameter starts at its minimum: min=2 max=5 gives 2.
            p.def = p.min;
            if (!st.num("default", p.def) || p.def < p.min || p.def > p.max)
                return false;
            ev->params++;
        } else if (st.verb == "layer") {
            if (!ev || ev->layers >= SR_MAX_LAYERS)
                return false;
            SrLayerDesc& l = ev->layer[ev->layers];
            int loop = 0;
            // Clips are read after the manifest, so the number is checked against the bank's
            // stated clip count; readClips then has to deliver exactly that many.
            if (!st.integer("clip", 0, clipCount - 1, l.clip, true) || !st.integer("loop", 0, 1, loop) ||
                !st.num("gain", l.gain) || !st.num("pitch", l.pitch) || l.gain < 0 || l.gain > 16 || l.pitch <= 0 ||
                l.pitch > 16)
                return false;
            l.loop = loop;
            // One looping layer is enough to mark the whole event as looping.
            ev->loops = ev->loops || l.loop;
            ev->layers++;
        } else if (st.verb == "curve") {
            if (!ev || ev->curves >= SR_MAX_CURVES)
                return false;
            SrCurve& c = ev->curve[ev->curves];
            const std::string* layer = st.get("layer");
            const std::string* target = st.get("target");
            const std::string* points = st.get("points");
            // The number refers to the event's parameters declared so far, so param lines must
            // precede the curves that use them. The same holds for layers below.
            if (!st.integer("param", 0, ev->params - 1, c.param, true) || !target || !points)
                return false;
            // -1 stands for every layer; leaving the key out means the same as "*".
            if (!layer || *layer == "*")
                c.layer = -1;
            else if (!parseInt(*layer, 0, ev->layers - 1, c.layer))
                return false;
            if (*target == "gain")
                c.target = SR_TARGET_GAIN;
            else if (*target == "pitch")
                c.target = SR_TARGET_PITCH;
            else if (*target == "pan")
                c.target = SR_TARGET_PAN;
            else
                return false;
            if (!parsePoints(*points, c))
                return false;
            // Checking the points is enough to bound the whole curve, as srCurveValue only
            // interpolates between neighbours and holds the end values. Pitch must stay above 0,
            // while a gain of 0 is allowed.
            for (int i = 0; i < c.points; i++)
                if ((c.target == SR_TARGET_GAIN && (c.y[i] < 0 || c.y[i] > 16)) ||
                    (c.target == SR_TARGET_PITCH && (c.y[i] <= 0 || c.y[i] > 16)) ||
                    (c.target == SR_TARGET_PAN && (c.y[i] < -2 || c.y[i] > 2)))
                    return false;
            ev->curves++;
        }
    }
    // Can only be checked at the end, because an event's layers come on the lines after it.
    for (const SrEvent& e : s.events)
        if (e.layers == 0)
            return false;
    return true;
}

bool readClips(Reader& r, Staged& s, uint32_t count, const uint8_t* base)
{
    // What earlier banks have left of the limit on decoded samples, shared by all of this bank's
    // clips.
    size_t budget = SR_MAX_DECODED_SAMPLES - srRt.decodedSamples;
    for (uint32_t i = 0; i < count; i++) {
        SrClip c;
        c.used = true;
        uint8_t encoding = r.u8();
        uint8_t streamed = r.u8();
        uint32_t rate = r.u32();
        uint16_t channels = r.u16();
        uint32_t bytes = r.u32();
        // fail is tested first because failed reads yield zeros. need(bytes) comes before data is
        // formed, so the whole clip is known to lie inside the file.
        if (r.fail || encoding > 1 || streamed > 1 || rate < 1 || rate > uint32_t(SR_MAX_RATE) || channels < 1 ||
            channels > 2 || !r.need(bytes))
            return false;
        const uint8_t* data = base + r.pos;
        r.pos += bytes;
        c.rate = int(rate);
        c.channels = channels;
        c.streamed = streamed;
        if (encoding == 1) {
            // Raw clips are for exact tests: never streamed.
            size_t frameBytes = size_t(2) * channels;
            // Only whole frames are accepted. Stereo has 4 bytes a frame, so 8 bytes make 2 frames
            // and 4 samples, and the budget is charged for the 4.
            if (streamed || bytes % frameBytes || bytes / frameBytes > size_t(SR_MAX_CLIP_SECONDS) * rate ||
                bytes / 2 > budget)
                return false;
            c.pcm.resize(bytes / 2);
            // The two bytes are joined unsigned and then read as signed: 00 80 becomes -32768 and
            // so -1.0, FF 7F becomes 32767 and so just under 1.0.
            for (size_t k = 0; k < c.pcm.size(); k++)
                c.pcm[k] = float(int16_t(uint16_t(data[2 * k] | data[2 * k + 1] << 8))) / 32768.0f;
        } else if (streamed) {
            if (!checkVorbis(data, bytes, c.rate, c.channels))
                return false;
            // Points into the mapped file instead of copying, so the mapping must outlive the
            // clip; keepStreamedClips finds this pointer and keeps the file mapped.
            c.ogg = data;
            c.oggBytes = bytes;
        } else if (!decodeVorbis(data, bytes, c.rate, c.channels, budget, c.pcm))
            return false;
        budget -= c.pcm.size();
        // A streamed clip has no pcm, so its frames comes out as 0 here.
        c.frames = uint32_t(c.pcm.size() / size_t(channels));
        s.clips.push_back(std::move(c));
    }
    return true;
}

int loadMaster(SrBankState& bank)
{
    Reader r{bank.file.data, bank.file.size};
    // Skips the eight-byte tag that srBankLoad has already compared, which also proves that the
    // file is at least that long.
    r.pos = 8;
    uint32_t manifestBytes = r.u32();
    // Covers a failed u32() as well, since fail stays set.
    if (!r.need(manifestBytes))
        return SR_ERR_FORMAT;
    std::string manifest(reinterpret_cast<const char*>(bank.file.data + r.pos), manifestBytes);
    r.pos += manifestBytes;
    // The number parsers and name comparisons work on C strings and would stop at a zero byte,
    // ignoring whatever follows it.
    if (manifest.find('\0') != std::string::npos)
        return SR_ERR_FORMAT;
    uint32_t clipCount = r.u32();
    // Also keeps the count small enough for the conversion to int below.
    if (r.fail || clipCount > uint32_t(SR_MAX_CLIPS - srRt.clipCount))
        return SR_ERR_FORMAT;
    Staged s;
    // Bytes left over after the last clip refuse the bank too.
    if (!parseManifest(manifest, int(clipCount), s) || !readClips(r, s, clipCount, bank.file.data) ||
        r.pos != bank.file.size)
        return SR_ERR_FORMAT;
    // The last check that can fail: from here on the shared tables are changed and there is no way
    // back.
    if (s.busVolumes.size() > size_t(SR_MAX_BUSES - srRt.busCount) ||
        s.events.size() > size_t(SR_MAX_EVENTS - srRt.eventCount))
        return SR_ERR_FORMAT;

    // Commit: numbers within the bank become the runtime's.
    int busBase = srRt.busCount, clipBase = srRt.clipCount;
    for (float v : s.busVolumes) {
        SrBusState& b = srRt.buses[srRt.busCount++];
        b.used = true;
        b.gen++;
        b.initialVolume = v;
        b.volume.store(v);
    }
    for (SrClip& c : s.clips) {
        // Must come before the move, which takes the samples out of c.
        srRt.decodedSamples += c.pcm.size();
        srRt.clips[srRt.clipCount++] = std::move(c);
    }
    for (SrEvent& e : s.events) {
        SrEvent& to = srRt.events[srRt.eventCount++];
        // The slot's generation is saved because the copy on the next line overwrites the whole
        // slot, generation included.
        uint32_t gen = to.gen + 1;
        to = e;
        to.gen = gen;
        to.used = true;
        // If 3 buses were loaded before, the bank's bus 1 becomes the runtime's bus 4. Clips are
        // shifted likewise.
        to.bus += busBase;
        for (int l = 0; l < to.layers; l++)
            to.layer[l].clip += clipBase;
    }
    return SR_OK;
}

int loadStrings(const SrBankState& bank)
{
    Reader r{bank.file.data, bank.file.size};
    r.pos = 8;
    uint32_t count = r.u32();
    // Bounds the count before it sizes the vector.
    if (r.fail || count > uint32_t(SR_MAX_BUSES + SR_MAX_EVENTS))
        return SR_ERR_FORMAT;
    std::vector<SrPathEntry> entries(count);
    for (SrPathEntry& e : entries) {
        e.kind = r.u8();
        uint16_t length = r.u16();
        if (r.fail || e.kind > 1 || length == 0 || length >= SR_MAX_PATH || !r.need(length))
            return SR_ERR_FORMAT;
        std::memcpy(e.path, bank.file.data + r.pos, length);
        e.path[length] = 0;
        r.pos += length;
        // A zero byte inside the path would make it shorter than its stated length; such an entry
        // is refused.
        if (std::strlen(e.path) != length)
            return SR_ERR_FORMAT;
        uint32_t object = r.u32();
        // Kind 0 is a bus, kind 1 an event. The number indexes the runtime's tables, not one
        // bank's, so the banks holding these objects must be loaded before the strings bank.
        if (r.fail || object >= uint32_t(e.kind == 0 ? srRt.busCount : srRt.eventCount))
            return SR_ERR_FORMAT;
        e.object = int(object);
    }
    if (r.pos != bank.file.size)
        return SR_ERR_FORMAT;
    // Entries join the shared table only once the whole file has been checked, so a bad strings
    // bank adds none.
    srRt.paths.insert(srRt.paths.end(), entries.begin(), entries.end());
    srRt.stringsLoaded = true;
    return SR_OK;
}

} // namespace

namespace {
// vf keeps a pointer to file as its data source, so the two live together on the heap and must not
// be moved or copied once opened.
struct StreamDecoder {
    MemoryFile file;
    OggVorbis_File vf;
};
} // namespace

// Returns null when the data is not Ogg Vorbis. The bytes are read as decoding goes on, so they
// must stay mapped until srVorbisClose.
void* srVorbisOpen(const uint8_t* data, size_t size)
{
    StreamDecoder* d = new StreamDecoder{{data, size, 0}, {}};
    if (ov_open_callbacks(&d->file, &d->vf, nullptr, 0, MEMORY_CALLBACKS) != 0) {
        delete d;
        return nullptr;
    }
    return d;
}

// Returns the frames written, which may be fewer than maxFrames before the end; 0 at the end; -1
// on a decoding error or a section with another channel count. out needs room for maxFrames *
// channels floats.
long srVorbisRead(void* decoder, float* out, int maxFrames, int channels)
{
    StreamDecoder* d = static_cast<StreamDecoder*>(decoder);
    float** planes = nullptr;
    int section = 0;
    long n = ov_read_float(&d->vf, &planes, maxFrames, &section);
    if (n <= 0)
        return n < 0 ? -1 : 0;
    vorbis_info* vi = ov_info(&d->vf, section);
    if (!vi || vi->channels != channels)
        return -1;
    // vorbisfile gives one array per channel and the output is interleaved: in stereo, frame 3 of
    // channel 1 lands at index 7.
    for (long i = 0; i < n; i++)
        for (int c = 0; c < channels; c++)
            out[i * channels + c] = planes[c][i];
    return n;
}

// Goes back to the first sample, also after srVorbisRead has reported the end; false when the seek
// fails.
bool srVorbisRewind(void* decoder) { return ov_pcm_seek(&static_cast<StreamDecoder*>(decoder)->vf, 0) == 0; }

void srVorbisClose(void* decoder)
{
    StreamDecoder* d = static_cast<StreamDecoder*>(decoder);
    ov_clear(&d->vf);
    delete d;
}

namespace {

// What a loaded bank still reads is the encoded bytes of its streamed clips, from its file, as they play. The
// pages the load itself read (the manifest, the clips decoded at load, a strings bank's paths) are let go; a
// streamed clip's come back from the file when its stream reads them. False when the bank reads nothing more.
bool keepStreamedClips(SrBankState& bank)
{
    // Compared as integers because c.ogg may point into another bank's mapping, and ordering
    // pointers into different objects has no defined result.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(bank.file.data), end = begin + bank.file.size;
    bool streams = false;
    for (int i = 0; i < srRt.clipCount; i++) {
        const SrClip& c = srRt.clips[i];
        const uintptr_t at = reinterpret_cast<uintptr_t>(c.ogg);
        // The scan covers the clips of all banks; the address range picks out those that stream
        // from this file. A strings bank owns none, so the answer for it is false.
        streams = streams || (c.used && c.streamed && c.ogg && at >= begin && at < end);
    }
    if (streams)
        madvise(const_cast<uint8_t*>(bank.file.data), bank.file.size, MADV_DONTNEED);
    return streams;
}

} // namespace

// Takes over the mapping and picks the loader by the file's first eight bytes. A file too short
// for the tag or with another tag gives SR_ERR_FORMAT.
int srBankLoad(MappedFile&& file, int bankSlot)
{
    SrBankState& bank = srRt.banks[bankSlot];
    unmapFile(bank.file);
    bank.file = file;
    // Empties the caller's record, so that the bank slot alone answers for unmapping.
    file = MappedFile{};
    int result = SR_ERR_FORMAT;
    if (bank.file.size >= 8 && !std::memcmp(bank.file.data, "SRBANK01", 8))
        result = loadMaster(bank);
    else if (bank.file.size >= 8 && !std::memcmp(bank.file.data, "SRSTRS01", 8))
        result = loadStrings(bank);
    // A refused bank has committed no clips, so nothing points into the mapping when it goes. A
    // good one is unmapped as well unless a clip streams from it, as samples, names and paths were
    // copied out.
    if (result != SR_OK || !keepStreamedClips(bank))
        unmapFile(bank.file);
    return result;
}

// Linear between points, flat beyond both ends; c needs at least one point. With points 0:1,10:3
// and x = 4, t is 0.4 and the result 1.8.
float srCurveValue(const SrCurve& c, float x)
{
    if (x <= c.x[0])
        return c.y[0];
    // The first point above x ends the search, so x is at least the point before it and the
    // divisor is above 0 even when other points share an x. On a step such as 0:0,5:0,5:1,10:1, x
    // = 5 gives the later value, 1.
    for (int i = 1; i < c.points; i++)
        if (x < c.x[i]) {
            float t = (x - c.x[i - 1]) / (c.x[i] - c.x[i - 1]);
            return c.y[i - 1] + (c.y[i] - c.y[i - 1]) * t;
        }
    return c.y[c.points - 1];
}
