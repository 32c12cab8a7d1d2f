#pragma once
// Cash sums that stop at the integer limits instead of wrapping: a payout on top of a huge balance
// leaves the balance at the limit, never negative.
#include <algorithm>
#include <climits>

inline int addCash(long long a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}
