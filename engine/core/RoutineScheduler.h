#pragma once
// Resumes the routines of every live component once a frame, after the per-frame handlers.
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class PhaseList;

class RoutineScheduler {
  public:
    uint64_t nextId() { return ++lastId_; }
    // Resumes each waiting routine of the components holding routines (those created before
    // `bound`) whose wait is over. Game-time waits count down by gameDelta, real-time waits by
    // realDelta.
    void tick(PhaseList& owners, uint64_t bound, double gameDelta, double realDelta, long long frame);
    // Runs one slot until its next wait; tidies it up when it finished or was stopped meanwhile.
    static void resume(RoutineSlot& slot);

  private:
    uint64_t lastId_ = 0;
};

} // namespace engine
