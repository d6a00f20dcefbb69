#pragma once

#include <cstddef>

namespace platform {

// Asks for every cache line of an object a walk will read a few steps later: the parts a walk
// goes through lie apart in memory, and once a crowded frame no longer fits the core's cache each
// would otherwise be waited for in turn. A hint only: nothing is read, and a stale address is
// harmless.
template <class T>
inline void FetchAhead(const T* object) {
    if (!object) return;
    const char* bytes = reinterpret_cast<const char*>(object);
    constexpr size_t kLine = 64;
    for (size_t at = 0; at < sizeof(T); at += kLine) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

}  // namespace platform
