// A GLDevice that records every call as text instead of drawing, for tests of GL call order without a window.
#pragma once
#include "render/gldevice.h"

#include <cstdio>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

// Every call since glRecorderInstall, one text each: "glBindTexture(3553,1)".
extern std::vector<std::string> glTrace;
// The codes glGetError hands out, front first; 0 once empty.
extern std::deque<GLenum> glErrorQueue;

// Points every entry point of GLDevice at a recorder, sets the four flags and clears the trace and the
// error queue. glGetString answers with these texts; names (textures, lists, programs ...) count from 1.
void glRecorderInstall(const char* version = "2.1 recorder", const char* extensions = "");
// The calls compiled into a display list, between its glNewList and glEndList.
std::vector<std::string> glRecorderList(unsigned int list);
// The first difference of two call lists ("call 3: glEnd(), expected glVertex2f(0,0)"), or "" when equal.
std::string glTraceMismatch(const std::vector<std::string>& got, const std::vector<std::string>& want);

// How the recorder writes one argument: integers in decimal, floats with %g, texts quoted, other
// pointers as "ptr" or "null".
template <typename T>
std::string glArgText(T v)
{
    char b[64];
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return v ? "\"" + std::string(v) + "\"" : "null";
    } else if constexpr (std::is_pointer_v<T>) {
        return v ? "ptr" : "null";
    } else if constexpr (std::is_floating_point_v<T>) {
        snprintf(b, sizeof b, "%g", (double)v);
        return b;
    } else {
        return std::to_string(v);
    }
}

// The text the recorder writes for a call: glCallText("glBindTexture", GL_TEXTURE_2D, 1).
template <typename... A>
std::string glCallText(const char* name, A... args)
{
    std::string s = name;
    s += "(";
    [[maybe_unused]] bool first = true;
    ((s += (first ? "" : ","), s += glArgText(args), first = false), ...);
    s += ")";
    return s;
}
