#pragma once
// A list of registered items that each remember their slot: joining appends, leaving clears the
// slot in place (the order of the others stays), and the holes go at the next compact().
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class SlotList {
  public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void remove(T* item, int& slot) {
        if (slot < 0) return;
        if (static_cast<size_t>(slot) < items_.size() && items_[static_cast<size_t>(slot)] == item) {
            items_[static_cast<size_t>(slot)] = nullptr;
            ++holes_;
        }
        slot = -1;
    }
    // Drops the holes; `slotOf(item)` is where each item keeps its slot. Not while iterating.
    template <class SlotOf> void compact(SlotOf slotOf) {
        if (holes_ == 0) return;
        size_t out = 0;
        for (T* item : items_)
            if (item) {
                slotOf(*item) = static_cast<int>(out);
                items_[out++] = item;
            }
        items_.resize(out);
        holes_ = 0;
    }
    // In joining order; null entries are holes to skip.
    const std::vector<T*>& items() const { return items_; }

  private:
    std::vector<T*> items_;
    size_t holes_ = 0;
};

} // namespace engine
