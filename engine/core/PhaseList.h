#pragma once
// The components due for one per-frame phase (first frame, update, physics step, late update,
// routines), in creation order. The runtime keeps one list a phase and changes it when a component
// is enabled, disabled, started or destroyed, so a frame visits only what can run: hidden objects
// and disabled components cost nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

enum class Phase : uint8_t { Start, Update, FixedUpdate, LateUpdate, Routines };
constexpr int kPhaseCount = 5;
constexpr uint8_t phaseBit(Phase p) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(p));
}

class PhaseList {
  public:
    // Joins in creation order (`seq`); leaving clears the entry in place. Both may happen while the
    // list is being walked: an entry that joins ahead of the walk is visited in the same walk.
    void add(Component* c, uint64_t seq);
    void remove(Component* c, uint64_t seq);

    // Visits, in creation order, every member created before `bound` (the creation count when the
    // phase began: what is created during it waits for the next frame), as the old full walk did.
    template <class Fn> void run(uint64_t bound, Fn&& fn) {
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
            const Entry e = entries_[cursor_];
            if (e.seq >= bound) break;
            if (e.c) fn(e.c);
        }
        cursor_ = kNotRunning;
    }
    // Drops the cleared entries. Not while walking.
    void compact();
    size_t size() const { return entries_.size() - holes_; }

  private:
    struct Entry {
        uint64_t seq;
        Component* c;
    };
    static constexpr size_t kNotRunning = static_cast<size_t>(-1);
    std::vector<Entry> entries_;
    size_t holes_ = 0;
    size_t cursor_ = kNotRunning;
};

} // namespace engine
