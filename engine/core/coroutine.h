// Coroutine: C++20 routines that behaviours start and the scene resumes once
// per frame (frame step 7). A routine awaits the next frame, some seconds of
// scaled game time, or any condition (a web request being done, say).
// Depends on: engine_context.h (the clocks it waits on).
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine_support.h"
#include "engine/core/engine_context.h"

namespace engine {

/// What a suspended routine waits for.
struct CoroutineWait {
    enum class Kind { NextFrame, Seconds, Until } kind = Kind::NextFrame;
    double resumeAt = 0;            ///< scaled game time, for Seconds
    std::function<bool()> until;    ///< for Until: resume once it returns true
    unsigned long long frame = 0;   ///< the frame in which the wait began
};

/// The return type of a coroutine function: `Coroutine Fade() { co_await NextFrame{}; }`.
/// Move-only; the scene owns it once started.
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::exception_ptr error;
        Coroutine get_return_object() { return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle(h) {}
    Coroutine(Coroutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle GetHandle() const { return handle; }
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }

private:
    Handle handle;
};

/// Current frame number and scaled time, set by the frame loop; awaiters
/// read them. Views of the engine context's clocks.
struct CoroutineClock {
    static constinit inline unsigned long long& frame = detail::ContextClocks().routineFrame;
    static constinit inline double& time = detail::ContextClocks().routineTime;
};

/// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {CoroutineWait::Kind::NextFrame, 0, {}, CoroutineClock::frame};
    }
    void await_resume() const noexcept {}
};

/// Resume once this many seconds of scaled game time have passed.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {CoroutineWait::Kind::Seconds, CoroutineClock::time + seconds, {}, CoroutineClock::frame};
    }
    void await_resume() const noexcept {}
};

/// Resume in the first frame step (after this one) in which `condition` returns true.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = {CoroutineWait::Kind::Until, 0, std::move(condition), CoroutineClock::frame};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
