#pragma once
// A small number per C++ type, handed out on first use, to index tables by type without hashing.
#include <cstddef>

namespace engine {

namespace detail {
size_t nextTypeKey();
}

template <class T> size_t typeKey() {
    static const size_t key = detail::nextTypeKey();
    return key;
}

} // namespace engine
