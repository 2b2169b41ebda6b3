// The Tool Options and Shape palettes' tests: a group window on the headless screen, an
// application that records what the palettes set, a current brush and brush sets.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include <initializer_list>
#include <memory>

#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/palettes/tests/palette_application_stand_in.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/ui/controls.h"

namespace kiln_test
{

using namespace w32;

// All the folder's tests link into one program: two fakes of one name would share one
// vtable, so each fixture's fake has a name of its own.
class CBrushPaletteApplication : public CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int, int) override {}
    void RefreshPalettesAndMenus() override {}
    int RunCommand(int) override { return 0; }
    void SetCurrentTool(int tool) override { m_tool = tool; }
    int GetCurrentTool() override { return m_tool; }
    CImageDocument* GetActiveDocument() override { return nullptr; }
    CBrushDescriptor* GetCurrentBrush() override { return m_brush; }
    CBrushSetManager* GetBrushSetManager() override { return m_sets; }
    void SetSelectObject(int flag) override { m_selectObject = flag; }
    void SetRealTimeDragging(int flag) override { m_realTime = flag; }
    int GetBucketTolerance() override { return m_bucketTolerance; }
    int GetBucketOpacity() override { return m_bucketOpacity; }
    int GetBucketAntiAlias() override { return m_bucketAntiAlias; }
    int GetWandTolerance() override { return m_wandTolerance; }
    int GetWandOpacity() override { return m_wandOpacity; }
    int GetWandAntiAlias() override { return m_wandAntiAlias; }
    void SetBucketTolerance(int v) override { m_bucketTolerance = v; }
    void SetBucketOpacity(int v) override { m_bucketOpacity = v; }
    void SetBucketAntiAlias(int v) override { m_bucketAntiAlias = v; }
    void SetWandTolerance(int v) override { m_wandTolerance = v; }
    void SetWandOpacity(int v) override { m_wandOpacity = v; }
    void SetWandAntiAlias(int v) override { m_wandAntiAlias = v; }
    void SetEyedropperRadius(int r) override { m_radius = r; }
    int LoadDefaultGradientSet() override
    {
        ++m_defaultSetLoads;
        return m_loadDefault ? m_loadDefault() : 0;
    }

    int m_tool = 0;
    CBrushDescriptor* m_brush = nullptr;
    CBrushSetManager* m_sets = nullptr;
    int m_selectObject = -1;
    int m_realTime = -1;
    int m_bucketTolerance = 30, m_bucketOpacity = 90, m_bucketAntiAlias = 0;
    int m_wandTolerance = 40, m_wandOpacity = 80, m_wandAntiAlias = 1;
    int m_radius = -1;
    int m_defaultSetLoads = 0;
    int (*m_loadDefault)() = nullptr;
};

class CBrushPaletteTest : public CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        RemoveSettingsFile();
        // The tip pictures are drawn through the dab cache's tiles.
        ASSERT_TRUE(m_tileMemory.BuildProductTable());
        const std::string swap = m_scratch.File("Kiln.swp");
        ASSERT_TRUE(m_tileMemory.Init(72 * 16, swap.c_str(), swap.c_str()));
        m_app.m_brush = &m_brush;
        m_app.m_sets = &m_sets;
        g_paletteApplicationService.Install(&m_app);
        m_group = new CPaletteGroupWindow(CIntRect(20, 20, 230, 340), true);
    }
    void TearDown() override
    {
        delete m_group;
        m_group = nullptr;
        // Nothing of the tests goes to a brush set file.
        m_sets.SetModified(0);
        g_paletteApplicationService.Remove();
        RemoveSettingsFile();
        m_tileMemory.Shutdown();
        m_tileMemory.FreeProductTable();
        CPaletteHostTest::TearDown();
    }
    // The group window takes the palette and shows it in front.
    void Host(CPaletteBase* palette)
    {
        m_group->AddPalette(palette);
        m_group->Show();
        palette->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    // Drags a slider's thumb from where it is to the value.
    void DragSlider(CSliderControl* slider, int value)
    {
        const int y = slider->GetBounds().top + slider->GetSize().y / 2;
        Drag({CIntPoint(slider->ThumbX(slider->GetValue()), y),
              CIntPoint(slider->ThumbX(value), y)});
    }
    // A click into the field first: the group window takes the activation and the field keeps
    // the focus.
    void TypeInto(int id, const char* text)
    {
        HarnessClickItem(m_group->GetHandle(), id);
        HarnessPumpUntilIdle();
        HarnessTypeIntoItem(m_group->GetHandle(), id, text);
        HarnessPumpUntilIdle();
    }
    // A press with a modifier held.
    void ClickWith(UINT key, CIntPoint p)
    {
        HarnessKeyDown(key);
        Click(p);
        HarnessKeyUp(key);
        HarnessPumpUntilIdle();
    }

    CTileMemory m_tileMemory;
    CScratchFolder m_scratch;
    CBrushPaletteApplication m_app;
    CBrushDescriptor m_brush;
    CBrushSetManager m_sets;
};

// The Tool Options palette from its maker, placed from the keys and shown in front.
class CToolOptionsPaletteTest : public CBrushPaletteTest
{
protected:
    CToolOptionsPalette* Make()
    {
        m_palette = CreateToolOptionsPalette(11351);
        EXPECT_NE(m_palette, nullptr);
        CPaletteGroupWindow* groups[1] = {m_group};
        m_palette->RestorePlace(groups, 1);
        m_group->Show();
        m_palette->ShowAsFrontTab();
        HarnessPumpUntilIdle();
        return m_palette;
    }

    CToolOptionsPalette* m_palette = nullptr;
};

} // namespace kiln_test
