#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::WaitForSeconds{0.5f};         // game time: holds at time scale 0
//           co_await engine::WaitForSecondsRealtime{0.5f}; // real time: runs at time scale 0
//           co_await engine::NextFrame{};                  // runs also at time scale 0
//           co_await engine::WaitUntil{[&] { return download->done() || timedOut; }};
//       }
//   }
//   handle = startRoutine(Blink());
//
// A routine belongs to the component that started it and ends when that component's object is
// hidden or destroyed; it never resumes on a destroyed component.
#include "engine/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        long long suspendedFrame = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_{};
};

long long currentFrameForRoutines();

// Waits this many seconds of game time; a wait of 0 resumes on the next frame at any time scale.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().remaining = seconds;
        h.promise().suspendedFrame = currentFrameForRoutines();
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame, whatever the time scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().suspendedFrame = currentFrameForRoutines();
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale (a pause panel animating while the
// game is frozen); a wait of 0 resumes on the next frame.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().remaining = seconds;
        h.promise().suspendedFrame = currentFrameForRoutines();
    }
    void await_resume() const noexcept {}
};

// A condition that can be written in place in a co_await: g++ 12 copies the temporaries of a
// co_await operand bitwise and destroys both copies, so a condition made in place must be trivially
// copyable (captures by reference, pointers, `this`, numbers). One that owns state (a captured
// shared download, a string) is fine as a named variable: `auto ready = [req] {...};
// co_await WaitUntil{ready};`.
template <class F>
concept AwaitableCondition = std::is_invocable_r_v < bool,
        std::remove_cvref_t<F>
& > &&(std::is_lvalue_reference_v<F> || (std::is_trivially_copyable_v<std::remove_cvref_t<F>> &&
                                         std::is_trivially_destructible_v<std::remove_cvref_t<F>>));

// Resumes on the first later frame on which the condition holds. The condition is copied to the
// heap at once, so the awaiter itself owns nothing the compiler could destroy twice.
class WaitUntil {
  public:
    template <class F>
    requires AwaitableCondition<F>
    WaitUntil(F&& condition) // implicit, so WaitUntil{[&] {...}} reads naturally
        : condition_(std::make_unique<std::function<bool()>>(std::forward<F>(condition))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(*condition_);
        condition_.reset();
        h.promise().suspendedFrame = currentFrameForRoutines();
    }
    void await_resume() const noexcept {}

  private:
    std::unique_ptr<std::function<bool()>> condition_;
};

// Identifies one started routine of a component; a default handle refers to none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A running routine as its component holds it.
struct RoutineSlot {
    uint64_t id = 0;
    Routine routine;
    bool running = false;       // inside resume() right now
    bool stopRequested = false; // stop once it next suspends
};

} // namespace engine
