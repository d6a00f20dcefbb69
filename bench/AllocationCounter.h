#pragma once

#include <cstdint>

// Heap allocations made by this process so far, counted at the C allocator (malloc, calloc,
// realloc and the aligned forms, replaced in the benchmark programs that link this library), so
// operator new and libraries that call malloc directly are both seen.
uint64_t AllocationCount();
