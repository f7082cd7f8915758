#pragma once
// Counts every C++ allocation of the program, so a benchmark can show that
// a steady frame allocates nothing. Include it in exactly one source file
// of a benchmark program: it replaces the global operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace fc::bench {

inline std::atomic<long long> allocations{0};

// Allocations since the program started.
inline long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace fc::bench

// The replacements pair malloc with free on purpose; GCC cannot tell them
// from a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  fc::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
