#pragma once
// The upgrade panel. Its slide-out animation calls ResumePauseComplete at
// its end, which resumes play.

#include "platform/core/component.h"

namespace fc {

class PausePanel : public Component {
 public:
  static constexpr const char* kTypeName = "PausePanel";

  void ResumePauseComplete();
};

}  // namespace fc
