#pragma once

#include <cstdint>

// Heap allocations made by this process so far (the global operator new is replaced in the
// benchmark programs that link this library).
uint64_t AllocationCount();
