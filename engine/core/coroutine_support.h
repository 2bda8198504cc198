// Coroutine support: the standard library's coroutine types under one name,
// from <coroutine> where the library has it, else from the experimental
// header older libc++ releases ship (the browser build's).
// Depends on: the standard library only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
