/*
 * Compiles GLSL sources, links them and hands back a program name, or 0 with a one-line message.
 * One helper compiles each stage and deletes a shader that fails, and the builders free the rest,
 * so a failed build leaves no GL object behind. Graphics programs are then wired to the shared
 * frame block and texture unit 0; compute programs are returned as linked.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_shaders.h"

namespace fc::gl {

namespace {

// A compiler log is several lines; the error is one.
std::string OneLine(std::string text) {
  // Each line break becomes one space and trailing spaces go, so two lines "a" and "b" come out as
  // "a b".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length and gives 0 when there is no log; the one-byte
  // minimum then leaves a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return OneLine(log.data());
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return OneLine(log.data());
}

GLuint CompileShader(GLenum stage, const char* kind, const char* source, std::string_view label, std::string* error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    if (error) *error = "gl: the " + std::string(label) + " " + kind + " shader does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned BuildProgram(std::string_view label, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  GLuint vertex = CompileShader(GL_VERTEX_SHADER, "vertex", vertexSource, label, error);
  if (vertex == 0) return 0;
  GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, "fragment", fragmentSource, label, error);
  if (fragment == 0) {
    // The vertex shader did compile and no program holds it yet, so it is freed here.
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The program keeps what it linked; the shader objects are not needed.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    if (error) *error = "gl: the " + std::string(label) + " program does not link: " + ProgramLog(program);
    glDeleteProgram(program);
    return 0;
  }
  ConnectProgram(program);
  return program;
}

void ConnectProgram(unsigned program) {
  const GLuint block = glGetUniformBlockIndex(program, kFrameBlockName);
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, kFrameBlockBinding);
  // glUniform1i writes to the program in use, so this one is made current for the loop. None is in
  // use afterwards: a caller has to bind its program before drawing.
  glUseProgram(program);
  for (const char* sampler : kTextureSamplers) {
    const GLint location = glGetUniformLocation(program, sampler);
    if (location >= 0) glUniform1i(location, 0);
  }
  glUseProgram(0);
}

// Compute shaders exist from GL ES 3.1 on.
#if FC_GL_ES31
unsigned BuildComputeProgram(std::string_view label, const char* source, std::string* error) {
  GLuint shader = CompileShader(GL_COMPUTE_SHADER, "compute", source, label, error);
  if (shader == 0) return 0;
  GLuint program = glCreateProgram();
  glAttachShader(program, shader);
  glLinkProgram(program);
  // The shader is still attached, so GL only marks it for deletion and frees it with the program.
  glDeleteShader(shader);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    if (error) *error = "gl: the " + std::string(label) + " compute program does not link: " + ProgramLog(program);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}
#endif

}  // namespace fc::gl
