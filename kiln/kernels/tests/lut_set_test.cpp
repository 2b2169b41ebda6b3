#include "kiln/testing/kernel_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/refusing_heap.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace
{

class LutSetTest : public CKernelTest
{
};

std::vector<int> TableOf(const CChannelLutSet& set, int i)
{
    return std::vector<int>(set.GetTable(i), set.GetTable(i) + 256);
}

std::vector<int> Identity()
{
    std::vector<int> t(256);
    for (int v = 0; v < 256; ++v)
        t[v] = v;
    return t;
}

TEST_F(LutSetTest, ConstructionIdentityClearAndCopy)
{
    CChannelLutSet set(3);
    ASSERT_TRUE(set.IsValid());
    EXPECT_EQ(set.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TableOf(set, i), std::vector<int>(256, 0)) << "made zero-filled";
    set.SetIdentity();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TableOf(set, i), Identity());

    CChannelLutSet copy(2);
    copy.CopyTables(set);
    EXPECT_EQ(TableOf(copy, 1), Identity());
    set.Clear();
    EXPECT_EQ(TableOf(set, 2), std::vector<int>(256, 0));

    // A source with fewer tables copies nothing.
    CChannelLutSet small(1);
    set.SetIdentity();
    set.CopyTables(small);
    EXPECT_EQ(TableOf(set, 0), Identity());
}

// MemAlloc refusing the n-th request: the set is invalid and keeps nothing.
TEST_F(LutSetTest, AllocationFailureLeavesAnInvalidEmptySet)
{
    for (int allowed : {0, 1, 2})
    {
        {
            kiln_test::CRefusingHeap heap(allowed);
            CChannelLutSet set(3);
            EXPECT_FALSE(set.IsValid()) << allowed;
            set.SetIdentity();
            set.SetLevels(0, 255, 0, 255, 0, 1.0);
            set.Clear();
        }
    }
}

TEST_F(LutSetTest, Levels)
{
    struct Case
    {
        const char* name;
        int a, b, c, d;
        double gamma;
        std::function<int(int)> expected;
    };
    auto clampTrunc = [](double t) { return t < 0 ? 0 : (t > 255 ? 255 : int(t)); };
    const Case cases[] = {
        {"identity", 0, 255, 0, 255, 1.0, [](int v) { return v; }},
        {"output range", 0, 255, 50, 200, 1.0,
         [&](int v) { return clampTrunc(v * 150.0 / 255.0 + 50); }},
        {"input range", 40, 200, 0, 255, 1.0,
         [&](int v) { return clampTrunc((v - 40) * 255.0 / 160.0); }},
        {"equal input points divide by 1", 100, 100, 20, 255, 1.0,
         [&](int v) { return clampTrunc((v - 100) * 235.0 + 20); }},
        {"input points one apart divide by 1", 100, 101, 20, 255, 1.0,
         [&](int v) { return clampTrunc((v - 100) * 235.0 + 20); }},
        {"gamma 2 lightens", 0, 255, 0, 255, 2.0,
         [&](int v) { return clampTrunc(255.0 * std::pow(v / 255.0, 0.5)); }},
        {"gamma 0.5 darkens", 0, 255, 0, 255, 0.5,
         [&](int v) { return clampTrunc(255.0 * std::pow(v / 255.0, 2.0)); }},
        {"gamma 0.05 acts as 0.1", 0, 255, 0, 255, 0.05,
         [&](int v) { return clampTrunc(255.0 * std::pow(v / 255.0, 10.0)); }},
        {"inverted output", 0, 255, 255, 0, 1.0, [&](int v) { return clampTrunc(255.0 - v); }},
    };
    for (const Case& c : cases)
    {
        CChannelLutSet set(2);
        set.SetLevels(c.a, c.b, c.c, c.d, 1, c.gamma);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(set.GetTable(1)[v], c.expected(v)) << c.name << " v " << v;
        EXPECT_EQ(TableOf(set, 0), std::vector<int>(256, 0)) << "only the named table";
    }
    CChannelLutSet a(1), b(1);
    a.SetLevels(0, 255, 0, 255, 0, 0.05);
    b.SetLevels(0, 255, 0, 255, 0, 0.1);
    EXPECT_EQ(TableOf(a, 0), TableOf(b, 0));
    // Equal input points: a gives c, below drops away, above reaches d.
    CChannelLutSet step(1);
    step.SetLevels(100, 100, 20, 255, 0, 1.0);
    EXPECT_EQ(step.GetTable(0)[100], 20);
    EXPECT_EQ(step.GetTable(0)[99], 0);
    EXPECT_EQ(step.GetTable(0)[101], 255);
}

// Curves evaluated by a function; y runs downward in an r x r box.
struct CFakeCurve : ICurveFunction
{
    explicit CFakeCurve(std::function<int(double, double*)> function) : f(std::move(function)) {}
    int Evaluate(double x, double* y) const override { return f(x, y); }
    std::function<int(double, double*)> f;
};

TEST_F(LutSetTest, SetFromCurve)
{
    CChannelLutSet set(1);
    // The diagonal from bottom left to top right is the identity.
    CFakeCurve diagonal{[](double x, double* y)
                        {
                            *y = 100.0 - x;
                            return 1;
                        }};
    EXPECT_EQ(set.SetFromCurve(100.0, 0, diagonal), 1);
    for (int v = 0; v < 256; ++v)
        ASSERT_NEAR(set.GetTable(0)[v], v, 1) << v;
    // y running down with x turns the table over.
    CFakeCurve falling{[](double x, double* y)
                       {
                           *y = x;
                           return 1;
                       }};
    EXPECT_EQ(set.SetFromCurve(255.0, 0, falling), 1);
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(set.GetTable(0)[v], 255 - v) << v;
    // Heights beyond the box are clamped to it.
    CFakeCurve outside{[](double x, double* y)
                       {
                           *y = x < 127 ? -50.0 : 400.0;
                           return 1;
                       }};
    EXPECT_EQ(set.SetFromCurve(255.0, 0, outside), 1);
    EXPECT_EQ(set.GetTable(0)[0], 255);
    EXPECT_EQ(set.GetTable(0)[200], 0);
    // A failed evaluation leaves its entry; the result is that of the last evaluation.
    set.SetIdentity();
    CFakeCurve gaps{[](double x, double* y)
                    {
                        *y = 0.0;
                        return x < 128.0 ? 1 : 0;
                    }};
    EXPECT_EQ(set.SetFromCurve(255.0, 0, gaps), 0);
    EXPECT_EQ(set.GetTable(0)[10], 255);
    EXPECT_EQ(set.GetTable(0)[200], 200);
}

TEST_F(LutSetTest, AutoLevels)
{
    std::vector<std::vector<std::int32_t>> counts(5, std::vector<std::int32_t>(256, 0));
    const std::int32_t* histograms[5];
    for (int i = 0; i < 5; ++i)
        histograms[i] = counts[i].data();
    int low[5] = {-1, -1, -1, -1, -1};
    int high[5] = {-1, -1, -1, -1, -1};

    // Every pixel on one level v: a hard step at v.
    for (int v : {0, 1, 77, 255})
    {
        std::fill(counts[2].begin(), counts[2].end(), 0);
        counts[2][v] = 1000;
        CChannelLutSet set(5);
        set.AutoLevels(histograms, 5, 0, low, high, 3.0, 97.0, COLOR_MODE_RGB, 2);
        EXPECT_EQ(low[2], v);
        EXPECT_EQ(high[2], v == 0 ? 0 : v - 1);
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(set.GetTable(2)[x], x <= v ? 0 : 255) << v << " " << x;
        EXPECT_EQ(TableOf(set, 1), std::vector<int>(256, 0)) << "other tables untouched";
    }

    // A flat histogram clipped at 3 % and 97 %.
    for (int i = 0; i < 5; ++i)
        std::fill(counts[i].begin(), counts[i].end(), 10);
    CChannelLutSet set(5);
    set.AutoLevels(histograms, 5, 1, low, high, 3.0, 97.0, COLOR_MODE_CMYK, 0);
    EXPECT_EQ(TableOf(set, 0), Identity());
    EXPECT_EQ(low[0], 0);
    EXPECT_EQ(high[0], 255);
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(low[i], 7);
        EXPECT_EQ(high[i], 248);
        for (int x = 0; x < 256; ++x)
        {
            int t = int((x - 7) * 255.0 / 241.0);
            ASSERT_EQ(set.GetTable(i)[x], std::clamp(t, 0, 255)) << i << " " << x;
        }
    }
    // Black of a master-plus-CMYK set keeps its table and points.
    EXPECT_EQ(TableOf(set, 4), std::vector<int>(256, 0));
    EXPECT_EQ(low[4], -1);

    // An empty histogram keeps the channel as it is.
    std::fill(counts[3].begin(), counts[3].end(), 0);
    CChannelLutSet empty(5);
    empty.AutoLevels(histograms, 5, 0, low, high, 3.0, 97.0, COLOR_MODE_RGB, 3);
    EXPECT_EQ(TableOf(empty, 3), Identity());
    EXPECT_EQ(low[3], 0);
    EXPECT_EQ(high[3], 255);
}

} // namespace
