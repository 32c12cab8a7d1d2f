#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::WaitForSeconds{0.5f}; // game time: holds while the time scale is 0
//           co_await engine::NextFrame{};          // runs also at time scale 0
//           co_await engine::WaitUntil{[this] { return download.done(); }};
//       }
//   }
//   handle = startRoutine(Blink());
//
// A routine belongs to the component that started it and ends when that component's object is
// hidden or destroyed; it never resumes on a destroyed component.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

enum class WaitKind { None, Seconds, NextFrame, Until };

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

// Resumes on the first later frame on which the condition holds.
// g++ 12 destroys a co_await operand's temporaries twice when they own resources, so a condition
// written in place must capture only by reference or `this`; keep owned state (a shared download)
// in a local or a member and capture that by reference.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(condition);
        h.promise().suspendedFrame = currentFrameForRoutines();
    }
    void await_resume() const noexcept {}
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
