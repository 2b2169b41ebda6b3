// TWAIN acquisition against a scripted source manager: the application's identity, the two
// commands without a manager, Select Source, the enable and its modal bracket, the event hook,
// the memory transfers of every pixel type into new documents, the buffer choice, the user's
// stop, the refused colour spaces, blocks outside the image and the document's resolution.
#include "kiln/plugins/twain_acquire.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"

#include <gtest/gtest.h>

#include <win32_harness.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

// SANE's test backend loses its reader's buffers when a scan ends while that reader winds down;
// the leak is the backend's, not this program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsane-test.so\n";
}

namespace
{

HWND const FRAME = reinterpret_cast<HWND>(0x1001);
HWND const MDI_CLIENT = reinterpret_cast<HWND>(0x1002);

using Triplet = std::tuple<TW_UINT32, TW_UINT16, TW_UINT16>;

// One answer of the source to an image memory transfer.
struct ScriptedBlock
{
    TW_UINT16 rc = TWRC_SUCCESS;
    TW_UINT32 bytesPerRow = 0;
    TW_UINT32 columns = 0;
    TW_UINT32 rows = 0;
    TW_UINT32 xOffset = 0;
    TW_UINT32 yOffset = 0;
    std::vector<std::uint8_t> bytes;
};

// The source manager and its one source, answering the triplets as the test sets them.
struct ScriptedManager
{
    std::vector<Triplet> calls;
    std::map<Triplet, TW_UINT16> rcs;
    TW_IDENTITY appAtOpen{};
    HWND parentAtOpen = nullptr;
    const void* parentAddress = nullptr;
    TW_IDENTITY defaultSource{};
    TW_IDENTITY chosenSource{};
    TW_UINT16 userSelectRc = TWRC_SUCCESS;
    TW_UINT16 condition = TWCC_BUMMER;
    // The transfer-count capability as it arrived.
    TW_CAPABILITY capability{};
    TW_ONEVALUE container{};
    SIZE_T containerSize = 0;
    TW_USERINTERFACE enableUi{};
    // The event the next process-event call reports, and its return code.
    TW_UINT16 nextEvent = MSG_NULL;
    TW_UINT16 eventRc = TWRC_NOTDSEVENT;
    TW_IMAGEINFO info{};
    TW_SETUPMEMXFER setup{};
    std::deque<ScriptedBlock> blocks;
    std::vector<TW_UINT32> lengths;
    std::vector<TW_UINT32> flags;

    int Count(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) const
    {
        int n = 0;
        for (const Triplet& t : calls)
            n += t == Triplet(dg, dat, msg);
        return n;
    }
};

ScriptedManager* g_manager = nullptr;

TW_UINT16 WINAPI ScriptedEntry(pTW_IDENTITY origin, pTW_IDENTITY, TW_UINT32 dg, TW_UINT16 dat,
                               TW_UINT16 msg, TW_MEMREF data)
{
    ScriptedManager& m = *g_manager;
    const Triplet t(dg, dat, msg);
    m.calls.push_back(t);
    auto rc = m.rcs.find(t);
    if (rc != m.rcs.end())
        return rc->second;
    if (t == Triplet(DG_CONTROL, DAT_PARENT, MSG_OPENDSM))
    {
        std::memcpy(&m.appAtOpen, origin, sizeof(TW_IDENTITY));
        m.parentAddress = data;
        m.parentAtOpen = *static_cast<HWND*>(data);
    }
    else if (t == Triplet(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT))
    {
        *static_cast<TW_IDENTITY*>(data) = m.defaultSource;
    }
    else if (t == Triplet(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT))
    {
        if (m.userSelectRc == TWRC_SUCCESS)
            *static_cast<TW_IDENTITY*>(data) = m.chosenSource;
        return m.userSelectRc;
    }
    else if (t == Triplet(DG_CONTROL, DAT_STATUS, MSG_GET))
    {
        static_cast<TW_STATUS*>(data)->ConditionCode = m.condition;
    }
    else if (t == Triplet(DG_CONTROL, DAT_CAPABILITY, MSG_SET))
    {
        m.capability = *static_cast<TW_CAPABILITY*>(data);
        m.containerSize = GlobalSize(m.capability.hContainer);
        if (void* p = GlobalLock(m.capability.hContainer))
        {
            std::memcpy(&m.container, p, sizeof(m.container));
            GlobalUnlock(m.capability.hContainer);
        }
    }
    else if (t == Triplet(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS))
    {
        m.enableUi = *static_cast<TW_USERINTERFACE*>(data);
    }
    else if (t == Triplet(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT))
    {
        static_cast<TW_EVENT*>(data)->TWMessage = m.nextEvent;
        m.nextEvent = MSG_NULL;
        return m.eventRc;
    }
    else if (t == Triplet(DG_IMAGE, DAT_IMAGEINFO, MSG_GET))
    {
        *static_cast<TW_IMAGEINFO*>(data) = m.info;
    }
    else if (t == Triplet(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET))
    {
        *static_cast<TW_SETUPMEMXFER*>(data) = m.setup;
    }
    else if (t == Triplet(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET))
    {
        auto* x = static_cast<TW_IMAGEMEMXFER*>(data);
        m.lengths.push_back(+x->Memory.Length);
        m.flags.push_back(+x->Memory.Flags);
        if (m.blocks.empty())
            return TWRC_FAILURE;
        ScriptedBlock b = m.blocks.front();
        m.blocks.pop_front();
        x->BytesPerRow = b.bytesPerRow;
        x->Columns = b.columns;
        x->Rows = b.rows;
        x->XOffset = b.xOffset;
        x->YOffset = b.yOffset;
        const std::size_t n = std::min<std::size_t>(b.bytes.size(), x->Memory.Length);
        std::memcpy(x->Memory.TheMem, b.bytes.data(), n);
        x->BytesWritten = static_cast<TW_UINT32>(n);
        return b.rc;
    }
    return TWRC_SUCCESS;
}

void RegisterScriptedManager(bool withEntry)
{
    static const w32::ModuleExport entry[] = {
        {"DSM_Entry", 0, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&ScriptedEntry))}};
    w32::RegisterBuiltinModule("TWAIN_32.DLL", withEntry ? entry : nullptr, withEntry ? 1 : 0);
}

class CErrorTexts final : public IErrorCollector
{
public:
    void CollectError(const char* text) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;
};

// The application side: a frame and an MDI client to name, and the documents acquired.
class CRecordingHost final : public kiln_test::CPlugInHostStandIn
{
public:
    HWND GetFrameWindow() override { return FRAME; }
    HWND GetMdiClient() override { return MDI_CLIENT; }
};

// The one document the host was given, or null.
CComposition* OnlyDocument(const kiln_test::CPlugInHostStandIn& host)
{
    EXPECT_EQ(host.m_acquiredDocuments.size(), 1u);
    return host.m_acquiredDocuments.empty() ? nullptr : host.m_acquiredDocuments.front().get();
}

int Pixel(CComposition* document, int x, int y, int plane)
{
    CObjectLayer* object = document->GetObject(0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(object->GetSize().x));
    EXPECT_TRUE(object->GetLevel0()->GetRow(y, plane, row.data()));
    return row[static_cast<std::size_t>(x)];
}

class TwainAcquireTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_manager = &m_manager;
        m_previousCollector = SetErrorCollector(&m_errors);
        m_manager.defaultSource.Id = 7;
        std::strcpy(m_manager.defaultSource.ProductName, "Default Scanner");
        m_manager.chosenSource.Id = 8;
        std::strcpy(m_manager.chosenSource.ProductName, "Chosen Scanner");
        m_manager.setup = {256, 1 << 20, 65536};
        RegisterScriptedManager(true);
    }
    void TearDown() override
    {
        ShutdownTwain();
        m_host.m_acquiredDocuments.clear();
        SetErrorCollector(m_previousCollector);
        g_manager = nullptr;
        CCompositionFixture::TearDown();
    }

    // The manager loaded and opened, a source chosen, and Scan enabled.
    void StartScan()
    {
        InitTwain();
        ASSERT_EQ(TwainAcquire(), 1);
        ASSERT_EQ(IsTwainSourceEnabled(), 1);
    }
    // The source reports its image ready through the main loop's hook.
    int DeliverImage()
    {
        m_manager.nextEvent = MSG_XFERREADY;
        m_manager.eventRc = TWRC_DSEVENT;
        MSG message{};
        message.message = WM_MOUSEMOVE;
        return ProcessTwainEvent(&message);
    }
    std::vector<std::string> Errors() const { return m_errors.m_texts; }

    kiln_test::CTestProgress& Progress() { return kiln_test::TestServices().m_progress; }

    // The image information of a source of 8-bit samples (1-bit for black and white).
    void Describe(int pixelType, int width, int height, int samples, int planar,
                  TW_FIX32 resolution = {300, 0})
    {
        TW_IMAGEINFO& info = m_manager.info;
        info = {};
        info.XResolution = resolution;
        info.YResolution = resolution;
        info.ImageWidth = width;
        info.ImageLength = height;
        info.SamplesPerPixel = static_cast<TW_INT16>(samples);
        for (int s = 0; s < samples; ++s)
            info.BitsPerSample[s] = pixelType == TWPT_BW ? 1 : 8;
        info.BitsPerPixel = static_cast<TW_INT16>(samples * info.BitsPerSample[0]);
        info.Planar = static_cast<TW_BOOL>(planar);
        info.PixelType = static_cast<TW_INT16>(pixelType);
    }
    // The image in blocks of `rowsPerBlock` rows, chunky or plane after plane, the last one
    // answered "transfer done". `pad` bytes end every row.
    void Script(int rowsPerBlock, const std::function<int(int, int, int)>& sample, int pad = 0)
    {
        const TW_IMAGEINFO& info = m_manager.info;
        const int w = info.ImageWidth;
        const int h = info.ImageLength;
        const int samples = info.SamplesPerPixel;
        const bool bits = info.PixelType == TWPT_BW;
        const int planes = info.Planar ? samples : 1;
        const int perPixel = info.Planar ? 1 : samples;
        const int rowBytes = (bits ? (w + 7) / 8 : w * perPixel) + pad;
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < h; top += rowsPerBlock)
            {
                ScriptedBlock b;
                b.bytesPerRow = static_cast<TW_UINT32>(rowBytes);
                b.columns = static_cast<TW_UINT32>(w);
                b.rows = static_cast<TW_UINT32>(std::min(rowsPerBlock, h - top));
                b.yOffset = static_cast<TW_UINT32>(top);
                b.bytes.assign(static_cast<std::size_t>(rowBytes) * b.rows, 0xCC);
                for (int y = top; y < top + static_cast<int>(b.rows); ++y)
                {
                    std::uint8_t* row = b.bytes.data() + (y - top) * rowBytes;
                    if (bits)
                        std::fill(row, row + (w + 7) / 8, 0);
                    for (int x = 0; x < w; ++x)
                        for (int s = 0; s < perPixel; ++s)
                        {
                            const int v = sample(x, y, info.Planar ? plane : s) & 255;
                            if (bits)
                                row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                            else
                                row[x * perPixel + s] = static_cast<std::uint8_t>(v);
                        }
                }
                m_manager.blocks.push_back(b);
            }
        m_manager.blocks.back().rc = TWRC_XFERDONE;
    }
    CComposition* Document() { return OnlyDocument(m_host); }

    ScriptedManager m_manager;
    CErrorTexts m_errors;
    IErrorCollector* m_previousCollector = nullptr;
    CRecordingHost m_host;
    kiln_test::CInstalledPlugInHost m_installed{&m_host};
};

TEST_F(TwainAcquireTest, TheApplicationIdentityIsTheOneTheManagerIsOpenedWith)
{
    static_assert(sizeof(TW_IDENTITY) == 156);
    static_assert(offsetof(TW_IDENTITY, Version) + offsetof(TW_VERSION, Info) == 12);
    static_assert(offsetof(TW_IDENTITY, ProtocolMajor) == 46);
    static_assert(offsetof(TW_IDENTITY, SupportedGroups) == 50, "packed on 2 bytes");
    static_assert(offsetof(TW_IDENTITY, Manufacturer) == 54);
    static_assert(offsetof(TW_IDENTITY, ProductFamily) == 88);
    static_assert(offsetof(TW_IDENTITY, ProductName) == 122);
    EXPECT_EQ(InitTwain(), 0);
    ASSERT_EQ(m_manager.Count(DG_CONTROL, DAT_PARENT, MSG_OPENDSM), 1);
    const TW_IDENTITY& id = m_manager.appAtOpen;
    EXPECT_EQ(+id.Id, 0u);
    EXPECT_EQ(id.Version.MajorNum, 2);
    EXPECT_EQ(id.Version.MinorNum, 0);
    EXPECT_EQ(id.Version.Language, 13);
    EXPECT_EQ(id.Version.Country, 1);
    EXPECT_STREQ(id.Version.Info, "Version 2.0");
    EXPECT_EQ(id.ProtocolMajor, 1);
    EXPECT_EQ(id.ProtocolMinor, 5);
    EXPECT_EQ(+id.SupportedGroups, 3u);
    EXPECT_STREQ(id.Manufacturer, "Brightvale");
    EXPECT_STREQ(id.ProductFamily, "Kiln");
    EXPECT_STREQ(id.ProductName, "Kiln");
    // The rest of every text field is zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&id);
    for (int i = 12 + 11; i < 46; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(m_manager.parentAtOpen, FRAME) << "the address of the frame window's handle";

    EXPECT_EQ(ShutdownTwain(), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM), 1);
}

TEST_F(TwainAcquireTest, WithoutAManagerBothCommandsSayTheyCannotCommunicate)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedManager&)> arrange;
    } const cases[] = {
        {"module without DSM_Entry", [](ScriptedManager&) { RegisterScriptedManager(false); }},
        {"manager that will not open",
         [](ScriptedManager& m) {
             m.rcs[{DG_CONTROL, DAT_PARENT, MSG_OPENDSM}] = TWRC_FAILURE;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager = ScriptedManager{};
        m_errors.m_texts.clear();
        RegisterScriptedManager(true);
        c.arrange(m_manager);
        InitTwain();
        const std::size_t callsAfterInit = m_manager.calls.size();
        EXPECT_EQ(SelectTwainSource(), 0);
        EXPECT_EQ(TwainAcquire(), 0);
        EXPECT_EQ(Errors(), (std::vector<std::string>{"Could not communicate with Twain.",
                                                      "Could not communicate with Twain."}));
        EXPECT_EQ(m_manager.calls.size(), callsAfterInit) << "nothing else is asked";
        EXPECT_EQ(m_host.m_disables, 0);
        EXPECT_EQ(ShutdownTwain(), 1);
        EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM), 0);
    }
    RegisterScriptedManager(true);
}

TEST_F(TwainAcquireTest, SelectSourceAsksForTheDefaultThenTheUsersChoice)
{
    InitTwain();
    m_manager.userSelectRc = TWRC_CANCEL;
    EXPECT_EQ(SelectTwainSource(), 0);
    EXPECT_TRUE(Errors().empty()) << "a cancel is no error";
    const std::vector<Triplet> expected = {{DG_CONTROL, DAT_PARENT, MSG_OPENDSM},
                                           {DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT},
                                           {DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT}};
    EXPECT_EQ(m_manager.calls, expected);

    m_manager.userSelectRc = TWRC_SUCCESS;
    EXPECT_EQ(SelectTwainSource(), 1);
    // The scan opens the chosen source.
    ASSERT_EQ(TwainAcquire(), 1);

    m_manager.userSelectRc = TWRC_FAILURE;
    m_manager.condition = TWCC_NODS;
    CloseTwainSource();
    EXPECT_EQ(SelectTwainSource(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Twain Error: 3\n\nNo scanner was found."});
}

TEST_F(TwainAcquireTest, ScanOpensTheSourceForOneImageAndEnablesItsOwnInterface)
{
    StartScan();
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS), 1);
    EXPECT_EQ(m_manager.capability.Cap, CAP_XFERCOUNT);
    EXPECT_EQ(m_manager.capability.ConType, TWON_ONEVALUE);
    EXPECT_EQ(m_manager.containerSize, 6u) << "a movable block of 6 bytes";
    EXPECT_EQ(m_manager.container.ItemType, TWTY_INT16);
    EXPECT_EQ(+m_manager.container.Item, 1u);
    EXPECT_EQ(m_manager.enableUi.ShowUI, 1);
    EXPECT_EQ(m_manager.enableUi.ModalUI, 0);
    EXPECT_EQ(+m_manager.enableUi.hParent, MDI_CLIENT);
    EXPECT_EQ(m_host.m_modalDepth, 1) << "the program's windows wait for the source";
    EXPECT_EQ(m_host.m_twainEnabled, 1);

    // A second Scan while the source is enabled changes nothing.
    EXPECT_EQ(TwainAcquire(), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS), 1);
    EXPECT_EQ(m_host.m_modalDepth, 1);
    EXPECT_TRUE(Errors().empty());

    // The source asks to be closed.
    m_manager.nextEvent = MSG_CLOSEDSREQ;
    m_manager.eventRc = TWRC_DSEVENT;
    MSG message{};
    EXPECT_EQ(ProcessTwainEvent(&message), 0);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
    EXPECT_EQ(IsTwainSourceEnabled(), 0);
    EXPECT_EQ(m_host.m_twainEnabled, 0);
    EXPECT_EQ(m_host.m_modalDepth, 0);
}

TEST_F(TwainAcquireTest, OnlyTheSourcesOwnMessagesAreKeptFromTheLoop)
{
    MSG message{};
    EXPECT_EQ(ProcessTwainEvent(&message), 1) << "no source enabled";
    StartScan();
    m_manager.eventRc = TWRC_NOTDSEVENT;
    EXPECT_EQ(ProcessTwainEvent(&message), 1);
    m_manager.eventRc = TWRC_DSEVENT;
    EXPECT_EQ(ProcessTwainEvent(&message), 0);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT), 2);
    EXPECT_EQ(IsTwainSourceEnabled(), 1);
}

TEST_F(TwainAcquireTest, AFailedEnableClosesTheSourceAndGivesTheWindowsBack)
{
    InitTwain();
    m_manager.rcs[{DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS}] = TWRC_FAILURE;
    m_manager.condition = TWCC_LOWMEMORY;
    EXPECT_EQ(TwainAcquire(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Twain Error: 2"});
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
    EXPECT_EQ(m_host.m_modalDepth, 0);
    EXPECT_EQ(m_host.m_twainEnabled, 0);
    EXPECT_EQ(IsTwainSourceEnabled(), 0);

    // A source that does not open ends the scan without a word.
    m_errors.m_texts.clear();
    m_manager.rcs[{DG_CONTROL, DAT_IDENTITY, MSG_OPENDS}] = TWRC_FAILURE;
    EXPECT_EQ(TwainAcquire(), 0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(m_host.m_disables, 1);
}

TEST_F(TwainAcquireTest, AFailedTransferCountIsReportedAndTheScanGoesOn)
{
    InitTwain();
    m_manager.rcs[{DG_CONTROL, DAT_CAPABILITY, MSG_SET}] = TWRC_FAILURE;
    m_manager.condition = TWCC_BADCAP;
    EXPECT_EQ(TwainAcquire(), 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Twain Error: 6"});
}

TEST_F(TwainAcquireTest, ShutdownClosesAnOpenSourceAndTheManager)
{
    StartScan();
    EXPECT_EQ(ShutdownTwain(), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM), 1);
    EXPECT_EQ(m_host.m_modalDepth, 0);
    EXPECT_EQ(IsTwainSourceEnabled(), 0);
    // Without a manager, the commands have nothing to talk to.
    EXPECT_EQ(TwainAcquire(), 0);

    m_errors.m_texts.clear();
    InitTwain();
    m_manager.rcs[{DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM}] = TWRC_FAILURE;
    m_manager.condition = TWCC_SEQERROR;
    EXPECT_EQ(ShutdownTwain(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Twain Error: 11"});
}

TEST_F(TwainAcquireTest, PixelTypesMapToTheirModesOrTheirMessages)
{
    struct Case
    {
        int pixelType;
        int ok;
        int imageMode;
        int colorMode;
        const char* message;
    } const cases[] = {
        {TWPT_BW, 1, 0, COLOR_MODE_GRAY, nullptr},
        {TWPT_GRAY, 1, 1, COLOR_MODE_GRAY, nullptr},
        {TWPT_RGB, 1, 3, COLOR_MODE_RGB, nullptr},
        {TWPT_CMY, 1, 4, COLOR_MODE_CMYK, nullptr},
        {TWPT_CMYK, 1, 4, COLOR_MODE_CMYK, nullptr},
        {TWPT_PALETTE, 0, 0, 0, "Cannot support palette colorspace."},
        {TWPT_YUV, 0, 0, 0, "Cannot support YUV colorspace."},
        {TWPT_YUVK, 0, 0, 0, "Cannot support YUVK colorspace."},
        {TWPT_CIEXYZ, 0, 0, 0, "Cannot support CIEXYZ colorspace."},
        {9, 0, 0, 0, nullptr},
        {-1, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pixelType);
        m_errors.m_texts.clear();
        int imageMode = -1;
        int colorMode = -1;
        EXPECT_EQ(MapTwainPixelType(c.pixelType, &imageMode, &colorMode), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(imageMode, c.imageMode);
            EXPECT_EQ(colorMode, c.colorMode);
        }
        EXPECT_EQ(Errors(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(TwainAcquireTest, AnImageKilnCannotTakeMakesNoDocumentAndClosesTheSource)
{
    struct Case
    {
        const char* name;
        int pixelType;
        int width;
        int samples;
        int bits;
        const char* message;
    } const cases[] = {
        {"palette", TWPT_PALETTE, 8, 1, 8, "Cannot support palette colorspace."},
        {"CIE XYZ", TWPT_CIEXYZ, 8, 3, 8, "Cannot support CIEXYZ colorspace."},
        {"16-bit grey", TWPT_GRAY, 8, 1, 16, "Only 8 Bit acquire is supported."},
        {"RGB with one sample", TWPT_RGB, 8, 1, 8,
         "The scanner described an image that cannot be read."},
        {"no columns", TWPT_GRAY, 0, 1, 8, "The scanner described an image that cannot be read."},
        {"too wide", TWPT_GRAY, 1 << 20, 1, 8,
         "The scanner described an image that cannot be read."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager.calls.clear();
        m_errors.m_texts.clear();
        StartScan();
        m_manager.info = {};
        m_manager.info.PixelType = static_cast<TW_INT16>(c.pixelType);
        m_manager.info.ImageWidth = c.width;
        m_manager.info.ImageLength = 4;
        m_manager.info.SamplesPerPixel = static_cast<TW_INT16>(c.samples);
        m_manager.info.BitsPerSample[0] = static_cast<TW_INT16>(c.bits);
        EXPECT_EQ(DeliverImage(), 0);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_manager.Count(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET), 0);
        EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
        EXPECT_EQ(m_host.m_modalDepth, 0);
        EXPECT_EQ(m_host.m_twainEnabled, 0);
    }
}

TEST_F(TwainAcquireTest, BlocksArePlacedInsideTheImageWhateverTheSourceSays)
{
    TW_IMAGEINFO rgb{};
    rgb.ImageWidth = 10;
    rgb.ImageLength = 6;
    rgb.SamplesPerPixel = 3;
    rgb.PixelType = TWPT_RGB;
    TW_IMAGEINFO planar = rgb;
    planar.Planar = 1;
    TW_IMAGEINFO bw = rgb;
    bw.SamplesPerPixel = 1;
    bw.PixelType = TWPT_BW;
    struct Case
    {
        const char* name;
        const TW_IMAGEINFO* info;
        TW_UINT32 bytesPerRow, columns, rows, x, y;
        std::uint64_t length;
        std::int64_t received;
        int ok;
        CIntRect rect;
        int plane;
    } const cases[] = {
        {"whole image", &rgb, 30, 10, 6, 0, 0, 180, 0, 1, CIntRect(0, 0, 10, 6), 0},
        {"rows past the bottom", &rgb, 30, 10, 9, 0, 2, 1000, 0, 1, CIntRect(0, 2, 10, 6), 0},
        {"rows past the memory", &rgb, 30, 10, 6, 0, 0, 95, 0, 1, CIntRect(0, 0, 10, 3), 0},
        {"offset past the right", &rgb, 30, 10, 2, 10, 0, 1000, 0, 1, CIntRect(), 0},
        {"offset past the bottom", &rgb, 30, 10, 2, 0, 6, 1000, 0, 1, CIntRect(), 0},
        {"huge offsets", &rgb, 30, 10, 2, 0xFFFFFFFFu, 0xFFFFFFFFu, 1000, 0, 1, CIntRect(), 0},
        {"huge rows", &rgb, 30, 10, 0xFFFFFFFFu, 0, 0, 1000, 0, 1, CIntRect(0, 0, 10, 6), 0},
        {"a tile", &rgb, 12, 4, 2, 3, 1, 1000, 0, 1, CIntRect(3, 1, 7, 3), 0},
        {"row bytes short of the width", &rgb, 20, 10, 2, 0, 0, 1000, 0, 1, CIntRect(0, 0, 6, 2),
         0},
        {"tile past the right", &rgb, 30, 10, 1, 5, 0, 1000, 0, 1, CIntRect(5, 0, 10, 1), 0},
        {"no row bytes", &rgb, 0, 10, 2, 0, 0, 1000, 0, 0, CIntRect(), 0},
        {"bits of a bitmap", &bw, 1, 10, 6, 0, 0, 100, 0, 1, CIntRect(0, 0, 8, 6), 0},
        {"planar second plane", &planar, 10, 10, 3, 0, 0, 100, 6, 1, CIntRect(0, 0, 10, 3), 1},
        {"planar last plane", &planar, 10, 10, 3, 0, 3, 100, 17, 1, CIntRect(0, 3, 10, 6), 2},
        {"planar past the planes", &planar, 10, 10, 3, 0, 0, 100, 18, 0, CIntRect(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TW_IMAGEMEMXFER block{};
        block.BytesPerRow = c.bytesPerRow;
        block.Columns = c.columns;
        block.Rows = c.rows;
        block.XOffset = c.x;
        block.YOffset = c.y;
        TwainBlockPlace place;
        EXPECT_EQ(PlaceTwainBlock(*c.info, block, c.length, c.received, &place), c.ok);
        const bool empty = c.rect.right <= c.rect.left;
        if (empty)
        {
            EXPECT_TRUE(place.rect.right <= place.rect.left || place.rect.bottom <= place.rect.top);
        }
        else
        {
            EXPECT_EQ(place.rect.left, c.rect.left);
            EXPECT_EQ(place.rect.top, c.rect.top);
            EXPECT_EQ(place.rect.right, c.rect.right);
            EXPECT_EQ(place.rect.bottom, c.rect.bottom);
        }
        EXPECT_EQ(place.plane, c.plane);
    }
}

int Pattern(int x, int y, int s)
{
    return x * 7 + y * 13 + s * 61 + 5;
}

TEST_F(TwainAcquireTest, EveryPixelTypeComesOverIntoANewDocument)
{
    struct Case
    {
        const char* name;
        int pixelType;
        int samples;
        int planar;
        int rowsPerBlock;
        int colorMode;
        int planes;
    } const cases[] = {
        {"grey", TWPT_GRAY, 1, 0, 4, COLOR_MODE_GRAY, 1},
        {"chunky RGB", TWPT_RGB, 3, 0, 3, COLOR_MODE_RGB, 3},
        {"planar RGB", TWPT_RGB, 3, 1, 4, COLOR_MODE_RGB, 3},
        {"CMYK", TWPT_CMYK, 4, 0, 5, COLOR_MODE_CMYK, 4},
        {"CMY", TWPT_CMY, 3, 0, 7, COLOR_MODE_CMYK, 4},
        {"planar CMY", TWPT_CMY, 3, 1, 2, COLOR_MODE_CMYK, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager.calls.clear();
        m_manager.blocks.clear();
        m_host.m_acquiredDocuments.clear();
        StartScan();
        Describe(c.pixelType, 21, 10, c.samples, c.planar);
        Script(c.rowsPerBlock, Pattern, 3);
        EXPECT_EQ(DeliverImage(), 0);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        EXPECT_TRUE(m_manager.blocks.empty()) << "every block was asked for";
        CComposition* document = Document();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetColorMode(), c.colorMode);
        EXPECT_DOUBLE_EQ(document->GetResolution(), 300.0);
        CObjectLayer* object = document->GetObject(0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetSize(), CIntPoint(21, 10));
        EXPECT_EQ(object->GetChannelCount(), c.planes);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 21; ++x)
                for (int s = 0; s < c.samples; ++s)
                    ASSERT_EQ(Pixel(document, x, y, s), Pattern(x, y, s) & 255)
                        << x << "," << y << " sample " << s;
        if (c.planes > c.samples)
        {
            EXPECT_EQ(Pixel(document, 20, 9, 3), 0) << "CMY's black stays empty";
        }
        // The last block is the transfer done: the pending transfers end and the source closes.
        EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER), 1);
        EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
        EXPECT_EQ(IsTwainSourceEnabled(), 0);
        EXPECT_EQ(m_host.m_twainEnabled, 0);
        EXPECT_EQ(m_host.m_modalDepth, 0);
        EXPECT_EQ(Progress().m_begins, Progress().m_ends) << "the progress level is closed";
        for (TW_UINT32 f : m_manager.flags)
            EXPECT_EQ(f, static_cast<TW_UINT32>(TWMF_APPOWNS | TWMF_POINTER));
    }
}

TEST_F(TwainAcquireTest, BlackAndWhiteBecomesGreyWithBlackZeroAndWhite255)
{
    StartScan();
    Describe(TWPT_BW, 19, 5, 1, 0);
    // A 1 bit is black.
    Script(2, [](int x, int y, int) { return (x + y) % 3 == 0; });
    EXPECT_EQ(DeliverImage(), 0);
    CComposition* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetColorMode(), COLOR_MODE_GRAY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(Pixel(document, x, y, 0), (x + y) % 3 == 0 ? 0 : 255) << x << "," << y;
}

TEST_F(TwainAcquireTest, TheResolutionsFractionCountsIn65536ths)
{
    StartScan();
    Describe(TWPT_GRAY, 4, 4, 1, 0, {300, 32768});
    Script(4, Pattern);
    DeliverImage();
    CComposition* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_DOUBLE_EQ(document->GetResolution(), 300.5);
}

TEST_F(TwainAcquireTest, ASourceWithoutAResolutionGetsTheScreens)
{
    StartScan();
    Describe(TWPT_GRAY, 4, 4, 1, 0, {0, 0});
    Script(4, Pattern);
    DeliverImage();
    CComposition* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_DOUBLE_EQ(document->GetResolution(), 72.0);
}

TEST_F(TwainAcquireTest, APreferredSizeTheMemoryRefusesGivesTheMinimumBlock)
{
    struct Case
    {
        const char* name;
        TW_SETUPMEMXFER setup;
        TW_UINT32 length;
    } const cases[] = {
        {"preferred", {64, 1 << 20, 4096}, 4096},
        {"preferred past any block", {100, 0xFFFFFFFFu, 0xF0000000u}, 100},
        {"preferred left to the application", {128, 0xFFFFFFFFu, 0xFFFFFFFFu}, 128},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager.lengths.clear();
        m_host.m_acquiredDocuments.clear();
        StartScan();
        m_manager.setup = c.setup;
        Describe(TWPT_GRAY, 8, 8, 1, 0);
        Script(8, Pattern);
        DeliverImage();
        ASSERT_FALSE(m_manager.lengths.empty());
        EXPECT_EQ(m_manager.lengths.front(), c.length) << "the Length field says so";
        EXPECT_NE(Document(), nullptr);
    }

    // Neither size can be had: no document, and the source is given back.
    m_manager.calls.clear();
    m_host.m_acquiredDocuments.clear();
    StartScan();
    m_manager.setup = {0xF0000000u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    Describe(TWPT_GRAY, 8, 8, 1, 0);
    Script(8, Pattern);
    DeliverImage();
    EXPECT_EQ(m_manager.Count(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET), 0);
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
    EXPECT_EQ(m_host.m_modalDepth, 0);
}

TEST_F(TwainAcquireTest, TheUsersStopEndsTheTransfersAndMakesNoDocument)
{
    StartScan();
    Describe(TWPT_RGB, 8, 12, 3, 0);
    Script(2, Pattern);
    Progress().m_stopFromPoll = 2;
    DeliverImage();
    EXPECT_EQ(m_manager.Count(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET), 2);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_EQ(IsTwainSourceEnabled(), 0);
    EXPECT_EQ(m_host.m_modalDepth, 0);
    EXPECT_EQ(Progress().m_begins, Progress().m_ends);
}

TEST_F(TwainAcquireTest, ACancelledOrFailedTransferMakesNoDocument)
{
    struct Case
    {
        const char* name;
        TW_UINT16 rc;
        const char* message;
    } const cases[] = {
        {"cancel", TWRC_CANCEL, nullptr},
        {"failure", TWRC_FAILURE, "Twain Error: 1"},
        {"an unknown code", 77, "Twain Error: 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager.calls.clear();
        m_manager.blocks.clear();
        m_errors.m_texts.clear();
        StartScan();
        Describe(TWPT_GRAY, 8, 6, 1, 0);
        Script(2, Pattern);
        m_manager.blocks[1].rc = c.rc;
        DeliverImage();
        EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
        EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER), 1);
        EXPECT_EQ(Errors(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // The source stays enabled: it asks to be closed when it is done.
        EXPECT_EQ(IsTwainSourceEnabled(), 1);
        CloseTwainSource();
    }
}

TEST_F(TwainAcquireTest, BlocksOutsideTheImageAreClippedAndStrayPlanesRefused)
{
    StartScan();
    Describe(TWPT_GRAY, 6, 4, 1, 0);
    ScriptedBlock inside;
    inside.bytesPerRow = 6;
    inside.columns = 6;
    inside.rows = 3;
    inside.yOffset = 2; // rows 2, 3 inside; row 4 is not
    inside.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ScriptedBlock right = inside;
    right.xOffset = 4000000000u;
    right.yOffset = 0;
    ScriptedBlock below = inside;
    below.yOffset = 0xFFFFFFF0u;
    ScriptedBlock tooManyRows = inside;
    tooManyRows.yOffset = 0;
    tooManyRows.rows = 0xFFFFFFFFu; // as many as the memory holds, cut at the image's bottom
    tooManyRows.bytes.assign(18, 40);
    inside.rc = TWRC_XFERDONE;
    m_manager.blocks = {tooManyRows, right, below, inside};
    DeliverImage();
    CComposition* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Pixel(document, 0, 0, 0), 40);
    EXPECT_EQ(Pixel(document, 5, 1, 0), 40);
    EXPECT_EQ(Pixel(document, 0, 2, 0), 1);
    EXPECT_EQ(Pixel(document, 0, 3, 0), 7);
    EXPECT_EQ(Pixel(document, 5, 3, 0), 12);

    // A planar source that sends more rows than its planes hold.
    m_manager.calls.clear();
    m_host.m_acquiredDocuments.clear();
    StartScan();
    Describe(TWPT_RGB, 4, 2, 3, 1);
    Script(2, Pattern);
    ScriptedBlock stray = m_manager.blocks.back();
    m_manager.blocks.back().rc = TWRC_SUCCESS;
    m_manager.blocks.push_back(stray);
    DeliverImage();
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_EQ(m_manager.Count(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET), 4);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER), 1);
    EXPECT_EQ(m_manager.Count(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS), 1);
}

// ---------------------------------------------------------------------------------------------
// The layer's source manager, with its synthetic sources and SANE's test backend

class TwainEndToEndTest : public CCompositionFixture
{
protected:
    // The application's windows: the frame and the MDI client the source's dialog belongs to.
    class CWindowHost final : public kiln_test::CPlugInHostStandIn
    {
    public:
        HWND GetFrameWindow() override { return m_frame; }
        HWND GetMdiClient() override { return m_client; }
        HWND m_frame = nullptr;
        HWND m_client = nullptr;
    };

    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_previousCollector = SetErrorCollector(&m_errors);
        m_host.m_frame = CreateWindowExA(0, "static", "Kiln", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                         0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_host.m_frame, nullptr);
        m_host.m_client = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                                          m_host.m_frame, nullptr, nullptr, nullptr);
        ASSERT_NE(m_host.m_client, nullptr);
        w32::ClearTwainSyntheticSources();
        w32::RegisterTwainSourceManager();
    }
    void TearDown() override
    {
        ShutdownTwain();
        m_host.m_acquiredDocuments.clear();
        w32::ClearTwainSyntheticSources();
        w32::SetTwainSaneOptions({});
        w32::SetTwainSaneEnabled(false);
        if (m_host.m_frame)
            DestroyWindow(m_host.m_frame);
        SetErrorCollector(m_previousCollector);
        CCompositionFixture::TearDown();
    }

    // The main loop: every message offered to the enabled source first, the rest translated
    // and dispatched; until the queue runs dry with the source no longer enabled, or a document
    // was made.
    void RunLoop()
    {
        for (int round = 0; round < 5000; ++round)
        {
            MSG msg{};
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                return;
            if (IsTwainSourceEnabled() && !ProcessTwainEvent(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        ADD_FAILURE() << "the loop did not run dry";
    }
    // Scan in the source's own dialog, then the loop until the image has come over.
    void ScanAndRun()
    {
        ASSERT_EQ(TwainAcquire(), 1);
        ASSERT_NE(w32::TwainSourceDialog(), nullptr) << "the source shows its own dialog";
        EXPECT_EQ(m_host.m_modalDepth, 1);
        EXPECT_EQ(m_host.m_twainEnabled, 1);
        ASSERT_TRUE(w32::TwainPressScan());
        RunLoop();
    }
    CComposition* Document() { return OnlyDocument(m_host); }

    CWindowHost m_host;
    kiln_test::CInstalledPlugInHost m_installed{&m_host};
    CErrorTexts m_errors;
    IErrorCollector* m_previousCollector = nullptr;
};

TEST_F(TwainEndToEndTest, EverySyntheticPixelTypeBecomesANewDocumentOrItsMessage)
{
    struct Case
    {
        const char* name;
        int pixelType;
        bool planar;
        int colorMode;
        int samples;
        const char* message;
    } const cases[] = {
        {"black and white", TWPT_BW, false, COLOR_MODE_GRAY, 1, nullptr},
        {"grey", TWPT_GRAY, false, COLOR_MODE_GRAY, 1, nullptr},
        {"chunky RGB", TWPT_RGB, false, COLOR_MODE_RGB, 3, nullptr},
        {"planar RGB", TWPT_RGB, true, COLOR_MODE_RGB, 3, nullptr},
        {"CMY", TWPT_CMY, false, COLOR_MODE_CMYK, 3, nullptr},
        {"planar CMYK", TWPT_CMYK, true, COLOR_MODE_CMYK, 4, nullptr},
        {"CMYK", TWPT_CMYK, false, COLOR_MODE_CMYK, 4, nullptr},
        {"palette", TWPT_PALETTE, false, 0, 0, "Cannot support palette colorspace."},
        {"YUV", TWPT_YUV, false, 0, 0, "Cannot support YUV colorspace."},
        {"YUVK", TWPT_YUVK, false, 0, 0, "Cannot support YUVK colorspace."},
        {"CIE XYZ", TWPT_CIEXYZ, false, 0, 0, "Cannot support CIEXYZ colorspace."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_errors.m_texts.clear();
        m_host.m_acquiredDocuments.clear();
        w32::ClearTwainSyntheticSources();
        w32::TwainSyntheticImage image;
        image.productName = "Synthetic";
        image.pixelType = c.pixelType;
        image.width = 21;
        image.height = 13;
        image.planar = c.planar;
        image.rowsPerBlock = 5;
        image.xResolution = {150, 32768};
        w32::AddTwainSyntheticSource(image);
        InitTwain();
        ScanAndRun();
        EXPECT_EQ(IsTwainSourceEnabled(), 0) << "one image per scan";
        EXPECT_EQ(m_host.m_twainEnabled, 0);
        EXPECT_EQ(m_host.m_modalDepth, 0);
        if (c.message)
        {
            EXPECT_EQ(m_errors.m_texts, std::vector<std::string>{c.message});
            EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
        }
        else
        {
            EXPECT_TRUE(m_errors.m_texts.empty()) << m_errors.m_texts.front();
            CComposition* document = Document();
            if (document)
            {
                EXPECT_EQ(document->GetColorMode(), c.colorMode);
                EXPECT_DOUBLE_EQ(document->GetResolution(), 150.5);
                EXPECT_EQ(document->GetObject(0)->GetSize(), CIntPoint(21, 13));
                for (int y = 0; y < 13; ++y)
                    for (int x = 0; x < 21; ++x)
                        for (int s = 0; s < c.samples; ++s)
                        {
                            const int expected = c.pixelType == TWPT_BW
                                                     ? (((x + y) / 4) & 1 ? 0 : 255)
                                                     : w32::TwainSyntheticSample(x, y, s);
                            ASSERT_EQ(Pixel(document, x, y, s), expected)
                                << x << "," << y << " sample " << s;
                        }
            }
        }
        EXPECT_EQ(ShutdownTwain(), 1);
    }
}

TEST_F(TwainEndToEndTest, CancelInTheSourcesDialogClosesItWithoutADocument)
{
    w32::TwainSyntheticImage image;
    image.productName = "Synthetic";
    w32::AddTwainSyntheticSource(image);
    InitTwain();
    ASSERT_EQ(TwainAcquire(), 1);
    ASSERT_TRUE(w32::TwainPressCancel());
    RunLoop();
    EXPECT_EQ(IsTwainSourceEnabled(), 0);
    EXPECT_EQ(m_host.m_modalDepth, 0);
    EXPECT_TRUE(m_host.m_acquiredDocuments.empty());
    EXPECT_TRUE(m_errors.m_texts.empty());
    // The next scan opens the source again.
    ASSERT_EQ(TwainAcquire(), 1);
    ASSERT_TRUE(w32::TwainPressScan());
    RunLoop();
    EXPECT_NE(Document(), nullptr);
}

TEST_F(TwainEndToEndTest, SanesTestBackendScansIntoANewDocument)
{
    // A private configuration naming only the test backend; SANE reads it once per process.
    static const std::string folder = []
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/twain-sane-config";
        mkdir(path.c_str(), 0700);
        setenv("SANE_CONFIG_DIR", path.c_str(), 1);
        return path;
    }();
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"dll.conf", "test\n"},
                                     {"test.conf", "number_of_devices 1\n"}})
    {
        FILE* f = std::fopen((folder + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    // SANE's test backend loses its reader's buffers when a scan ends while that reader winds
    // down (see the suppression above). It is held loaded so that the leak check can still
    // name it after sane_exit.
    static void* const backend = []
    {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1",
                                 "/usr/lib/sane/libsane-test.so.1", "libsane-test.so.1"})
            if (void* module = dlopen(path, RTLD_NOW | RTLD_NODELETE))
                return module;
        return static_cast<void*>(nullptr);
    }();
    (void)backend;
    w32::SetTwainSaneEnabled(true);
    // 41 x 21 millimetres.
    w32::SetTwainSaneOptions({{"tl-x", "0"},
                              {"tl-y", "0"},
                              {"br-x", "41"},
                              {"br-y", "21"},
                              {"test-picture", "Color pattern"}});
    InitTwain();
    TW_IDENTITY app = GetTwainAppIdentity();
    TW_IDENTITY probe{};
    if (CallTwain(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &probe) !=
            TWRC_SUCCESS ||
        !std::strstr(probe.ProductName, "test"))
        GTEST_SKIP() << "SANE's test backend is not installed here";

    ASSERT_EQ(TwainAcquire(), 1);
    HWND dialog = w32::TwainSourceDialog();
    ASSERT_NE(dialog, nullptr);
    HWND combo = GetDlgItem(dialog, TWAIN_IDC_MODE);
    const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>("Color"));
    ASSERT_GE(index, 0);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SetDlgItemTextA(dialog, TWAIN_IDC_RESOLUTION, "25");
    ASSERT_TRUE(w32::TwainPressScan());
    RunLoop();
    EXPECT_TRUE(m_errors.m_texts.empty()) << m_errors.m_texts.front();
    CComposition* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_DOUBLE_EQ(document->GetResolution(), 25.0);
    // 1.6 x 0.8 inches at 25 dpi.
    EXPECT_EQ(document->GetObject(0)->GetSize(), CIntPoint(40, 20));
    bool varied = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            for (int s = 0; s < 3; ++s)
                varied = varied || Pixel(document, x, y, s) != Pixel(document, 0, 0, 0);
    EXPECT_TRUE(varied) << "the colour pattern came over";
    EXPECT_EQ(IsTwainSourceEnabled(), 0);
}

} // namespace
