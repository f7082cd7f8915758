#pragma once
// The bits of one value read as another type of the same size, as
// std::bit_cast does. Where the standard library does not have it yet (the
// browser build's), the compiler's built-in that std::bit_cast is made of
// does the same.

#include <bit>
#include <type_traits>

namespace fc {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace fc
