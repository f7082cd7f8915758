// In builds with AddressSanitizer, libraries stay loaded until the process
// exits.
//
// LeakSanitizer looks for leaks at exit. What a library holds in its own
// globals counts as reachable only while the library is mapped, and the
// frames of an unloaded library can neither be named in a report nor matched
// by a suppression. Mesa unloads its GL driver when the last EGL display of
// the process ends, so every context opened and closed again would show the
// driver's start-up allocations as nameless leaks. This dlclose, the
// program's own, comes before libc's for every library; a later dlopen of the
// same library finds it loaded and returns the same handle.
//
// Linked into every executable (an object library: a static library's
// member that nothing references would never be linked).

#if defined(__SANITIZE_ADDRESS__)
#define FIRECREW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIRECREW_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef FIRECREW_ADDRESS_SANITIZER
extern "C" int dlclose(void* /*handle*/) { return 0; }
#endif
