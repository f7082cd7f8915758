#pragma once

namespace fc {

// How a looping tween or sequence begins its next cycle.
enum class LoopType {
  Restart,  // jump back to the start and play forward again
  Yoyo,     // play backwards to the start, then forwards, and so on
};

}  // namespace fc
