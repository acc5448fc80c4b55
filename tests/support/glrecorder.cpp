// The recording GLDevice: one generic recorder per entry point, and answers for the calls that return
// or write something (names, errors, texts, statuses).
#include "support/glrecorder.h"

#include <cstring>

// Replaces the GL entry points with functions that log each call as text and return plausible
// answers, so GL code runs without a window. A template generates a recorder for every entry
// point; hand-written ones then take over where the caller needs a real answer, such as a name,
// status or string. All share one trace, one error queue and one name counter, which
// glRecorderInstall resets. The last two functions read the trace back for comparison.
std::vector<std::string> glTrace;
std::deque<GLenum> glErrorQueue;

namespace {

std::string versionText, extensionText;
// One counter serves textures, lists, programs and the rest, so no two objects share a number
// within an install. It starts at 1 because GL reserves 0 for "no object".
GLuint nextName = 1;

template <typename F, typename Name>
struct Recorder;
// Takes a function pointer type apart into result and arguments, so the generated function has
// exactly the signature of the table entry. Non-void calls return a zero value, which is why calls
// that must hand out something else need their own recorder.
template <typename R, typename... A, typename Name>
struct Recorder<R(APIENTRY*)(A...), Name> {
    static R APIENTRY call(A... args)
    {
        glTrace.push_back(glCallText(Name::text, args...));
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// Makes a type for each entry point to carry its name, since a string literal cannot be a template
// argument.
#define QUORVANE_GL_NAME(group, result, name, params)                                                                  \
    struct Name_##name {                                                                                               \
        static constexpr const char* text = #name;                                                                     \
    };
QUORVANE_GL_ENTRY_POINTS(QUORVANE_GL_NAME)
#undef QUORVANE_GL_NAME

void APIENTRY genNames(const char* what, GLsizei n, GLuint* out)
{
    // The output array is logged only as a pointer: two textures give "glGenTextures(2,ptr)",
    // whatever names follow.
    glTrace.push_back(glCallText(what, n, out));
    for (GLsizei i = 0; i < n; i++)
        out[i] = nextName++;
}
void APIENTRY recGenTextures(GLsizei n, GLuint* out) { genNames("glGenTextures", n, out); }
void APIENTRY recGenFramebuffers(GLsizei n, GLuint* out) { genNames("glGenFramebuffers", n, out); }
void APIENTRY recGenRenderbuffers(GLsizei n, GLuint* out) { genNames("glGenRenderbuffers", n, out); }

GLuint APIENTRY recGenLists(GLsizei range)
{
    glTrace.push_back(glCallText("glGenLists", range));
    GLuint first = nextName;
    // Reserves the whole block: with the counter at 5, a range of 3 returns 5 and the next name is
    // 8.
    nextName += (GLuint)range;
    return first;
}

GLenum APIENTRY recGetError()
{
    // The query itself enters the trace too, so expected call lists must include it.
    glTrace.push_back(glCallText("glGetError"));
    if (glErrorQueue.empty())
        return GL_NO_ERROR;
    GLenum e = glErrorQueue.front();
    glErrorQueue.pop_front();
    return e;
}

const GLubyte* APIENTRY recGetString(GLenum which)
{
    glTrace.push_back(glCallText("glGetString", which));
    // The pointers lead into the stored strings and hold only until the next install assigns new
    // ones.
    const char* s = which == GL_VERSION ? versionText.c_str()
        : which == GL_EXTENSIONS        ? extensionText.c_str()
                                        : "recorder";
    return reinterpret_cast<const GLubyte*>(s);
}

GLuint APIENTRY recCreateProgram()
{
    glTrace.push_back(glCallText("glCreateProgram"));
    return nextName++;
}

GLuint APIENTRY recCreateShader(GLenum type)
{
    glTrace.push_back(glCallText("glCreateShader", type));
    return nextName++;
}

GLenum APIENTRY recCheckFramebufferStatus(GLenum target)
{
    glTrace.push_back(glCallText("glCheckFramebufferStatus", target));
    return GL_FRAMEBUFFER_COMPLETE;
}

GLint APIENTRY recGetUniformLocation(GLuint program, const GLchar* name)
{
    glTrace.push_back(glCallText("glGetUniformLocation", program, name));
    // Locations come from the name counter as well, so they are never the -1 that GL uses for a
    // missing uniform. Asking twice for the same name gives two different numbers.
    return (GLint)nextName++;
}

// Shaders compile and programs link; their logs are empty.
void APIENTRY recGetShaderiv(GLuint shader, GLenum pname, GLint* out)
{
    // A log length of 0 tells the caller there is no log to fetch; every other query, compile
    // status included, answers true.
    glTrace.push_back(glCallText("glGetShaderiv", shader, pname, out));
    *out = pname == GL_INFO_LOG_LENGTH ? 0 : GL_TRUE;
}

void APIENTRY recGetProgramiv(GLuint program, GLenum pname, GLint* out)
{
    glTrace.push_back(glCallText("glGetProgramiv", program, pname, out));
    *out = pname == GL_INFO_LOG_LENGTH ? 0 : GL_TRUE;
}

void APIENTRY recGetTexParameteriv(GLenum target, GLenum pname, GLint* out)
{
    glTrace.push_back(glCallText("glGetTexParameteriv", target, pname, out));
    *out = 0;
}

} // namespace

void glRecorderInstall(const char* version, const char* extensions)
{
#define QUORVANE_GL_RECORD(group, result, name, params)                                                                \
    GLDevice.name = &Recorder<decltype(GLDeviceTable::name), Name_##name>::call;
    // Fills every entry with its generic recorder first; the assignments after it replace some of
    // them, and in the opposite order they would be overwritten.
    QUORVANE_GL_ENTRY_POINTS(QUORVANE_GL_RECORD)
#undef QUORVANE_GL_RECORD
    GLDevice.glGenTextures = recGenTextures;
    GLDevice.glGenFramebuffers = recGenFramebuffers;
    GLDevice.glGenRenderbuffers = recGenRenderbuffers;
    GLDevice.glGenLists = recGenLists;
    GLDevice.glGetError = recGetError;
    GLDevice.glGetString = recGetString;
    GLDevice.glCreateProgram = recCreateProgram;
    GLDevice.glCreateShader = recCreateShader;
    GLDevice.glCheckFramebufferStatus = recCheckFramebufferStatus;
    GLDevice.glGetUniformLocation = recGetUniformLocation;
    GLDevice.glGetShaderiv = recGetShaderiv;
    GLDevice.glGetProgramiv = recGetProgramiv;
    GLDevice.glGetTexParameteriv = recGetTexParameteriv;
    GLDevice.hasBasicGL = GLDevice.hasVertexArrays = GLDevice.hasFramebuffers = GLDevice.hasGLSL = 1;
    GLDevice.maxTextureSize = 0;
    GLDevice.glBlitFramebuffer = nullptr; // no copies between framebuffers: the menus draw their pages in place
    versionText = version;
    extensionText = extensions;
    // Restarting the names makes the numbers in a trace independent of the tests that ran before.
    nextName = 1;
    glTrace.clear();
    glErrorQueue.clear();
}

// Returns the first recording of the list only, even if it was compiled again later, and nothing
// when it never was. If glEndList is absent, the body runs to the end of the trace.
std::vector<std::string> glRecorderList(unsigned int list)
{
    std::vector<std::string> body;
    // Both modes of opening a list are matched as complete texts, so list 1 is not confused with
    // list 11.
    std::string open = glCallText("glNewList", list, (GLenum)GL_COMPILE);
    std::string open2 = glCallText("glNewList", list, (GLenum)GL_COMPILE_AND_EXECUTE);
    bool inside = false;
    for (const std::string& c : glTrace) {
        if (!inside) {
            inside = c == open || c == open2;
            continue;
        }
        if (c == "glEndList()")
            break;
        body.push_back(c);
    }
    return body;
}

std::string glTraceMismatch(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    // Runs to the end of the longer list, so a missing or surplus call counts as a difference: two
    // calls against three give "call 2: (nothing), expected ...".
    for (size_t i = 0; i < got.size() || i < want.size(); i++) {
        std::string g = i < got.size() ? got[i] : "(nothing)";
        std::string w = i < want.size() ? want[i] : "(nothing)";
        if (g != w)
            return "call " + std::to_string(i) + ": " + g + ", expected " + w;
    }
    return "";
}
