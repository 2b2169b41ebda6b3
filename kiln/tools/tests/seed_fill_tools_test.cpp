#include "kiln/tools/seed_fill_tools.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tools/seed_fill.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Writes down what the tools asked of the window, one letter a call.
class CRecordingWindow final : public ISeedFillWindow
{
public:
    void ShowWarning(int id) override
    {
        m_calls += 'W';
        m_warning = id;
    }
    void ShowSystemError() override { m_calls += 'E'; }
    void Beep() override { m_calls += 'B'; }
    void BeginBusyCursor() override { m_calls += '['; }
    void EndBusyCursor() override { m_calls += ']'; }
    void ClearDocumentUndo() override { m_calls += 'U'; }
    CColor GetPaintColor(int) override { return CColor(250, 0, 0, 0); }
    IProgress* GetRenderJob() override { return nullptr; }
    int IsShiftDown() override { return m_shift; }
    int IsControlDown() override { return m_control; }
    void RecomposeObject(CObjectLayer* object) override
    {
        m_calls += 'C';
        m_recomposed = object;
    }
    void ShowSelection() override { m_calls += 'S'; }
    void RefreshPalettesAndMenus() override { m_calls += 'R'; }

    std::string m_calls;
    int m_warning = 0;
    int m_shift = 0;
    int m_control = 0;
    CObjectLayer* m_recomposed = nullptr;
};

class SeedFillToolsTest : public CCompositionFixture
{
protected:
    // A 200 x 150 white object at (20, 10) of a 300 x 200 document, selected.
    CObjectLayer* AddTarget(CComposition* c)
    {
        CObjectLayer* object = NewObject(200, 150, c->GetColorMode());
        EXPECT_TRUE(c->AddObject(object, CIntPoint(20, 10)));
        object->SetSelected(1);
        return object;
    }
    CSeedFillSettings m_settings;
    CRecordingWindow m_window;
};

TEST_F(SeedFillToolsTest, RefusalsWarnAndChangeNothing)
{
    struct Case
    {
        int mode, kiln, bucket, id;
    } cases[] = {
        {COLOR_MODE_INDEXED, 0, 1, IDS_BUCKET_INDEX_MODE},
        {COLOR_MODE_RGB, 1, 1, IDS_BUCKET_KILN_MODE},
        {COLOR_MODE_INDEXED, 0, 0, IDS_WAND_INDEX_MODE},
        {COLOR_MODE_RGB, 1, 0, IDS_WAND_KILN_MODE},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.id);
        CompositionPtr c = MakeComposition(300, 200, k.mode, k.kiln);
        CRecordingWindow window;
        const SeedFillClick r = k.bucket
                                    ? BucketTool(c.get(), CIntPoint(50, 50), m_settings, &window)
                                    : WandTool(c.get(), CIntPoint(50, 50), m_settings, &window);
        EXPECT_EQ(r, SEED_FILL_REFUSED);
        EXPECT_EQ(window.m_calls, "W");
        EXPECT_EQ(window.m_warning, k.id);
    }
}

TEST_F(SeedFillToolsTest, NoTargetOnlyRefreshes)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = AddTarget(c.get());
    EXPECT_EQ(BucketTool(c.get(), CIntPoint(250, 180), m_settings, &m_window), SEED_FILL_NO_TARGET);
    object->SetVisible(0);
    EXPECT_EQ(WandTool(c.get(), CIntPoint(50, 50), m_settings, &m_window), SEED_FILL_NO_TARGET);
    EXPECT_EQ(m_window.m_calls, "RR");
}

TEST_F(SeedFillToolsTest, BucketFillsTheObjectUnderTheClick)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = AddTarget(c.get());
    ASSERT_EQ(BucketTool(c.get(), CIntPoint(50, 50), m_settings, &m_window), SEED_FILL_DONE);
    EXPECT_EQ(m_window.m_calls, "U[]CR");
    EXPECT_EQ(m_window.m_recomposed, object);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 199, 149, 0), 250);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 199, 149, 1), 0);
    EXPECT_TRUE(object->CanUndo());
}

TEST_F(SeedFillToolsTest, BucketOutsideTheSelectionBeepsAndStillRecomposes)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = AddTarget(c.get());
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 100 ? 255 : 0; });
    const int step = object->GetHistoryStep();
    ASSERT_EQ(BucketTool(c.get(), CIntPoint(20 + 150, 50), m_settings, &m_window), SEED_FILL_DONE);
    EXPECT_EQ(m_window.m_calls, "U[B]CR");
    EXPECT_EQ(object->GetHistoryStep(), step);
}

TEST_F(SeedFillToolsTest, WandSelectsAndShowsTheSelection)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = AddTarget(c.get());
    ASSERT_EQ(WandTool(c.get(), CIntPoint(50, 50), m_settings, &m_window), SEED_FILL_DONE);
    EXPECT_EQ(m_window.m_calls, "U[S]CR");
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 199, 149, -1), 255);
    // Inside the selection a plain click floats it; Shift adds instead.
    m_window.m_calls.clear();
    EXPECT_EQ(WandTool(c.get(), CIntPoint(50, 50), m_settings, &m_window),
              SEED_FILL_FLOAT_SELECTION);
    EXPECT_EQ(m_window.m_calls, "");
    m_window.m_shift = 1;
    EXPECT_EQ(WandTool(c.get(), CIntPoint(50, 50), m_settings, &m_window), SEED_FILL_DONE);
}

TEST_F(SeedFillToolsTest, FailedFillShowsTheSystemErrorAndStillRecomposes)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = AddTarget(c.get());
    // A point on the object's far edge: inside its bounds, outside its pixels.
    ASSERT_EQ(BucketTool(c.get(), CIntPoint(220, 160), m_settings, &m_window), SEED_FILL_DONE);
    EXPECT_EQ(m_window.m_calls, "U[]ECR");
    EXPECT_EQ(m_window.m_recomposed, object);
}

} // namespace
