// The Save Image dialog over a scratch folder: its presets, the formats it offers for each kind
// of image, the format choice by type list and by typed extension, the Options button of each
// format, and Cancel.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/format_dialog_templates.h"
#include "kiln/formats/format_option_dialogs.h"
#include "kiln/formats/save_image_dialog.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/formats_test_services.h"
#include "kiln/testing/headless_screen.h"

using namespace w32;

namespace
{

using Entries = std::vector<std::string>;

// The position (from 1) of a format's entry in the dialog's type list.
int FilterOf(HWND dialog, int format)
{
    Entries types = kiln_test::ComboEntriesOf(dialog, cmb1);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == GetFileTypeFilter(format))
            return static_cast<int>(i + 1);
    return 0;
}

HWND OptionsChild(HWND dialog)
{
    return kiln_test::ChildDialogWith(dialog, IDC_SAVE_OPTIONS);
}

class SaveImageDialogTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        InstallCommonDialogs();
        ASSERT_FALSE(m_tree.Path().empty());
        m_tree.WriteFile("taken.tif", "old");
        m_options.m_format = FILE_FORMAT_TIFF;
        m_options.m_colorMode = COLOR_MODE_RGB;
        m_options.m_channelCount = 3;
        m_options.m_pxdAllowed = 1;
        m_options.m_last = 1;
        m_options.m_renderLevel = 5;
        m_options.m_alpha = 0;
        m_options.m_jpegQuality = 10;
        kiln_test::FormatsTestServices().m_loadFlag.m_flag = 1;
        SetName("picture");
    }
    void SetName(const char* name)
    {
        std::string path = m_tree / name;
        std::strcpy(m_name, path.c_str());
    }

    kiln_test::CScratchFolder m_tree{"saveimage"};
    CSaveOptions m_options;
    char m_name[PATH_BUFFER] = "";
};

TEST_F(SaveImageDialogTest, PresetsTheRecordAndCancelGivesZero)
{
    std::string caption, templateName;
    Entries types;
    std::string shownType;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            caption = d.m_caption;
            types = kiln_test::ComboEntriesOf(d.m_hwnd, cmb1);
            shownType = kiln_test::ComboTextOf(d.m_hwnd, cmb1);
            HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_EQ(RunSaveImageDialog(m_name, &m_options), 0);
    EXPECT_EQ(caption, "Save Image");
    EXPECT_EQ(shownType, GetFileTypeFilter(FILE_FORMAT_TIFF)) << "the record's format first";
    EXPECT_EQ(types.size(), static_cast<size_t>(ListSaveImageFormats(m_options, nullptr, 0)));
    EXPECT_EQ(m_options.m_renderLevel, 0);
    EXPECT_EQ(m_options.m_alpha, 1);
    EXPECT_EQ(m_options.m_jpegQuality, 75);
    EXPECT_EQ(m_options.m_loadFlag, 1);
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_TIFF);
    EXPECT_EQ(std::string(m_name), m_tree / "picture");
}

TEST_F(SaveImageDialogTest, OffersTheFormatsThatHoldTheImage)
{
    struct Case
    {
        const char* what;
        int mode;
        int channels;
        int pxdAllowed;
        std::vector<int> formats;
    };
    const Case cases[] = {
        {"RGB",
         COLOR_MODE_RGB,
         3,
         1,
         {FILE_FORMAT_PXD, FILE_FORMAT_LRG, FILE_FORMAT_TIFF, FILE_FORMAT_PICT,
          FILE_FORMAT_PHOTOSHOP, FILE_FORMAT_JPEG, FILE_FORMAT_EPS, FILE_FORMAT_TARGA,
          FILE_FORMAT_BMP, FILE_FORMAT_PNG}},
        {"RGB, one object saved alone",
         COLOR_MODE_RGB,
         3,
         0,
         {FILE_FORMAT_LRG, FILE_FORMAT_TIFF, FILE_FORMAT_PICT, FILE_FORMAT_PHOTOSHOP,
          FILE_FORMAT_JPEG, FILE_FORMAT_EPS, FILE_FORMAT_TARGA, FILE_FORMAT_BMP,
          FILE_FORMAT_PNG}},
        {"CMYK",
         COLOR_MODE_CMYK,
         4,
         1,
         {FILE_FORMAT_PXD, FILE_FORMAT_LRG, FILE_FORMAT_TIFF, FILE_FORMAT_PHOTOSHOP,
          FILE_FORMAT_JPEG, FILE_FORMAT_EPS, FILE_FORMAT_DCS, FILE_FORMAT_SCITEX}},
        {"RGB with two alpha channels",
         COLOR_MODE_RGB,
         5,
         0,
         {FILE_FORMAT_LRG, FILE_FORMAT_TIFF, FILE_FORMAT_PHOTOSHOP}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSaveOptions options;
        options.m_colorMode = c.mode;
        options.m_channelCount = c.channels;
        options.m_pxdAllowed = c.pxdAllowed;
        int formats[16] = {};
        int n = ListSaveImageFormats(options, formats, 16);
        EXPECT_EQ(std::vector<int>(formats, formats + n), c.formats);
    }
}

TEST_F(SaveImageDialogTest, TheTypeListChoosesTheFormatAndItsExtension)
{
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HarnessFileDialogPickFilter(d.m_hwnd, FilterOf(d.m_hwnd, FILE_FORMAT_PNG));
            HarnessFileDialogChoose(d.m_hwnd, "out");
        });
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_PNG);
    EXPECT_EQ(std::string(m_name), m_tree / "out.png");
}

TEST_F(SaveImageDialogTest, ATypedExtensionOfAnOfferedFormatWins)
{
    struct Case
    {
        const char* typed;
        int format;
    };
    const Case cases[] = {
        {"a.jpg", FILE_FORMAT_JPEG},
        {"b.BMP", FILE_FORMAT_BMP},
        {"d.v2", FILE_FORMAT_TIFF}, // no type: the type list's
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        HarnessResetDialogs();
        SetName("picture");
        std::string typed = c.typed;
        HarnessQueueDialogScript([&](const HarnessDialog& d)
                                 { HarnessFileDialogChoose(d.m_hwnd, typed.c_str()); });
        ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
        EXPECT_EQ(m_options.m_format, c.format);
        EXPECT_EQ(std::string(m_name), m_tree / c.typed);
        m_options.m_format = FILE_FORMAT_TIFF;
    }
}

TEST_F(SaveImageDialogTest, TheOptionsButtonFollowsTheFormatAndRunsItsDialog)
{
    std::vector<std::pair<int, bool>> enabled;
    std::string optionsTemplate;
    kiln_test::RunSteps(
        {[&]
         {
             HarnessQueueDialogScript(
                 [&](const HarnessDialog& d)
                 {
                     HWND child = OptionsChild(d.m_hwnd);
                     ASSERT_NE(child, nullptr);
                     for (int format : {FILE_FORMAT_PXD, FILE_FORMAT_LRG, FILE_FORMAT_JPEG,
                                        FILE_FORMAT_BMP, FILE_FORMAT_PNG, FILE_FORMAT_TIFF})
                     {
                         HarnessFileDialogPickFilter(d.m_hwnd, FilterOf(d.m_hwnd, format));
                         enabled.emplace_back(
                             format, IsWindowEnabled(GetDlgItem(child, IDC_SAVE_OPTIONS)) != 0);
                     }
                     HarnessClickItem(child, IDC_SAVE_OPTIONS);
                 });
         },
         [&]
         {
             // The TIFF options over the Save dialog.
             HWND options = GetActiveWindow();
             char caption[64] = "";
             GetWindowTextA(options, caption, sizeof caption);
             optionsTemplate = caption;
             SendDlgItemMessageA(options, IDC_TIFF_COMPRESSION, CB_SETCURSEL, TIFF_PACK_PACKBITS,
                                 0);
             SendDlgItemMessageA(options, IDC_RENDER_LEVEL, CB_SETCURSEL, 2, 0);
             HarnessPressOk(options);
         },
         [&] { HarnessFileDialogChoose(GetActiveWindow(), "scan"); }});
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    EXPECT_EQ(enabled, (std::vector<std::pair<int, bool>>{{FILE_FORMAT_PXD, false},
                                                          {FILE_FORMAT_LRG, false},
                                                          {FILE_FORMAT_JPEG, true},
                                                          {FILE_FORMAT_BMP, false},
                                                          {FILE_FORMAT_PNG, true},
                                                          {FILE_FORMAT_TIFF, true}}));
    EXPECT_EQ(optionsTemplate, "TIFF Options");
    ASSERT_FALSE(HarnessDialogLog().empty());
    EXPECT_EQ(HarnessDialogLog()[0].m_templateName, "TIFFOPTIONS_DIALOG");
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_TIFF);
    EXPECT_EQ(m_options.m_writer.m_tiffCompression, TIFF_PACK_PACKBITS);
    EXPECT_EQ(m_options.m_renderLevel, 2);
    EXPECT_EQ(std::string(m_name), m_tree / "scan.tif");
    EXPECT_EQ(m_options.m_alpha, 1);
}

TEST_F(SaveImageDialogTest, JpegAndPngOptionsReachTheWritersChoices)
{
    m_options.m_format = FILE_FORMAT_JPEG;
    kiln_test::RunSteps({[&]
                         {
                             HarnessQueueDialogScript(
                                 [&](const HarnessDialog& d)
                                 { HarnessClickItem(OptionsChild(d.m_hwnd), IDC_SAVE_OPTIONS); });
                         },
                         [&]
                         {
                             HWND options = GetActiveWindow();
                             HarnessTypeIntoItem(options, IDC_JPEG_QUALITY, "90");
                             HarnessClickItem(options, IDC_JPEG_PROGRESSIVE);
                             HarnessPressOk(options);
                         },
                         [&]
                         {
                             HWND save = GetActiveWindow();
                             HarnessFileDialogPickFilter(save, FilterOf(save, FILE_FORMAT_PNG));
                             HarnessClickItem(OptionsChild(save), IDC_SAVE_OPTIONS);
                         },
                         [&]
                         {
                             HWND options = GetActiveWindow();
                             HarnessClickItem(options, IDC_PNG_INTERLACE);
                             HarnessPressOk(options);
                         },
                         [&] { HarnessFileDialogChoose(GetActiveWindow(), "web"); }});
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_PNG);
    EXPECT_EQ(m_options.m_jpegQuality, 90);
    EXPECT_EQ(m_options.m_writer.m_progressive, 1);
    EXPECT_EQ(m_options.m_writer.m_interlace, 1);
}

TEST_F(SaveImageDialogTest, AnExtensionOfATypeNotOfferedIsRefusedAndAskedAgain)
{
    // GIF has no writer and CMYK no PNG: neither is offered.
    m_options.m_colorMode = COLOR_MODE_CMYK;
    m_options.m_channelCount = 4;
    std::string secondName;
    int secondFilter = 0;
    kiln_test::RunSteps(
        {[&]
         {
             HarnessQueueDialogScript(
                 [&](const HarnessDialog& d)
                 {
                     HarnessFileDialogPickFilter(d.m_hwnd, FilterOf(d.m_hwnd, FILE_FORMAT_JPEG));
                     HarnessFileDialogChoose(d.m_hwnd, "web.png");
                 });
         },
         [&]
         {
             HWND d = GetActiveWindow();
             secondName = HarnessItemText(d, edt1);
             secondFilter = static_cast<int>(SendDlgItemMessageA(d, cmb1, CB_GETCURSEL, 0, 0)) + 1;
             EXPECT_EQ(secondFilter, FilterOf(d, FILE_FORMAT_JPEG));
             HarnessFileDialogChoose(d, "web");
         }});
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text,
              "web.png cannot be saved in that format.\nChoose another name or file type.");
    EXPECT_EQ(secondName, "web.png") << "asked again with the name given";
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_JPEG);
    EXPECT_EQ(std::string(m_name), m_tree / "web.jpg");
}

TEST_F(SaveImageDialogTest, AnExistingFileIsReplacedOnlyAfterAsking)
{
    HarnessQueueMessageBoxAnswer(IDYES);
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             { HarnessFileDialogChoose(d.m_hwnd, "taken"); });
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text.rfind("taken.tif already exists.", 0), 0u);
    EXPECT_EQ(std::string(m_name), m_tree / "taken.tif");
    EXPECT_EQ(m_tree.ReadFile("taken.tif"), "old") << "the dialog writes nothing";
}

TEST_F(SaveImageDialogTest, AnImageNoFormatHoldsIsRefused)
{
    m_options.m_colorMode = -7;
    m_options.m_pxdAllowed = 0;
    EXPECT_EQ(RunSaveImageDialog(m_name, &m_options), 0);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text,
              "The file is not in a format Kiln can read or write.");
}

TEST_F(SaveImageDialogTest, EpsOptionsAreKeptInTheSettingsForTheNextSave)
{
    kiln_test::RemoveSettingsFile();
    bool enabled = false;
    std::string caption;
    m_options.m_format = FILE_FORMAT_EPS;
    kiln_test::RunSteps(
        {[&]
         {
             HarnessQueueDialogScript(
                 [&](const HarnessDialog& d)
                 {
                     HWND child = OptionsChild(d.m_hwnd);
                     ASSERT_NE(child, nullptr);
                     enabled = IsWindowEnabled(GetDlgItem(child, IDC_SAVE_OPTIONS)) != 0;
                     HarnessClickItem(child, IDC_SAVE_OPTIONS);
                 });
         },
         [&]
         {
             HWND options = GetActiveWindow();
             char text[64] = "";
             GetWindowTextA(options, text, sizeof text);
             caption = text;
             HarnessClickItem(options, IDC_EPS_ASCII);
             HarnessClickItem(options, IDC_EPS_PREVIEW);
             HarnessPressOk(options);
         },
         [&] { HarnessFileDialogChoose(GetActiveWindow(), "page"); }});
    ASSERT_EQ(RunSaveImageDialog(m_name, &m_options), 1);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "EPS Options");
    EXPECT_EQ(m_options.m_format, FILE_FORMAT_EPS);
    EXPECT_EQ(m_options.m_writer.m_epsBinary, 0);
    EXPECT_EQ(m_options.m_writer.m_epsPreview, 0);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_EPS_BINARY, 1), 0);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_EPS_PREVIEW, 1), 0);

    // The next run starts from what the settings hold.
    CSaveOptions next = m_options;
    next.m_writer = CWriteOptions();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(RunSaveImageDialog(m_name, &next), 0);
    EXPECT_EQ(next.m_writer.m_epsBinary, 0);
    EXPECT_EQ(next.m_writer.m_epsPreview, 0);
    EXPECT_EQ(next.m_writer.m_epsClip, 1);
    kiln_test::RemoveSettingsFile();
}

} // namespace
