#pragma once
// The GL ES header the device is written against. FC_GL_ES31 (set by the
// build: 1 on the desktop, 0 for WebGL 2) says whether the ES 3.1 calls
// (compute, storage buffers, images, indirect draws) are compiled at all;
// without them only GL ES 3.0 is declared, so a stray 3.1 call stops the
// build instead of failing to link.

#ifndef FC_GL_ES31
#define FC_GL_ES31 1
#endif

#if FC_GL_ES31
#include <GLES3/gl31.h>
#else
#include <GLES3/gl3.h>
#endif
