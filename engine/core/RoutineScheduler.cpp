/*
 * Carries coroutine routines from one wait to the next. An awaiter leaves its wait kind, remaining
 * seconds or condition, and the frame number in the promise; tick walks the components on the
 * routine list, tests those fields and resumes the routines that are due. A slot whose routine
 * finished or was stopped loses its coroutine and is then erased, and a component left without
 * slots leaves the list.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseList.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

long long currentFrameForRoutines() {
    return Runtime::exists() ? Runtime::current().timeState().frame : 0;
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::error("Routine ended by an unknown exception");
    }
}

void RoutineScheduler::resume(RoutineSlot& slot) {
    if (!slot.routine.valid() || slot.routine.done()) return;
    auto& p = slot.routine.handle().promise();
    p.wait = WaitKind::None;
    // Drops the old condition and its captures before the body runs on, since the next co_await
    // may store a new one.
    p.until = nullptr;
    slot.running = true;
    slot.routine.handle().resume();
    slot.running = false;
    // A coroutine must not be destroyed while it runs, so a stop requested from inside takes
    // effect here, once it has suspended.
    if (slot.stopRequested || slot.routine.done()) slot.routine.reset();
}

namespace {
bool readyToResume(Routine::promise_type& p, double gameDelta, double realDelta, long long frame) {
    if (p.suspendedFrame >= frame) return false; // never in the frame it started waiting
    switch (p.wait) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        p.remaining -= gameDelta;
        // The tolerance absorbs rounding: 0.5 less five deltas of 0.1 leaves about 3e-17, which
        // counts as over.
        return p.remaining <= 1e-7;
    case WaitKind::RealSeconds:
        p.remaining -= realDelta;
        return p.remaining <= 1e-7;
    case WaitKind::Until:
        return !p.until || p.until();
    case WaitKind::None:
        return true;
    }
    return true;
}
} // namespace

void RoutineScheduler::tick(PhaseList& owners, uint64_t bound, double gameDelta, double realDelta,
                            long long frame) {
    Runtime& rt = Runtime::current();
    owners.run(bound, [&](Component* c) {
        auto& slots = c->routines_;
        // Indexing with a fresh size copes with slots added while a routine runs.
        for (size_t s = 0; s < slots.size(); ++s) {
            RoutineSlot& slot = *slots[s];
            if (!slot.routine.valid() || slot.stopRequested || slot.running) continue;
            if (!readyToResume(slot.routine.handle().promise(), gameDelta, realDelta, frame)) continue;
            resume(slot);
        }
        std::erase_if(
            slots, [](const std::unique_ptr<RoutineSlot>& s) { return !s->routine.valid() && !s->running; });
        if (slots.empty()) rt.routinesIdle(*c);
    });
}

} // namespace engine
