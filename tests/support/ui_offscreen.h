#pragma once
// The UI pass drawn over black into a fresh offscreen framebuffer of the current GL context and
// read back, bottom row first as GL reads it: what the tests of the UI renderer look at.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/ui_renderer.h"
#include "platform/runtime.h"

namespace Stompvale {

inline void DrawUiOffscreen(UiRenderer& renderer, Engine& engine, int width, int height,
                            std::vector<unsigned char>& pixels) {
  GLuint fbo = 0, colour = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(engine, width, height);
  pixels.assign(std::size_t(width * height * 4), 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &fbo);
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace Stompvale
