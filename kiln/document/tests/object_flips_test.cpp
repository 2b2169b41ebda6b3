// Exact flips and quarter turns that move whole tiles.
#include "kiln/document/object_flips.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using engine_test::CEngineTest;
using engine_test::PaintLevel;
using engine_test::LevelPixel;

int Source(int x, int y)
{
    return (x * 5 + y * 11 + (x * y & 7)) & 255;
}

// Asks to stop after `after` tiles.
class CStoppingProgress final : public IProgress
{
public:
    explicit CStoppingProgress(int after) : m_after(after) {}
    int Begin(const char*, int, int) override { return 1; }
    void Step() override { ++m_steps; }
    void End() override {}
    int PollCancel() override { return m_steps >= m_after; }

private:
    int m_after;
    int m_steps = 0;
};

class ObjectFlipsTest : public CEngineTest
{
protected:
    long BudgetKB() const override { return (1024 + 8) * 16; }
    std::unique_ptr<CObjectLayer> Make(int w, int h)
    {
        std::unique_ptr<CObjectLayer> object(
            new CObjectLayer(w, h, COLOR_MODE_GRAY, CColor(), 1, 2, 0));
        EXPECT_TRUE(object && object->IsValid());
        PaintLevel(object->GetLevel0(), 0, Source);
        return object;
    }
};

struct MoveCase
{
    const char* what;
    int (*run)(CObjectLayer*, IProgress*, int*, CObjectLayer**);
    bool turn;
    // The source pixel that target pixel (X, Y) shows, for a w x h source.
    CIntPoint (*from)(int X, int Y, int w, int h);
};

const MoveCase MOVES[] = {
    {"horizontal flip", FlipObjectHorizontal, false,
     [](int X, int Y, int w, int) { return CIntPoint(w - 1 - X, Y); }},
    {"vertical flip", FlipObjectVertical, false,
     [](int X, int Y, int, int h) { return CIntPoint(X, h - 1 - Y); }},
    {"clockwise turn",
     [](CObjectLayer* o, IProgress* p, int* c, CObjectLayer** b) { return RotateObject90(o, p, c, b, 1); },
     true, [](int X, int Y, int, int h) { return CIntPoint(Y, h - 1 - X); }},
    {"counter-clockwise turn",
     [](CObjectLayer* o, IProgress* p, int* c, CObjectLayer** b) { return RotateObject90(o, p, c, b, 0); },
     true, [](int X, int Y, int w, int) { return CIntPoint(w - 1 - Y, X); }},
};

TEST_F(ObjectFlipsTest, EveryPixelLandsWhereTheMoveSends)
{
    const CIntPoint sizes[] = {CIntPoint(300, 200), CIntPoint(256, 130), CIntPoint(1, 5)};
    for (const MoveCase& move : MOVES)
        for (CIntPoint size : sizes)
        {
            SCOPED_TRACE(std::string(move.what) + " of " + std::to_string(size.x) + " x " +
                         std::to_string(size.y));
            std::unique_ptr<CObjectLayer> object = Make(size.x, size.y);
            CTiledImage* before = object->GetLevel0();
            CObjectLayer* backup = nullptr;
            int cancelled = 1;
            ASSERT_TRUE(move.run(object.get(), nullptr, &cancelled, &backup));
            std::unique_ptr<CObjectLayer> kept(backup);
            EXPECT_EQ(cancelled, 0);
            ASSERT_NE(backup, nullptr);
            EXPECT_EQ(backup->GetLevel0(), before) << "the backup holds the previous levels";
            const CIntPoint target = move.turn ? CIntPoint(size.y, size.x) : size;
            ASSERT_EQ(object->GetSize(), target);
            int wrong = 0;
            for (int Y = 0; Y < target.y; ++Y)
                for (int X = 0; X < target.x; ++X)
                {
                    const CIntPoint s = move.from(X, Y, size.x, size.y);
                    wrong += LevelPixel(object->GetLevel0(), X, Y, 0) != Source(s.x, s.y);
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(ObjectFlipsTest, TwoFlipsAndFourTurnsGiveBackThePixels)
{
    std::unique_ptr<CObjectLayer> object = Make(300, 200);
    std::vector<std::unique_ptr<CObjectLayer>> backups;
    int cancelled = 0;
    for (int k = 0; k < 2; ++k)
    {
        CObjectLayer* backup = nullptr;
        ASSERT_TRUE(FlipObjectVertical(object.get(), nullptr, &cancelled, &backup));
        backups.emplace_back(backup);
    }
    for (int k = 0; k < 4; ++k)
    {
        CObjectLayer* backup = nullptr;
        ASSERT_TRUE(RotateObject90(object.get(), nullptr, &cancelled, &backup, 0));
        backups.emplace_back(backup);
    }
    ASSERT_EQ(object->GetSize(), CIntPoint(300, 200));
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            wrong += LevelPixel(object->GetLevel0(), x, y, 0) != Source(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ObjectFlipsTest, ACancelLeavesTheObjectAsItWas)
{
    std::unique_ptr<CObjectLayer> object = Make(300, 200);
    CTiledImage* before = object->GetLevel0();
    CStoppingProgress progress(2);
    CObjectLayer* backup = nullptr;
    int cancelled = 0;
    ASSERT_TRUE(FlipObjectHorizontal(object.get(), &progress, &cancelled, &backup));
    std::unique_ptr<CObjectLayer> kept(backup);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(object->GetLevel0(), before);
    EXPECT_EQ(LevelPixel(before, 0, 0, 0), Source(0, 0));
    EXPECT_EQ(LevelPixel(before, 299, 199, 0), Source(299, 199));
}

TEST_F(ObjectFlipsTest, KilnModeObjectsAreRefused)
{
    std::unique_ptr<CObjectLayer> object(
        new CObjectLayer(64, 64, COLOR_MODE_GRAY, CColor(), 1, 2, 1));
    ASSERT_TRUE(object->IsValid());
    CObjectLayer* backup = reinterpret_cast<CObjectLayer*>(1);
    int cancelled = 0;
    EXPECT_FALSE(FlipObjectHorizontal(object.get(), nullptr, &cancelled, &backup));
    EXPECT_EQ(backup, nullptr);
}

} // namespace
