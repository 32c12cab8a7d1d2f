/*
 * Keeps entries sorted by creation number, so walks run in that order and lookups can use binary
 * search. Removal only blanks an entry, which keeps positions stable during a walk, and compact()
 * drops the blanks afterwards.
 */
#include "engine/core/PhaseList.h"

#include <algorithm>

namespace engine {

namespace {
template <class V> auto bySeq(V& entries, uint64_t seq) {
    return std::lower_bound(entries.begin(), entries.end(), seq,
                            [](const auto& e, uint64_t s) { return e.seq < s; });
}
} // namespace

void PhaseList::add(Component* c, uint64_t seq) {
    if (entries_.empty() || entries_.back().seq < seq) {
        entries_.push_back({seq, c});
        return;
    }
    auto it = bySeq(entries_, seq);
    if (it != entries_.end() && it->seq == seq) { // its own cleared entry: fill it again
        if (!it->c) --holes_;
        it->c = c;
        return;
    }
    const size_t at = static_cast<size_t>(it - entries_.begin());
    entries_.insert(it, {seq, c});
    // With the cursor at 3, an insert at 1 shifts the current entry to 4; without this step the
    // walk would visit it twice.
    if (cursor_ != kNotRunning && at <= cursor_) ++cursor_; // behind the walk: not visited now
}

void PhaseList::remove(Component* c, uint64_t seq) {
    auto it = bySeq(entries_, seq);
    if (it == entries_.end() || it->seq != seq || it->c != c) return;
    it->c = nullptr;
    ++holes_;
}

void PhaseList::compact() {
    if (holes_ == 0 || cursor_ != kNotRunning) return;
    std::erase_if(entries_, [](const Entry& e) { return e.c == nullptr; });
    holes_ = 0;
}

} // namespace engine
