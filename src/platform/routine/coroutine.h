#pragma once
// The coroutine library types the routines use, under one name whatever the
// standard library: C++20's <coroutine> where the library has it, the
// pre-standard <experimental/coroutine> (the same types, in
// std::experimental) where it does not yet, as in the browser
// build's library.

#if __has_include(<coroutine>)
#include <coroutine>
#define FC_CORO_NAMESPACE std
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#define FC_CORO_NAMESPACE std::experimental
#else
#error "the standard library has neither <coroutine> nor <experimental/coroutine>"
#endif

namespace fc::coro {
using FC_CORO_NAMESPACE::coroutine_handle;
using FC_CORO_NAMESPACE::suspend_always;
using FC_CORO_NAMESPACE::suspend_never;
}  // namespace fc::coro

#undef FC_CORO_NAMESPACE
