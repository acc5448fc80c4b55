// The table of GL entry points: every GL call of the program goes through GLDevice.
#pragma once
#include <SDL2/SDL_opengl.h>
#include <cstddef>
#include <cstdint>

// Each entry point once, in the order it is fetched: group (B basic, V client arrays,
// F framebuffers, S shaders), result, name, parameters. The names run in case-insensitive
// alphabetical order, except glGetTexParameteriv, which came last.
#define QUORVANE_GL_ENTRY_POINTS(X)                                                                                    \
    X(B, void, glActiveTexture, (GLenum texture))                                                                      \
    X(S, void, glAttachShader, (GLuint program, GLuint shader))                                                        \
    X(B, void, glBegin, (GLenum mode))                                                                                 \
    X(S, void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar* name))                               \
    X(F, void, glBindFramebuffer, (GLenum target, GLuint framebuffer))                                                 \
    X(F, void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer))                                               \
    X(B, void, glBindTexture, (GLenum target, GLuint texture))                                                         \
    X(B, void, glBlendFunc, (GLenum sfactor, GLenum dfactor))                                                          \
    X(B, void, glCallList, (GLuint list))                                                                              \
    X(F, GLenum, glCheckFramebufferStatus, (GLenum target))                                                            \
    X(B, void, glClear, (GLbitfield mask))                                                                             \
    X(B, void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                                \
    X(B, void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue))                                                  \
    X(B, void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                                   \
    X(S, void, glCompileShader, (GLuint shader))                                                                       \
    X(S, GLuint, glCreateProgram, (void))                                                                              \
    X(S, GLuint, glCreateShader, (GLenum type))                                                                        \
    X(F, void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                                          \
    X(B, void, glDeleteLists, (GLuint list, GLsizei range))                                                            \
    X(S, void, glDeleteProgram, (GLuint program))                                                                      \
    X(F, void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                                        \
    X(S, void, glDeleteShader, (GLuint shader))                                                                        \
    X(B, void, glDeleteTextures, (GLsizei n, const GLuint* textures))                                                  \
    X(S, void, glDetachShader, (GLuint program, GLuint shader))                                                        \
    X(B, void, glDisable, (GLenum cap))                                                                                \
    X(V, void, glDisableClientState, (GLenum array))                                                                   \
    X(V, void, glDrawArrays, (GLenum mode, GLint first, GLsizei count))                                                \
    X(V, void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                         \
    X(B, void, glEnable, (GLenum cap))                                                                                 \
    X(V, void, glEnableClientState, (GLenum array))                                                                    \
    X(B, void, glEnd, (void))                                                                                          \
    X(B, void, glEndList, (void))                                                                                      \
    X(B, void, glFinish, (void))                                                                                       \
    X(F, void, glFramebufferRenderbuffer,                                                                              \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer))                              \
    X(F, void, glFramebufferTexture2D,                                                                                 \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))                               \
    X(F, void, glGenFramebuffers, (GLsizei n, GLuint * framebuffers))                                                  \
    X(B, GLuint, glGenLists, (GLsizei range))                                                                          \
    X(F, void, glGenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                                \
    X(B, void, glGenTextures, (GLsizei n, GLuint * textures))                                                          \
    X(S, void, glGetActiveUniform,                                                                                     \
      (GLuint program, GLuint index, GLsizei bufSize, GLsizei * length, GLint * size, GLenum * type, GLchar * name))   \
    X(B, GLenum, glGetError, (void))                                                                                   \
    X(S, void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog))             \
    X(S, void, glGetProgramiv, (GLuint program, GLenum pname, GLint * params))                                         \
    X(S, void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog))               \
    X(S, void, glGetShaderiv, (GLuint shader, GLenum pname, GLint * params))                                           \
    X(S, void, glGetShaderSource, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * source))                 \
    X(B, const GLubyte*, glGetString, (GLenum name))                                                                   \
    X(S, GLint, glGetUniformLocation, (GLuint program, const GLchar* name))                                            \
    X(S, void, glLinkProgram, (GLuint program))                                                                        \
    X(B, void, glNewList, (GLuint list, GLenum mode))                                                                  \
    X(B, void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)) \
    X(B, void, glPixelStorei, (GLenum pname, GLint param))                                                             \
    X(B, void, glPopMatrix, (void))                                                                                    \
    X(B, void, glPushMatrix, (void))                                                                                   \
    X(F, void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))           \
    X(B, void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z))                                            \
    X(B, void, glScalef, (GLfloat x, GLfloat y, GLfloat z))                                                            \
    X(S, void, glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length))       \
    X(B, void, glTexCoord2f, (GLfloat s, GLfloat t))                                                                   \
    X(V, void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))                      \
    X(B, void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param))                                                \
    X(B, void, glTexImage2D,                                                                                           \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels))                                                                               \
    X(B, void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param))                                          \
    X(B, void, glTexParameteri, (GLenum target, GLenum pname, GLint param))                                            \
    X(B, void, glTexSubImage2D,                                                                                        \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const void* pixels))                                                                               \
    X(B, void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z))                                                        \
    X(S, void, glUniform1f, (GLint location, GLfloat v0))                                                              \
    X(S, void, glUniform1i, (GLint location, GLint v0))                                                                \
    X(S, void, glUseProgram, (GLuint program))                                                                         \
    X(S, void, glValidateProgram, (GLuint program))                                                                    \
    X(B, void, glVertex2f, (GLfloat x, GLfloat y))                                                                     \
    X(B, void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z))                                                          \
    X(V, void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))                        \
    X(B, void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))                                          \
    X(B, void, glGetTexParameteriv, (GLenum target, GLenum pname, GLint * params))

struct GLDeviceTable {
    int32_t hasBasicGL;      // every basic entry point was found
    int32_t hasVertexArrays; // the client-array entry points were found
    int32_t hasFramebuffers; // the ten framebuffer entry points (core or EXT) were found and the context has them
    int32_t hasGLSL;         // the shader entry points were found and the context is GL 2.0 or later
    // The driver's largest texture edge (0 when it could not be asked); read once at start-up and used
    // only to bound MAX_TEXTURE_SIZE, so it is no entry point of the table.
    int32_t maxTextureSize;
#define QUORVANE_GL_MEMBER(group, result, name, params) result(APIENTRY* name) params;
    QUORVANE_GL_ENTRY_POINTS(QUORVANE_GL_MEMBER)
#undef QUORVANE_GL_MEMBER
    // Copying between framebuffers (GL 3.0 or GL_ARB_framebuffer_object), looked up on its own so that a context
    // without it keeps every group above; null when the context lacks it, and then nothing calls it.
    void(APIENTRY* glBlitFramebuffer)(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                      GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter);
    // The scissor box, looked up on its own likewise: null where the driver does not give it, and then a drawing
    // that would cut a quad with it draws the quad whole.
    void(APIENTRY* glScissor)(GLint x, GLint y, GLsizei width, GLsizei height);
};

extern GLDeviceTable GLDevice;

enum GLGroup : uint8_t { GL_GROUP_B, GL_GROUP_V, GL_GROUP_F, GL_GROUP_S };

// One entry point of the table: its name, its group and where its pointer lies in GLDevice.
struct GLEntryPoint {
    const char* name;
    GLGroup group;
    size_t offset;
};
constexpr int GL_ENTRY_POINT_COUNT = 75;
extern const GLEntryPoint glEntryPoints[GL_ENTRY_POINT_COUNT];

// The slot of an entry point, by its table index.
void** glEntrySlot(int index);

// Fills GLDevice through SDL_GL_GetProcAddress; called once, right after the context exists. Without
// framebuffers SHADER_FLAG becomes 0; without a basic entry point the error is fatal.
void render_gldevice_init();
// The same with any resolver (tests give a fake one: every real driver answers every name).
void render_gldevice_init_with(void* (*lookup)(const char* name));

// Reads the GL error state once and logs it after the step named by where.
void recordGlError(const char* where);
// Logs a code already read from glGetError, under the label "GLSL".
void ShowGlError(int32_t code);
// "GL_INVALID_ENUM" and the like for the five codes the reporters name, else null.
const char* glErrorName(int32_t code);

// One textured quad from (x0, y0) to (x1, y1) showing the texture window (u0, v0)-(u1, v1).
void texturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1);
