// The C++20 coroutine library under its standard names on every target: the browser build's C++
// library (libc++ 13) still ships it as <experimental/coroutine>, where clang 14 also looks for it.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// NOTE: the experimental names are brought into std so that routine code spells them one way; the
// compiler itself finds them in std::experimental.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
