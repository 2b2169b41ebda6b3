// Direct-mode flips and quarter turns of an object whose history still holds pixel work: the
// moved tiles carry that work once, whether or not it was replayed before the move, in memory
// and in the saved document.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/document/object_layer.h"
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/level_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using kiln_test::LevelPixel;
using kiln_test::PaintLevel;

constexpr int WIDTH = 300, HEIGHT = 200;

int Source(int x, int y, int c)
{
    return (x * 3 + y * 7 + c * 50 + (x * y & 15)) & 255;
}

struct Move
{
    const char* what;
    int (*run)(CImageDocument*);
    bool turn;
    // The source pixel that target pixel (X, Y) shows.
    CIntPoint (*from)(int X, int Y);
};

const Move MOVES[] = {
    {"horizontal flip", [](CImageDocument* d) { return d->FlipHorizontal(); }, false,
     [](int X, int Y) { return CIntPoint(WIDTH - 1 - X, Y); }},
    {"vertical flip", [](CImageDocument* d) { return d->FlipVertical(); }, false,
     [](int X, int Y) { return CIntPoint(X, HEIGHT - 1 - Y); }},
    {"clockwise turn", [](CImageDocument* d) { return d->Rotate90(1); }, true,
     [](int X, int Y) { return CIntPoint(Y, HEIGHT - 1 - X); }},
    {"counter-clockwise turn", [](CImageDocument* d) { return d->Rotate90(0); }, true,
     [](int X, int Y) { return CIntPoint(WIDTH - 1 - Y, X); }},
    {"half turn",
     [](CImageDocument* d) { return d->Rotate90(1) == 1 ? d->Rotate90(1) : 0; }, false,
     [](int X, int Y) { return CIntPoint(WIDTH - 1 - X, HEIGHT - 1 - Y); }},
};

// Recorded pixel work: Invert alone, or Invert followed by a brightness curve (which, unlike
// Invert, shows when it is applied twice).
struct Work
{
    const char* what;
    bool curve;
};
const Work WORKS[] = {{"Invert", false}, {"Invert and brightness", true}};

class DirectMovesTest : public CImageDocumentFixture
{
protected:
    static int Expected(const Work& work, const std::uint8_t* curve, int x, int y, int c)
    {
        int v = 255 - Source(x, y, c);
        return work.curve ? curve[v] : v;
    }

    // Wrong pixels of the object's level 0 against the moved, worked source, on rows and
    // columns around every tile seam and the shifts of the moves, and a sparse grid.
    static int CountWrong(CObjectLayer* object, const Move& move, const Work& work,
                          const std::uint8_t* curve)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        const CIntPoint size = object->GetSize();
        std::vector<int> xs, ys;
        auto lines = [](int n, std::vector<int>& out)
        {
            for (int v = 0; v < n; ++v)
                if (v % 9 == 0 || v % 128 < 2 || v % 128 > 125 || v % 128 == 43 ||
                    v % 128 == 44 || v % 128 == 71 || v % 128 == 72 || v >= n - 2)
                    out.push_back(v);
        };
        lines(size.x, xs);
        lines(size.y, ys);
        int wrong = 0;
        for (int Y : ys)
            for (int X : xs)
            {
                const CIntPoint s = move.from(X, Y);
                for (int c = 0; c < 3; ++c)
                    wrong += LevelPixel(object->GetLevel0(), X, Y, c) !=
                             Expected(work, curve, s.x, s.y, c);
            }
        return wrong;
    }
};

TEST_F(DirectMovesTest, RecordedWorkIsCarriedOnceThroughEveryMoveAndTheSavedFile)
{
    std::uint8_t curve[256];
    BuildContrastCurveTable(40, 0, curve);
    int count = 0;
    for (const Move& move : MOVES)
        for (const Work& work : WORKS)
            for (int replayed = 0; replayed < 2; ++replayed)
            {
                SCOPED_TRACE(std::string(move.what) + " after " + work.what +
                             (replayed ? ", replayed first" : ", not replayed yet"));
                DocumentPtr d = MakeDocument(WIDTH, HEIGHT);
                CComposition* c = d->GetComposition();
                CObjectLayer* object = AddObject(d.get(), WIDTH, HEIGHT);
                for (int ch = 0; ch < 3; ++ch)
                    PaintLevel(object->GetLevel0(), ch,
                               [ch](int x, int y) { return Source(x, y, ch); });
                c->CheckpointSelectedObjects(0);
                ASSERT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
                if (work.curve)
                {
                    c->CheckpointSelectedObjects(0);
                    const std::int32_t values[] = {40, 0};
                    ASSERT_TRUE(c->ApplyToSelectedObjects(OP_CONTRAST_CURVE, values, 2));
                }
                if (replayed)
                {
                    ASSERT_TRUE(UpdateLevelTiles(object, 0));
                }
                ASSERT_EQ(move.run(d.get()), 1);
                ASSERT_EQ(c->GetObject(0), object);
                ASSERT_EQ(object->GetSize(),
                          move.turn ? CIntPoint(HEIGHT, WIDTH) : CIntPoint(WIDTH, HEIGHT));
                EXPECT_EQ(CountWrong(object, move, work, curve), 0) << "in memory";

                const std::string path = m_scratch.File(("moved" + std::to_string(count++) +
                                                         ".pxd").c_str());
                int cancelled = 0;
                ASSERT_TRUE(WritePxdFile(c, path.c_str(), &cancelled));
                CompositionPtr back(ReadPxdFile(path.c_str(), &cancelled));
                ASSERT_NE(back, nullptr);
                ASSERT_EQ(back->GetObjectCount(), 1);
                EXPECT_EQ(CountWrong(back->GetObject(0), move, work, curve), 0)
                    << "after saving and reading back";
            }
}

} // namespace
