// The entry-point table against a fake resolver, and the GL error reporters against a queue of codes.
#include "render/gldevice.h"
#include "rendertest.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- a driver that answers the names it is given, each with an address of its own ----
std::map<std::string, void*> driverNames;
// Names passed to fakeLookup since the last setDriver, answered or not, in the order they were
// asked for.
std::vector<std::string> askedNames;
std::string driverVersion, driverExtensions;
int getStringCalls = 0;
// Only the addresses count, as distinct non-null values. Core names take indices 0 to 74, EXT
// names 100 to 174 and glBlitFramebuffer 300, so a slot's pointer tells which name filled it.
char fakeAddresses[512];

// Enums other than the version and the extensions get the version text. The pointer refers to the
// global strings' own storage, so it holds only until setDriver assigns them again.
const GLubyte* APIENTRY fakeGetString(GLenum which)
{
    getStringCalls++;
    const std::string& s = which == GL_VERSION ? driverVersion
        : which == GL_EXTENSIONS               ? driverExtensions
                                               : driverVersion;
    return reinterpret_cast<const GLubyte*>(s.c_str());
}
GLenum APIENTRY fakeGetError() { return GL_NO_ERROR; }
// 8192 is the value the capability test looks for in GLDevice.maxTextureSize; other queries read
// 0.
void APIENTRY fakeGetIntegerv(GLenum which, GLint* out) { *out = which == GL_MAX_TEXTURE_SIZE ? 8192 : 0; }

void* fakeLookup(const char* name)
{
    askedNames.push_back(name);
    // Looked up with find, because operator[] would insert the unknown name with a null address
    // and change the driver being tested.
    auto it = driverNames.find(name);
    return it == driverNames.end() ? nullptr : it->second;
}

void* fakeAddress(int i) { return &fakeAddresses[i]; }

// Every core name (and, when asked for, every EXT framebuffer name), minus the ones left out.
void setDriver(bool core, bool ext, const std::vector<std::string>& without, const char* version,
               const char* extensions)
{
    driverNames.clear();
    askedNames.clear();
    getStringCalls = 0;
    // With core false only the framebuffer group loses its plain names; the other groups are
    // answered in every setup. With ext true the framebuffer names are added again under their EXT
    // spelling.
    for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++) {
        const GLEntryPoint& e = glEntryPoints[i];
        if (core || e.group != GL_GROUP_F)
            driverNames[e.name] = fakeAddress(i);
        if (ext && e.group == GL_GROUP_F)
            driverNames[std::string(e.name) + "EXT"] = fakeAddress(100 + i);
    }
    // These replace the fake addresses from the loop with real functions, since a byte of
    // fakeAddresses cannot be called. They come before the erasing below, so that a case could
    // leave them out too.
    driverNames["glGetString"] = reinterpret_cast<void*>(fakeGetString);
    driverNames["glGetError"] = reinterpret_cast<void*>(fakeGetError);
    driverNames["glGetIntegerv"] = reinterpret_cast<void*>(fakeGetIntegerv);
    // Names are erased exactly as spelled: "glGenRenderbuffersEXT" drops the EXT name and leaves
    // the plain one alone.
    for (const std::string& n : without)
        driverNames.erase(n);
    driverVersion = version;
    driverExtensions = extensions;
}

// Gives -1 for a name the table lacks, which fails any comparison with an expected slot.
int slotIndex(const char* name)
{
    for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++)
        if (std::string(glEntryPoints[i].name) == name)
            return i;
    return -1;
}

std::string lowered(const char* s)
{
    std::string r = s;
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : r)
        c = (char)tolower((unsigned char)c);
    return r;
}

} // namespace

TEST(GLDevice, TableOrderAndGroups)
{
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++) {
        // The group indexes counts directly, so the group constants must stay within 0 to 3.
        counts[glEntryPoints[i].group]++;
        // Case-insensitive alphabetical, except glGetTexParameteriv, fetched last.
        if (i > 0 && i < GL_ENTRY_POINT_COUNT - 1) {
            // The comparison is strict, so a name listed twice in a row fails as well as one out
            // of order. The last pair checked is slots 72 and 73; slot 74 is exempt.
            EXPECT_LT(lowered(glEntryPoints[i - 1].name), lowered(glEntryPoints[i].name)) << "slot " << i;
        }
        // The slots must lie in GLDevice as one unbroken run of pointers in table order. With
        // 8-byte pointers slot 20 is 160 bytes past slot 0; a member put in between or swapped
        // shows here.
        EXPECT_EQ(glEntryPoints[i].offset, glEntryPoints[0].offset + i * sizeof(void*)) << "slot " << i;
    }
    // The four counts add up to 75, which agrees with glGetTexParameteriv in the last slot, 74. An
    // entry point added to the table changes its group's count and moves the slots pinned below.
    EXPECT_EQ(counts[GL_GROUP_B], 38);
    EXPECT_EQ(counts[GL_GROUP_V], 6);
    // The nine framebuffer entry points and glDeleteRenderbuffers, which a rebuild of the targets needs.
    EXPECT_EQ(counts[GL_GROUP_F], 10);
    EXPECT_EQ(counts[GL_GROUP_S], 21);
    EXPECT_EQ(slotIndex("glDeleteRenderbuffers"), 20);
    EXPECT_EQ(slotIndex("glGetString"), 46);
    EXPECT_EQ(slotIndex("glViewport"), 73);
    EXPECT_EQ(slotIndex("glGetTexParameteriv"), 74);
}

// Each case pairs the names the driver answers with what the context reports, and both must agree
// for a capability to be set. With "2.1" and only the EXT extension the core names answer too, yet
// the slots must hold addresses from 100 up, the EXT ones.
TEST(GLDevice, CapabilityFlagsNeedTheNamesAndTheFeature)
{
    PrivateHome home;
    struct Case {
        const char* name;
        bool core, ext;
        std::vector<std::string> without;
        const char* version;
        const char* extensions;
        int basic, arrays, framebuffers, glsl;
        bool extSlots; // the framebuffer slots hold the EXT entry points
    };
    const char* mesa = "GL_ARB_multitexture GL_EXT_framebuffer_object GL_ARB_framebuffer_object GL_ARB_shader_objects";
    const Case cases[] = {
        {"everything present", true, true, {}, "4.5 (Compatibility Profile) Mesa 22.3.6", mesa, 1, 1, 1, 1, false},
        {"core framebuffer names absent, EXT present",
         false,
         true,
         {},
         "2.1 Mesa",
         "GL_EXT_framebuffer_object",
         1,
         1,
         1,
         1,
         true},
        {"both framebuffer sets absent", false, false, {}, "4.5", mesa, 1, 1, 0, 1, true},
        {"one EXT name absent",
         false,
         true,
         {"glGenRenderbuffersEXT"},
         "2.1",
         "GL_EXT_framebuffer_object",
         1,
         1,
         0,
         1,
         true},
        {"a shader name absent", true, true, {"glUseProgram"}, "4.5", mesa, 1, 1, 1, 0, false},
        {"a client-array name absent", true, true, {"glDrawArrays"}, "4.5", mesa, 1, 0, 1, 1, false},
        // A driver answers every name, so only the context's own report can tell.
        {"names answer, GL 2.1 without framebuffer objects",
         true,
         true,
         {},
         "2.1 Mesa",
         "GL_ARB_multitexture",
         1,
         1,
         0,
         1,
         true},
        {"names answer, GL 2.1 with the EXT extension only",
         true,
         true,
         {},
         "2.1",
         "GL_EXT_framebuffer_object",
         1,
         1,
         1,
         1,
         true},
        {"names answer, GL 2.1 with the ARB extension",
         true,
         true,
         {},
         "2.1",
         "GL_ARB_framebuffer_object",
         1,
         1,
         1,
         1,
         false},
        {"an extension name is matched as a whole word",
         true,
         true,
         {},
         "2.1",
         "GL_EXT_framebuffer_object_x",
         1,
         1,
         0,
         1,
         true},
        {"GL 1.5 has no GLSL", true, true, {}, "1.5", "GL_EXT_framebuffer_object", 1, 1, 1, 0, true},
        {"GL 3.0 has core framebuffers", true, false, {}, "3.0", "", 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        setDriver(c.core, c.ext, c.without, c.version, c.extensions);
        // Set anew for each case: the initialisation puts it to 0 where framebuffers are absent,
        // and a case after that would otherwise start from 0 and prove nothing.
        SHADER_FLAG = 2;
        render_gldevice_init_with(fakeLookup);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GLDevice.hasBasicGL, c.basic);
        EXPECT_EQ(GLDevice.hasVertexArrays, c.arrays);
        EXPECT_EQ(GLDevice.hasFramebuffers, c.framebuffers);
        EXPECT_EQ(GLDevice.hasGLSL, c.glsl);
        EXPECT_EQ(GLDevice.maxTextureSize, 8192);
        EXPECT_EQ(SHADER_FLAG, c.framebuffers ? 2 : 0) << "the post effects need render targets";
        // The size test comes first because size() - 3 would wrap round for a shorter name and
        // substr would throw.
        bool askedExt = std::any_of(askedNames.begin(), askedNames.end(), [](const std::string& n) {
            return n.size() > 3 && n.substr(n.size() - 3) == "EXT";
        });
        EXPECT_EQ(askedExt, c.extSlots) << "EXT names asked for";
        for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++) {
            if (glEntryPoints[i].group != GL_GROUP_F)
                continue;
            // The slots are compared even where framebuffers are reported absent. With
            // glGenRenderbuffersEXT left out, its slot must be null while the other nine keep
            // their EXT addresses.
            std::string n = std::string(glEntryPoints[i].name) + (c.extSlots ? "EXT" : "");
            void* expected = driverNames.count(n) ? driverNames[n] : nullptr;
            EXPECT_EQ(*glEntrySlot(i), expected) << glEntryPoints[i].name;
        }
    }
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << "no case above is fatal";
}

// The copy between framebuffers is taken where the core framebuffer names are, and only there.
TEST(GLDevice, TheFramebufferCopyComesWithTheCoreFramebuffers)
{
    PrivateHome home;
    const struct {
        const char* name;
        bool core, blit;
        const char* version;
        const char* extensions;
        bool expected;
    } cases[] = {
        {"GL 4.5", true, true, "4.5", "", true},
        {"GL 2.1 with the ARB extension", true, true, "2.1", "GL_ARB_framebuffer_object", true},
        {"GL 4.5 without the name", true, false, "4.5", "", false},
        {"GL 2.1 with the EXT extension only", true, true, "2.1", "GL_EXT_framebuffer_object", false},
        {"EXT framebuffer names in the slots", false, true, "4.5", "GL_EXT_framebuffer_object", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The EXT names are present in every case here, so the core flag alone decides whether the
        // slots can take the plain names.
        setDriver(c.core, true, {}, c.version, c.extensions);
        // This name lies outside glEntryPoints, so setDriver does not add it, and its clearing of
        // the names keeps one case's copy out of the next.
        if (c.blit)
            driverNames["glBlitFramebuffer"] = fakeAddress(300);
        render_gldevice_init_with(fakeLookup);
        // The cases run on the same GLDevice, so the third, which lacks the name, also shows that
        // the pointer set by the second is not left standing.
        EXPECT_EQ(GLDevice.glBlitFramebuffer != nullptr, c.expected);
    }
}

TEST(GLDevice, MissingBasicEntryPointIsFatalAndCallsNothing)
{
    PrivateHome home;
    // Two basic names are missing, but the log expected below holds one line, for glTexEnvf, which
    // comes before glVertex2f in the table.
    setDriver(true, true, {"glTexEnvf", "glVertex2f"}, "4.5", "");
    render_gldevice_init_with(fakeLookup);
    EXPECT_EQ(GLDevice.hasBasicGL, 0);
    EXPECT_EQ(GLDevice.hasFramebuffers, 0);
    EXPECT_EQ(GLDevice.hasGLSL, 0);
    EXPECT_EQ(getStringCalls, 0) << "no call may follow a missing basic entry point";
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_EQ(home.log(), "GL: missing entry point glTexEnvf\n");
}

// recordGlError fetches its code from the queue behind glGetError, while ShowGlError is handed
// one. They differ on unlisted codes: for 1286 the first writes nothing and the second writes
// UNKNOWN.
TEST(GLDevice, ErrorReportersNameTheirCodes)
{
    PrivateHome home;
    glRecorderInstall();
    DEBUG_FLAG = 1;
    struct Case {
        GLenum code;
        const char* recorded; // recordGlError's line, empty for none
        const char* shown;    // ShowGlError's line
    };
    const Case cases[] = {
        {0, "", ""},
        {1280, "step GL_INVALID_ENUM\n", "GLSL GL_INVALID_ENUM\n"},
        {1281, "step GL_INVALID_VALUE\n", "GLSL GL_INVALID_VALUE\n"},
        {1282, "step GL_INVALID_OPERATION\n", "GLSL GL_INVALID_OPERATION\n"},
        {1283, "", "GLSL UNKNOWN\n"}, // stack overflow: dropped by one, unknown to the other
        {1284, "step GL_STACK_UNDERFLOW\n", "GLSL GL_STACK_UNDERFLOW\n"},
        {1285, "step GL_OUT_OF_MEMORY\n", "GLSL GL_OUT_OF_MEMORY\n"},
        {1286, "", "GLSL UNKNOWN\n"},
        {9999, "", "GLSL UNKNOWN\n"},
    };
    for (const Case& c : cases) {
        home.clearLog();
        // The second code is there to be left over: one remaining entry shows that recordGlError
        // read once and did not drain the queue, for code 0 as well.
        glErrorQueue = {c.code, GL_INVALID_VALUE};
        recordGlError("step");
        EXPECT_EQ(home.log(), c.recorded) << "recordGlError " << c.code;
        EXPECT_EQ(glErrorQueue.size(), 1u) << "one code is read per call";
        home.clearLog();
        ShowGlError((int32_t)c.code);
        EXPECT_EQ(home.log(), c.shown) << "ShowGlError " << c.code;
    }

    // Reporting is switched off for the last checks, and the flag stays at 0 when the test ends.
    DEBUG_FLAG = 0;
    home.clearLog();
    glErrorQueue = {GL_INVALID_VALUE};
    recordGlError("step");
    ShowGlError(GL_INVALID_OPERATION);
    EXPECT_EQ(home.log(), "") << "diagnostics are written only in debug mode";
    // The code is taken from the queue even with diagnostics off, so a pending error does not wait
    // there to be blamed on a later step.
    EXPECT_TRUE(glErrorQueue.empty());
}
