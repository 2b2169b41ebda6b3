#include "kiln/foundation/sorting.h"

#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using kiln_test::CRefusingHeap;

namespace
{

// A key and a tag that tells equal keys apart; 12 bytes, so elements are not words.
struct Element
{
    std::int32_t key;
    char tag;
    std::int32_t spare;
};

int CompareKeys(const void* a, const void* b)
{
    const std::int32_t ka = static_cast<const Element*>(a)->key;
    const std::int32_t kb = static_cast<const Element*>(b)->key;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

int CompareInts(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<Element> Elements(const std::string& keysAndTags)
{
    // "2a1b2c": key digit, then tag letter.
    std::vector<Element> elements;
    for (std::size_t i = 0; i + 1 < keysAndTags.size(); i += 2)
    {
        elements.push_back({keysAndTags[i] - '0', keysAndTags[i + 1], 0});
    }
    return elements;
}

std::string Text(const std::vector<Element>& elements)
{
    std::string text;
    for (const Element& e : elements)
    {
        text += static_cast<char>('0' + e.key);
        text += e.tag;
    }
    return text;
}

TEST(QuickSortTest, PivotRuleDecidesTheOrderOfEqualKeys)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        // The pivot is the larger of the first two different keys.
        {"2a1b2c", "1b2c2a"},
        {"1a3b3c2d", "1a2d3c3b"},
        // A range of equal keys is left exactly as it is.
        {"5a5b5c5d", "5a5b5c5d"},
        {"1a1b", "1a1b"},
        {"7a", "7a"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::vector<Element> elements = Elements(c.input);
        EXPECT_EQ(1, QuickSort(elements.data(), static_cast<std::int32_t>(elements.size()),
                               sizeof(Element), CompareKeys))
            << c.input;
        EXPECT_EQ(c.expected, Text(elements)) << c.input;
    }
}

TEST(QuickSortTest, WorkedFigure)
{
    int values[] = {5, 3, 5, 1};
    EXPECT_EQ(1, QuickSort(values, 4, sizeof(int), CompareInts));
    EXPECT_EQ((std::vector<int>{1, 3, 5, 5}), std::vector<int>(values, values + 4));
}

TEST(QuickSortTest, SortsAnyInputIntoAscendingOrder)
{
    std::mt19937 random(12345);
    struct Case
    {
        const char* name;
        std::vector<int> values;
    };
    std::vector<Case> cases;
    std::vector<int> ascending(3000);
    for (int i = 0; i < 3000; ++i)
    {
        ascending[i] = i;
    }
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    std::vector<int> few(2000);
    std::vector<int> wide(2000);
    for (std::size_t i = 0; i < few.size(); ++i)
    {
        few[i] = static_cast<int>(random() % 4);
        wide[i] = static_cast<int>(random());
    }
    std::vector<int> organ(2001);
    for (int i = 0; i <= 2000; ++i)
    {
        organ[i] = i <= 1000 ? i : 2000 - i;
    }
    cases.push_back({"ascending", ascending});
    cases.push_back({"descending", descending});
    cases.push_back({"four keys", few});
    cases.push_back({"random", wide});
    cases.push_back({"organ pipe", organ});
    cases.push_back({"extremes", {2147483647, -2147483647 - 1, 0, -1, 2147483647}});
    for (Case& c : cases)
    {
        std::vector<int> expected = c.values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(1, QuickSort(c.values.data(), static_cast<std::int32_t>(c.values.size()),
                               sizeof(int), CompareInts))
            << c.name;
        EXPECT_EQ(expected, c.values) << c.name;
    }
}

TEST(QuickSortTest, WithoutTheTemporaryElementNothingMoves)
{
    int values[] = {3, 1, 2};
    {
        CRefusingHeap heap(0);
        EXPECT_EQ(0, QuickSort(values, 3, sizeof(int), CompareInts));
        // Nothing to sort needs no temporary element.
        EXPECT_EQ(1, QuickSort(values, 1, sizeof(int), CompareInts));
        EXPECT_EQ(1, QuickSort(values, 0, sizeof(int), CompareInts));
    }
    EXPECT_EQ((std::vector<int>{3, 1, 2}), std::vector<int>(values, values + 3));
}

} // namespace
