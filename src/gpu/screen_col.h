/*
 * Holds two strengths for a screen colour effect, both 0 by default.
 */
#pragma once
namespace fc {
class ScreenCol {
 public:
  float red = 0.0f;
  float greyScale = 0.0f;
};
}  // namespace fc
