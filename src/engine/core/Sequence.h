// Timed sequences: C++20 coroutines that wait game time, a frame, or a condition.
//
//   eng::Sequence Blink::run() {
//       co_await eng::waitSeconds(0.5f);
//       co_await eng::nextFrame();
//       co_await eng::waitUntil([this] { return ready; });
//   }
//   startSequence(run());
//
// A sequence is resumed by the engine after the frame's updates, never inside a wait call. It
// is owned by the component that started it and ends with it.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

struct SequenceWait {
    enum class Kind { None, Seconds, RealSeconds, Frame, Condition, Sequence };
    Kind kind = Kind::None;
    double until = 0.0;            // game or real time at which a Seconds wait is over
    long long frame = 0;           // frame in which a Frame wait was asked
    std::function<bool()> condition;
    std::shared_ptr<const bool> otherDone;  // a Sequence wait: set when the awaited one ends
};

// Shared between a running sequence and the handles to it.
struct SequenceState {
    bool done = false;
    bool stopRequested = false;
};

class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool running() const { return state_ && !state_->done; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<SequenceState>& state() const { return state_; }

private:
    std::shared_ptr<SequenceState> state_;
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitables. Each records what the sequence waits for in its promise and suspends.
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Waits until `seconds` of game time have passed (scaled by the time scale).
WaitAwaiter waitSeconds(float seconds);
// Waits `seconds` of the application's unscaled clock.
WaitAwaiter waitRealSeconds(float seconds);
// Resumes in the next frame.
WaitAwaiter nextFrame();
// Resumes in the first frame in which `condition` holds (checked once a frame).
WaitAwaiter waitUntil(std::function<bool()> condition);
// Resumes once the sequence behind `handle` has ended.
WaitAwaiter waitFor(const SequenceHandle& handle);

}  // namespace eng
