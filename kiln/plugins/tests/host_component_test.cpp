#include "kiln/plugins/host_component_classes.h"
#include "kiln/plugins/host_component_handles.h"
#include "kiln/plugins/host_component_pixels.h"
#include "kiln/plugins/host_component_registration.h"

#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/global_memory.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using LevelPtr = std::unique_ptr<CTiledImage>;

class HostComponentTest : public kiln_test::CEngineTest
{
protected:
    LevelPtr MakeLevel(int width, int height, int planes, int mode)
    {
        LevelPtr level(new CTiledImage(width, height, planes, mode, CColor(), 2));
        EXPECT_TRUE(level->IsValid());
        return level;
    }
    // Every pixel's plane p is (x + 10 y + 50 p) & 255.
    static void Paint(CTiledImage* level)
    {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
        for (int p = 0; p < level->GetPlaneCount(); ++p)
            for (int y = 0; y < level->GetHeight(); ++y)
            {
                for (int x = 0; x < level->GetWidth(); ++x)
                    row[x] = static_cast<std::uint8_t>((x + 10 * y + 50 * p) & 255);
                ASSERT_TRUE(level->PutRow(y, p, row.data()));
            }
    }
    static HostImageFields Fields(CTiledImage* level, int maskFlag, const CIntRect& rect,
                                  int mode = COLOR_MODE_RGB, int planeOffset = 0)
    {
        HostImageFields fields{};
        SetHostImageFields(&fields, level, maskFlag, rect, 6, mode, planeOffset, 72);
        return fields;
    }
};

TEST_F(HostComponentTest, TheFilterRectangleIsClippedToTheLevel)
{
    LevelPtr level = MakeLevel(100, 50, 3, COLOR_MODE_RGB);
    HostImageFields fields = Fields(level.get(), 1, CIntRect(-10, 20, 300, 80));
    EXPECT_EQ(fields.filterRect, CIntRect(0, 20, 100, 50));
    EXPECT_EQ(fields.historyPosition, 6);
    EXPECT_EQ(fields.resolution, 72);
}

TEST_F(HostComponentTest, RectanglesAreMovedAndClippedToTheFilterRectangle)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    struct Case
    {
        int maskFlag;
        CIntRect asked;
        CIntRect clipped;
    };
    const Case cases[] = {
        {0, CIntRect(10, 10, 20, 12), CIntRect(10, 10, 20, 12)},
        {0, CIntRect(0, 0, 20, 12), CIntRect(10, 5, 20, 12)}, // clipped, not moved
        {1, CIntRect(0, 0, 20, 12), CIntRect(10, 5, 30, 17)}, // relative to the filter rect
        {1, CIntRect(-5, -5, 500, 500), CIntRect(10, 5, 110, 105)},
        {0, CIntRect(200, 150, 250, 180), CIntRect()},            // outside: nothing
        {0, CIntRect(20, 20, 10, 30), CIntRect()},                // reversed
        {1, CIntRect(0x7FFFFFF0, 0, 0x7FFFFFFF, 10), CIntRect()}, // would overflow when moved
        {1, CIntRect(-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, 0x7FFFFFFF, 0x7FFFFFFF),
         CIntRect(10, 5, 110, 105)},
    };
    HostImageFields fields = Fields(level.get(), 0, CIntRect(10, 5, 110, 105));
    for (const Case& c : cases)
    {
        fields.maskFlag = c.maskFlag;
        EXPECT_EQ(ClipHostRect(fields, c.asked.left, c.asked.top, c.asked.right, c.asked.bottom),
                  c.clipped)
            << c.asked;
    }
}

TEST_F(HostComponentTest, PlanesMustLieInTheLevelAfterTheOffset)
{
    LevelPtr level = MakeLevel(10, 10, 4, COLOR_MODE_CMYK);
    HostImageFields fields = Fields(level.get(), 0, level->GetPixelRect(), COLOR_MODE_CMYK);
    std::int32_t planes = 0;
    EXPECT_TRUE(HostPlanesValid(fields, 0, 3, &planes));
    EXPECT_EQ(planes, 4);
    EXPECT_FALSE(HostPlanesValid(fields, 0, 4, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, 2, 1, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, -1, 1, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, 0, 0x7FFFFFFF, &planes));
    fields.planeOffset = 3;
    EXPECT_TRUE(HostPlanesValid(fields, 0, 0, &planes));
    EXPECT_EQ(planes, 1);
    EXPECT_FALSE(HostPlanesValid(fields, 0, 1, &planes));
}

TEST_F(HostComponentTest, RowsGoBothWaysAndStampTheTilesTheyTouch)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    Paint(level.get());
    HostImageFields fields = Fields(level.get(), 1, CIntRect(120, 100, 250, 200));
    const CIntRect clipped = ClipHostRect(fields, 5, 2, 15, 4); // (125, 102)-(135, 104)
    ASSERT_EQ(clipped, CIntRect(125, 102, 135, 104));
    const std::int64_t rowBytes = 40; // wider than the 30 bytes a row needs
    std::vector<std::uint8_t> block(static_cast<std::size_t>(HostBlockBytes(2, rowBytes, 30)));
    ASSERT_TRUE(ReadHostPixelRows(fields, clipped, 1, 2, block.data(), rowBytes));
    EXPECT_EQ(block[0], (125 + 1020 + 50) & 255);          // (125, 102) plane 1
    EXPECT_EQ(block[1], (125 + 1020 + 100) & 255);         // plane 2
    EXPECT_EQ(block[40 + 2 * 9], (134 + 1030 + 50) & 255); // (134, 103) plane 1

    for (std::uint8_t& b : block)
        b = 7;
    ASSERT_TRUE(WriteHostPixelRows(fields, clipped, 1, 2, block.data(), rowBytes));
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 130, 103, 2), 7);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 130, 103, 0), (130 + 1030) & 255);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 135, 103, 1), (135 + 1030 + 50) & 255);

    level->ClearStamps();
    StampHostRect(fields, clipped);
    EXPECT_EQ(level->GetTileStampAt(0, 0), 7);
    EXPECT_EQ(level->GetTileStampAt(1, 0), 7);
    EXPECT_EQ(level->GetTileStampAt(2, 0), 0);
    EXPECT_EQ(level->GetTileStampAt(0, 1), 0);
    // An empty rectangle touches no tile, not even the one at its corner.
    level->ClearStamps();
    StampHostRect(fields, CIntRect());
    EXPECT_EQ(level->GetTileStampAt(0, 0), 0);

    StampAllHostTiles(fields);
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
            EXPECT_EQ(level->GetTileStampAt(column, row), 7);
}

TEST_F(HostComponentTest, MaskRowsComeFromTheSelectionMask)
{
    LevelPtr level = MakeLevel(20, 4, 1, COLOR_MODE_GRAY);
    ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(128));
    HostImageFields fields = Fields(level.get(), 1, CIntRect(2, 1, 12, 3), COLOR_MODE_GRAY);
    const CIntRect clipped = ClipHostRect(fields, 0, 0, 10, 2);
    std::vector<std::uint8_t> block(20, 0);
    ASSERT_TRUE(ReadHostMaskRows(fields, clipped, block.data()));
    EXPECT_EQ(block, std::vector<std::uint8_t>(20, 128));
}

TEST_F(HostComponentTest, BlockSizesAreSixtyFourBit)
{
    EXPECT_EQ(HostBlockBytes(2, 30, 30), 60);
    EXPECT_EQ(HostBlockBytes(0, 30, 30), 0);
    EXPECT_EQ(HostBlockBytes(3, 40, 30), 110);
    EXPECT_EQ(HostBlockBytes(70000, 70000 * 4, 70000 * 4), std::int64_t{70000} * 70000 * 4);
    EXPECT_EQ(HostBlockBytes(2, -1, 30), -1);
}

TEST_F(HostComponentTest, ImageInfoDescribesTheModesItKnows)
{
    LevelPtr level = MakeLevel(300, 200, 4, COLOR_MODE_CMYK);
    struct Case
    {
        int mode;
        int maskFlag;
        std::int16_t channels; // -1: the three fields left as they were
        int width;
        int height;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, 0, 3, 300, 200},
        {COLOR_MODE_CMYK, 0, 4, 300, 200},
        {COLOR_MODE_GRAY, 1, 1, 90, 80},
        {COLOR_MODE_INDEXED, 0, -1, 300, 200},
    };
    for (const Case& c : cases)
    {
        HostImageFields fields =
            Fields(level.get(), c.maskFlag, CIntRect(10, 20, 100, 100), c.mode);
        HostImageInfo info;
        std::memset(&info, 0xAB, sizeof(info));
        FillHostImageInfo(fields, &info);
        EXPECT_EQ(info.callerField, static_cast<std::int32_t>(0xABABABABu));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.horizontalResolution, 72);
        EXPECT_EQ(info.verticalResolution, 72);
        if (c.channels < 0)
        {
            EXPECT_EQ(info.channels, static_cast<std::int16_t>(0xABAB));
            EXPECT_EQ(info.bitsPerChannel, static_cast<std::int16_t>(0xABAB));
            EXPECT_EQ(info.channelsAgain, static_cast<std::int16_t>(0xABAB));
        }
        else
        {
            EXPECT_EQ(info.channels, c.channels);
            EXPECT_EQ(info.bitsPerChannel, 8);
            EXPECT_EQ(info.channelsAgain, c.channels);
        }
        EXPECT_EQ(info.zero[0], 0);
        EXPECT_EQ(info.zero[1], 0);
    }
}

TEST_F(HostComponentTest, HandlesAreMovableCountedBlocks)
{
    const std::int32_t live = g_liveGlobalHandles;
    HGLOBAL handle = HostNewHandleClear(16);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(g_liveGlobalHandles, live + 1);
    EXPECT_EQ(HostGetHandleSize(handle), 16);
    auto* bytes = static_cast<std::uint8_t*>(HostLockHandle(handle));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    bytes[0] = 9;
    HostUnlockHandle(handle);
    EXPECT_EQ(HostSetHandleSize(handle, 64), 1);
    EXPECT_EQ(HostGetHandleSize(handle), 64);
    bytes = static_cast<std::uint8_t*>(HostLockHandle(handle));
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[63], 0); // grown bytes are zero
    HostUnlockHandle(handle);
    EXPECT_EQ(HostSetHandleSize(handle, -1), 0);
    EXPECT_EQ(HostSetHandleSize(nullptr, 4), 0);
    HostDisposeHandle(handle);
    HostDisposeHandle(nullptr);
    EXPECT_EQ(g_liveGlobalHandles, live);
    EXPECT_EQ(HostNewHandle(-5), nullptr);
}

TEST_F(HostComponentTest, TestAbortIsZeroWhenTheRunMayNotBeInterrupted)
{
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    progress.m_stopFromPoll = 1; // the user asks to stop at every poll
    CHostProgress& host = GetHostProgress();
    host.SetOptions(true, false);
    EXPECT_EQ(host.TestAbort(), 0);
    host.Progress(0, 10);
    host.Progress(5, 10);
    EXPECT_EQ(host.TestAbort(), 0);
    EXPECT_EQ(progress.m_polls, 0);
    host.End();

    host.SetOptions(true, true);
    EXPECT_EQ(host.TestAbort(), 1);
    EXPECT_TRUE(host.IsStopRequested());
    host.SetOptions(false, false);
}

TEST_F(HostComponentTest, ProgressOpensOnceAndStepsForwardOnly)
{
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    CHostProgress& host = GetHostProgress();
    host.SetOptions(false, false);
    host.Progress(1, 10); // reporting off: nothing
    EXPECT_EQ(progress.m_begins, 0);
    host.End();
    EXPECT_EQ(progress.m_ends, 0); // no level of its own to close

    host.SetOptions(true, false);
    host.Progress(0, 10);
    EXPECT_EQ(progress.m_begins, 1);
    EXPECT_EQ(progress.m_lastTotal, 10);
    host.Progress(4, 10);
    host.Progress(2, 10);
    EXPECT_EQ(progress.m_steps, 4);
    EXPECT_EQ(host.GetStepCount(), 4);
    host.End();
    EXPECT_EQ(progress.m_ends, 1);
    EXPECT_TRUE(host.IsStarted()); // End leaves the run's state
    host.SetOptions(false, false);
}

// ---- the host classes ----

// The object through which image-access instances reach the handle service: it answers
// IOvoHandleService with a services instance's interface, or refuses everything.
class CTestProvider final : public IOvoUnknown
{
public:
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override
    {
        *out = nullptr;
        if (m_refusal != OVO_OK)
            return m_refusal;
        return HostGetInterface(m_services, HOST_CLSID_SERVICES, iid, out);
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override { return --m_count; }

    OvoInstance* m_services = nullptr;
    OvoResult m_refusal = OVO_OK;
    std::uint32_t m_count = 1;
};

class HostClassesTest : public HostComponentTest
{
protected:
    void SetUp() override
    {
        HostComponentTest::SetUp();
        if (HasFatalFailure())
            return;
        // The instances' module stands for the host; it has no library.
        ASSERT_EQ(OvoSession::Create(nullptr, nullptr, &m_session), OVO_OK);
        ASSERT_EQ(PlixModule::Create(m_session, nullptr, 0, &m_module), OVO_OK);
        m_pool = m_session->allocator;
        m_services = MakeInstance(HOST_CLSID_SERVICES);
        ASSERT_NE(m_services, nullptr);
        m_provider.m_services = m_services;
        m_image = MakeInstance(HOST_CLSID_IMAGE_ACCESS);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override
    {
        if (m_image)
            m_image->Release();
        if (m_services)
            m_services->Release();
        EXPECT_EQ(HostCanUnloadNow(), OVO_OK) << "an interface object was left";
        OvoReleaseAndClear(m_module);
        if (m_session)
            m_session->Destroy();
        HostComponentTest::TearDown();
    }

    OvoInstance* MakeInstance(const OvoGuid& classId)
    {
        std::uint32_t size = 0;
        PlixInitProc init = nullptr;
        PlixTermProc term = nullptr;
        EXPECT_EQ(HostGetClassForm(classId, &size, &init, &term), OVO_OK);
        void* out = nullptr;
        EXPECT_EQ(OvoInstance::CreateFromForm(m_module, size, init, term, &classId, IID_IUnknown,
                                              &m_provider, m_pool, &out),
                  OVO_OK);
        return static_cast<OvoInstance*>(static_cast<IOvoUnknown*>(out));
    }
    template <class Interface>
    Interface* Get(OvoInstance* instance, const OvoGuid& classId, const OvoGuid& iid)
    {
        void* out = nullptr;
        EXPECT_EQ(HostGetInterface(instance, classId, iid, &out), OVO_OK);
        return static_cast<Interface*>(static_cast<IOvoUnknown*>(out));
    }
    IOvoPixelAccess* Pixels()
    {
        return Get<IOvoPixelAccess>(m_image, HOST_CLSID_IMAGE_ACCESS, IID_IOvoPixelAccess);
    }
    IOvoMaskAccess* Mask()
    {
        return Get<IOvoMaskAccess>(m_image, HOST_CLSID_IMAGE_ACCESS, IID_IOvoMaskAccess);
    }
    void SetParams(CTiledImage* level, int maskFlag, const CIntRect& rect, int mode)
    {
        IOvoFilterParams* params =
            Get<IOvoFilterParams>(m_image, HOST_CLSID_IMAGE_ACCESS, IID_IOvoFilterParams);
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->SetParams(level, maskFlag, rect, 4, mode, 0, 150), OVO_OK);
        params->Release();
    }
    static std::vector<std::uint8_t> BytesOf(OvoHandle handle)
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(HostGetHandleSize(handle)));
        if (!bytes.empty())
        {
            const void* data = HostLockHandle(handle);
            std::memcpy(bytes.data(), data, bytes.size());
            HostUnlockHandle(handle);
        }
        return bytes;
    }

    OvoSession* m_session = nullptr;
    PlixModule* m_module = nullptr;
    OvoPool* m_pool = nullptr;
    CTestProvider m_provider;
    OvoInstance* m_services = nullptr;
    OvoInstance* m_image = nullptr;
};

TEST_F(HostClassesTest, ClassInformationListsBothClassesAndEnds)
{
    OvoClassInfo* records = nullptr;
    ASSERT_EQ(HostGetClassInfo(m_pool, &records), OVO_OK);
    const OvoGuid* expected[8][2] = {
        {&HOST_CLSID_SERVICES, &IID_IClassFactory},
        {&HOST_CLSID_SERVICES, &IID_IOvoHandleService},
        {&HOST_CLSID_SERVICES, &IID_IOvoProgressService},
        {&HOST_CLSID_IMAGE_ACCESS, &IID_IClassFactory},
        {&HOST_CLSID_IMAGE_ACCESS, &IID_IOvoPixelAccess},
        {&HOST_CLSID_IMAGE_ACCESS, &IID_IOvoMaskAccess},
        {&HOST_CLSID_IMAGE_ACCESS, &IID_IOvoFilterParams},
        {&OVO_ID_ZERO, &OVO_ID_ZERO},
    };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(records[i].classId == *expected[i][0]) << "record " << i;
        EXPECT_TRUE(records[i].interfaceId == *expected[i][1]) << "record " << i;
        EXPECT_EQ(records[i].classVersion, i < 7 ? 1 : 0);
        EXPECT_EQ(records[i].interfaceVersion, i < 7 ? 1 : 0);
    }
    m_pool->Free(records);
    EXPECT_EQ(HostGetClassInfo(nullptr, &records), OVO_E_OUT_OF_MEMORY);
    EXPECT_EQ(records, nullptr);
}

TEST_F(HostClassesTest, EntriesRefuseWhatTheHostDoesNotOffer)
{
    void* out = &out;
    EXPECT_EQ(HostGetInterface(m_services, HOST_CLSID_SERVICES, IID_IOvoPixelAccess, &out),
              OVO_E_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(HostGetInterface(m_image, IID_IUnknown, IID_IOvoPixelAccess, &out),
              OVO_E_NO_INTERFACE);
    // The pixel interfaces are not made on a services instance, which has no room for them.
    EXPECT_EQ(HostGetInterface(m_services, HOST_CLSID_IMAGE_ACCESS, IID_IOvoPixelAccess, &out),
              OVO_E_NO_INTERFACE);
    std::uint32_t size = 99;
    PlixInitProc init = nullptr;
    PlixTermProc term = nullptr;
    EXPECT_EQ(HostGetClassForm(IID_IOvoPixelAccess, &size, &init, &term), OVO_E_NO_CLASS);
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(HostGetClassObject(HOST_CLSID_SERVICES, IID_IClassFactory, &out), OVO_E_NO_CLASS);

    ASSERT_EQ(HostGetClassForm(HOST_CLSID_SERVICES, &size, &init, &term), OVO_OK);
    EXPECT_EQ(size, sizeof(OvoInstance));
    EXPECT_EQ(init(nullptr), OVO_OK);
    ASSERT_EQ(HostGetClassForm(HOST_CLSID_IMAGE_ACCESS, &size, &init, &term), OVO_OK);
    EXPECT_EQ(size, sizeof(OvoInstance) + sizeof(HostImageFields));
}

TEST_F(HostClassesTest, InterfaceObjectsHoldTheirInstanceAndKeepTheHostLoaded)
{
    EXPECT_EQ(HostCanUnloadNow(), OVO_OK);
    const std::int32_t live = GetHostInterfaceCount();
    IOvoHandleService* handles =
        Get<IOvoHandleService>(m_services, HOST_CLSID_SERVICES, IID_IOvoHandleService);
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(GetHostInterfaceCount(), live + 1);
    EXPECT_EQ(HostCanUnloadNow(), OVO_E_CANNOT_UNLOAD);
    // Two references to the instance for one of the object's.
    EXPECT_EQ(m_services->AddRef(), 4u);
    m_services->Release();
    EXPECT_EQ(handles->AddRef(), 2u);
    EXPECT_EQ(m_services->AddRef(), 5u);
    m_services->Release();
    EXPECT_EQ(handles->Release(), 1u);
    EXPECT_EQ(handles->GetMaxBlockSize(), 0x100000);
    void* unknown = nullptr;
    ASSERT_EQ(handles->QueryInterface(IID_IUnknown, &unknown), OVO_OK);
    EXPECT_EQ(unknown, static_cast<void*>(static_cast<IOvoUnknown*>(m_services)));
    m_services->Release();
    EXPECT_EQ(handles->Release(), 0u);
    EXPECT_EQ(GetHostInterfaceCount(), live);
    EXPECT_EQ(HostCanUnloadNow(), OVO_OK);
    EXPECT_EQ(m_services->AddRef(), 2u);
    m_services->Release();
}

TEST_F(HostClassesTest, ReadRectOfTenByTwoInThreePlanes)
{
    LevelPtr level = MakeLevel(64, 16, 3, COLOR_MODE_RGB);
    Paint(level.get());
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_RGB);
    IOvoPixelAccess* pixels = Pixels();
    ASSERT_NE(pixels, nullptr);
    std::int32_t rowBytes = 0;
    OvoHandle handle = nullptr;
    ASSERT_EQ(pixels->ReadRect(4, 3, 14, 5, 0, 2, &rowBytes, &handle), OVO_OK);
    EXPECT_EQ(rowBytes, 30);
    ASSERT_NE(handle, nullptr);
    const std::vector<std::uint8_t> bytes = BytesOf(handle);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes[0], 4 + 30);        // (4, 3) plane 0
    EXPECT_EQ(bytes[2], 4 + 30 + 100);  // plane 2
    EXPECT_EQ(bytes[30 + 27], 13 + 40); // (13, 4) plane 0
    HostDisposeHandle(handle);

    // Planes outside the level are refused; row bytes come back with every answer.
    EXPECT_EQ(pixels->ReadRect(4, 3, 14, 5, 1, 3, &rowBytes, &handle), OVO_E_BAD_LENGTH);
    EXPECT_EQ(handle, nullptr);
    pixels->Release();
}

TEST_F(HostClassesTest, RectanglesOutsideTheFilterRectangleAreClipped)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    Paint(level.get());
    SetParams(level.get(), 1, CIntRect(100, 50, 140, 70), COLOR_MODE_RGB);
    IOvoPixelAccess* pixels = Pixels();
    ASSERT_NE(pixels, nullptr);
    std::int32_t rowBytes = 0;
    OvoHandle handle = nullptr;
    // Relative to the filter rectangle, far beyond it on every side.
    ASSERT_EQ(pixels->ReadRect(-1000000, -5, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, &rowBytes, &handle),
              OVO_OK);
    EXPECT_EQ(rowBytes, 40);
    EXPECT_EQ(HostGetHandleSize(handle), 40 * 20);
    EXPECT_EQ(BytesOf(handle)[0], (100 + 500) & 255);

    // The same block written back lands inside the filter rectangle only.
    auto* data = static_cast<std::uint8_t*>(HostLockHandle(handle));
    std::memset(data, 1, 40 * 20);
    HostUnlockHandle(handle);
    level->ClearStamps();
    ASSERT_EQ(pixels->WriteRect(handle, -1000000, -5, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, rowBytes),
              OVO_OK);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 100, 50), 1);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 139, 69), 1);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 140, 69), (140 + 690) & 255);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 99, 50), (99 + 500) & 255);
    EXPECT_EQ(level->GetTileStampAt(0, 0), 5);
    EXPECT_EQ(level->GetTileStampAt(1, 0), 5);
    EXPECT_EQ(level->GetTileStampAt(2, 0), 0);

    // A block too small for the rows is refused, and the tiles are stamped all the same.
    level->ClearStamps();
    HostSetHandleSize(handle, 40 * 19);
    EXPECT_EQ(pixels->WriteRect(handle, 0, 0, 40, 20, 0, 0, 40), OVO_E_BAD_LENGTH);
    EXPECT_EQ(pixels->WriteRect(nullptr, 0, 0, 40, 20, 0, 0, 40), OVO_E_BAD_LENGTH);
    EXPECT_EQ(pixels->WriteRect(handle, 0, 0, 40, 20, 0, 0, -40), OVO_E_BAD_LENGTH);
    EXPECT_EQ(level->GetTileStampAt(0, 0), 5);
    HostDisposeHandle(handle);

    // A rectangle that misses the filter rectangle reads an empty block.
    ASSERT_EQ(pixels->ReadRect(50, 50, 60, 60, 0, 2, &rowBytes, &handle), OVO_OK);
    EXPECT_EQ(rowBytes, 0);
    EXPECT_EQ(HostGetHandleSize(handle), 0);
    HostDisposeHandle(handle);
    pixels->Release();
}

TEST_F(HostClassesTest, MaskBlockIsAllSelectedWithoutAMask)
{
    LevelPtr level = MakeLevel(64, 16, 1, COLOR_MODE_GRAY);
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_GRAY);
    IOvoMaskAccess* mask = Mask();
    ASSERT_NE(mask, nullptr);
    OvoHandle handle = nullptr;
    ASSERT_EQ(mask->ReadMaskRect(2, 2, 12, 6, &handle), OVO_OK);
    EXPECT_EQ(BytesOf(handle), std::vector<std::uint8_t>(40, 255));
    HostDisposeHandle(handle);

    ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(9));
    SetParams(level.get(), 1, CIntRect(0, 0, 20, 10), COLOR_MODE_GRAY);
    ASSERT_EQ(mask->ReadMaskRect(-4, 0, 30, 2, &handle), OVO_OK);
    EXPECT_EQ(BytesOf(handle), std::vector<std::uint8_t>(40, 9));
    HostDisposeHandle(handle);
    mask->Release();
}

TEST_F(HostClassesTest, ARefusingProviderFailsTheRectangleOperations)
{
    LevelPtr level = MakeLevel(64, 16, 3, COLOR_MODE_RGB);
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_RGB);
    IOvoPixelAccess* pixels = Pixels();
    IOvoMaskAccess* mask = Mask();
    m_provider.m_refusal = OVO_E_NOT_FOUND;
    const std::int32_t live = g_liveGlobalHandles;
    std::int32_t rowBytes = -1;
    OvoHandle handle = &handle;
    EXPECT_EQ(pixels->ReadRect(0, 0, 10, 2, 0, 2, &rowBytes, &handle), OVO_E_NOT_FOUND);
    EXPECT_EQ(rowBytes, 30);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(mask->ReadMaskRect(0, 0, 10, 2, &handle), OVO_E_NOT_FOUND);
    level->ClearStamps();
    EXPECT_EQ(pixels->WriteRect(nullptr, 0, 0, 10, 2, 0, 2, 30), OVO_E_NOT_FOUND);
    EXPECT_EQ(level->GetTileStampAt(0, 0), 5); // stamped all the same
    EXPECT_EQ(g_liveGlobalHandles, live);
    pixels->Release();
    mask->Release();
}

TEST_F(HostClassesTest, ImageInfoThroughTheInterface)
{
    LevelPtr level = MakeLevel(64, 16, 4, COLOR_MODE_CMYK);
    IOvoPixelAccess* pixels = Pixels();
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_CMYK);
    HostImageInfo info;
    std::memset(&info, 0x11, sizeof(info));
    ASSERT_EQ(pixels->GetImageInfo(&info), OVO_OK);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 16);
    EXPECT_EQ(info.horizontalResolution, 150);
    EXPECT_EQ(info.channels, 4);
    EXPECT_EQ(info.bitsPerChannel, 8);
    EXPECT_EQ(info.channelsAgain, 4);
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_INDEXED);
    std::memset(&info, 0x11, sizeof(info));
    ASSERT_EQ(pixels->GetImageInfo(&info), OVO_OK);
    EXPECT_EQ(info.channels, 0x1111);
    EXPECT_EQ(info.bitsPerChannel, 0x1111);
    EXPECT_EQ(info.channelsAgain, 0x1111);
    EXPECT_EQ(info.zero[0], 0);
    EXPECT_EQ(info.zero[1], 0);
    pixels->Release();
}

class CColorHost final : public kiln_test::CPlugInHostStandIn
{
public:
    int GetToolColors(int colorMode, CColor* foreground, CColor* background) override
    {
        m_mode = colorMode;
        *foreground = CColor(0x1201, 0x3402, 0x5603, 0x7804);
        *background = CColor(0x00FF, 0x0100, 0x0002, 0x0003);
        return 1;
    }
    int m_mode = -1;
};

TEST_F(HostClassesTest, ColoursAreTheToolsPaletteColoursLowBytes)
{
    CColorHost host;
    kiln_test::CInstalledPlugInHost installed(&host);
    LevelPtr level = MakeLevel(8, 8, 1, COLOR_MODE_GRAY);
    SetParams(level.get(), 0, level->GetPixelRect(), COLOR_MODE_GRAY);
    IOvoPixelAccess* pixels = Pixels();
    std::uint8_t front[4] = {};
    std::uint8_t back[4] = {};
    ASSERT_EQ(pixels->GetColors(front, back), OVO_OK);
    EXPECT_EQ(host.m_mode, COLOR_MODE_GRAY);
    EXPECT_EQ(std::vector<std::uint8_t>(front, front + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), (std::vector<std::uint8_t>{255, 0, 2, 3}));
    pixels->Release();
}

TEST_F(HostClassesTest, ProgressServiceTestAbortIsZeroWhenNotInterruptible)
{
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    GetHostProgress().SetOptions(true, false);
    IOvoProgressService* progress =
        Get<IOvoProgressService>(m_services, HOST_CLSID_SERVICES, IID_IOvoProgressService);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Progress(0, 3), OVO_OK);
    EXPECT_EQ(progress->TestAbort(), 0);
    EXPECT_EQ(progress->End(), OVO_OK);
    progress->Release();
    GetHostProgress().SetOptions(false, false);
}

// ---- pixel-filter registrations ----

class PixelFilterRegistrationTest : public HostComponentTest
{
protected:
    void SetUp() override
    {
        HostComponentTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pool = OvoPool::Create();
        ASSERT_NE(m_pool, nullptr);
        ASSERT_EQ(OvoKeyTable::Create(&m_keys), OVO_OK);
        m_registration = OvoDict::Create(m_pool, m_keys, 6);
        ASSERT_NE(m_registration, nullptr);
        g_filterRegistry.Install(&m_registry);
    }
    void TearDown() override
    {
        g_filterRegistry.Remove();
        m_registry.Clear();
        OvoReleaseAndClear(m_registration);
        if (m_keys)
            m_keys->Destroy();
        OvoReleaseAndClear(m_pool);
        HostComponentTest::TearDown();
    }
    void PutText(const char* key, const char* text)
    {
        ASSERT_EQ(m_registration->Put(OVO_TYPE_TEXT, text, 0, key), OVO_OK);
    }
    void PutAll()
    {
        PutText(PIXEL_FILTER_KEY_CATEGORY, "Distort");
        PutText(PIXEL_FILTER_KEY_NAME, "Ripple");
        const std::uint8_t flag = 0; // present is enough
        ASSERT_EQ(m_registration->Put(OVO_TYPE_FLAG, &flag, 0, PIXEL_FILTER_KEY_NATIVE), OVO_OK);
    }

    OvoPool* m_pool = nullptr;
    OvoKeyTable* m_keys = nullptr;
    OvoDict* m_registration = nullptr;
    CFilterCategoryList m_registry;
};

TEST_F(PixelFilterRegistrationTest, APixelFilterBecomesAComponentEffectsEntry)
{
    PutAll();
    EXPECT_EQ(
        AddPixelFilterRegistration(m_registration, &IID_IUnknown, &OVO_ID_PIXEL_FILTER, nullptr),
        OVO_OK);
    CPlugInEntry* entry = m_registry.FindFilter("Distort", "Ripple");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->GetModulePath(), NO_MODULE_PATH);
    EXPECT_EQ(entry->GetCallback(), nullptr);
    EXPECT_EQ(entry->GetComponent(), static_cast<void*>(m_registration));
}

TEST_F(PixelFilterRegistrationTest, AnotherInterfaceIdAddsNothing)
{
    PutAll();
    EXPECT_EQ(
        AddPixelFilterRegistration(m_registration, &IID_IUnknown, &OVO_ID_LOAD_CONTROL, nullptr),
        OVO_OK);
    EXPECT_EQ(m_registry.GetCategoryCount(), 0);
    EXPECT_EQ(AddPixelFilterRegistration(m_registration, &IID_IUnknown, nullptr, nullptr), OVO_OK);
    EXPECT_EQ(m_registry.GetCategoryCount(), 0);
}

TEST_F(PixelFilterRegistrationTest, AMissingKeyOrAnotherTypeIsPassedOver)
{
    struct Case
    {
        const char* missing;   // key left out
        const char* asInteger; // key stored as an integer instead
    };
    const Case cases[] = {
        {PIXEL_FILTER_KEY_CATEGORY, nullptr}, {PIXEL_FILTER_KEY_NAME, nullptr},
        {PIXEL_FILTER_KEY_NATIVE, nullptr},   {nullptr, PIXEL_FILTER_KEY_NAME},
        {nullptr, PIXEL_FILTER_KEY_NATIVE},
    };
    for (const Case& c : cases)
    {
        m_registration->Clear();
        PutAll();
        if (c.missing)
        {
            ASSERT_EQ(m_registration->Remove(c.missing), OVO_OK);
        }
        if (c.asInteger)
        {
            const std::int32_t value = 1;
            ASSERT_EQ(m_registration->Put(OVO_TYPE_INT32, &value, 0, c.asInteger), OVO_OK);
        }
        EXPECT_EQ(AddPixelFilterRegistration(m_registration, &IID_IUnknown, &OVO_ID_PIXEL_FILTER,
                                             nullptr),
                  OVO_OK);
        EXPECT_EQ(m_registry.GetCategoryCount(), 0);
    }
    // A name longer than 255 characters does not fit.
    m_registration->Clear();
    PutAll();
    PutText(PIXEL_FILTER_KEY_NAME, std::string(256, 'n').c_str());
    AddPixelFilterRegistration(m_registration, &IID_IUnknown, &OVO_ID_PIXEL_FILTER, nullptr);
    EXPECT_EQ(m_registry.GetCategoryCount(), 0);
}

TEST_F(PixelFilterRegistrationTest, WithoutARegistryNothingIsAdded)
{
    g_filterRegistry.Remove();
    PutAll();
    EXPECT_EQ(
        AddPixelFilterRegistration(m_registration, &IID_IUnknown, &OVO_ID_PIXEL_FILTER, nullptr),
        OVO_OK);
    EXPECT_EQ(m_registry.GetCategoryCount(), 0);
}

} // namespace
