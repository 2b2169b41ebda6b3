// The source manager through DSM_Entry as an application drives it: the states and triplets of
// a scan by memory transfer, the dialogs on the headless screen, the synthetic sources in every
// pixel type, SANE's "test" backend as a real scanner, and the frame assembly on its own.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ostream>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"
#include "platform/win32/twain/twain_internal.h"

using namespace w32;

// SANE's test backend loses its reader's buffers when a scan ends while that reader winds down;
// the leak is the backend's, not this program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsane-test.so\n";
}

namespace
{

// A copy of a field of a packed structure, so that no reference binds to it.
template <class T>
T Val(T value)
{
    return value;
}

struct CBlock
{
    TW_IMAGEMEMXFER header{};
    std::vector<std::uint8_t> bytes;
    TW_UINT16 rc = 0;
};

struct CTransfer
{
    TW_IMAGEINFO info{};
    TW_SETUPMEMXFER setup{};
    std::vector<CBlock> blocks;
    TW_UINT16 lastRc = 0;
};

class TwainTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        ClearTwainSyntheticSources();
        SetTwainSaneEnabled(false);
        SetTwainSaneOptions({});
        RegisterTwainSourceManager();
        m_library = LoadLibraryA("TWAIN_32.DLL");
        ASSERT_NE(m_library, nullptr);
        m_entry = reinterpret_cast<DSMENTRYPROC>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_library, "DSM_Entry")));
        ASSERT_NE(m_entry, nullptr);
        m_frame = CreateWindowExA(0, "static", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                                  440, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_frame, nullptr);
        m_app = TW_IDENTITY{};
        m_app.Version.MajorNum = 2;
        m_app.Version.Language = 13;
        m_app.Version.Country = 1;
        std::strcpy(m_app.Version.Info, "Version 2.0");
        m_app.ProtocolMajor = 1;
        m_app.ProtocolMinor = 5;
        m_app.SupportedGroups = 3;
        std::strcpy(m_app.Manufacturer, "Brightvale");
        std::strcpy(m_app.ProductFamily, "Kiln");
        std::strcpy(m_app.ProductName, "Kiln");
        m_source = TW_IDENTITY{};
    }

    void TearDown() override
    {
        // Whatever a test left open goes down, so the next one starts in state 2.
        TW_PENDINGXFERS pending{};
        TW_USERINTERFACE ui{};
        Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source);
        Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame);
        ClearTwainSyntheticSources();
        SetTwainSaneOptions({});
        SetTwainSaneEnabled(false);
        if (m_library)
            FreeLibrary(m_library);
        w32test::CDialogScreenTest::TearDown();
    }

    TW_UINT16 Call(pTW_IDENTITY dest, TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        return m_entry(&m_app, dest, group, dat, msg, data);
    }

    TW_UINT16 Condition(pTW_IDENTITY dest = nullptr)
    {
        TW_STATUS status{};
        EXPECT_EQ(Call(dest, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
        return status.ConditionCode;
    }

    void OpenManager()
    {
        ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_frame), TWRC_SUCCESS);
        ASSERT_NE(Val(m_app.Id), 0u);
    }

    // Manager open, the default source open with a transfer count of 1.
    void OpenDefaultSource()
    {
        OpenManager();
        ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_SUCCESS);
        ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);
        ASSERT_EQ(SetTransferCount(1), TWRC_SUCCESS);
    }

    TW_UINT16 SetTransferCount(int count, TW_UINT16 itemType = TWTY_INT16, SIZE_T size = 6,
                               TW_UINT16 cap = CAP_XFERCOUNT, TW_UINT16 conType = TWON_ONEVALUE)
    {
        HGLOBAL block = GlobalAlloc(GHND, size);
        if (size >= sizeof(TW_ONEVALUE))
        {
            auto* value = static_cast<TW_ONEVALUE*>(GlobalLock(block));
            value->ItemType = itemType;
            value->Item = static_cast<TW_UINT32>(static_cast<TW_UINT16>(count));
            GlobalUnlock(block);
        }
        TW_CAPABILITY capability{cap, conType, block};
        TW_UINT16 rc = Call(&m_source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
        GlobalFree(block);
        return rc;
    }

    TW_UINT16 Enable(bool showUI)
    {
        TW_USERINTERFACE ui{static_cast<TW_BOOL>(showUI ? 1 : 0), 0, m_frame};
        return Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
    }

    TW_UINT16 Disable()
    {
        TW_USERINTERFACE ui{1, 0, m_frame};
        return Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    }

    // The application's loop: every message offered to the source first; the first
    // notification the source gives, or MSG_NULL when the queue ran dry.
    TW_UINT16 NextNotification(int* sourceMessages = nullptr)
    {
        for (int round = 0; round < 1000; ++round)
        {
            MSG msg{};
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                return MSG_NULL;
            TW_EVENT event{&msg, MSG_NULL};
            TW_UINT16 rc = Call(&m_source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
            if (rc == TWRC_DSEVENT)
            {
                if (sourceMessages)
                    ++*sourceMessages;
                if (event.TWMessage != MSG_NULL)
                    return event.TWMessage;
                continue;
            }
            EXPECT_EQ(rc, TWRC_NOTDSEVENT);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return MSG_NULL;
    }

    // Image information, memory set-up, then blocks of `blockSize` bytes (0: the preferred
    // size) until the transfer is done or fails.
    CTransfer Transfer(TW_UINT32 blockSize = 0)
    {
        CTransfer t;
        EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &t.info), TWRC_SUCCESS);
        EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &t.setup), TWRC_SUCCESS);
        TW_UINT32 size = blockSize ? blockSize : t.setup.Preferred;
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
        EXPECT_NE(handle, nullptr);
        if (!handle)
            return t;
        void* memory = GlobalLock(handle);
        for (int pass = 0; pass < 100000; ++pass)
        {
            CBlock block;
            block.header.Memory = {TWMF_APPOWNS | TWMF_POINTER, size, memory};
            block.rc = Call(&m_source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &block.header);
            t.lastRc = block.rc;
            if (block.rc != TWRC_SUCCESS && block.rc != TWRC_XFERDONE)
                break;
            auto* bytes = static_cast<std::uint8_t*>(memory);
            block.bytes.assign(bytes, bytes + block.header.BytesWritten);
            t.blocks.push_back(std::move(block));
            if (t.lastRc == TWRC_XFERDONE)
                break;
        }
        GlobalUnlock(handle);
        GlobalFree(handle);
        return t;
    }

    // The transferred rows, planes one after another, as one buffer.
    static std::vector<std::uint8_t> Joined(const CTransfer& t)
    {
        std::vector<std::uint8_t> all;
        for (const CBlock& b : t.blocks)
            all.insert(all.end(), b.bytes.begin(), b.bytes.end());
        return all;
    }

    TW_UINT16 EndTransfer(TW_UINT16* count = nullptr)
    {
        TW_PENDINGXFERS pending{7, 0};
        TW_UINT16 rc = Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        if (count)
            *count = pending.Count;
        return rc;
    }

    void CloseAll()
    {
        EXPECT_EQ(Disable(), TWRC_SUCCESS);
        EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source), TWRC_SUCCESS);
        EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame), TWRC_SUCCESS);
    }

    HMODULE m_library = nullptr;
    DSMENTRYPROC m_entry = nullptr;
    HWND m_frame = nullptr;
    TW_IDENTITY m_app{};
    TW_IDENTITY m_source{};
};

TwainSyntheticImage Synthetic(const char* name, int pixelType, bool planar = false)
{
    TwainSyntheticImage image;
    image.productName = name;
    image.pixelType = pixelType;
    image.planar = planar;
    image.width = 21; // not a multiple of 8: black and white rows end in padding
    image.height = 13;
    image.rowsPerBlock = 5;
    image.xResolution = {300, 32768};
    return image;
}

// ---------------------------------------------------------------------------------------------
// The module

TEST_F(TwainTest, LoadLibraryFindsTheManagerByAnyFormOfItsName)
{
    for (const char* name :
         {"twain_32.dll", "TWAIN_32", "/some/where/TWAIN_32.DLL", "C:\\W\\twain_32.dll"})
    {
        HMODULE module = LoadLibraryA(name);
        EXPECT_EQ(module, m_library) << name;
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "DSM_Entry")),
                  reinterpret_cast<void*>(&DSM_Entry));
        FreeLibrary(module);
    }
}

// ---------------------------------------------------------------------------------------------
// The whole sequence in every pixel type

struct CPixelCase
{
    int pixelType;
    bool planar;
    int samples;
};

std::string CaseName(const CPixelCase& c)
{
    std::string name = twain::PixelTypeModeName(c.pixelType);
    std::string out;
    for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out += ch;
    return out + (c.planar ? "Planar" : "Chunky");
}

void PrintTo(const CPixelCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

class TwainPixelTypeTest : public TwainTest, public ::testing::WithParamInterface<CPixelCase>
{
};

TEST_P(TwainPixelTypeTest, AScanWithoutTheSourceDialogTransfersThePatternInBlocksOfWholeRows)
{
    const CPixelCase c = GetParam();
    AddTwainSyntheticSource(Synthetic("Pattern", c.pixelType, c.planar));
    OpenDefaultSource();
    EXPECT_STREQ(m_source.ProductName, "Pattern");
    ASSERT_EQ(Enable(false), TWRC_SUCCESS);
    EXPECT_EQ(TwainSourceDialog(), nullptr);
    ASSERT_EQ(NextNotification(), MSG_XFERREADY);

    CTransfer t = Transfer();
    const bool bw = c.pixelType == TWPT_BW;
    const bool planar = c.planar && c.samples > 1;
    EXPECT_EQ(Val(t.info.ImageWidth), 21);
    EXPECT_EQ(Val(t.info.ImageLength), 13);
    EXPECT_EQ(Val(t.info.SamplesPerPixel), c.samples);
    EXPECT_EQ(Val(t.info.BitsPerPixel), bw ? 1 : 8 * c.samples);
    EXPECT_EQ(Val(t.info.BitsPerSample[0]), bw ? 1 : 8);
    EXPECT_EQ(Val(t.info.PixelType), c.pixelType);
    EXPECT_EQ(Val(t.info.Planar), planar ? 1 : 0);
    EXPECT_EQ(Val(t.info.XResolution.Whole), 300);
    EXPECT_EQ(Val(t.info.XResolution.Frac), 32768);
    const TW_UINT32 rowBytes = bw ? 3 : planar ? 21 : 21 * c.samples;
    EXPECT_EQ(Val(t.setup.MinBufSize), rowBytes);
    EXPECT_EQ(Val(t.setup.Preferred), rowBytes * 5);
    EXPECT_GE(Val(t.setup.MaxBufSize), Val(t.setup.Preferred));
    ASSERT_EQ(Val(t.lastRc), TWRC_XFERDONE);

    // Blocks of at most five rows, never across a plane, YOffset counting within the plane.
    const int planes = planar ? c.samples : 1;
    size_t expectedBlocks = static_cast<size_t>(planes) * 3; // 5 + 5 + 3 rows
    ASSERT_EQ(t.blocks.size(), expectedBlocks);
    for (size_t i = 0; i < t.blocks.size(); ++i)
    {
        const TW_IMAGEMEMXFER& h = t.blocks[i].header;
        EXPECT_EQ(t.blocks[i].rc, i + 1 == t.blocks.size() ? TWRC_XFERDONE : TWRC_SUCCESS);
        EXPECT_EQ(Val(h.BytesPerRow), rowBytes);
        EXPECT_EQ(Val(h.Columns), 21u);
        EXPECT_EQ(Val(h.XOffset), 0u);
        EXPECT_EQ(Val(h.YOffset), (i % 3) * 5);
        EXPECT_EQ(Val(h.Rows), i % 3 == 2 ? 3u : 5u);
        EXPECT_EQ(Val(h.BytesWritten), h.Rows * rowBytes);
        EXPECT_EQ(Val(h.Compression), 0);
    }
    std::vector<std::uint8_t> all = Joined(t);
    ASSERT_EQ(all.size(), static_cast<size_t>(rowBytes) * 13 * planes);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x)
                for (int s = 0; s < (planar ? 1 : c.samples); ++s)
                {
                    // One row of one plane.
                    const std::uint8_t* row =
                        all.data() + (static_cast<size_t>(p) * 13 + y) * rowBytes;
                    int sample = planar ? p : s;
                    if (bw)
                    {
                        int bit = (row[x / 8] >> (7 - x % 8)) & 1;
                        ASSERT_EQ(bit, ((x + y) / 4) & 1) << x << "," << y;
                    }
                    else
                    {
                        ASSERT_EQ(planar ? row[x] : row[x * c.samples + s],
                                  TwainSyntheticSample(x, y, sample))
                            << x << "," << y << "," << s;
                    }
                }
    for (int y = 0; bw && y < 13; ++y)
        EXPECT_EQ(all[static_cast<size_t>(y) * 3 + 2] & 0x07, 0) << "padding bits stay clear";

    TW_UINT16 count = 99;
    EXPECT_EQ(EndTransfer(&count), TWRC_SUCCESS);
    EXPECT_EQ(count, 0);
    // Without its dialog the source asks to be closed once its image went.
    EXPECT_EQ(NextNotification(), MSG_CLOSEDSREQ);
    CloseAll();
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, TwainPixelTypeTest,
    ::testing::Values(CPixelCase{TWPT_BW, false, 1}, CPixelCase{TWPT_GRAY, false, 1},
                      CPixelCase{TWPT_RGB, false, 3}, CPixelCase{TWPT_RGB, true, 3},
                      CPixelCase{TWPT_PALETTE, false, 1}, CPixelCase{TWPT_CMY, false, 3},
                      CPixelCase{TWPT_CMY, true, 3}, CPixelCase{TWPT_CMYK, false, 4},
                      CPixelCase{TWPT_CMYK, true, 4}, CPixelCase{TWPT_YUV, false, 3},
                      CPixelCase{TWPT_YUVK, true, 4}, CPixelCase{TWPT_CIEXYZ, false, 3}),
    [](const ::testing::TestParamInfo<CPixelCase>& info) { return CaseName(info.param); });

// ---------------------------------------------------------------------------------------------
// The dialogs

TEST_F(TwainTest, TheUserSelectsASourceAndScansFromItsOwnDialog)
{
    AddTwainSyntheticSource(Synthetic("First", TWPT_GRAY));
    AddTwainSyntheticSource(Synthetic("Second", TWPT_RGB));
    OpenManager();
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_SUCCESS);
    EXPECT_STREQ(m_source.ProductName, "First");

    std::vector<std::string> listed;
    std::string caption;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            caption = d.m_caption;
            HWND list = GetDlgItem(d.m_hwnd, TWAIN_IDC_SOURCE_LIST);
            LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < n; ++i)
            {
                char text[64] = {};
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                listed.push_back(text);
            }
            SendMessageA(list, LB_SETCURSEL, 1, 0);
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_source), TWRC_SUCCESS);
    EXPECT_EQ(caption, "Select Source");
    EXPECT_EQ(listed, (std::vector<std::string>{"First", "Second"}));
    EXPECT_STREQ(m_source.ProductName, "Second");
    // The choice is the default from now on.
    TW_IDENTITY defaultSource{};
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &defaultSource),
              TWRC_SUCCESS);
    EXPECT_EQ(Val(defaultSource.Id), Val(m_source.Id));

    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);
    ASSERT_EQ(SetTransferCount(1), TWRC_SUCCESS);
    ASSERT_EQ(Enable(true), TWRC_SUCCESS);
    HWND dialog = TwainSourceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), m_frame);
    EXPECT_EQ(HarnessItemText(dialog, TWAIN_IDC_SOURCE_NAME), "Second");
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof(text));
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(HarnessItemText(dialog, TWAIN_IDC_MODE), "Color");
    EXPECT_EQ(HarnessItemText(dialog, TWAIN_IDC_RESOLUTION), "300.50");

    // Nothing happens until the user presses Scan; the dialog's own messages are the source's.
    int sourceMessages = 0;
    EXPECT_EQ(NextNotification(&sourceMessages), MSG_NULL);
    HarnessClickItem(dialog, TWAIN_IDC_SCAN);
    EXPECT_EQ(NextNotification(&sourceMessages), MSG_XFERREADY);
    EXPECT_GT(sourceMessages, 0);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    EXPECT_FALSE(TwainPressScan());

    CTransfer t = Transfer();
    EXPECT_EQ(Val(t.lastRc), TWRC_XFERDONE);
    EXPECT_EQ(Val(t.info.PixelType), TWPT_RGB);
    EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);
    EXPECT_TRUE(IsWindowEnabled(dialog));

    // A second scan from the same dialog, by the scripted press this time.
    ASSERT_TRUE(TwainPressScan());
    EXPECT_EQ(NextNotification(), MSG_XFERREADY);
    EXPECT_EQ(Transfer().lastRc, TWRC_XFERDONE);
    EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);

    // Cancel asks the application to close the source.
    HarnessClickItem(dialog, TWAIN_IDC_CANCEL);
    EXPECT_EQ(NextNotification(), MSG_CLOSEDSREQ);
    EXPECT_EQ(TwainSourceDialog(), nullptr);
    CloseAll();
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(TwainTest, NotificationsGoToAChildParentOrWithoutOneToTheThread)
{
    AddTwainSyntheticSource(Synthetic("S", TWPT_GRAY));
    OpenDefaultSource();
    HWND client = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, m_frame,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(client, nullptr);
    TW_USERINTERFACE ui{1, 0, client};
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    ASSERT_NE(TwainSourceDialog(), nullptr);
    ASSERT_TRUE(TwainPressScan());
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, client);
    EXPECT_EQ(NextNotification(), MSG_XFERREADY);
    TW_PENDINGXFERS pending{};
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    ASSERT_EQ(Disable(), TWRC_SUCCESS);

    TW_USERINTERFACE none{0, 0, nullptr};
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &none), TWRC_SUCCESS);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(NextNotification(), MSG_XFERREADY);
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(NextNotification(), MSG_CLOSEDSREQ);
    CloseAll();
}

TEST_F(TwainTest, CancellingTheSelectionOrHavingNoSourceIsReported)
{
    AddTwainSyntheticSource(Synthetic("Only", TWPT_GRAY));
    OpenManager();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDCANCEL); });
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_source), TWRC_CANCEL);
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame), TWRC_SUCCESS);

    ClearTwainSyntheticSources();
    OpenManager();
    size_t dialogs = HarnessDialogLog().size();
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_NODS);
    EXPECT_EQ(HarnessDialogLog().size(), dialogs) << "no dialog without sources";
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_NODS);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_NODS);
}

TEST_F(TwainTest, ASyntheticSourceShowsItsResolutionReadOnly)
{
    AddTwainSyntheticSource(Synthetic("Fixed", TWPT_GRAY));
    OpenDefaultSource();
    ASSERT_EQ(Enable(true), TWRC_SUCCESS);
    HWND dialog = TwainSourceDialog();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, TWAIN_IDC_RESOLUTION);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
}

// ---------------------------------------------------------------------------------------------
// States and validation

TEST_F(TwainTest, TripletsOutOfOrderAreRefusedAsSequenceErrors)
{
    AddTwainSyntheticSource(Synthetic("S", TWPT_GRAY));
    TW_PENDINGXFERS pending{};
    TW_IMAGEINFO info{};
    TW_SETUPMEMXFER setup{};
    TW_EVENT event{};
    MSG msg{};
    event.pEvent = &msg;

    // State 2: only the manager's opening.
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);

    // State 3: no source to talk to.
    OpenManager();
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_frame), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);
    EXPECT_EQ(Enable(false), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);

    // State 4: nothing to transfer yet, and the manager stays open under its source.
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_SUCCESS);
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);
    TW_IDENTITY second = m_source;
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &second), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_MAXCONNECTIONS);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);
    struct CCall
    {
        TW_UINT32 group;
        TW_UINT16 dat, msg;
        void* data;
    };
    const CCall early[] = {
        {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info},
        {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &info},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending},
        {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event},
        {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &pending},
    };
    for (const CCall& c : early)
    {
        EXPECT_EQ(Call(&m_source, c.group, c.dat, c.msg, c.data), TWRC_FAILURE)
            << c.dat << "/" << c.msg;
        EXPECT_EQ(Condition(&m_source), TWCC_SEQERROR) << c.dat << "/" << c.msg;
    }
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    EXPECT_EQ(Val(setup.MinBufSize), 21u);

    // State 5: enabled, waiting for the transfer-ready notification.
    ASSERT_EQ(Enable(true), TWRC_SUCCESS);
    EXPECT_EQ(SetTransferCount(1), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_SEQERROR);
    EXPECT_EQ(Enable(true), TWRC_FAILURE);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_SEQERROR);
    EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_SEQERROR);

    // State 6 and 7: the transfer; a reset in 6 gives up the image.
    ASSERT_TRUE(TwainPressScan());
    ASSERT_EQ(NextNotification(), MSG_XFERREADY);
    EXPECT_EQ(Disable(), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_SEQERROR);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(Val(pending.Count), 0);
    EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
    ASSERT_TRUE(TwainPressScan());
    ASSERT_EQ(NextNotification(), MSG_XFERREADY);
    CTransfer t = Transfer();
    ASSERT_EQ(Val(t.lastRc), TWRC_XFERDONE);
    // State 7 after the last block: no more blocks, no memory set-up, no reset.
    TW_IMAGEMEMXFER more{};
    std::vector<std::uint8_t> buffer(1000);
    more.Memory = {TWMF_APPOWNS | TWMF_POINTER, 1000, buffer.data()};
    EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &more), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_SEQERROR);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_FAILURE);
    EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);
    CloseAll();
}

TEST_F(TwainTest, BadPointersSizesAndTripletsAreRefused)
{
    AddTwainSyntheticSource(Synthetic("S", TWPT_RGB));
    // No origin at all, no window pointer.
    EXPECT_EQ(m_entry(nullptr, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_frame),
              TWRC_FAILURE);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADVALUE);
    HWND notAWindow = reinterpret_cast<HWND>(0x7654321);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &notAWindow), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADVALUE);
    OpenManager();

    // Another application's identity, unknown triplets.
    TW_IDENTITY stranger = m_app;
    stranger.Id += 5;
    TW_IDENTITY out{};
    EXPECT_EQ(m_entry(&stranger, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &out),
              TWRC_FAILURE);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADVALUE);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, 0x0404, &out), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADPROTOCOL);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_GET, &m_frame), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADPROTOCOL);

    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_SUCCESS);
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);

    // A source the manager does not have open.
    TW_IDENTITY other = m_source;
    other.Id += 77;
    TW_SETUPMEMXFER setup{};
    EXPECT_EQ(Call(&other, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADDEST);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADDEST);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &other), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADDEST);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, 0x0077, MSG_GET, &setup), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_BADPROTOCOL);
    EXPECT_EQ(Call(&m_source, 0x0004, DAT_IMAGEINFO, MSG_GET, &setup), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_BADPROTOCOL);

    // The transfer count: its container, its type, its value.
    struct CCapCase
    {
        int count;
        TW_UINT16 itemType;
        SIZE_T size;
        TW_UINT16 cap;
        TW_UINT16 conType;
        TW_UINT16 condition;
    };
    const CCapCase caps[] = {
        {1, TWTY_INT16, 6, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_SUCCESS},
        {-1, TWTY_INT16, 6, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_SUCCESS},
        {0, TWTY_INT16, 6, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_BADVALUE},
        {-2, TWTY_INT16, 6, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_BADVALUE},
        {1, 0x0004, 6, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_BADVALUE},
        {1, TWTY_INT16, 4, CAP_XFERCOUNT, TWON_ONEVALUE, TWCC_BADVALUE},
        {1, TWTY_INT16, 6, CAP_XFERCOUNT, 3, TWCC_BADVALUE},
        {1, TWTY_INT16, 6, 0x1101, TWON_ONEVALUE, TWCC_CAPUNSUPPORTED},
    };
    for (const CCapCase& c : caps)
    {
        TW_UINT16 rc = SetTransferCount(c.count, c.itemType, c.size, c.cap, c.conType);
        EXPECT_EQ(rc, c.condition == TWCC_SUCCESS ? TWRC_SUCCESS : TWRC_FAILURE) << c.count;
        EXPECT_EQ(Condition(&m_source), c.condition) << c.count << " " << c.size;
    }
    TW_CAPABILITY noContainer{CAP_XFERCOUNT, TWON_ONEVALUE, nullptr};
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &noContainer), TWRC_FAILURE);
    TW_CAPABILITY freed{CAP_XFERCOUNT, TWON_ONEVALUE, nullptr};
    freed.hContainer = GlobalAlloc(GHND, 6);
    GlobalFree(freed.hContainer);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &freed), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_BADVALUE);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, nullptr), TWRC_FAILURE);

    // The user interface: a parent that is no window.
    TW_USERINTERFACE badParent{0, 0, notAWindow};
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &badParent),
              TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_BADVALUE);
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, nullptr), TWRC_FAILURE);

    ASSERT_EQ(Enable(false), TWRC_SUCCESS);
    TW_EVENT noMessage{nullptr, 0};
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &noMessage), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_BADVALUE);
    ASSERT_EQ(NextNotification(), MSG_XFERREADY);

    // Blocks: the flags, the pointer and the length are checked before a byte moves.
    TW_SETUPMEMXFER s{};
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &s), TWRC_SUCCESS);
    const TW_UINT32 row = s.MinBufSize;
    EXPECT_EQ(row, 63u);
    std::vector<std::uint8_t> buffer(row * 2 + 16, 0xEE);
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, row);
    void* smallMemory = GlobalLock(small);
    struct CBlockCase
    {
        TW_UINT32 flags;
        TW_UINT32 length;
        void* memory;
    };
    const CBlockCase blocks[] = {
        {TWMF_APPOWNS | TWMF_POINTER, row - 1, buffer.data()},
        {TWMF_APPOWNS | TWMF_POINTER, row, nullptr},
        {TWMF_POINTER, row, buffer.data()},
        {TWMF_APPOWNS | 0x0004, row, buffer.data()},
        {TWMF_APPOWNS | TWMF_POINTER, row * 2, smallMemory}, // longer than its global block
    };
    for (const CBlockCase& b : blocks)
    {
        TW_IMAGEMEMXFER x{};
        x.Memory = {b.flags, b.length, b.memory};
        EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x), TWRC_FAILURE);
        EXPECT_EQ(Condition(&m_source), TWCC_BADVALUE);
    }
    EXPECT_EQ(buffer[0], 0xEE);
    GlobalUnlock(small);
    GlobalFree(small);
    EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, nullptr), TWRC_FAILURE);
    // A block of two rows and a bit takes two rows and leaves the rest alone.
    TW_IMAGEMEMXFER x{};
    x.Memory = {TWMF_APPOWNS | TWMF_POINTER, row * 2 + 16, buffer.data()};
    EXPECT_EQ(Call(&m_source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x), TWRC_SUCCESS);
    EXPECT_EQ(Val(x.Rows), 2u);
    EXPECT_EQ(Val(x.BytesWritten), row * 2);
    EXPECT_EQ(buffer[row * 2], 0xEE);
    EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);
    EXPECT_EQ(NextNotification(), MSG_CLOSEDSREQ);
    CloseAll();
}

TEST_F(TwainTest, AnApplicationRefusedThePreferredSizeTransfersWithTheMinimum)
{
    TwainSyntheticImage image = Synthetic("Greedy", TWPT_GRAY);
    image.preferredSize = 0xFFFFFF00u;
    image.rowsPerBlock = 100;
    AddTwainSyntheticSource(image);
    OpenDefaultSource();
    ASSERT_EQ(Enable(false), TWRC_SUCCESS);
    ASSERT_EQ(NextNotification(), MSG_XFERREADY);
    TW_SETUPMEMXFER setup{};
    ASSERT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    EXPECT_EQ(Val(setup.Preferred), 0xFFFFFF00u);
    EXPECT_EQ(Val(setup.MaxBufSize), 0xFFFFFF00u);
    // An application that cannot have a block of the preferred size takes the minimum.
    CTransfer t = Transfer(setup.MinBufSize);
    ASSERT_EQ(Val(t.lastRc), TWRC_XFERDONE);
    ASSERT_EQ(t.blocks.size(), 13u);
    for (const CBlock& b : t.blocks)
        EXPECT_EQ(Val(b.header.Rows), 1u);
    EXPECT_EQ(Joined(t).size(), 21u * 13);
    EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);
}

TEST_F(TwainTest, WithoutItsDialogAFailedScanIsTheEnablingsFailure)
{
    TwainSyntheticImage image = Synthetic("Broken", TWPT_RGB);
    image.width = 0;
    AddTwainSyntheticSource(image);
    OpenDefaultSource();
    EXPECT_EQ(Enable(false), TWRC_FAILURE);
    EXPECT_EQ(Condition(&m_source), TWCC_OPERATIONERROR);
    TW_SETUPMEMXFER setup{};
    EXPECT_EQ(Call(&m_source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
    // Still in state 4: the source closes.
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source), TWRC_SUCCESS);
}

TEST_F(TwainTest, WithoutSourcesTheManagerStillOpensAndCloses)
{
    OpenManager();
    TW_STATUS status{};
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
    EXPECT_EQ(Val(status.ConditionCode), TWCC_SUCCESS);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_NODS);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_frame), TWRC_SUCCESS);
}

// ---------------------------------------------------------------------------------------------
// SANE's "test" backend as a real scanner

class TwainSaneTest : public TwainTest
{
protected:
    void SetUp() override
    {
        TwainTest::SetUp();
        // SANE reads where its configuration lies once per process: one folder for every test.
        // It lies in this run's private temporary folder: runs side by side never share it.
        static w32test::CScratchFolder folder("sane");
        static const bool set = setenv("SANE_CONFIG_DIR", folder.Path().c_str(), 1) == 0;
        ASSERT_TRUE(set);
        ASSERT_FALSE(folder.Path().empty());
        m_folder = folder.Path();
        WriteConfig("dll.conf", "test\n");
        WriteConfig("test.conf", "number_of_devices 1\n");
        SetTwainSaneEnabled(true);
        // A small scan area (millimetres) keeps the scans quick.
        SetTwainSaneOptions({{"tl-x", "0"},
                             {"tl-y", "0"},
                             {"br-x", "41"},
                             {"br-y", "21"},
                             {"test-picture", "Color pattern"}});
    }

    void WriteConfig(const char* name, const char* text)
    {
        FILE* f = std::fopen((m_folder + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }

    // The manager open with the test device as its source; false (skipped) without the backend.
    bool OpenTestDevice()
    {
        // Held loaded for the whole run, so that what it leaves behind is known by its name.
        static void* backend =
            dlopen(SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL);
        if (!backend)
            return false;
        OpenManager();
        if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_source) != TWRC_SUCCESS)
            return false;
        EXPECT_NE(std::string(m_source.ProductName).find("test:0"), std::string::npos)
            << m_source.ProductName;
        EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);
        EXPECT_EQ(SetTransferCount(1), TWRC_SUCCESS);
        return true;
    }

    // Scans in the dialog's mode at the resolution typed into it.
    CTransfer ScanInDialog(const char* mode, const char* dpi)
    {
        EXPECT_EQ(Enable(true), TWRC_SUCCESS);
        HWND dialog = TwainSourceDialog();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return {};
        HWND combo = GetDlgItem(dialog, TWAIN_IDC_MODE);
        LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(mode));
        EXPECT_GE(index, 0) << mode;
        SendMessageA(combo, CB_SETCURSEL, index, 0);
        SetDlgItemTextA(dialog, TWAIN_IDC_RESOLUTION, dpi);
        EXPECT_TRUE(TwainPressScan());
        EXPECT_EQ(NextNotification(), MSG_XFERREADY);
        CTransfer t = Transfer();
        EXPECT_EQ(Val(t.lastRc), TWRC_XFERDONE);
        EXPECT_EQ(EndTransfer(), TWRC_SUCCESS);
        EXPECT_EQ(Disable(), TWRC_SUCCESS);
        return t;
    }

    std::string m_folder;
};

#define SKIP_WITHOUT_TEST_BACKEND()                                                                \
    if (!OpenTestDevice())                                                                         \
    GTEST_SKIP() << "SANE's test backend is not installed here"

TEST_F(TwainSaneTest, TheTestDeviceScansInColourGreyAndBlackAndWhite)
{
    SKIP_WITHOUT_TEST_BACKEND();
    struct CModeCase
    {
        const char* mode;
        int pixelType;
        int samples;
        TW_UINT32 rowBytes;
    };
    // 1.6 x 0.8 inches at 25 dpi: 40 x 20 pixels.
    const CModeCase cases[] = {{"Color", TWPT_RGB, 3, 120},
                               {"Gray", TWPT_GRAY, 1, 40},
                               {"Black and white", TWPT_BW, 1, 5}};
    for (const CModeCase& c : cases)
    {
        CTransfer t = ScanInDialog(c.mode, "25");
        EXPECT_EQ(Val(t.info.PixelType), c.pixelType) << c.mode;
        EXPECT_EQ(Val(t.info.SamplesPerPixel), c.samples) << c.mode;
        EXPECT_EQ(Val(t.info.Planar), 0) << c.mode;
        EXPECT_EQ(Val(t.info.ImageWidth), 40) << c.mode;
        EXPECT_EQ(Val(t.info.ImageLength), 20) << c.mode;
        EXPECT_EQ(Val(t.info.XResolution.Whole), 25) << c.mode;
        ASSERT_FALSE(t.blocks.empty()) << c.mode;
        EXPECT_EQ(Val(t.blocks[0].header.BytesPerRow), c.rowBytes) << c.mode;
        std::vector<std::uint8_t> all = Joined(t);
        EXPECT_EQ(all.size(), c.rowBytes * 20) << c.mode;
        // The colour pattern is not one flat value.
        bool varied = false;
        for (std::uint8_t b : all)
            varied = varied || b != all[0];
        EXPECT_TRUE(varied) << c.mode;
    }
}

TEST_F(TwainSaneTest, SolidBlackInBlackAndWhiteArrivesAsOneBits)
{
    SetTwainSaneOptions({{"br-x", "21"}, {"br-y", "11"}, {"test-picture", "Solid black"}});
    SKIP_WITHOUT_TEST_BACKEND();
    CTransfer t = ScanInDialog("Black and white", "50");
    // 21 x 11 millimetres at 50 dpi: 41 x 21 pixels, rows of 6 bytes.
    ASSERT_EQ(Val(t.info.PixelType), TWPT_BW);
    ASSERT_EQ(Val(t.info.ImageWidth), 41);
    ASSERT_EQ(Val(t.info.ImageLength), 21);
    std::vector<std::uint8_t> all = Joined(t);
    ASSERT_EQ(all.size(), 6u * 21);
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], i % 6 == 5 ? 0x80 : 0xFF) << i;
    CTransfer gray = ScanInDialog("Gray", "50");
    for (std::uint8_t b : Joined(gray))
        ASSERT_EQ(b, 0);
}

TEST_F(TwainSaneTest, AThreePassScannerGivesAPlanarImageAndAHandScannerItsLines)
{
    SetTwainSaneOptions({{"br-x", "21"},
                         {"br-y", "11"},
                         {"three-pass", "yes"},
                         {"three-pass-order", "GBR"},
                         {"test-picture", "Color pattern"}});
    SKIP_WITHOUT_TEST_BACKEND();
    CTransfer planar = ScanInDialog("Color", "50");
    EXPECT_EQ(Val(planar.info.Planar), 1);
    EXPECT_EQ(Val(planar.info.SamplesPerPixel), 3);
    EXPECT_EQ(Val(planar.info.ImageWidth), 41);
    EXPECT_EQ(Val(planar.info.ImageLength), 21);
    ASSERT_FALSE(planar.blocks.empty());
    EXPECT_EQ(Joined(planar).size(), 41u * 21 * 3);
    for (const CBlock& b : planar.blocks)
        EXPECT_LE(Val(b.header.YOffset) + Val(b.header.Rows), 21u);
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source), TWRC_SUCCESS);

    SetTwainSaneOptions({{"hand-scanner", "yes"}, {"br-y", "11"}});
    ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source), TWRC_SUCCESS);
    ASSERT_EQ(SetTransferCount(1), TWRC_SUCCESS);
    CTransfer hand = ScanInDialog("Gray", "25");
    EXPECT_GT(Val(hand.info.ImageLength), 0);
    EXPECT_EQ(Joined(hand).size(), static_cast<size_t>(hand.info.ImageWidth) *
                                       static_cast<size_t>(hand.info.ImageLength));
}

TEST_F(TwainSaneTest, TheDialogOffersTheDevicesModesAndRefusesAResolutionOutsideItsRange)
{
    SKIP_WITHOUT_TEST_BACKEND();
    ASSERT_EQ(Enable(true), TWRC_SUCCESS);
    HWND dialog = TwainSourceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(w32test::ComboEntriesOf(dialog, TWAIN_IDC_MODE),
              (std::vector<std::string>{"Color", "Gray", "Black and white"}));
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dialog, TWAIN_IDC_RESOLUTION), GWL_STYLE) & ES_READONLY);
    for (const char* typed : {"5000", "0", "abc", "25x"})
    {
        size_t boxes = HarnessMessageBoxLog().size();
        SetDlgItemTextA(dialog, TWAIN_IDC_RESOLUTION, typed);
        ASSERT_TRUE(TwainPressScan());
        ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1) << typed;
        EXPECT_EQ(HarnessMessageBoxLog().back().m_text, "Enter a resolution from 1 to 1200 dpi.");
        EXPECT_EQ(NextNotification(), MSG_NULL) << typed;
    }
    EXPECT_EQ(Disable(), TWRC_SUCCESS);
}

TEST_F(TwainSaneTest, AFailedScanSaysWhyAndLeavesTheSourceEnabled)
{
    // The test device's document feeder is empty after ten sheets.
    SetTwainSaneOptions({{"br-x", "11"}, {"br-y", "11"}, {"source", "Automatic Document Feeder"}});
    SKIP_WITHOUT_TEST_BACKEND();
    ASSERT_EQ(Enable(true), TWRC_SUCCESS);
    SetDlgItemTextA(TwainSourceDialog(), TWAIN_IDC_RESOLUTION, "25");
    size_t boxes = HarnessMessageBoxLog().size();
    int sheets = 0;
    for (; sheets < 12; ++sheets)
    {
        ASSERT_TRUE(TwainPressScan());
        if (HarnessMessageBoxLog().size() > boxes)
            break;
        ASSERT_EQ(NextNotification(), MSG_XFERREADY);
        ASSERT_EQ(Transfer().lastRc, TWRC_XFERDONE);
        ASSERT_EQ(EndTransfer(), TWRC_SUCCESS);
    }
    EXPECT_EQ(sheets, 10);
    ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1);
    EXPECT_EQ(HarnessMessageBoxLog().back().m_text.rfind("The scanner could not start: ", 0), 0u)
        << HarnessMessageBoxLog().back().m_text;
    EXPECT_EQ(NextNotification(), MSG_NULL);
    EXPECT_TRUE(IsWindowEnabled(TwainSourceDialog()));
    CloseAll();
}

TEST_F(TwainSaneTest, WithoutAnyDeviceTheManagerListsNoSource)
{
    WriteConfig("dll.conf", "\n");
    OpenManager();
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_source), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_NODS);
}

// ---------------------------------------------------------------------------------------------
// SANE frames to the transfer's layout

twain::CSaneFrame Frame(int format, int depth, int pixels, int bytesPerLine, int lines,
                        std::vector<std::uint8_t> bytes, bool last = true)
{
    twain::CSaneFrame f;
    std::memcpy(&f.parameters.format, &format, sizeof(format));
    f.parameters.last_frame = last ? SANE_TRUE : SANE_FALSE;
    f.parameters.depth = depth;
    f.parameters.pixels_per_line = pixels;
    f.parameters.bytes_per_line = bytesPerLine;
    f.parameters.lines = lines;
    f.bytes = std::move(bytes);
    return f;
}

TEST(SaneFrames, SixteenBitsScaleToEightAndPaddingIsDropped)
{
    twain::CTwainImage image;
    std::string error;
    std::uint16_t samples[] = {0x1234, 0xFF00, 0x0000, 0xABCD};
    std::vector<std::uint8_t> bytes(12, 0x55); // 2 pixels + 2 padding bytes per line, 2 lines
    std::memcpy(bytes.data(), samples, 4);
    std::memcpy(bytes.data() + 6, samples + 2, 4);
    ASSERT_TRUE(
        twain::AssembleSaneFrames({Frame(SANE_FRAME_GRAY, 16, 2, 6, 2, bytes)}, &image, &error))
        << error;
    EXPECT_EQ(Val(image.pixelType), TWPT_GRAY);
    EXPECT_EQ(Val(image.bytesPerRow), 2u);
    EXPECT_EQ(Val(image.data), (std::vector<std::uint8_t>{0x12, 0xFF, 0x00, 0xAB}));

    // 1-bit colour: each bit a full sample.
    ASSERT_TRUE(
        twain::AssembleSaneFrames({Frame(SANE_FRAME_RGB, 1, 2, 1, -1, {0xA4})}, &image, &error));
    EXPECT_EQ(Val(image.pixelType), TWPT_RGB);
    EXPECT_EQ(Val(image.data), (std::vector<std::uint8_t>{255, 0, 255, 0, 0, 255}));

    // Lines unknown: as many whole lines as came.
    ASSERT_TRUE(twain::AssembleSaneFrames(
        {Frame(SANE_FRAME_GRAY, 1, 10, 2, -1, {0xFF, 0xC0, 1, 2, 3})}, &image, &error));
    EXPECT_EQ(Val(image.pixelType), TWPT_BW);
    EXPECT_EQ(Val(image.height), 2);
    EXPECT_EQ(Val(image.data), (std::vector<std::uint8_t>{0xFF, 0xC0, 1, 0}));
}

TEST(SaneFrames, ColourPassesBecomePlanesInRedGreenBlueOrder)
{
    twain::CTwainImage image;
    std::string error;
    ASSERT_TRUE(twain::AssembleSaneFrames({Frame(SANE_FRAME_BLUE, 8, 2, 2, 1, {5, 6}, false),
                                           Frame(SANE_FRAME_RED, 8, 2, 2, 1, {1, 2}, false),
                                           Frame(SANE_FRAME_GREEN, 8, 2, 2, 1, {3, 4})},
                                          &image, &error))
        << error;
    EXPECT_TRUE(image.planar);
    EXPECT_EQ(Val(image.samples), 3);
    EXPECT_EQ(Val(image.data), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(SaneFrames, MalformedFramesAreRefused)
{
    struct CCase
    {
        const char* what;
        std::vector<twain::CSaneFrame> frames;
    };
    const std::vector<CCase> cases = {
        {"no frames", {}},
        {"rows shorter than pixels",
         {Frame(SANE_FRAME_RGB, 8, 4, 11, 1, std::vector<std::uint8_t>(11))}},
        {"no whole row", {Frame(SANE_FRAME_GRAY, 8, 4, 4, 2, {1, 2, 3})}},
        {"odd depth", {Frame(SANE_FRAME_GRAY, 4, 4, 2, 1, {1, 2})}},
        {"no pixels", {Frame(SANE_FRAME_GRAY, 8, 0, 4, 1, {1, 2, 3, 4})}},
        {"negative line bytes", {Frame(SANE_FRAME_GRAY, 8, 4, -4, 1, {1, 2, 3, 4})}},
        {"a pass twice",
         {Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1}, false),
          Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1}, false), Frame(SANE_FRAME_BLUE, 8, 1, 1, 1, {1})}},
        {"a pass missing",
         {Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1}, false), Frame(SANE_FRAME_BLUE, 8, 1, 1, 1, {1})}},
        {"passes of two widths",
         {Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1}, false),
          Frame(SANE_FRAME_GREEN, 8, 2, 2, 1, {1, 2}, false),
          Frame(SANE_FRAME_BLUE, 8, 1, 1, 1, {1})}},
        {"gray and a pass",
         {Frame(SANE_FRAME_GRAY, 8, 1, 1, 1, {1}, false), Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1})}},
        {"JPEG", {Frame(0x0B, 8, 1, 1, 1, {1})}},
    };
    for (const CCase& c : cases)
    {
        twain::CTwainImage image;
        std::string error;
        EXPECT_FALSE(twain::AssembleSaneFrames(c.frames, &image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
