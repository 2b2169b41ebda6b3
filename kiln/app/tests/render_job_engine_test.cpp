// The render job over a real Direct-mode composition: a recorded inversion is computed tile by
// tile five executions at a time, and when the job ends the history goes while the computed
// pixels stay.
#include "kiln/testing/composition_fixture.h"

#include "kiln/app/render_job.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"

#include <string>
#include <vector>

namespace
{

// The composition's half is the real one; the window's half only records the texts.
class CCompositionOnlyWindow final : public CCompositionJobWindow
{
public:
    explicit CCompositionOnlyWindow(CComposition* c) : m_composition(c) {}
    CIntRect GetClientRect() override { return CIntRect(); }
    int GetZoom() override { return 0; }
    CIntRect ViewRectToImage(const CIntRect& r) override { return r; }
    CIntRect ImageRectToView(const CIntRect& r) override { return r; }
    int RenderRectAtLevel(const CIntRect&, int, int*, int, int, int*) override { return 1; }
    int PrepareRectAtLevel(const CIntRect&, int, int*) override { return 1; }
    void IntersectClip(const CIntRect&) override {}
    void SetProgressText(const char* text) override { m_texts.emplace_back(text); }
    int HasStatusBar() override { return 0; }
    void BeginProgressBar(int) override {}
    void StepProgressBar() override {}
    void RepaintStatusBar() override {}
    void RefreshChannelsPalette() override {}
    void RebuildObjectOutlines() override {}
    void RefreshObjectsPalette() override {}
    void RefreshMenus() override {}
    void RefreshMemorySize() override {}

    std::vector<std::string> m_texts;

private:
    CComposition* Composition() override { return m_composition; }
    CComposition* m_composition;
};

class RenderJobEngineTest : public CCompositionFixture
{
};

TEST_F(RenderJobEngineTest, ComputedPixelsStayAndTheChangeCanStillBeUndone)
{
    CompositionPtr c = MakeComposition(400, 300);
    // 300 x 200: three columns and two rows of tiles.
    CObjectLayer* object = NewObject(300, 200);
    PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return (x + y) & 0xff; });
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInts(OP_INVERT));
    const int stepBefore = object->GetHistoryStep();
    ASSERT_GT(stepBefore, 0);

    CCompositionOnlyWindow window(c.get());
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    // The checkpoint and the inversion on each of the six tiles.
    EXPECT_EQ(job.GetTotal(), 12);
    int calls = 0;
    while (job.IsActive() && calls < 20)
    {
        ASSERT_EQ(job.Advance(0, nullptr), 1);
        ++calls;
    }
    EXPECT_FALSE(job.IsActive());
    EXPECT_EQ(calls, 3) << "five executions a call";
    EXPECT_EQ(job.GetDone(), 12);
    EXPECT_EQ(window.m_texts.back(), "");

    auto countWrong = [&](bool inverted)
    {
        int wrong = 0;
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 300; x += 7)
            {
                const int v = (x + y) & 0xff;
                wrong += LevelPixel(object->GetLevel0(), x, y, 0) != (inverted ? 255 - v : v);
            }
        return wrong;
    };
    EXPECT_EQ(countWrong(true), 0) << "the inverted pixels are on every tile";
    // The records go, the tiles' undo states stay: the change can still be taken back.
    EXPECT_EQ(object->GetHistoryStep(), -1);
    EXPECT_EQ(object->GetLevel0()->GetTileStampAt(2, 1), 0);
    ASSERT_TRUE(object->CanUndo());
    ASSERT_TRUE(object->Undo());
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col)
            ASSERT_TRUE(object->UpdateTile(CIntPoint(col, r), 0, nullptr));
    EXPECT_EQ(countWrong(false), 0) << "undone after the job finished";
}

} // namespace
