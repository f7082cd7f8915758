#pragma once
// Whether this build may start threads, chosen by the build (FC_THREADS).
// The browser build runs on the page's one thread: threads there need the
// page to be cross-origin isolated, which it is not, so work that goes to a
// thread of its own on the desktop runs on the calling thread there.

namespace fc {

inline constexpr bool kThreadsAvailable = FC_THREADS != 0;

}  // namespace fc
