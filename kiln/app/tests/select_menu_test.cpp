// The Select menu on the running program in the headless harness: the Load and Store
// submenus rebuilt from the topmost selected object's channels, the enabling of the commands,
// the commands' guards and the stored selections through their command ids.
#include "kiln/testing/program_session.h"

#include "kiln/app/select_menu.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/state_stack.h"

namespace
{

// The program without its Mask palette for a while: Auto has no colour-range settings then.
class CWithoutMaskPalette
{
public:
    CWithoutMaskPalette() : m_mask(GetPalettes().mask) { GetPalettes().mask = nullptr; }
    ~CWithoutMaskPalette() { GetPalettes().mask = m_mask; }
    CWithoutMaskPalette(const CWithoutMaskPalette&) = delete;
    CWithoutMaskPalette& operator=(const CWithoutMaskPalette&) = delete;

private:
    CMaskPalette* m_mask;
};

class CCountingFeatherDialog final : public IFeatherDialog
{
public:
    void ShowFeatherDialog() override { ++m_shown; }
    int m_shown = 0;
};

class SelectMenuTest : public kiln_test::CProgramSessionTest
{
protected:
    void TearDown() override
    {
        if (m_previousFeather)
            g_featherDialogService.Install(m_previousFeather);
        CProgramSessionTest::TearDown();
    }
    // The counting dialog in place of the program's.
    void CountFeather(CCountingFeatherDialog* feather)
    {
        if (!m_previousFeather)
            m_previousFeather = g_featherDialogService.Get();
        g_featherDialogService.Install(feather);
    }
    IFeatherDialog* m_previousFeather = nullptr;

    // An active document; its window owns it.
    CImageDocument* Open(int kiln = 0)
    {
        auto* composition = new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr);
        auto* document = new CImageDocument(composition, CIntPoint(400, 300), nullptr, 0);
        EXPECT_NE(document->GetView(), nullptr);
        g_app->SetActiveDocument(document);
        return document;
    }
    // A selected object of the channel count at the origin.
    static CObjectLayer* AddObject(CImageDocument* document, int channels = 3)
    {
        CComposition* c = document->GetComposition();
        auto* object = new CObjectLayer(100, 80, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        channels, 3, c->IsKilnMode());
        EXPECT_TRUE(object->IsValid());
        EXPECT_EQ(c->AddObject(object, CIntPoint()), 1);
        object->SetSelected(1);
        return object;
    }
    static void GiveMask(CObjectLayer* object, int value)
    {
        ASSERT_TRUE(object->RecordFillMask(value));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
    }
    static HMENU SelectMenu() { return GetSubMenu(Shell().m_menu, 3); }
    struct CItem
    {
        UINT id;
        std::string text;
        bool greyed;
    };
    static std::vector<CItem> Items(HMENU menu)
    {
        std::vector<CItem> items;
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        {
            char text[256] = "";
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back({GetMenuItemID(menu, i), text, (state & MF_GRAYED) != 0});
        }
        return items;
    }
    static std::string ChannelName(CObjectLayer* object, int c)
    {
        char name[256] = "";
        object->GetLevel0()->GetMostAdvancedTile()->GetChannelName(name, sizeof(name), c);
        return name;
    }
    static int MaskAt(CObjectLayer* object, int x, int y)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        return kiln_test::LevelPixel(object->GetLevel0(), x, y, -1);
    }
};

TEST_F(SelectMenuTest, SubmenusListTheTopObjectsChannels)
{
    RunWith([&] {
        CImageDocument* d = Open();
        CObjectLayer* object = AddObject(d);
        GiveMask(object, 128);
        g_app->RefreshMenus();
        g_app->RefreshMenus();
        const std::vector<CItem> select = Items(SelectMenu());
        ASSERT_EQ(select.size(), 14u) << "Load, Store and a separator once, however often rebuilt";
        EXPECT_EQ(select[10].text, "Load");
        EXPECT_EQ(select[11].text, "Store");
        EXPECT_EQ(select[12].id, 0u);
        EXPECT_EQ(select[13].id, static_cast<UINT>(ID_SELECT_AUTO)) << "Auto stays last";
        HMENU load = GetSubMenu(SelectMenu(), 10);
        HMENU store = GetSubMenu(SelectMenu(), 11);
        EXPECT_EQ(load, GetSelectMenuHandler()->GetLoadMenu());
        EXPECT_EQ(store, GetSelectMenuHandler()->GetStoreMenu());
        const std::vector<CItem> loads = Items(load);
        const std::vector<CItem> stores = Items(store);
        ASSERT_EQ(loads.size(), 3u);
        ASSERT_EQ(stores.size(), 4u);
        EXPECT_EQ(stores[0].text, "New");
        EXPECT_EQ(stores[0].id, 10801u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(loads[i].id, static_cast<UINT>(ID_SELECT_LOAD_FIRST + i));
            EXPECT_EQ(stores[i + 1].id, static_cast<UINT>(10802 + i));
            EXPECT_EQ(loads[i].text, ChannelName(object, i));
            EXPECT_EQ(stores[i + 1].text, loads[i].text);
            EXPECT_FALSE(loads[i].greyed);
        }
        // The grey pass greys every item it makes.
        GetSelectMenuHandler()->DisableMenu(g_app);
        for (const CItem& item : Items(GetSubMenu(SelectMenu(), 10)))
            EXPECT_TRUE(item.greyed) << item.text;
        EXPECT_TRUE(Items(SelectMenu())[10].greyed);
        g_app->RefreshMenus();

        // Without a mask nothing can be stored.
        ASSERT_TRUE(object->RecordRemoveMask());
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        g_app->RefreshMenus();
        EXPECT_EQ(Items(GetSubMenu(SelectMenu(), 10)).size(), 3u);
        EXPECT_TRUE(Items(GetSubMenu(SelectMenu(), 11)).empty());

        // Without a selected object both are empty but there.
        object->SetSelected(0);
        g_app->RefreshMenus();
        EXPECT_TRUE(Items(GetSubMenu(SelectMenu(), 10)).empty());
        EXPECT_EQ(Items(SelectMenu()).size(), 14u);
    });
}

TEST(SelectMenuPosition, AMaximisedDocumentWindowPutsItsItemInFront)
{
    EXPECT_EQ(GetSelectMenuPosition(9), 3);
    EXPECT_EQ(GetSelectMenuPosition(10), 4);
}

TEST_F(SelectMenuTest, ThirtyTwoChannelsOfferOnlyLoad)
{
    RunWith([&] {
        CImageDocument* d = Open();
        CObjectLayer* object = AddObject(d, 32);
        GiveMask(object, 200);
        g_app->RefreshMenus();
        const std::vector<CItem> loads = Items(GetSubMenu(SelectMenu(), 10));
        ASSERT_EQ(loads.size(), 32u);
        EXPECT_EQ(loads.back().id, 10782u);
        EXPECT_TRUE(Items(GetSubMenu(SelectMenu(), 11)).empty());
    });
}

TEST_F(SelectMenuTest, EnablingFollowsTheMaskAndTheWorkMode)
{
    struct Case
    {
        const char* name;
        int kiln;
        bool mask;
        std::vector<int> enabled;
        std::vector<int> greyed;
    } cases[] = {
        // Without the Mask palette's settings Auto is grey.
        {"direct with a mask", 0, true,
         {ID_SELECT_FLOAT, ID_SELECT_DROP_OBJECTS, ID_SELECT_DROP_SELECTION, ID_SELECT_ALL,
          ID_SELECT_NONE, ID_SELECT_INVERSE, ID_SELECT_FEATHER},
         {ID_SELECT_FROM_PATH, ID_SELECT_AUTO}},
        {"direct without a mask", 0, false, {ID_SELECT_DROP_OBJECTS, ID_SELECT_ALL},
         {ID_SELECT_FLOAT, ID_SELECT_DROP_SELECTION, ID_SELECT_NONE, ID_SELECT_INVERSE,
          ID_SELECT_FEATHER, ID_SELECT_AUTO}},
        {"kiln with a mask", 1, true, {ID_SELECT_FLOAT, ID_SELECT_ALL, ID_SELECT_NONE},
         {ID_SELECT_DROP_OBJECTS}},
    };
    RunWith([&] {
        CWithoutMaskPalette withoutMask;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            CImageDocument* d = Open(c.kiln);
            CObjectLayer* object = AddObject(d);
            if (c.mask)
                GiveMask(object, 255);
            g_app->RefreshMenus();
            for (int id : c.enabled)
                EXPECT_FALSE(CApplicationBase::IsCommandGreyed(id)) << id;
            for (int id : c.greyed)
                EXPECT_TRUE(CApplicationBase::IsCommandGreyed(id)) << id;
            object->SetSelected(0);
            g_app->RefreshMenus();
            EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_SELECT_ALL)) << "nothing selected";
            CloseAllDocumentWindows();
        }
        g_app->SetActiveDocument(nullptr);
        g_app->RefreshMenus();
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_SELECT_AUTO));
    });
}

TEST_F(SelectMenuTest, GuardsBeepAndDropObjectsInTheKilnModeWarns)
{
    RunWith([&] {
        const std::size_t beeps = w32::HarnessBeepLog().size();
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_LOAD_FIRST), 1)
            << "a Load without a document only updates the menus";
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps);
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_ALL), 1);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1) << "no document";
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, 10254), 0) << "not a Select id";
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, 10833), 0);

        CImageDocument* d = Open(1);
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_ALL), 1);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 2) << "no objects";
        CCountingFeatherDialog feather;
        CountFeather(&feather);
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_FEATHER), 1);
        EXPECT_EQ(feather.m_shown, 1) << "Feather needs only a document";

        AddObject(d);
        m_boxes.clear();
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_DROP_OBJECTS), 1);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], "Drop Object does not work in the Kiln work mode.");
        EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
        EXPECT_EQ(d->GetComposition()->GetObjectCount(), 1);

        // Auto without the Mask palette's settings has nothing to select by.
        CWithoutMaskPalette withoutMask;
        const std::size_t before = w32::HarnessBeepLog().size();
        EXPECT_EQ(GetSelectMenuHandler()->HandleCommand(g_app, ID_SELECT_AUTO), 1);
        EXPECT_EQ(w32::HarnessBeepLog().size(), before + 1);
        g_featherDialogService.Install(m_previousFeather);
    });
}

TEST_F(SelectMenuTest, StoreAndLoadThroughTheCommandIds)
{
    RunWith([&] {
        CImageDocument* d = Open();
        CObjectLayer* object = AddObject(d);
        GiveMask(object, 150);
        ASSERT_TRUE(object->RecordCheckpoint(0));
        g_app->RefreshMenus();
        EXPECT_EQ(g_app->RouteCommand(ID_SELECT_STORE_FIRST), 1) << "New";
        // The channel exists once the tiles are computed; the next menu update shows it.
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        g_app->RefreshMenus();
        EXPECT_EQ(Items(GetSubMenu(SelectMenu(), 10)).size(), 4u);
        EXPECT_EQ(g_app->RouteCommand(ID_SELECT_NONE), 1);
        EXPECT_EQ(MaskAt(object, 10, 10), -2);
        g_app->RefreshMenus();
        EXPECT_EQ(g_app->RouteCommand(ID_SELECT_LOAD_FIRST + 3), 1);
        EXPECT_EQ(MaskAt(object, 10, 10), 150);
    });
}

} // namespace
