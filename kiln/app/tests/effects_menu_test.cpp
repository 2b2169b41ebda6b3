// The Effects menu made of the built-in filters: one sub-menu per category in registration
// order, ids from 12000 that map back to their entries, and the last-filter item.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/app/tests/effects_menu_bar.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/gradient.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/level_pixels.h"

#include "kiln/testing/program_session.h"

namespace
{

std::string ItemText(HMENU menu, int position)
{
    char text[128] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

class EffectsMenuTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        m_effects = std::make_unique<kiln_test::CTestEffectsMenu>(&m_app);
        ASSERT_EQ(m_effects->Started(), 1);
        m_menu = m_effects->Effects();
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        m_effects.reset();
        CHeadlessScreenTest::TearDown();
    }
    CFilterCategoryList& Registry() { return m_effects->Registry(); }
    CApplication m_app;
    std::unique_ptr<kiln_test::CTestEffectsMenu> m_effects;
    HMENU m_menu = nullptr;
};

TEST_F(EffectsMenuTest, EveryBuiltInFilterHasAnItemThatLeadsBackToIt)
{
    const int categories = Registry().GetCategoryCount();
    ASSERT_GE(categories, 1);
    EXPECT_EQ(Registry().GetBuiltInCount(), categories) << "no module beside the test";
    EXPECT_EQ(GetSubMenu(m_effects->Bar(), 5), m_menu) << "in the resource pop-up's place";
    EXPECT_EQ(GetMenuItemCount(m_effects->Bar()), 8);
    EXPECT_EQ(ItemText(m_menu, 0), "Last Plug-in");
    EXPECT_TRUE(GetMenuState(m_menu, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemCount(m_menu), 2 + categories);

    int seen = 0;
    for (int c = 0; c < categories; ++c)
    {
        HMENU popup = GetSubMenu(m_menu, 2 + c);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ItemText(m_menu, 2 + c), Registry().GetCategory(c)->GetName());
        for (int i = 0; i < GetMenuItemCount(popup); ++i, ++seen)
        {
            const int id = static_cast<int>(GetMenuItemID(popup, i));
            EXPECT_EQ(id, EFFECTS_FIRST_COMMAND_ID + seen) << "ids in menu order";
            int category = -1;
            int index = -1;
            ASSERT_EQ(MapEffectsCommand(id, &category, &index), 1);
            EXPECT_EQ(category, c);
            EXPECT_EQ(index, i);
            const CPlugInEntry* entry = Registry().GetFilter(c, i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(ItemText(popup, i), entry->GetName());
            EXPECT_NE(entry->GetCallback(), nullptr);
            // Colorize has no current gradient to apply.
            EXPECT_EQ((GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0,
                      entry->GetCallback() == &OnFilterColorize)
                << entry->GetName();
        }
    }
    EXPECT_EQ(seen, BUILTIN_FILTER_COUNT);
    int category = 0;
    int index = 0;
    EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID + seen, &category, &index), 0);
    EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID - 1, &category, &index), 0);
}

TEST_F(EffectsMenuTest, TheLastFilterRunNamesTheFirstItemWithoutItsAmpersands)
{
    CPlugInEntry entry(NO_MODULE_PATH, "&Gaussian Blur...", nullptr, 0, nullptr);
    entry.SetCommandId(EFFECTS_FIRST_COMMAND_ID + 4);
    SetLastFilterMenuItem(m_effects->Bar(), entry);
    EXPECT_EQ(ItemText(m_menu, 0), "Gaussian Blur...");
    EXPECT_EQ(static_cast<int>(GetMenuItemID(m_menu, 0)), EFFECTS_FIRST_COMMAND_ID + 4);
    EXPECT_TRUE(GetMenuState(m_menu, 0, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(EffectsMenuTest, WithoutADocumentAnEffectsCommandDoesNothing)
{
    CApplicationBase::ResetCommandStates();
    CApplicationBase::SetMenuEnabled(ID_FILE_CLOSE, 1);
    m_app.RunEffectsCommand(0, 0);
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_FILE_CLOSE)) << "the menus are not touched";
    EXPECT_EQ(m_app.IsAcquireBusy(), 0);
    CApplicationBase::ResetCommandStates();
}

TEST_F(EffectsMenuTest, AnEntrysRowFollowsTheRuleOfItsCategorysItem)
{
    std::size_t count = 0;
    const CEffectsCommandRow* rows = GetEffectsMenuRows(&count);
    ASSERT_EQ(count, static_cast<std::size_t>(BUILTIN_FILTER_COUNT));
    CEffectsMenuState ready;
    ready.hasDocument = true;
    ready.selectedObjects = 1;
    ready.itemCount = GetMenuItemCount(m_menu);
    ready.categoryCount = ready.itemCount - 1;
    ready.builtInCount = ready.categoryCount;
    struct Case
    {
        const char* name;
        CEffectsMenuState state;
    };
    std::vector<Case> cases = {{"ready", ready}};
    cases.push_back({"no document", ready});
    cases.back().state.hasDocument = false;
    cases.push_back({"nothing selected", ready});
    cases.back().state.selectedObjects = 0;
    cases.push_back({"colour mode 9", ready});
    cases.back().state.colorMode = 9;
    cases.push_back({"Kiln mode, plug-in categories", ready});
    cases.back().state.kilnMode = 1;
    cases.back().state.builtInCount = 0;
    for (const Case& c : cases)
        for (std::size_t r = 0; r < count; ++r)
        {
            int category = -1;
            int index = -1;
            ASSERT_EQ(MapEffectsCommand(rows[r].m_id, &category, &index), 1);
            EXPECT_EQ(rows[r].m_enabled(c.state, rows[r].m_id),
                      EffectsItemState(c.state, 2 + category) != 0)
                << c.name << ", row " << rows[r].m_id;
        }
}

TEST_F(EffectsMenuTest, OnlyTheIdsOfRowsRunAheadOfTheRouting)
{
    std::size_t count = 0;
    GetEffectsMenuRows(&count);
    const int last = EFFECTS_FIRST_COMMAND_ID + static_cast<int>(count) - 1;
    EXPECT_EQ(RunEffectsMenuCommand(&m_app, EFFECTS_FIRST_COMMAND_ID - 1), 0);
    EXPECT_EQ(RunEffectsMenuCommand(&m_app, last + 1), 0);
    EXPECT_EQ(RunEffectsMenuCommand(&m_app, ID_FILE_CLOSE), 0);
    EXPECT_EQ(RunEffectsMenuCommand(nullptr, EFFECTS_FIRST_COMMAND_ID), 0);
    // Without a document the entry's run does nothing, but the id is taken.
    EXPECT_EQ(RunEffectsMenuCommand(&m_app, EFFECTS_FIRST_COMMAND_ID), 1);
    EXPECT_EQ(RunEffectsMenuCommand(&m_app, last), 1);
    EXPECT_EQ(m_app.IsAcquireBusy(), 0);
}

// ---- on an open document of the running program ----

class EffectsDocumentTest : public kiln_test::CProgramDocumentTest
{
protected:
    // The entry of the callback, as the frame finds it for its command id.
    static void Run(BuiltinFilterCallback callback)
    {
        const CFilterCategoryList* registry = g_app->GetFilterRegistry();
        for (int c = 0; c < registry->GetCategoryCount(); ++c)
            for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
                if (entry->GetCallback() == callback)
                {
                    g_app->RunEffectsCommand(c, i);
                    return;
                }
        ADD_FAILURE() << "no entry";
    }
};

TEST_F(EffectsDocumentTest, AFilterThatRecordsNothingLeavesTheUndoRecordAndTheDocumentAsTheyWere)
{
    RunWith([&] {
        auto* composition = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            auto* object = new CObjectLayer(60, 40, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                            3, 3, 0);
            ASSERT_EQ(composition->AddObject(object, CIntPoint(10 * i, 0)), 1);
            object->SetSelected(1);
        }
        OpenComposition(composition, CIntPoint(400, 300));
        CImageDocument* document = g_app->GetActiveDocument();
        ASSERT_EQ(document->SendToBack(), 1);
        const int kind = document->GetUndoRecord()->m_kind;
        ASSERT_NE(kind, 0);
        composition->MarkObjectsModified(0);

        // Without a gradient in the set, Colorize is refused.
        g_app->GetGradientSet()->RemoveAllGradients();
        std::size_t beeps = w32::HarnessBeepLog().size();
        Run(OnFilterColorize);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1) << "refused";
        // The parameter dialog cancelled.
        w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d)
                                      { w32::HarnessPressCancel(d.m_hwnd); });
        Run(OnFilterGaussianBlur);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(g_app->GetModelessDialog(), nullptr) << "closed";
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind);
        EXPECT_EQ(composition->IsModified(), 0);
    });
}

TEST_F(EffectsDocumentTest, ColorizeMapsThePixelsThroughTheStarterSetsCurrentGradientAndUndoes)
{
    RunWith([&] {
        ASSERT_NE(g_app->GetGradientSet(), nullptr);
        ASSERT_NE(g_app->GetGradientSet()->GetGradient(0), nullptr) << "Gradient.grd loaded";
        EXPECT_EQ(IsBuiltinFilterAvailable(OnFilterColorize), 1);
        auto* composition = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(60, 40, COLOR_MODE_RGB, CColor(90, 90, 90, 0), 3, 3, 0);
        ASSERT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        OpenComposition(composition, CIntPoint(400, 300));
        CImageDocument* document = g_app->GetActiveDocument();
        // The menu follows the gradient set, which is made after the menu.
        auto colorizeGreyed = []
        {
            const CFilterCategoryList* registry = g_app->GetFilterRegistry();
            for (int c = 0; c < registry->GetCategoryCount(); ++c)
                for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
                    if (entry->GetCallback() == &OnFilterColorize)
                    {
                        HMENU effects = FindEffectsMenu(Shell().m_menu);
                        HMENU popup = GetSubMenu(effects, 2 + c);
                        return (GetMenuState(popup, static_cast<UINT>(entry->GetCommandId()),
                                             MF_BYCOMMAND) &
                                MF_GRAYED) != 0;
                    }
            ADD_FAILURE() << "no Colorize";
            return false;
        };
        UpdateEffectsMenu(g_app);
        EXPECT_FALSE(colorizeGreyed());
        const int steps = object->GetUndoCount();
        int cancelled = 0;
        ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        for (int c = 0; c < 3; ++c)
            kiln_test::SetLevelPixel(object->GetLevel(0), 30, 20, c, 90);
        const std::size_t beeps = w32::HarnessBeepLog().size();
        Run(OnFilterColorize);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps) << "not refused";
        EXPECT_EQ(object->GetUndoCount(), steps + 1) << "one step recorded";
        EXPECT_EQ(composition->IsModified(), 1);
        ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        const int mapped[3] = {kiln_test::LevelPixel(object->GetLevel(0), 30, 20, 0),
                               kiln_test::LevelPixel(object->GetLevel(0), 30, 20, 1),
                               kiln_test::LevelPixel(object->GetLevel(0), 30, 20, 2)};
        // Grey 90 takes the current gradient's entry 90.
        const CGradientSet* set = g_app->GetGradientSet();
        const std::uint16_t* entry = set->GetGradient(set->GetCurrentIndex())->GetColor(90);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(mapped[c], entry[c]) << c;
        // Undone, the pixels are the grey again.
        ASSERT_EQ(document->Undo(), 1);
        ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 30, 20, c), 90) << c;
        g_app->GetGradientSet()->RemoveAllGradients();
        UpdateEffectsMenu(g_app);
        EXPECT_TRUE(colorizeGreyed()) << "no gradient left";
    });
}

TEST_F(EffectsDocumentTest, TheFrameRunsAnEntryByItsRowAndTheUpdateEnablesTheCategoriesByTheirRows)
{
    RunWith([&] {
        auto* composition = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(60, 40, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        3, 3, 0);
        ASSERT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        OpenComposition(composition, CIntPoint(400, 300));
        // The application's registry, installed for the run; no module lies beside the test.
        const CFilterCategoryList* registry = g_app->GetFilterRegistry();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(g_filterRegistry.Get(), registry);
        EXPECT_EQ(registry->GetBuiltInCount(), registry->GetCategoryCount());
        HMENU effects = FindEffectsMenu(Shell().m_menu);
        ASSERT_NE(effects, nullptr);
        ASSERT_EQ(GetSubMenu(Shell().m_menu, GetEffectsMenuPosition()), effects);
        const int items = GetMenuItemCount(effects);
        ASSERT_EQ(items, 2 + g_app->GetFilterRegistry()->GetCategoryCount());
        auto grey = [&](int position)
        { return (GetMenuState(effects, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0; };

        g_app->DisableMenus();
        for (int i = 0; i < items; ++i)
            EXPECT_TRUE(grey(i)) << i;
        g_app->UpdateMenus();
        EXPECT_TRUE(grey(0)) << "no filter has run";
        for (int i = 2; i < items; ++i)
            EXPECT_FALSE(grey(i)) << i;

        object->SetSelected(0);
        g_app->UpdateMenus();
        for (int i = 2; i < items; ++i)
            EXPECT_TRUE(grey(i)) << "nothing selected, " << i;
        object->SetSelected(1);
        g_app->UpdateMenus();

        int blur = 0;
        for (int c = 0; c < registry->GetCategoryCount(); ++c)
            for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
                if (entry->GetCallback() == &OnFilterGaussianBlur)
                    blur = entry->GetCommandId();
        ASSERT_GE(blur, EFFECTS_FIRST_COMMAND_ID);
        int dialogs = 0;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d)
                                      { ++dialogs; w32::HarnessPressCancel(d.m_hwnd); });
        SendMessageA(Shell().m_frame, WM_COMMAND, static_cast<WPARAM>(blur), 0);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(dialogs, 1) << "the parameter dialog of the filter";
        EXPECT_EQ(g_app->IsAcquireBusy(), 0);
    });
}

TEST_F(EffectsDocumentTest, UnderAMaximisedDocumentTheLastFilterStillNamesTheEffectsPopUp)
{
    RunWith([&] {
        auto* composition = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(60, 40, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        3, 3, 0);
        ASSERT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* window = OpenComposition(composition, CIntPoint(400, 300));
        SendMessageA(Shell().m_mdiClient, WM_MDIMAXIMIZE,
                     reinterpret_cast<WPARAM>(window->GetHandle()), 0);
        w32::HarnessPumpUntilIdle();
        HMENU bar = Shell().m_menu;
        ASSERT_GE(GetMenuItemCount(bar), 10) << "the document's system menu and buttons";
        HMENU effects = FindEffectsMenu(bar);
        ASSERT_EQ(GetSubMenu(bar, 6), effects);
        HMENU modify = GetSubMenu(bar, 5);
        char modifyFirst[128] = "";
        GetMenuStringA(modify, 0, modifyFirst, sizeof modifyFirst, MF_BYPOSITION);

        Run(OnFilterFindEdge);
        const auto* last = g_app->GetLastEffect();
        ASSERT_NE(last, nullptr);
        std::string name = last->GetName();
        name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
        EXPECT_EQ(ItemText(effects, 0), name);
        EXPECT_EQ(static_cast<int>(GetMenuItemID(effects, 0)), last->GetCommandId());
        EXPECT_EQ(ItemText(modify, 0), modifyFirst) << "the Modify menu is left alone";
    });
}

} // namespace
