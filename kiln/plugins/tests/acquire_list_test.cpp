#include "kiln/plugins/acquire_list.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
    const Case cases[] = {{0, 5, COLOR_MODE_GRAY, 1},     {5, 0, COLOR_MODE_GRAY, 1},
                          {-3, 5, COLOR_MODE_GRAY, 1},    {32768, 1, COLOR_MODE_GRAY, 1},
                          {5, 5, COLOR_MODE_RGB, 2},      {5, 5, COLOR_MODE_GRAY, 33},
                          {5, 5, 42, 1}};
    for (const Case& c : cases)
    {
        const int before = SystemErrors();
        CObjectLayer* object = reinterpret_cast<CObjectLayer*>(&m_list);
        EXPECT_EQ(m_list.BeginAcquiredObject("t", &object, c.columns, c.rows, c.mode, c.planes),
                  0);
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
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 0, 2, 2), 0, 2, chunky.data(), 8, 3,
                                       1, m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{1, 4}));
    EXPECT_EQ(Row(object, 1, 1), (Bytes{8, 11}));
    EXPECT_EQ(Row(object, 1, 2), (Bytes{9, 12}));
    EXPECT_EQ(Progress().m_steps, 6);
    // Planes 1 and 2 as two blocks of rows, one after the other.
    const Bytes planar = {21, 22, 23, 24, 31, 32, 33, 34};
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 0, 2, 2), 1, 2, planar.data(), 2, 1,
                                       4, m_buffer.data()),
              1);
    EXPECT_EQ(Row(object, 0, 0), (Bytes{1, 4}));
    EXPECT_EQ(Row(object, 1, 1), (Bytes{23, 24}));
    EXPECT_EQ(Row(object, 0, 2), (Bytes{31, 32}));
    // colBytes 0 counts the planes as the pixel stride.
    const Bytes packed = {41, 51, 42, 52};
    ASSERT_EQ(m_list.PutMultiPlaneRows(object, CIntRect(0, 1, 2, 2), 0, 1, packed.data(), 4, 0,
                                       1, m_buffer.data()),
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
    EXPECT_EQ(m_list.PutMultiPlaneRows(nullptr, CIntRect(0, 0, 4, 2), 0, 2, nullptr, 0, 0, 0,
                                       nullptr),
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

} // namespace
