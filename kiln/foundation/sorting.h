// The generic in-place sort of kiln.
#pragma once

#include <cstdint>

// compare gives a negative, zero or positive int for two element addresses.
using SortCompareFn = int (*)(const void* a, const void* b);

// Sorts count elements of size bytes into ascending order of compare. The pivot of a range is
// the larger of its first two different keys, so a range of equal keys is left as it is; the
// sort is not stable. 1, or 0 when the one temporary element cannot be allocated.
int QuickSort(void* base, std::int32_t count, std::int32_t size, SortCompareFn compare);
