// kiln's Open and Save dialogs over a real scratch folder tree, driven as a user would: the
// titles and filters of each, the image folder kept between runs, PXD refused where it must
// be, files of the wrong type, the folder choice, the option dialogs and the moved-file
// question.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/format_dialog_templates.h"
#include "kiln/formats/format_option_dialogs.h"
#include "kiln/formats/image_rows.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"

using namespace w32;

namespace
{

using Entries = std::vector<std::string>;

class FileDialogsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        InstallCommonDialogs();
        ASSERT_FALSE(m_tree.Path().empty());
        for (const char* name : {"photo.TIF", "scan.jpg", "doc.pxd", "notes.txt", "scan.dat",
                                 "set.brs", "colors.pal", "outline.pth", "old.lrg"})
            m_tree.WriteFile(name, "x");
        m_tree.MakeFolder("Sub");
        m_tree.WriteFile("Sub/inner.png", "x");
        WriteSettingString(IDS_KEY_IMAGE_FOLDER, m_tree.Path().c_str());
        std::memset(m_path, 0, sizeof m_path);
    }

    // Records the dialog's caption, its type list and entries, then runs the script.
    void Expect(std::function<void(HWND)> script)
    {
        HarnessQueueDialogScript(
            [this, script](const HarnessDialog& d)
            {
                m_caption = d.m_caption;
                m_types = kiln_test::ComboEntriesOf(d.m_hwnd, cmb1);
                m_entries = HarnessFileDialogEntries(d.m_hwnd);
                script(d.m_hwnd);
            });
    }
    void Choose(const char* name)
    {
        std::string typed = name;
        Expect([typed](HWND d) { HarnessFileDialogChoose(d, typed.c_str()); });
    }
    void Cancel()
    {
        Expect([](HWND d) { HarnessPressCancel(d); });
    }
    std::string Boxes() const
    {
        std::string text;
        for (const HarnessMessageBox& box : HarnessMessageBoxLog())
            text += box.m_text + "|";
        return text;
    }

    kiln_test::CScratchFolder m_tree{"dialogs"};
    char m_path[PATH_BUFFER];
    std::string m_caption;
    Entries m_types;
    Entries m_entries;
};

TEST_F(FileDialogsTest, OpenImageListsEveryImageTypeAndKiln_sDocument)
{
    int format = -1;
    Choose("photo.tif");
    ASSERT_EQ(ShowOpenFileDialog(m_path, &format), 1);
    EXPECT_EQ(m_caption, "Open Image");
    ASSERT_GE(m_types.size(), 3u);
    EXPECT_EQ(m_types[0], "All Formats");
    EXPECT_EQ(m_types[1], "Kiln Document (*.pxd)");
    EXPECT_EQ(m_entries, (Entries{"../", "Sub/", "doc.pxd", "old.lrg", "photo.TIF", "scan.jpg"}))
        << "started in the ImageFolder folder, text and brush files left out";
    EXPECT_EQ(std::string(m_path), m_tree / "photo.TIF") << "the name as it is on disk";
    EXPECT_EQ(format, FILE_FORMAT_TIFF);
}

TEST_F(FileDialogsTest, TheImageFolderFollowsTheLastChoice)
{
    int format = 0;
    Choose("Sub/inner.png");
    ASSERT_EQ(ShowOpenFileDialog(m_path, &format), 1);
    EXPECT_EQ(format, FILE_FORMAT_PNG);
    char folder[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_IMAGE_FOLDER, folder);
    EXPECT_EQ(std::string(folder), m_tree / "Sub");

    Cancel();
    EXPECT_EQ(ShowOpenFileDialogTitled(m_path, &format, IDS_IMPORT_IMAGE_TITLE), 0);
    EXPECT_EQ(m_caption, "Import Image");
    EXPECT_EQ(m_entries, (Entries{"../", "inner.png"}));
}

TEST_F(FileDialogsTest, WhatEachImageOpenAnswersForAChosenFile)
{
    struct Case
    {
        const char* what;
        unsigned title; // 0: ShowOpenFileDialog
        int filter;     // picked before the name is typed
        const char* typed;
        int result;
        int format;
        const char* box; // start of the message shown, "" for none
    };
    const Case cases[] = {
        {"PXD opens as a document", 0, 1, "doc.pxd", 1, FILE_FORMAT_PXD, ""},
        {"Open as LRG refuses PXD", IDS_OPEN_AS_LRG_TITLE, 1, "doc.pxd", 0, 0, "Cannot open "},
        {"Import refuses PXD", IDS_IMPORT_IMAGE_TITLE, 1, "doc.pxd", 0, 0, "Cannot open "},
        {"Import takes an image", IDS_IMPORT_IMAGE_TITLE, 1, "scan.jpg", 1, FILE_FORMAT_JPEG, ""},
        {"LRG by its extension", IDS_OPEN_AS_LRG_TITLE, 1, "old.lrg", 1, FILE_FORMAT_LRG, ""},
        {"a type kiln does not open", 0, 1, "notes.txt", 0, 0, "The file is not in a format"},
        {"no known extension: the type picked", 0, 0, "scan.dat", 1, FILE_FORMAT_JPEG, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessReset();
        HarnessResetDialogs();
        int format = 0;
        std::string typed = c.typed;
        int filter = c.filter;
        Expect(
            [typed, filter](HWND d)
            {
                if (filter == 0)
                {
                    // The JPEG entry of the type list.
                    Entries types = kiln_test::ComboEntriesOf(d, cmb1);
                    for (size_t i = 0; i < types.size(); ++i)
                        if (types[i] == GetFileTypeFilter(FILE_FORMAT_JPEG))
                            HarnessFileDialogPickFilter(d, static_cast<int>(i + 1));
                    HarnessTypeIntoItem(d, edt1, typed.c_str());
                    HarnessClickItem(d, IDOK);
                    return;
                }
                HarnessFileDialogPickFilter(d, filter);
                HarnessFileDialogChoose(d, typed.c_str());
            });
        int result = c.title ? ShowOpenFileDialogTitled(m_path, &format, c.title)
                             : ShowOpenFileDialog(m_path, &format);
        EXPECT_EQ(result, c.result);
        if (c.result)
        {
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(std::string(m_path), m_tree / c.typed);
        }
        if (c.box[0])
        {
            ASSERT_EQ(HarnessMessageBoxLog().size(), 1u) << Boxes();
            EXPECT_EQ(HarnessMessageBoxLog()[0].m_text.rfind(c.box, 0), 0u) << Boxes();
        }
        else
        {
            EXPECT_TRUE(HarnessMessageBoxLog().empty()) << Boxes();
        }
    }
}

TEST_F(FileDialogsTest, CancelLeavesThePathAlone)
{
    std::strcpy(m_path, "kept");
    int format = 7;
    Cancel();
    EXPECT_EQ(ShowOpenFileDialog(m_path, &format), 0);
    EXPECT_STREQ(m_path, "kept");
    EXPECT_EQ(format, 7);
    Cancel();
    EXPECT_EQ(ShowSaveAsDialogForType(m_path, FILE_FORMAT_PALETTE), 0);
    EXPECT_STREQ(m_path, "kept");
}

TEST_F(FileDialogsTest, LoadDialogsTakeOnlyTheirOwnType)
{
    struct Case
    {
        const char* what;
        int type; // FILE_FORMAT_PATH: the path dialog
        const char* typed;
        int result;
        const char* caption;
    };
    const Case cases[] = {
        {"brush set", FILE_FORMAT_BRUSHES, "set", 1, "Load"},
        {"palette", FILE_FORMAT_PALETTE, "colors.pal", 1, "Load"},
        {"another type typed", FILE_FORMAT_BRUSHES, "colors.pal", 0, "Load"},
        {"path file", FILE_FORMAT_PATH, "outline", 1, "Load Path"},
        {"path dialog, another type", FILE_FORMAT_PATH, "set.brs", 0, "Load Path"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessResetDialogs();
        std::memset(m_path, 0, sizeof m_path);
        std::string folder = m_tree.Path();
        std::string typed = c.typed;
        Expect([folder, typed](HWND d)
               { HarnessFileDialogChoose(d, (folder + "/" + typed).c_str()); });
        int type = c.type;
        int result = c.type == FILE_FORMAT_PATH ? ShowOpenPathDialog(m_path)
                                                : ShowLoadFileDialog(m_path, &type, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_caption, c.caption);
        ASSERT_EQ(m_types.size(), 1u);
        EXPECT_EQ(m_types[0], GetFileTypeFilter(c.type));
        EXPECT_EQ(type, c.type);
        if (c.result)
        {
            std::string name = typed.find('.') == std::string::npos
                                   ? typed + "." + GetFileTypeExtension(c.type)
                                   : typed;
            EXPECT_EQ(std::string(m_path), m_tree / name);
        }
        else
        {
            EXPECT_STREQ(m_path, "");
        }
    }
}

TEST_F(FileDialogsTest, LoadDialogListsOnlyItsType)
{
    // These dialogs start in the current folder.
    char* before = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(m_tree.Path().c_str()), 0);
    Cancel();
    int type = FILE_FORMAT_BRUSHES;
    EXPECT_EQ(ShowLoadFileDialog(m_path, &type, 0), 0);
    EXPECT_EQ(m_entries, (Entries{"../", "Sub/", "set.brs"}));
    Cancel();
    EXPECT_EQ(ShowOpenPathDialog(m_path), 0);
    EXPECT_EQ(m_entries, (Entries{"../", "Sub/", "outline.pth"}));
    EXPECT_EQ(chdir(before), 0);
    free(before);
}

TEST_F(FileDialogsTest, SaveDialogsAreTitledByTypeAndAddItsExtension)
{
    struct Case
    {
        const char* what;
        int type;
        const char* title; // null: ShowSaveAsDialogForType
        const char* proposed;
        std::vector<int> answers;
        const char* result;
        const char* caption;
    };
    const Case cases[] = {
        {"palette",
         FILE_FORMAT_PALETTE,
         nullptr,
         "fresh",
         {},
         "fresh.pal",
         "Save Color Palette as:"},
        {"brush set", FILE_FORMAT_BRUSHES, nullptr, "mine", {}, "mine.brs", "Save Brush Set as:"},
        {"curve", FILE_FORMAT_CURVE, nullptr, "c", {}, "c.crv", "Save Curve as:"},
        {"levels", FILE_FORMAT_LEVELS, nullptr, "l", {}, "l.lvl", "Save Level as:"},
        {"overwrite accepted",
         FILE_FORMAT_PALETTE,
         nullptr,
         "colors",
         {IDYES},
         "colors.pal",
         "Save Color Palette as:"},
        {"caller's title, LRG", FILE_FORMAT_LRG, "Convert to", "big", {}, "big.lrg", "Convert to"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessReset();
        HarnessResetDialogs();
        for (int a : c.answers)
            HarnessQueueMessageBoxAnswer(a);
        std::string proposed = m_tree / c.proposed;
        std::strcpy(m_path, proposed.c_str());
        // The proposed name stands in the name box: OK takes it.
        Expect([](HWND d) { HarnessPressOk(d); });
        int result = c.title ? ShowSaveFileDialog(c.title, m_path, c.type)
                             : ShowSaveAsDialogForType(m_path, c.type);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m_caption, c.caption);
        EXPECT_EQ(m_types, Entries{GetFileTypeFilter(c.type)});
        EXPECT_EQ(std::string(m_path), m_tree / c.result);
        EXPECT_EQ(HarnessMessageBoxLog().size(), c.answers.size()) << Boxes();
    }
}

TEST_F(FileDialogsTest, OverwriteRefusedKeepsTheDialogOpen)
{
    HarnessQueueMessageBoxAnswer(IDNO);
    std::string proposed = m_tree / "colors";
    std::strcpy(m_path, proposed.c_str());
    kiln_test::RunSteps({[this] { Expect([](HWND d) { HarnessPressOk(d); }); },
                         [] { HarnessPressCancel(GetActiveWindow()); }});
    EXPECT_EQ(ShowSaveAsDialogForType(m_path, FILE_FORMAT_PALETTE), 0);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text.rfind("colors.pal already exists.", 0), 0u);
    EXPECT_EQ(m_tree.ReadFile("colors.pal"), "x");
}

TEST_F(FileDialogsTest, ChooseFolderShowsOnlyFoldersAndAnswersTheOneMovedInto)
{
    m_tree.MakeFolder("Sub/Deeper");
    std::strcpy(m_path, m_tree.Path().c_str());
    std::string shown;
    Entries afterMove;
    std::string templateName;
    kiln_test::RunSteps({[&]
                         {
                             Expect(
                                 [&](HWND d)
                                 {
                                     HWND child =
                                         kiln_test::ChildDialogWith(d, IDC_SELECTDIR_FOLDER);
                                     ASSERT_NE(child, nullptr);
                                     shown = HarnessItemText(child, IDC_SELECTDIR_FOLDER);
                                     HarnessFileDialogChoose(d, "Sub");
                                 });
                         },
                         [&]
                         {
                             HWND d = GetActiveWindow();
                             afterMove = HarnessFileDialogEntries(d);
                             HarnessPressOk(d);
                         }});
    ASSERT_EQ(ChooseFolder(IDS_IMPORT_IMAGE_TITLE, 0, m_path), 1);
    EXPECT_EQ(m_caption, "Import Image");
    EXPECT_EQ(m_entries, (Entries{"../", "Sub/"})) << "no files";
    EXPECT_EQ(shown, m_tree.Path());
    EXPECT_EQ(afterMove, (Entries{"../", "Deeper/"}));
    EXPECT_EQ(std::string(m_path), m_tree / "Sub");
}

TEST_F(FileDialogsTest, ChooseFolderTakesNoNameOfNothing)
{
    std::strcpy(m_path, m_tree.Path().c_str());
    std::string typed = m_tree / "Sub/nope";
    kiln_test::RunSteps(
        {[&] { Choose(typed.c_str()); }, [] { HarnessPressCancel(GetActiveWindow()); }});
    EXPECT_EQ(ChooseFolder(IDS_IMPORT_IMAGE_TITLE, 0, m_path), 0);
    EXPECT_EQ(HarnessBeepLog().size(), 1u);
    EXPECT_EQ(std::string(m_path), m_tree.Path());
}

TEST_F(FileDialogsTest, ChooseFolderCancelledKeepsThePath)
{
    std::strcpy(m_path, m_tree.Path().c_str());
    Cancel();
    EXPECT_EQ(ChooseFolder(IDS_IMPORT_IMAGE_TITLE, 0, m_path), 0);
    EXPECT_EQ(std::string(m_path), m_tree.Path());
}

class CSourceList final : public ISourceFileList
{
public:
    int GetCount() const override { return static_cast<int>(m_paths.size()); }
    const char* GetPath(int i) const override { return m_paths[i].c_str(); }
    int GetFormat(int) const override { return FILE_FORMAT_TIFF; }
    int SetPath(int i, const char* path) override
    {
        m_paths[i] = path;
        return 1;
    }
    std::vector<std::string> m_paths;
};

TEST_F(FileDialogsTest, TheMovedSourceQuestionIsAnOpenDialogForTheEntry_sType)
{
    m_tree.MakeFolder("moved");
    m_tree.WriteFile("moved/part.tif", "x");
    CSourceList list;
    list.m_paths = {"/nowhere/part.tif"};
    std::string document = m_tree / "doc.pxd";
    std::string moved = m_tree / "moved/part.tif";
    Choose(moved.c_str());
    EXPECT_EQ(RelinkPxdSources(&list, document.c_str()), 1);
    EXPECT_EQ(m_caption, "Where is 'part.tif'?");
    EXPECT_EQ(m_types, Entries{GetFileTypeFilter(FILE_FORMAT_TIFF)});
    EXPECT_EQ(list.m_paths[0], m_tree / "moved/part.tif");

    Cancel();
    list.m_paths = {"/nowhere/part.tif"};
    EXPECT_EQ(RelinkPxdSources(&list, document.c_str()), 0);
    EXPECT_EQ(list.m_paths[0], "/nowhere/part.tif");
}

// The option dialogs on their own.
class OptionDialogsTest : public kiln_test::CDialogScreenTest
{
};

TEST_F(OptionDialogsTest, TiffOptionsOfferCompressionAndTheSevenRenderLevels)
{
    int compression = TIFF_PACK_NONE;
    int level = 1;
    Entries compressions, levels;
    std::string templateName, shownLevel;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            templateName = d.m_templateName;
            compressions = kiln_test::ComboEntriesOf(d.m_hwnd, IDC_TIFF_COMPRESSION);
            levels = kiln_test::ComboEntriesOf(d.m_hwnd, IDC_RENDER_LEVEL);
            shownLevel = kiln_test::ComboTextOf(d.m_hwnd, IDC_RENDER_LEVEL);
            SendDlgItemMessageA(d.m_hwnd, IDC_TIFF_COMPRESSION, CB_SETCURSEL, TIFF_PACK_DEFLATE, 0);
            SendDlgItemMessageA(d.m_hwnd, IDC_RENDER_LEVEL, CB_SETCURSEL, 6, 0);
            HarnessPressOk(d.m_hwnd);
        });
    ASSERT_EQ(ShowTiffOptionsDialog(nullptr, &compression, &level), 1);
    EXPECT_EQ(templateName, "TIFFOPTIONS_DIALOG");
    EXPECT_EQ(compressions, (Entries{"None", "LZW", "PackBits", "Deflate"}));
    EXPECT_EQ(levels, (Entries{"1 : 1", "1 : 2", "1 : 4", "1 : 8", "1 : 16", "1 : 32", "1 : 64"}));
    EXPECT_EQ(shownLevel, "1 : 2");
    EXPECT_EQ(compression, TIFF_PACK_DEFLATE);
    EXPECT_EQ(level, 6);
}

TEST_F(OptionDialogsTest, TheRenderLevelDialogHidesCompressionAndCancelChangesNothing)
{
    int level = 3;
    bool compressionVisible = true;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            compressionVisible = IsWindowVisible(GetDlgItem(d.m_hwnd, IDC_TIFF_COMPRESSION));
            SendDlgItemMessageA(d.m_hwnd, IDC_RENDER_LEVEL, CB_SETCURSEL, 0, 0);
            HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_EQ(ShowRenderLevelDialog(nullptr, &level), 0);
    EXPECT_FALSE(compressionVisible);
    EXPECT_EQ(level, 3);
}

TEST_F(OptionDialogsTest, JpegQualityOutsideItsRangeIsRefusedAndTheDialogStays)
{
    int quality = 75, progressive = 0;
    std::string shown;
    kiln_test::RunSteps({[&]
                         {
                             HarnessQueueDialogScript(
                                 [&](const HarnessDialog& d)
                                 {
                                     shown = HarnessItemText(d.m_hwnd, IDC_JPEG_QUALITY);
                                     HarnessTypeIntoItem(d.m_hwnd, IDC_JPEG_QUALITY, "150");
                                     HarnessPressOk(d.m_hwnd);
                                 });
                         },
                         [&]
                         {
                             HWND d = GetActiveWindow();
                             HarnessTypeIntoItem(d, IDC_JPEG_QUALITY, "60");
                             HarnessClickItem(d, IDC_JPEG_PROGRESSIVE);
                             HarnessPressOk(d);
                         }});
    ASSERT_EQ(ShowJpegOptionsDialog(nullptr, &quality, &progressive), 1);
    EXPECT_EQ(shown, "75");
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text,
              "An integer between '1' and '100' must be entered.");
    EXPECT_EQ(quality, 60);
    EXPECT_EQ(progressive, 1);
}

TEST_F(OptionDialogsTest, PngInterlace)
{
    int interlace = 1;
    bool checked = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            checked = IsDlgButtonChecked(d.m_hwnd, IDC_PNG_INTERLACE) == BST_CHECKED;
            HarnessClickItem(d.m_hwnd, IDC_PNG_INTERLACE);
            HarnessPressOk(d.m_hwnd);
        });
    ASSERT_EQ(ShowPngOptionsDialog(nullptr, &interlace), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(interlace, 0);
}

TEST_F(OptionDialogsTest, EpsAndDcsOptionsTakeTheDataPreviewAndClip)
{
    struct Case
    {
        const char* what;
        int dcs;
        int hasClip;
        int in[3]; // binary, preview, clip
        std::vector<int> clicks;
        bool ok;
        int result;
        int out[3];
        const char* caption;
        bool shownBinary;
        bool clipEnabled;
    };
    const Case cases[] = {
        {"EPS with a path, everything turned", 0, 1, {1, 1, 1},
         {IDC_EPS_ASCII, IDC_EPS_PREVIEW, IDC_EPS_CLIP}, true, 1, {0, 0, 0}, "EPS Options",
         true, true},
        {"DCS without a path keeps the clip choice", 1, 0, {0, 0, 1}, {IDC_EPS_BINARY}, true, 1,
         {1, 0, 1}, "DCS Options", false, false},
        {"Cancel changes nothing", 0, 1, {1, 0, 0}, {IDC_EPS_ASCII, IDC_EPS_PREVIEW}, false, 0,
         {1, 0, 0}, "EPS Options", true, true},
    };
    for (const Case& c : cases)
    {
        int values[3] = {c.in[0], c.in[1], c.in[2]};
        std::string caption;
        bool shownBinary = false, clipEnabled = false, clipChecked = true;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                caption = d.m_caption;
                shownBinary = IsDlgButtonChecked(d.m_hwnd, IDC_EPS_BINARY) == BST_CHECKED;
                clipEnabled = IsWindowEnabled(GetDlgItem(d.m_hwnd, IDC_EPS_CLIP)) != 0;
                clipChecked = IsDlgButtonChecked(d.m_hwnd, IDC_EPS_CLIP) == BST_CHECKED;
                for (int id : c.clicks)
                    HarnessClickItem(d.m_hwnd, id);
                if (c.ok)
                    HarnessPressOk(d.m_hwnd);
                else
                    HarnessPressCancel(d.m_hwnd);
            });
        EXPECT_EQ(ShowEpsOptionsDialog(nullptr, c.dcs, c.hasClip, &values[0], &values[1],
                                       &values[2]),
                  c.result)
            << c.what;
        EXPECT_EQ(caption, c.caption) << c.what;
        EXPECT_EQ(shownBinary, c.shownBinary) << c.what;
        EXPECT_EQ(clipEnabled, c.clipEnabled) << c.what;
        EXPECT_EQ(clipChecked, c.hasClip && c.in[2]) << c.what;
        EXPECT_EQ(values[0], c.out[0]) << c.what;
        EXPECT_EQ(values[1], c.out[1]) << c.what;
        EXPECT_EQ(values[2], c.out[2]) << c.what;
    }
    ASSERT_GE(HarnessDialogLog().size(), 1u);
    EXPECT_EQ(HarnessDialogLog()[0].m_templateName, "EPSOPTIONS_DIALOG");
}

TEST_F(OptionDialogsTest, PathOptionsTakeAResolutionAboveZeroAndItsUnit)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> typed; // one OK after each
        int unit;                       // entry picked, -1 none
        int result;
        double resolution;
        int resolutionUnit;
        size_t boxes;
    };
    const Case cases[] = {
        {"kept as shown", {}, -1, 1, 300.0, 0, 0},
        {"new value per cm", {"118.5"}, 1, 1, 118.5, 1, 0},
        {"not a number, then a number", {"abc", "72"}, -1, 1, 72.0, 0, 1},
        {"zero refused, then cancel", {"0"}, -1, 0, 300.0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessReset();
        HarnessResetDialogs();
        double resolution = 300.0;
        int unit = 0;
        std::string shown, shownUnit, templateName;
        std::vector<std::function<void()>> steps;
        steps.push_back(
            [&]
            {
                HarnessQueueDialogScript(
                    [&](const HarnessDialog& d)
                    {
                        templateName = d.m_templateName;
                        shown = HarnessItemText(d.m_hwnd, IDC_PATH_RESOLUTION);
                        shownUnit = kiln_test::ComboTextOf(d.m_hwnd, IDC_PATH_UNIT);
                    });
            });
        for (const char* text : c.typed)
        {
            std::string t = text;
            int pick = c.unit;
            steps.push_back(
                [t, pick]
                {
                    HWND d = GetActiveWindow();
                    HarnessTypeIntoItem(d, IDC_PATH_RESOLUTION, t.c_str());
                    if (pick >= 0)
                        SendDlgItemMessageA(d, IDC_PATH_UNIT, CB_SETCURSEL, pick, 0);
                    HarnessPressOk(d);
                });
        }
        if (c.result)
            steps.push_back([] { HarnessPressOk(GetActiveWindow()); });
        else
            steps.push_back([] { HarnessPressCancel(GetActiveWindow()); });
        kiln_test::RunSteps(steps);
        EXPECT_EQ(ShowPathOptionsDialog(&resolution, &unit), c.result);
        EXPECT_EQ(templateName, "PATHOPTIONS_DIALOG");
        EXPECT_EQ(shown, "300");
        EXPECT_EQ(shownUnit, "pixels/inch");
        EXPECT_DOUBLE_EQ(resolution, c.resolution);
        EXPECT_EQ(unit, c.resolutionUnit);
        EXPECT_EQ(HarnessMessageBoxLog().size(), c.boxes);
    }
}

} // namespace
