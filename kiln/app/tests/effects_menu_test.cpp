// The Effects menu made of the built-in filters: one sub-menu per category in registration
// order, ids from 12000 that map back to their entries, and the last-filter item.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdio>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/headless_screen.h"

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
        ClearEffectsEntries();
        ASSERT_EQ(RegisterBuiltinFilters(&m_app), 1);
        m_menu = CreatePopupMenu();
        ASSERT_EQ(BuildEffectsMenu(m_menu), 1);
    }
    void TearDown() override
    {
        DestroyMenu(m_menu);
        ClearEffectsEntries();
        CHeadlessScreenTest::TearDown();
    }
    CApplication m_app;
    HMENU m_menu = nullptr;
};

TEST_F(EffectsMenuTest, EveryBuiltInFilterHasAnItemThatLeadsBackToIt)
{
    ASSERT_GE(GetEffectsCategoryCount(), 1);
    EXPECT_EQ(ItemText(m_menu, 0), "Last Plug-in");
    EXPECT_TRUE(GetMenuState(m_menu, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemCount(m_menu), 2 + GetEffectsCategoryCount());

    int seen = 0;
    for (int c = 0; c < GetEffectsCategoryCount(); ++c)
    {
        HMENU popup = GetSubMenu(m_menu, 2 + c);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ItemText(m_menu, 2 + c), GetEffectsCategoryName(c));
        for (int i = 0; i < GetMenuItemCount(popup); ++i, ++seen)
        {
            const int id = static_cast<int>(GetMenuItemID(popup, i));
            EXPECT_EQ(id, FIRST_EFFECTS_COMMAND + seen) << "ids in menu order";
            int category = -1;
            int index = -1;
            ASSERT_EQ(LookupEffectsCommand(id, &category, &index), 1);
            EXPECT_EQ(category, c);
            EXPECT_EQ(index, i);
            const CEffectEntry* entry = GetEffectsEntry(c, i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(ItemText(popup, i), entry->m_menuText);
            EXPECT_NE(entry->m_callback, nullptr);
            // Colorize has no current gradient to apply.
            EXPECT_EQ((GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0,
                      entry->m_callback == &OnFilterColorize)
                << entry->m_menuText;
        }
    }
    EXPECT_EQ(seen, BUILTIN_FILTER_COUNT);
    int category = 0;
    int index = 0;
    EXPECT_EQ(LookupEffectsCommand(FIRST_EFFECTS_COMMAND + seen, &category, &index), 0);
    EXPECT_EQ(LookupEffectsCommand(FIRST_EFFECTS_COMMAND - 1, &category, &index), 0);
}

TEST_F(EffectsMenuTest, TheLastFilterRunNamesTheFirstItemWithoutItsAmpersands)
{
    CEffectEntry entry;
    std::snprintf(entry.m_menuText, sizeof entry.m_menuText, "%s", "&Gaussian Blur...");
    entry.m_commandId = FIRST_EFFECTS_COMMAND + 4;
    SetLastEffectMenuItem(m_menu, entry);
    EXPECT_EQ(ItemText(m_menu, 0), "Gaussian Blur...");
    EXPECT_EQ(static_cast<int>(GetMenuItemID(m_menu, 0)), FIRST_EFFECTS_COMMAND + 4);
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

// ---- on an open document of the running program ----

class EffectsDocumentTest : public kiln_test::CProgramDocumentTest
{
protected:
    // The entry of the callback, as the frame finds it for its command id.
    static void Run(BuiltinFilterCallback callback)
    {
        for (int c = 0; c < GetEffectsCategoryCount(); ++c)
            for (int i = 0; const CEffectEntry* entry = GetEffectsEntry(c, i); ++i)
                if (entry->m_callback == callback)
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

        std::size_t beeps = w32::HarnessBeepLog().size();
        Run(OnFilterColorize);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1) << "refused";
        // The parameter dialog cancelled.
        w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d)
                                      { w32::HarnessPressCancel(d.m_hwnd); });
        Run(OnFilterGaussianBlur);
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind);
        EXPECT_EQ(composition->IsModified(), 0);
    });
}

} // namespace
