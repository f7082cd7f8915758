#pragma once
// The nozzle's own easing curves: the cubic, circular and out-elastic
// curves of the Penner set, on a progress t. Each clamps t to 0..1 first,
// except Circular::InOut, which works on t as given (its square roots are
// only real for t in 0..1). Elastic::Out has no special case at the ends:
// it gives 0 at t = 0 and a hair above 1 (1 + 2^-10 x sin(37 pi / 6)) at
// t = 1.
//
// The tweens' curve names (platform/tween/ease.h) are fc::Ease, so these
// live in fc::vacuum.

namespace fc::vacuum {

struct Ease {
  enum class EaseDirection { EaseIn = 0, EaseOut = 1, EaseInOut = 2 };

  struct Cubic {
    // In, Out or InOut by direction; any other direction value returns t.
    static float Ease(float t, EaseDirection direction);
    static float In(float t);
    static float Out(float t);
    static float InOut(float t);
  };

  struct Circular {
    static float In(float t);
    static float Out(float t);
    static float InOut(float t);
  };

  struct Elastic {
    static float Out(float t);
  };
};

}  // namespace fc::vacuum
