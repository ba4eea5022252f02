#pragma once
// Shader programs of the renderers: their sources are written in what GLSL 330 core and GLSL ES
// 300 share, and the version line of the context at hand goes in front of them.

#include <epoxy/gl.h>

#include <string>

namespace Stompvale::Gl {

// 0 with `error` set (the driver's log, named by `name`) when compiling or linking fails.
// `defines` go into both stages after the version line, to pick a variant of the sources.
GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                   std::string& error, const char* defines = "");

}  // namespace Stompvale::Gl
