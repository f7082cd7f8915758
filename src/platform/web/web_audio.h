#pragma once
// Sound in a browser starts only from inside a person's gesture: an audio
// context made before the first touch, click or key press stays suspended
// until it is resumed from one. The game opens OpenAL as on the desktop and
// calls this from the first gesture.

namespace fc {

// Resumes the current OpenAL context's output; does nothing without one.
// Only effective when called from inside a touch, click or key handler.
void ResumeWebAudio();

}  // namespace fc
