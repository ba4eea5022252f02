/*
 * Builds a GL program from two source strings: each stage is compiled with a version line and the
 * defines in front, then the two are linked. A failure at any step puts the driver's log in
 * `error`, deletes the GL objects made so far and returns 0, so the caller has nothing to clean
 * up.
 */
#include "platform/desktop/gl_program.h"

#include <vector>

namespace Stompvale::Gl {

namespace {

// Asks about the current context, so one must be current. ES fragment shaders have no default
// float precision, hence the extra line.
const char* VersionLine() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\n";
}

// The reported length counts the closing null; at least one byte is kept so that an empty log
// still reads as "".
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::size_t(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
  return log.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::size_t(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum stage, const char* defines, const char* source, const std::string& what,
               std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[] = {VersionLine(), defines, source};
  // GL joins the strings with nothing between them, so non-empty `defines` must bring their own
  // closing newline.
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = what + " does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                   std::string& error, const char* defines) {
  const std::string label(name);
  const GLuint vertex =
      Compile(GL_VERTEX_SHADER, defines, vertexSource, label + " vertex shader", error);
  if (!vertex) return 0;
  const GLuint fragment =
      Compile(GL_FRAGMENT_SHADER, defines, fragmentSource, label + " fragment shader", error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The program keeps what it needs; the shaders go once it is linked.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = label + " shaders do not link: " + ProgramLog(program);
    // Frees the shaders too: still attached, they were only marked for deletion above.
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace Stompvale::Gl
