#include "kiln/plugins/acquire_list.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/tests/modules/acquire_module_log.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/plain_window.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

class CErrorTexts final : public IErrorCollector
{
public:
    void CollectError(const char* text) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;
};

std::string Text(UINT id)
{
    char buffer[512] = "";
    LoadResString(id, buffer, sizeof buffer);
    return buffer;
}

// The row storage over objects of a running engine, with the application's side stood in for.
class AcquireRowsTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_previousCollector = SetErrorCollector(&m_errors);
        g_plugInHost.Install(&m_host);
    }
    void TearDown() override
    {
        m_host.m_acquiredDocuments.clear();
        for (CObjectLayer* object : m_made)
            delete object;
        m_made.clear();
        g_plugInHost.Remove();
        SetErrorCollector(m_previousCollector);
        CCompositionFixture::TearDown();
    }

    kiln_test::CTestProgress& Progress() { return kiln_test::TestServices().m_progress; }
    int SystemErrors() { return kiln_test::TestServices().m_systemErrorDialog.m_runs; }

    // An object made the way an acquisition makes it; deleted when the test ends.
    CObjectLayer* Begin(int columns, int rows, int colorMode, int planes, int sourceMode)
    {
        m_list.SetImageMode(sourceMode);
        CObjectLayer* object = nullptr;
        EXPECT_EQ(m_list.BeginAcquiredObject("Doing 'test' acquire...", &object, columns, rows,
                                             colorMode, planes),
                  1);
        if (object)
            m_made.push_back(object);
        m_buffer.assign(static_cast<std::size_t>(columns), 0xEE);
        return object;
    }
    // The object given to a document is no longer the test's to delete.
    void GiveAway(CObjectLayer* object) { std::erase(m_made, object); }

    static Bytes Row(CObjectLayer* object, int row, int plane)
    {
        Bytes bytes(static_cast<std::size_t>(object->GetSize().x), 0);
        EXPECT_TRUE(object->GetLevel0()->GetRow(row, plane, bytes.data()));
        return bytes;
    }

    CPlugInList m_list;
    kiln_test::CPlugInHostStandIn m_host;
    CErrorTexts m_errors;
    IErrorCollector* m_previousCollector = nullptr;
    std::vector<CObjectLayer*> m_made;
    Bytes m_buffer;
};

TEST_F(AcquireRowsTest, TheNewObjectIsWhiteWithItsProgressLevelOpen)
{
    CObjectLayer* object = Begin(5, 3, COLOR_MODE_RGB, 4, PLUGIN_MODE_RGB);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(5, 3));
    EXPECT_EQ(object->GetChannelCount(), 4);
    EXPECT_EQ(object->IsKilnMode(), 0);
    EXPECT_EQ(Row(object, 2, 0), Bytes(5, 255));
    EXPECT_EQ(Row(object, 0, 2), Bytes(5, 255));
    EXPECT_EQ(m_list.IsProgressOpen(), 1);
    EXPECT_EQ(Progress().m_begins, 1);
    EXPECT_EQ(Progress().m_lastTotal, 3 * 4);
    EXPECT_EQ(m_list.GetColorMode(), COLOR_MODE_RGB);
}

TEST_F(AcquireRowsTest, ImpossibleObjectsAreRefusedWithASystemError)
{
    struct Case
    {
        int columns, rows, mode, planes;
    };
    const Case cases[] = {{0, 5, COLOR_MODE_GRAY, 1},
                          {5, 0, COLOR_MODE_GRAY, 1},
                          {-3, 5, COLOR_MODE_GRAY, 1},
                          {32768, 1, COLOR_MODE_GRAY, 1},
                          {5, 5, COLOR_MODE_RGB, 2},
                          {5, 5, COLOR_MODE_GRAY, 33},
                          {5, 5, 42, 1}};
    for (const Case& c : cases)
    {
        const int before = SystemErrors();
        CObjectLayer* object = reinterpret_cast<CObjectLayer*>(&m_list);
        EXPECT_EQ(m_list.BeginAcquiredObject("t", &object, c.columns, c.rows, c.mode, c.planes), 0);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(SystemErrors(), before + 1);
    }
    EXPECT_EQ(m_list.IsProgressOpen(), 0);
}

TEST_F(AcquireRowsTest, GreyRowsOfTheWholeWidthStepTheProgressOncePerRow)
{
    CObjectLayer* object = Begin(4, 3, COLOR_MODE_GRAY, 1, PLUGIN_MODE_GRAY);
    const Bytes data = {1, 2, 3, 4, 99, 99, 5, 6, 7, 8, 99, 99};
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(0, 1, 4, 3), 0, data.data(), 6, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), Bytes(4, 255));
    EXPECT_EQ(Row(object, 1, 0), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Row(object, 2, 0), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Progress().m_steps, 2);
}

TEST_F(AcquireRowsTest, BitmapOnesAreBlackAndZerosWhite)
{
    CObjectLayer* object = Begin(10, 1, COLOR_MODE_GRAY, 1, PLUGIN_MODE_BITMAP);
    const Bytes data = {0xA5, 0xC0};
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(0, 0, 10, 1), 0, data.data(), 2, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{0, 255, 0, 255, 255, 0, 255, 0, 0, 0}));
}

TEST_F(AcquireRowsTest, IndexedPixelsAreExpandedThroughThePalette)
{
    std::uint8_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i)
    {
        red[i] = static_cast<std::uint8_t>(i);
        green[i] = static_cast<std::uint8_t>(255 - i);
        blue[i] = static_cast<std::uint8_t>(i / 2);
    }
    ASSERT_EQ(m_list.SetPalette(red, green, blue), 1);
    EXPECT_EQ(m_list.SetPalette(red, nullptr, blue), 0);
    CObjectLayer* object = Begin(3, 1, COLOR_MODE_RGB, 4, PLUGIN_MODE_INDEXED);
    const Bytes index = {10, 20, 200};
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(0, 0, 3, 1), 0, index.data(), 3, 7,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{10, 20, 200}));
    EXPECT_EQ(Row(object, 0, 1), (Bytes{245, 235, 55}));
    EXPECT_EQ(Row(object, 0, 2), (Bytes{5, 10, 100}));
    // A further plane (alpha) comes after the three colour planes, not over green.
    const Bytes alpha = {7, 8, 9};
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(0, 0, 3, 1), 1, alpha.data(), 3, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 1), (Bytes{245, 235, 55}));
    EXPECT_EQ(Row(object, 0, 3), (Bytes{7, 8, 9}));
}

TEST_F(AcquireRowsTest, IndexedMultiPlaneBlocksReadColBytesApart)
{
    std::uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    red[1] = 100;
    green[1] = 110;
    blue[1] = 120;
    red[2] = 200;
    ASSERT_EQ(m_list.SetPalette(red, green, blue), 1);
    CObjectLayer* object = Begin(2, 1, COLOR_MODE_RGB, 4, PLUGIN_MODE_INDEXED);
    const Bytes data = {1, 50, 2, 60}; // index, alpha, index, alpha
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 0, 2, 1), 0, 1, data.data(), 4, 2, 1,
                                       m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{100, 200}));
    EXPECT_EQ(Row(object, 0, 1), (Bytes{110, 0}));
    EXPECT_EQ(Row(object, 0, 2), (Bytes{120, 0}));
    EXPECT_EQ(Row(object, 0, 3), (Bytes{50, 60}));
}

TEST_F(AcquireRowsTest, ANarrowBlockLandsAtItsLeftColumnAndLeavesTheRestAlone)
{
    CObjectLayer* object = Begin(10, 4, COLOR_MODE_GRAY, 1, PLUGIN_MODE_GRAY);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(3, 0, 7, 2), 0, data.data(), 4, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{255, 255, 255, 1, 2, 3, 4, 255, 255, 255}));
    EXPECT_EQ(Row(object, 1, 0), (Bytes{255, 255, 255, 5, 6, 7, 8, 255, 255, 255}));
    EXPECT_EQ(Row(object, 2, 0), Bytes(10, 255));
    // ceil(10 / 4) = 3 segments make one step: two rows are not yet a step.
    EXPECT_EQ(Progress().m_steps, 0);
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(3, 2, 7, 4), 0, data.data(), 4, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Progress().m_steps, 1);
}

TEST_F(AcquireRowsTest, ChunkyAndPlanarRgbBlocks)
{
    CObjectLayer* object = Begin(2, 2, COLOR_MODE_RGB, 3, PLUGIN_MODE_RGB);
    const Bytes chunky = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 0, 2, 2), 0, 2, chunky.data(), 8, 3, 1,
                                       m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{1, 4}));
    EXPECT_EQ(Row(object, 1, 1), (Bytes{8, 11}));
    EXPECT_EQ(Row(object, 1, 2), (Bytes{9, 12}));
    EXPECT_EQ(Progress().m_steps, 6);
    // Planes 1 and 2 as two blocks of rows, one after the other.
    const Bytes planar = {21, 22, 23, 24, 31, 32, 33, 34};
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 0, 2, 2), 1, 2, planar.data(), 2, 1, 4,
                                       m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{1, 4}));
    EXPECT_EQ(Row(object, 1, 1), (Bytes{23, 24}));
    EXPECT_EQ(Row(object, 0, 2), (Bytes{31, 32}));
    // colBytes 0 counts the planes as the pixel stride.
    const Bytes packed = {41, 51, 42, 52};
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 1, 2, 2), 0, 1, packed.data(), 4, 0, 1,
                                       m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 1, 0), (Bytes{41, 42}));
    EXPECT_EQ(Row(object, 1, 1), (Bytes{51, 52}));
}

TEST_F(AcquireRowsTest, BlocksAreClippedToTheObject)
{
    CObjectLayer* object = Begin(4, 2, COLOR_MODE_GRAY, 1, PLUGIN_MODE_GRAY);
    // Rows -1 .. 1 and columns -1 .. 4: only the part on the object is stored.
    Bytes data(3 * 6);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(-1, -1, 5, 2), 0, data.data(), 6, 1,
                                        m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{7, 8, 9, 10}));
    EXPECT_EQ(Row(object, 1, 0), (Bytes{13, 14, 15, 16}));
    // Wholly outside: nothing stored, nothing read.
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, CIntRect(10, 10, 20, 20), 0, nullptr, 10, 1,
                                        m_buffer.data()),
              1);
}

TEST_F(AcquireRowsTest, BlocksThatDoNotFitTheirBytesOrPlanesAreRefused)
{
    CObjectLayer* object = Begin(4, 2, COLOR_MODE_RGB, 3, PLUGIN_MODE_RGB);
    const Bytes data(64, 1);
    const CIntRect rect(0, 0, 4, 2);
    std::uint8_t* buffer = m_buffer.data();
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 3, data.data(), 4, 1, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, -1, data.data(), 4, 1, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 0, data.data(), 3, 1, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 0, data.data(), 6, 2, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 0, data.data(), 0, 1, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 0, data.data(), -4, 1, buffer), 0);
    EXPECT_EQ(m_list.PutSinglePlaneRows(object, rect, 0, nullptr, 4, 1, buffer), 0);
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 3, data.data(), 16, 4, 1, buffer), 0);
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 2, 1, data.data(), 12, 3, 1, buffer), 0);
    // Chunky planes that reach past the row.
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 2, data.data(), 12, 3, 5, buffer), 0);
    // Planar planes closer together than the block's rows.
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 2, data.data(), 4, 1, 6, buffer), 0);
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 2, data.data(), 12, 3, -1, buffer), 0);
    // Offsets past 32 bits are not wrapped into small ones.
    EXPECT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 2, data.data(), 0x7FFFFFFF, 0x7FFF,
                                       0x40000000, buffer),
              0);
    // A row shorter than the rectangle stores the pixels the row holds.
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, rect, 0, 2, data.data(), 6, 3, 1, buffer), 1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{1, 1, 255, 255}));
}

TEST_F(AcquireRowsTest, WithoutAnObjectTheRowsOnlyStepTheProgress)
{
    Begin(4, 2, COLOR_MODE_RGB, 3, PLUGIN_MODE_RGB);
    const int before = Progress().m_steps;
    EXPECT_EQ(
        m_list.PutMultiPlaneRows(nullptr, CIntRect(0, 0, 4, 2), 0, 2, nullptr, 0, 0, 0, nullptr),
        1);
    EXPECT_EQ(Progress().m_steps, before + 6);
}

TEST_F(AcquireRowsTest, TheImageModeTable)
{
    struct Case
    {
        int mode, depth;
        int result, colorMode;
        UINT message;
    };
    const Case cases[] = {
        {PLUGIN_MODE_BITMAP, 1, 1, COLOR_MODE_GRAY, 0},
        {PLUGIN_MODE_BITMAP, 8, 0, 0, IDS_ACQUIRE_BITMAP_UNSUPPORTED},
        {PLUGIN_MODE_GRAY, 8, 1, COLOR_MODE_GRAY, 0},
        {PLUGIN_MODE_GRAY, 16, 0, 0, IDS_ACQUIRE_ONLY_8_BIT},
        {PLUGIN_MODE_INDEXED, 8, 1, COLOR_MODE_RGB, 0},
        {PLUGIN_MODE_INDEXED, 4, 0, 0, IDS_ACQUIRE_INDEXED_UNSUPPORTED},
        {PLUGIN_MODE_RGB, 8, 1, COLOR_MODE_RGB, 0},
        {PLUGIN_MODE_RGB, 16, 0, 0, IDS_ACQUIRE_ONLY_8_BIT},
        {PLUGIN_MODE_CMYK, 8, 1, COLOR_MODE_CMYK, 0},
        {PLUGIN_MODE_CMYK, 1, 0, 0, IDS_ACQUIRE_ONLY_8_BIT},
        {5, 8, 0, 0, IDS_ACQUIRE_UNSUPPORTED_MODEL},
        {-1, 8, 0, 0, IDS_ACQUIRE_UNSUPPORTED_MODEL},
    };
    PlugInAcquireRecord* record = GetAcquireRecord();
    for (const Case& c : cases)
    {
        m_errors.m_texts.clear();
        record->imageMode = static_cast<std::int16_t>(c.mode);
        record->depth = static_cast<std::int16_t>(c.depth);
        int colorMode = -7;
        EXPECT_EQ(m_list.MapImageMode(&colorMode), c.result) << c.mode << " " << c.depth;
        EXPECT_EQ(m_list.GetImageMode(), c.mode);
        if (c.result)
        {
            EXPECT_EQ(colorMode, c.colorMode);
            EXPECT_TRUE(m_errors.m_texts.empty());
        }
        else
        {
            ASSERT_EQ(m_errors.m_texts.size(), 1u) << c.mode;
            EXPECT_EQ(m_errors.m_texts[0], Text(c.message));
        }
    }
    *record = PlugInAcquireRecord();
}

TEST_F(AcquireRowsTest, TheObjectBecomesTheOnlyObjectOfANewDocument)
{
    CObjectLayer* object = Begin(6, 5, COLOR_MODE_CMYK, 4, PLUGIN_MODE_CMYK);
    m_host.m_lockImage = 1;
    GiveAway(object);
    ASSERT_EQ(m_list.OpenAcquiredDocument(object, 72.5), 1);
    ASSERT_EQ(m_host.m_acquiredDocuments.size(), 1u);
    CComposition* composition = m_host.m_acquiredDocuments[0].get();
    EXPECT_EQ(composition->GetObjectCount(), 1);
    EXPECT_EQ(composition->GetObject(0), object);
    EXPECT_EQ(composition->GetColorMode(), COLOR_MODE_CMYK);
    EXPECT_DOUBLE_EQ(composition->GetResolution(), 72.5);
    EXPECT_EQ(composition->GetResolutionUnit(), RES_PER_INCH);
    EXPECT_EQ(composition->IsKilnMode(), 0);
    EXPECT_EQ(composition->GetCompositeImage()->GetSize(), CIntPoint(6, 5));
    EXPECT_TRUE(composition->IsModified());
    EXPECT_TRUE(object->IsSelected());
    EXPECT_TRUE(object->IsLocked());
}

TEST_F(AcquireRowsTest, ADocumentThatCannotOpenLeavesNothing)
{
    CObjectLayer* object = Begin(6, 5, COLOR_MODE_GRAY, 1, PLUGIN_MODE_GRAY);
    m_host.m_refuseDocuments = 1;
    GiveAway(object);
    EXPECT_EQ(m_list.OpenAcquiredDocument(object, 72.0), 0);
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_EQ(m_list.OpenAcquiredDocument(nullptr, 72.0), 0);
}

// ---- the scan and the menu ----

std::string ModuleFolder(const char* folder)
{
    return std::string(KILN_TEST_MODULE_DIR) + "/" + folder + "/";
}

std::string ModulePath(const char* name)
{
    return ModuleFolder("acquire") + name + ".8BA";
}

// The stand-in with a frame window that carries the program's menu bar.
class CFramedHost final : public kiln_test::CPlugInHostStandIn
{
public:
    HWND GetFrameWindow() override { return m_frame; }
    HWND m_frame = nullptr;
};

class AcquireScanTest : public AcquireRowsTest
{
protected:
    void SetUp() override
    {
        AcquireRowsTest::SetUp();
        if (HasFatalFailure())
            return;
        g_plugInHost.Install(&m_framed);
        RegisterShellResources();
        m_framed.m_frame = kiln_test::MakePlainWindow("Kiln");
        ASSERT_NE(m_framed.m_frame, nullptr);
        HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "AppMenu");
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(SetMenu(m_framed.m_frame, bar));
    }
    void TearDown() override
    {
        if (m_framed.m_frame)
        {
            HMENU bar = GetMenu(m_framed.m_frame);
            SetMenu(m_framed.m_frame, nullptr);
            DestroyMenu(bar);
            DestroyWindow(m_framed.m_frame);
        }
        WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, "");
        AcquireRowsTest::TearDown();
    }

    HMENU AcquireMenu()
    {
        HMENU file = GetSubMenu(GetMenu(m_framed.m_frame), 0);
        for (int i = 0, n = GetMenuItemCount(file); i < n; ++i)
        {
            char text[64] = "";
            GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text) == "Ac&quire...")
                return GetSubMenu(file, i);
        }
        return nullptr;
    }

    const CPlugInEntry* Find(const char* name) const
    {
        for (int i = 0; i < m_list.GetCount(); ++i)
            if (std::string(m_list.GetAt(i)->GetName()) == name)
                return m_list.GetAt(i);
        return nullptr;
    }

    CFramedHost m_framed;
};

TEST_F(AcquireScanTest, EveryNamedAcquisitionOfAFolderBecomesAnEntry)
{
    const std::string folder = ModuleFolder("acquire");
    EXPECT_EQ(ScanAcquireFolder(&m_list, folder.c_str(), false), 1);
    // 21 property-list modules, one of them without a name, and two legacy names.
    EXPECT_EQ(m_list.GetCount(), 22);
    const CPlugInEntry* grey = Find("Grey Source");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetModulePath(), ModulePath("acquire_grey"));
    EXPECT_EQ(grey->GetEntryIndex(), 0);
    EXPECT_STREQ(grey->GetEntryName(), "");
    const CPlugInEntry* named = Find("Named Entry Source");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetEntryName(), "AcquireNamedEntry");
    const CPlugInEntry* one = Find("Legacy One");
    const CPlugInEntry* two = Find("Legacy Two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetEntryIndex(), 1);
    EXPECT_EQ(two->GetEntryIndex(), 3);
    EXPECT_EQ(Find("Not an acquisition"), nullptr);
    for (int i = 0; i < m_list.GetCount(); ++i)
        EXPECT_STRNE(m_list.GetAt(i)->GetName(), "") << i;
}

TEST_F(AcquireScanTest, AtMostTenItemsGoToTheAcquireMenuEvenWithPlugInsOff)
{
    WriteSettingBool(IDS_KEY_SUPPORT_PLUGINS, 0);
    // Without its separator, and the sub-folder scanned too.
    std::string folder = ModuleFolder("acquire-many");
    folder.pop_back();
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, folder.c_str());
    EXPECT_EQ(m_list.LoadPlugIns(), 1);
    WriteSettingBool(IDS_KEY_SUPPORT_PLUGINS, 1);
    ASSERT_EQ(m_list.GetCount(), 11);
    HMENU menu = AcquireMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), ACQUIRE_MENU_ITEM_LIMIT);
    std::set<std::string> names;
    for (int i = 0; i < ACQUIRE_MENU_ITEM_LIMIT; ++i)
    {
        EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(ACQUIRE_FIRST_COMMAND_ID + i));
        char text[64] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, m_list.GetAt(i)->GetName());
        EXPECT_EQ(m_list.GetAt(i)->GetCommandId(), ACQUIRE_FIRST_COMMAND_ID + i);
        EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED, 0u);
        names.insert(text);
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(m_list.GetAt(10)->GetCommandId(), 0);
    EXPECT_EQ(names.count(m_list.GetAt(10)->GetName()), 0u);
}

TEST_F(AcquireScanTest, AFolderWithoutModulesAddsNoItems)
{
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, (ModuleFolder("acquire") + "none/").c_str());
    EXPECT_EQ(m_list.LoadPlugIns(), 1);
    EXPECT_EQ(m_list.GetCount(), 0);
    ASSERT_NE(AcquireMenu(), nullptr);
    EXPECT_EQ(GetMenuItemCount(AcquireMenu()), 0);
}

// ---- the run ----

// A module held loaded by the test, so that its log outlives the run's FreeLibrary.
class CLoggedModule
{
public:
    explicit CLoggedModule(const std::string& path) : m_module(LoadLibraryA(path.c_str()))
    {
        if (m_module)
            m_log = reinterpret_cast<AcquireModuleLog*>(
                reinterpret_cast<void*>(GetProcAddress(m_module, "AcquireTestLog")));
        if (m_log)
            *m_log = AcquireModuleLog();
    }
    ~CLoggedModule()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    CLoggedModule(const CLoggedModule&) = delete;
    CLoggedModule& operator=(const CLoggedModule&) = delete;

    const AcquireModuleLog& Log() const { return *m_log; }
    bool IsLoaded() const { return m_log != nullptr; }
    std::vector<int> Selectors() const
    {
        return std::vector<int>(m_log->selectors,
                                m_log->selectors + std::min(m_log->calls, ACQUIRE_LOG_CALLS));
    }

private:
    HMODULE m_module = nullptr;
    AcquireModuleLog* m_log = nullptr;
};

class AcquireRunTest : public AcquireRowsTest
{
protected:
    int Run(const char* module, const char* menuName = "Test Source", int entryIndex = 0,
            const char* entryName = nullptr)
    {
        EXPECT_EQ(m_list.AddEntry(menuName, ModulePath(module).c_str(), entryIndex, entryName), 1);
        return m_list.RunAcquire(m_list.GetAt(m_list.GetCount() - 1));
    }
    // After every run the user interface is back and no progress level is left open.
    void ExpectCleanEnd()
    {
        EXPECT_EQ(m_host.m_modalDepth, 0);
        EXPECT_EQ(m_host.m_disables, m_runs);
        EXPECT_EQ(Progress().m_begins, Progress().m_ends);
        EXPECT_EQ(m_list.IsProgressOpen(), 0);
    }
    CComposition* Document(std::size_t i)
    {
        return i < m_host.m_acquiredDocuments.size() ? m_host.m_acquiredDocuments[i].get()
                                                     : nullptr;
    }
    int m_runs = 1;
};

using PixelRule = std::function<int(int x, int y, int plane)>;

struct ImageCase
{
    const char* module;
    const char* entryName;
    int entryIndex;
    int colorMode;
    int width, height, planes;
    double ppi;
    PixelRule pixel;
};

TEST_F(AcquireRunTest, EachSourceBecomesANewDocumentOfItsModeSizeAndPixels)
{
    auto formula = [](int x, int y, int p) { return AcquirePixel(x, y, p, 0); };
    const ImageCase cases[] = {
        {"acquire_grey", nullptr, 0, COLOR_MODE_GRAY, 20, 9, 1, 72.0, formula},
        {"acquire_rgb", nullptr, 0, COLOR_MODE_RGB, 17, 10, 3, 72.5, formula},
        {"acquire_cmyk", nullptr, 0, COLOR_MODE_CMYK, 6, 5, 4, 300.0, formula},
        {"acquire_bitmap", nullptr, 0, COLOR_MODE_GRAY, 13, 4, 1, 72.0,
         [](int x, int y, int) { return AcquireBit(x, y) ? 0 : 255; }},
        {"acquire_indexed", nullptr, 0, COLOR_MODE_RGB, 9, 6, 3, 72.0,
         [](int x, int y, int p) { return AcquireLut(p, AcquirePixel(x, y, 0, 0)); }},
        {"acquire_narrow", nullptr, 0, COLOR_MODE_GRAY, 16, 6, 1, 72.0,
         [](int x, int y, int p) { return x >= 4 && x < 10 ? AcquirePixel(x, y, p, 0) : 255; }},
        {"acquire_empty", nullptr, 0, COLOR_MODE_GRAY, 7, 3, 1, 72.0,
         [](int, int, int) { return 255; }},
        {"acquire_wide_rect", nullptr, 0, COLOR_MODE_GRAY, 6, 4, 1, 72.0, formula},
        {"acquire_advance", nullptr, 0, COLOR_MODE_GRAY, 6, 6, 1, 72.0, formula},
        {"acquire_named_entry", "AcquireNamedEntry", 0, COLOR_MODE_GRAY, 3, 3, 1, 72.0, formula},
        {"acquire_legacy", nullptr, 1, COLOR_MODE_GRAY, 4, 4, 1, 72.0,
         [](int, int, int) { return 10; }},
        {"acquire_legacy", nullptr, 3, COLOR_MODE_GRAY, 4, 4, 1, 72.0,
         [](int, int, int) { return 20; }},
    };
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.entryIndex));
        m_host.m_acquiredDocuments.clear();
        m_errors.m_texts.clear();
        CLoggedModule module(ModulePath(c.module));
        ASSERT_TRUE(module.IsLoaded());
        EXPECT_EQ(Run(c.module, "Test Source", c.entryIndex, c.entryName), 1);
        ExpectCleanEnd();
        ++m_runs;
        EXPECT_TRUE(m_errors.m_texts.empty());
        const std::vector<int> selectors = module.Selectors();
        ASSERT_GE(selectors.size(), 4u);
        EXPECT_EQ(selectors.front(), ACQUIRE_SELECTOR_PREPARE);
        EXPECT_EQ(selectors[1], ACQUIRE_SELECTOR_START);
        EXPECT_EQ(selectors.back(), ACQUIRE_SELECTOR_FINISH);
        EXPECT_EQ(module.Log().dataWordChanged, 0);
        ASSERT_EQ(m_host.m_acquiredDocuments.size(), 1u);
        CComposition* composition = Document(0);
        EXPECT_EQ(composition->GetColorMode(), c.colorMode);
        EXPECT_DOUBLE_EQ(composition->GetResolution(), c.ppi);
        EXPECT_EQ(composition->GetResolutionUnit(), RES_PER_INCH);
        EXPECT_EQ(composition->IsKilnMode(), 0);
        ASSERT_EQ(composition->GetObjectCount(), 1);
        CObjectLayer* object = composition->GetObject(0);
        ASSERT_EQ(object->GetSize(), CIntPoint(c.width, c.height));
        ASSERT_EQ(object->GetChannelCount(), c.planes);
        EXPECT_TRUE(object->IsSelected());
        EXPECT_TRUE(composition->IsModified());
        for (int p = 0; p < c.planes; ++p)
            for (int y = 0; y < c.height; ++y)
            {
                Bytes expected(static_cast<std::size_t>(c.width));
                for (int x = 0; x < c.width; ++x)
                    expected[static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>(c.pixel(x, y, p));
                ASSERT_EQ(Row(object, y, p), expected) << "plane " << p << " row " << y;
            }
    }
}

TEST_F(AcquireRunTest, TheRecordCarriesTheHostsAnswers)
{
    HWND frame = kiln_test::MakePlainWindow("Frame");
    CFramedHost framed;
    framed.m_frame = frame;
    g_plugInHost.Install(&framed);
    CLoggedModule module(ModulePath("acquire_grey"));
    EXPECT_EQ(Run("acquire_grey"), 1);
    g_plugInHost.Install(&m_host);
    framed.m_acquiredDocuments.clear();
    DestroyWindow(frame);
    const AcquireModuleLog& log = module.Log();
    EXPECT_EQ(log.clearedAtPrepare, 1);
    EXPECT_EQ(log.hostSig, KILN_HOST_SIGNATURE);
    EXPECT_EQ(log.hostSig, 0x4B696C6Eu);
    EXPECT_EQ(log.hostModes, 154);
    EXPECT_GT(log.maxData, 0);
    EXPECT_GT(log.diskSpace, 0);
    EXPECT_EQ(log.frame, static_cast<void*>(frame));
    EXPECT_EQ(log.bufferVersion, 2);
    EXPECT_EQ(log.bufferCount, 5);
    EXPECT_EQ(log.bufferWorked, 1);
    EXPECT_EQ(log.abortAnswer, 0);
    EXPECT_EQ(framed.m_modalDepth, 0);
    EXPECT_EQ(framed.m_disables, 1);
    // Blocks of 4 of the 9 rows: three continue passes with data and a fourth without.
    EXPECT_EQ(module.Selectors(), (std::vector<int>{4, 1, 2, 2, 2, 2, 3}));
}

// Records the levels a run opens.
class CTitledProgress final : public IProgress
{
public:
    int Begin(const char* title, int total, int) override
    {
        m_titles.emplace_back(title);
        m_totals.push_back(total);
        ++m_open;
        return 1;
    }
    void Step() override { ++m_steps; }
    void End() override { --m_open; }
    int PollCancel() override { return 0; }
    std::vector<std::string> m_titles;
    std::vector<int> m_totals;
    int m_steps = 0;
    int m_open = 0;
};

TEST_F(AcquireRunTest, TheProgressNamesTheEntryAndStepsOncePerRowAndPlane)
{
    CTitledProgress progress;
    g_progressService.Install(&progress);
    const int result = Run("acquire_rgb", "Flatbed");
    g_progressService.Install(&Progress());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(progress.m_titles, std::vector<std::string>{"Doing 'Flatbed' acquire..."});
    EXPECT_EQ(progress.m_totals, std::vector<int>{10 * 3});
    EXPECT_EQ(progress.m_steps, 10 * 3);
    EXPECT_EQ(progress.m_open, 0);
}

TEST_F(AcquireRunTest, AcquireAgainGivesEachImageItsOwnDocument)
{
    CLoggedModule module(ModulePath("acquire_again"));
    EXPECT_EQ(Run("acquire_again"), 1);
    ExpectCleanEnd();
    // Prepare once; the second image's start finds the record as the module left it.
    EXPECT_EQ(module.Selectors(), (std::vector<int>{4, 1, 2, 2, 3, 1, 2, 2, 3}));
    EXPECT_EQ(module.Log().recordKept, 1);
    ASSERT_EQ(m_host.m_acquiredDocuments.size(), 2u);
    for (int image = 0; image < 2; ++image)
    {
        CObjectLayer* object = Document(static_cast<std::size_t>(image))->GetObject(0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Row(object, 3, 0)[2], AcquirePixel(2, 3, 0, image));
    }
}

TEST_F(AcquireRunTest, BlocksHandedOverThroughAdvanceStateAreStored)
{
    CLoggedModule module(ModulePath("acquire_advance"));
    EXPECT_EQ(Run("acquire_advance"), 1);
    const AcquireModuleLog& log = module.Log();
    // The first call without data, then one for each block of 2 of the 6 rows.
    ASSERT_EQ(log.advanceCount, 4);
    for (int i = 0; i < log.advanceCount; ++i)
        EXPECT_EQ(log.advanceResults[i], 0) << i;
}

struct FailureCase
{
    const char* module;
    std::vector<int> selectors;
    std::string message;
};

TEST_F(AcquireRunTest, AFailingModuleLeavesNoDocumentAndTheInterfaceBack)
{
    char size[256] = "";
    char format[256] = "";
    LoadResString(IDS_ACQUIRE_BAD_IMAGE_SIZE, format, sizeof format);
    std::snprintf(size, sizeof size, format, 0, 5, 1);
    char negative[256] = "";
    std::snprintf(negative, sizeof negative, format, 5, -3, 1);
    const FailureCase cases[] = {
        {"acquire_error", {4, 1, 2, 2}, "Acquire module error -9."},
        {"acquire_user_stop", {4, 1, 2, 2}, ""},
        {"acquire_prepare_stop", {4}, ""},
        {"acquire_start_error", {4, 1, 3}, ""},
        {"acquire_deep", {4, 1}, "Only 8 Bit acquire is supported."},
        {"acquire_zero_size", {4, 1}, size},
        {"acquire_negative_size", {4, 1}, negative},
        {"acquire_bad_planes", {4, 1, 2}, Text(IDS_ACQUIRE_BAD_BLOCK)},
        {"acquire_short_rows", {4, 1, 2}, Text(IDS_ACQUIRE_BAD_BLOCK)},
    };
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.module);
        m_errors.m_texts.clear();
        CLoggedModule module(ModulePath(c.module));
        ASSERT_TRUE(module.IsLoaded());
        EXPECT_EQ(Run(c.module), 0);
        ExpectCleanEnd();
        ++m_runs;
        EXPECT_EQ(module.Selectors(), c.selectors);
        EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
        if (c.message.empty())
            EXPECT_TRUE(m_errors.m_texts.empty());
        else
            EXPECT_EQ(m_errors.m_texts, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(SystemErrors(), 0);
}

TEST_F(AcquireRunTest, AModuleOrEntryPointThatIsNotThereRunsNothing)
{
    EXPECT_EQ(Run("acquire_missing"), 0);
    ExpectCleanEnd();
    ++m_runs;
    // The legacy module has no "ENTRYPOINT2", and the named-entry module no "ENTRYPOINT".
    EXPECT_EQ(Run("acquire_legacy", "Test Source", 2), 0);
    ++m_runs;
    EXPECT_EQ(Run("acquire_named_entry"), 0);
    ExpectCleanEnd();
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_TRUE(m_errors.m_texts.empty());
}

TEST_F(AcquireRunTest, ARowBufferThatCannotBeMadeIsASystemError)
{
    // The RGB source is 17 pixels wide and sets no row bytes at start.
    kiln_test::CRefusingHeap::Install();
    kiln_test::CRefusingHeap::RefuseSize(17);
    const int result = Run("acquire_rgb");
    kiln_test::CRefusingHeap::Remove();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SystemErrors(), 1);
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    ExpectCleanEnd();
}

TEST_F(AcquireRunTest, ADocumentTheApplicationCannotOpenMakesTheRunFail)
{
    m_host.m_refuseDocuments = 1;
    EXPECT_EQ(Run("acquire_grey"), 0);
    ExpectCleanEnd();
}

} // namespace
