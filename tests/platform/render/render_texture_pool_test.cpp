// Temporary render textures: a texture given back is handed out again for
// the same description instead of a new one being made, different
// descriptions never share one, every texture is back in the pool after
// each frame, and textures nobody asks for any more are freed.

#include "platform/render/render_texture_pool.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/null_render_device.h"

namespace fc {
namespace {

// Drives the pool against a device that counts the render targets made and still alive, so reuse
// shows up as a matching id and an unchanged count. Each test takes textures with Get, hands them
// back with Release and, where frames matter, closes them with EndFrame. This description leaves
// depth and filter at their defaults, and the variants in the tests differ from it in one field or
// more.
const RenderTextureDescriptor kScreen{.width = 320, .height = 180};

TEST(RenderTexturePool, ATextureGivenBackIsReusedForTheSameDescription) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  const RenderTexture first = pool.Get(kScreen);
  ASSERT_TRUE(first.valid());
  EXPECT_NE(first.texture, 0u);
  EXPECT_EQ(first.descriptor, kScreen);
  pool.Release(first);
  const RenderTexture again = pool.Get(kScreen);
  EXPECT_EQ(again.id, first.id);
  EXPECT_EQ(again.texture, first.texture);
  EXPECT_EQ(pool.created(), 1);
  EXPECT_EQ(device.renderTargetsCreated(), 1);
}

TEST(RenderTexturePool, ATextureStillOutOrOfAnotherDescriptionIsNeverHandedOut) {
  struct Case {
    const char* what;
    RenderTextureDescriptor other;
  };
  const Case cases[] = {
      {"the same description while the first is out", kScreen},
      {"another width", {.width = 160, .height = 180}},
      {"another height", {.width = 320, .height = 90}},
      {"no depth buffer", {.width = 320, .height = 180, .depthBufferBits = 0}},
      {"point sampling", {.width = 320, .height = 180, .filter = TextureFilter::Point}},
  };
  for (const Case& c : cases) {
    // A new device and pool for each case keep the ids and the created count independent of the
    // case before.
    NullRenderDevice device;
    RenderTexturePool pool(device);
    const RenderTexture first = pool.Get(kScreen);
    // In the first case the texture stays out, so being in use is what bars it. In the others it
    // is free, and only the differing description stands in the way.
    if (c.other != kScreen) pool.Release(first);  // free, but of another description
    const RenderTexture second = pool.Get(c.other);
    EXPECT_NE(second.id, first.id) << c.what;
    EXPECT_EQ(second.descriptor, c.other) << c.what;
    EXPECT_EQ(pool.created(), 2) << c.what;
  }
}

TEST(RenderTexturePool, EveryTextureIsBackAfterEachFrameAndASteadyFrameMakesNone) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  const RenderTextureDescriptor noDepth{.width = 320, .height = 180, .depthBufferBits = 0};
  int sizeAfterFirstFrame = 0;
  for (int frame = 0; frame < 100; ++frame) {
    // Two textures of one description are out together, so they cannot share, and the third has no
    // depth buffer. That fixes the pool at three from the first frame on.
    const RenderTexture scene = pool.Get(kScreen);
    const RenderTexture effect = pool.Get(kScreen);
    const RenderTexture scratch = pool.Get(noDepth);
    pool.Release(scratch);
    // Given back in another order than they were taken; the pool must not depend on last out,
    // first in.
    pool.Release(scene);
    pool.Release(effect);
    pool.EndFrame();
    EXPECT_EQ(pool.inUse(), 0) << "frame " << frame;
    if (frame == 0) sizeAfterFirstFrame = pool.size();
    EXPECT_EQ(pool.size(), sizeAfterFirstFrame) << "frame " << frame;
  }
  EXPECT_EQ(sizeAfterFirstFrame, 3);
  EXPECT_EQ(pool.created(), 3);
  EXPECT_EQ(device.renderTargetsCreated(), 3);
}

TEST(RenderTexturePool, ATextureNotGivenBackIsReportedAndTakenBackAtTheFrameEnd) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  LogCapture log;
  const RenderTexture kept = pool.Get(kScreen);
  pool.EndFrame();
  EXPECT_EQ(pool.inUse(), 0);
  EXPECT_TRUE(log.Contains("not given back"));
  // The pool reclaimed the texture although the caller still holds its handle, so a handle kept
  // past EndFrame may name a texture that someone else has been given.
  EXPECT_EQ(pool.Get(kScreen).id, kept.id) << "it is free for the next frame";
}

TEST(RenderTexturePool, GivingBackTwiceOrWhatWasNeverOutIsReportedAndChangesNothing) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  const RenderTexture texture = pool.Get(kScreen);
  pool.Release(texture);
  // Capturing starts after the valid release, so the message found can only come from the two
  // wrong ones.
  LogCapture log;
  pool.Release(texture);
  pool.Release(RenderTexture{.id = 999, .texture = 5, .descriptor = kScreen});
  EXPECT_TRUE(log.Contains("is not out"));
  EXPECT_EQ(pool.inUse(), 0);
  EXPECT_EQ(pool.Get(kScreen).id, texture.id);
  // The texture taken on the line before is still out. Had the second release put it on offer
  // twice, this call would return the same id again.
  EXPECT_NE(pool.Get(kScreen).id, texture.id) << "the first is out once, not twice";
}

TEST(RenderTexturePool, TexturesUnusedForManyFramesAreFreedAndTheRestStay) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  const RenderTextureDescriptor before{.width = 640, .height = 360};  // the window before a resize
  // Used once, before the first frame ends, and then never asked for again.
  pool.Release(pool.Get(before));
  // The bound is inclusive and starts at 0, so this runs kIdleFrames + 2 frames, enough to pass
  // the limit whatever its value. The screen texture is used in each of them and so never becomes
  // idle.
  for (int frame = 0; frame <= RenderTexturePool::kIdleFrames + 1; ++frame) {
    pool.Release(pool.Get(kScreen));
    pool.EndFrame();
  }
  EXPECT_EQ(pool.size(), 1);
  EXPECT_EQ(device.liveRenderTargets(), 1) << "the device freed the idle one";
  EXPECT_EQ(pool.Get(kScreen).descriptor, kScreen);
}

TEST(RenderTexturePool, ADescriptionTheDeviceCannotMakeGivesAnInvalidTexture) {
  NullRenderDevice device;
  RenderTexturePool pool(device);
  LogCapture log;
  // A zero size, a negative size and a depth of 16 bits are all refused, while a depth of 0 is a
  // valid request elsewhere in these tests.
  const RenderTextureDescriptor cases[] = {
      {.width = 0, .height = 10}, {.width = 10, .height = -1}, {.width = 10, .height = 10, .depthBufferBits = 16}};
  for (const RenderTextureDescriptor& d : cases) EXPECT_FALSE(pool.Get(d).valid());
  // A failed request must not leave an entry behind, or the pool would grow with each attempt.
  EXPECT_EQ(pool.size(), 0);
  pool.Release(RenderTexture{});  // giving back nothing is harmless
  EXPECT_TRUE(log.Contains("positive size"));
}

TEST(RenderTexturePool, ThePoolFreesItsTexturesWhenItGoes) {
  // Declared outside the block so that it outlives the pool, whose destructor still needs it to
  // free the textures.
  NullRenderDevice device;
  {
    RenderTexturePool pool(device);
    // Neither texture is given back, so the destructor has to free those still out as well as the
    // free ones.
    pool.Get(kScreen);
    pool.Get(kScreen);
    EXPECT_EQ(device.liveRenderTargets(), 2);
  }
  EXPECT_EQ(device.liveRenderTargets(), 0);
}

}  // namespace
}  // namespace fc
