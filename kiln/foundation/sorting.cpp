#include "kiln/foundation/sorting.h"

#include "kiln/foundation/memory.h"

#include <cstddef>
#include <cstring>

namespace
{

class CSorter
{
public:
    CSorter(unsigned char* base, std::size_t size, SortCompareFn compare, unsigned char* temp)
        : m_base(base), m_size(size), m_compare(compare), m_temp(temp)
    {
    }

    void SortRange(std::int32_t i, std::int32_t j)
    {
        while (i < j)
        {
            const std::int32_t split = Partition(i, j);
            // Equal keys, or a comparison that contradicts itself: nothing more to do here.
            if (split <= i || split > j)
            {
                return;
            }
            // The smaller side first by recursion, the larger by the loop, to bound the depth.
            if (split - i < j - split + 1)
            {
                SortRange(i, split - 1);
                i = split;
            }
            else
            {
                SortRange(split, j);
                j = split - 1;
            }
        }
    }

private:
    unsigned char* At(std::int32_t index) const
    {
        return m_base + static_cast<std::size_t>(index) * m_size;
    }

    int Compare(std::int32_t a, std::int32_t b) const { return m_compare(At(a), At(b)); }

    void Exchange(std::int32_t a, std::int32_t b)
    {
        if (a == b)
        {
            return;
        }
        std::memcpy(m_temp, At(a), m_size);
        std::memcpy(At(a), At(b), m_size);
        std::memcpy(At(b), m_temp, m_size);
    }

    // The split point of [i, j], or i when every key of the range is equal.
    std::int32_t Partition(std::int32_t i, std::int32_t j)
    {
        std::int32_t pivot = -1;
        for (std::int32_t k = i + 1; k <= j; ++k)
        {
            const int c = Compare(k, i);
            if (c != 0)
            {
                pivot = c > 0 ? k : i;
                break;
            }
        }
        if (pivot < 0)
        {
            return i;
        }
        std::int32_t l = i;
        std::int32_t r = j;
        do
        {
            Exchange(l, r);
            if (pivot == l)
            {
                pivot = r;
            }
            else if (pivot == r)
            {
                pivot = l;
            }
            while (l <= j && Compare(l, pivot) < 0)
            {
                ++l;
            }
            while (r >= i && Compare(r, pivot) >= 0)
            {
                --r;
            }
        } while (r >= l);
        return l;
    }

    unsigned char* m_base;
    std::size_t m_size;
    SortCompareFn m_compare;
    unsigned char* m_temp;
};

} // namespace

int QuickSort(void* base, std::int32_t count, std::int32_t size, SortCompareFn compare)
{
    if (count < 2 || size <= 0 || !base || !compare)
    {
        return 1;
    }
    unsigned char* temp = static_cast<unsigned char*>(MemAlloc(static_cast<std::size_t>(size)));
    if (!temp)
    {
        return 0;
    }
    CSorter sorter(static_cast<unsigned char*>(base), static_cast<std::size_t>(size), compare,
                   temp);
    sorter.SortRange(0, count - 1);
    MemFree(temp);
    return 1;
}
