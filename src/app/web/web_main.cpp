// The browser's entry point: opens a WebGL 2 context on the page's canvas
// and draws one cleared frame, which shows that the page, the loader and the
// module fit together.

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    std::fprintf(stderr, "firecrew: this browser gives no WebGL 2 context\n");
    return 1;
  }
  emscripten_webgl_make_context_current(context);
  glClearColor(0.85f, 0.35f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::printf("firecrew: first frame drawn\n");
  return 0;
}
