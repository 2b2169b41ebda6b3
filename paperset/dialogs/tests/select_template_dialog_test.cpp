// The Select Template dialog on the headless screen over databases written into a scratch
// program folder: loading on the first paint, the vendor radios and the paper kinds they list,
// OK handing over a copy of the chosen template on the chosen paper, Cancel handing over
// nothing, OK greyed without a template or a paper, the preview's place, the personal
// information, Help, and the developer's deletes, export and import.
#include "paperset/dialogs/select_template_dialog.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/model/project_types.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class CDialogHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return m_artwork; }
    CString GetMissingPicturePath() override { return m_artwork + "/paper.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}

    CString m_artwork;
};

struct StyleRow
{
    const char* name;
    LONG kind;
};

std::vector<std::string> ListItems(HWND dialog, int id)
{
    std::vector<std::string> items;
    HWND list = GetDlgItem(dialog, id);
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

int Selection(HWND dialog, int id)
{
    return int(SendMessageA(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0));
}

// Queues a click on item `index` of a list box, as the user gives it.
void ClickListItem(HWND dialog, int id, int index)
{
    HWND list = GetDlgItem(dialog, id);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &centre);
    w32::HarnessClick(centre.x, centre.y);
}

bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool IsVisible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool IsChecked(HWND dialog, int id)
{
    return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

struct FieldSearch
{
    explicit FieldSearch(const char* name) : field(name) {}
    const char* field;
    CString text;
    bool found = false;
};

int FindField(CDrawable* object, void* data)
{
    auto* search = static_cast<FieldSearch*>(data);
    if (auto* text = dynamic_cast<CTextObject*>(object); text && text->GetFieldName() == search->field)
    {
        search->text = text->GetText();
        search->found = true;
    }
    return 1;
}

class SelectTemplateDialogTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1280, 960);
        m_app = std::make_unique<CWinApp>("select-template-dialog-test");
        m_app->SetRegistryKey("Venlow Software");
        RegisterPapersetResources(AfxGetInstanceHandle());
        SetModelHost(&m_host);
        RegisterModelClasses();
        w32test::ScriptMessageBoxes(&m_boxes, &m_answers);
        m_savedProgramDir = g_programDir;
        g_programDir = m_folder.Path().c_str();
        // Every paper shows the one picture of the artwork folder.
        m_folder.MakeFolder("art");
        m_folder.WriteFile("art/paper.wmf", w32test::RectangleMetafile());
        m_host.m_artwork = m_folder.File("art").c_str();
        WriteProfileText("Personal", "YourName", "Jane Quill");
        m_app->WriteProfileInt("Settings", "LastPaperSource", 0);

        WriteStyles("beaver.sty", {{"No Paper Style", 0},
                                   {"Linen;Beaver Prints", 0},
                                   {"Poster;Beaver Prints", 3},
                                   {"Gilded;Beaver Prints", 1},
                                   {"Banner;Beaver Prints", 3}});
        WriteStyles("larchmere.sty", {{"No Paper Style", 0}, {"Larch Sign", 3}, {"Larch Card", 2}});
        WriteStyles("southw.sty", {{"No Paper Style", 0}, {"Bond", 0}});
        WriteStyles("peacetr.sty", {{"No Paper Style", 0}, {"Green Sign;Peacetree", 3}, {"Leaf Sign", 3}});
        WriteStyles("printabl.sty", {{"No Paper Style", 0}, {"Print Award", 1}});
        WriteTemplates("Signs.tpl", {MakeSign("Big Sign"), MakeSign("Small Sign")});
        WriteTemplates("Certifs.tpl", {MakeAward("Award of Merit")});
        WriteTemplates("Ppsetry.tpl", {MakeLetterhead("Classic Letterhead")});
        WriteTemplates("Buscards.tpl", {MakeCard("Classic Card")});
    }
    void TearDown() override
    {
        g_programDir = m_savedProgramDir;
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    std::string File(const char* name) const { return m_folder.File(name); }

    void WriteStyles(const char* file, std::initializer_list<StyleRow> rows)
    {
        CPaperStyleDatabase db;
        for (const StyleRow& row : rows)
        {
            auto* style = new CPaperStyle();
            style->ShortName = row.name;
            style->ProjectType = row.kind;
            style->Path1 = ".\\paper.wmf";
            const CRuntimeClass* geometry[] = {nullptr, RUNTIME_CLASS(CAwardProject),
                                               RUNTIME_CLASS(CBusinessCardProject), RUNTIME_CLASS(CSignProject)};
            style->SetDefaults(geometry[row.kind]);
            ASSERT_TRUE(db.AddPaperStyle(style));
        }
        ASSERT_TRUE(db.SavePaperStyles(File(file).c_str()));
    }
    void WriteTemplates(const char* file, std::initializer_list<CProject*> projects)
    {
        CTemplateDatabase db;
        for (CProject* project : projects)
        {
            db.m_templateArray.SetAt(db.m_templateCount, project);
            ++db.m_templateCount;
        }
        ASSERT_TRUE(db.SaveTemplates(File(file).c_str()));
    }
    static CProject* MakeSign(const char* name)
    {
        auto* sign = new CSignProject();
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CSignProject));
        sign->SetPaperStyle(&style);
        sign->CreateDefaultContents();
        sign->SetName(name);
        return sign;
    }
    static CProject* MakeAward(const char* name)
    {
        auto* award = new CAwardProject();
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CAwardProject));
        award->SetPaperStyle(&style);
        award->CreateDefaultContents();
        award->SetName(name);
        return award;
    }
    static CProject* MakeCard(const char* name)
    {
        auto* card = new CBusinessCardProject();
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
        card->SetPaperStyle(&style);
        card->CreateDefaultContents();
        card->SetName(name);
        return card;
    }
    static CProject* MakeLetterhead(const char* name)
    {
        auto* set = new CPaperProject();
        set->SetLetterhead(new CLetterProject());
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CPaperProject));
        set->SetPaperStyle(&style);
        set->CreateDefaultContents();
        set->SetName(name);
        return set;
    }

    // Runs the dialog with the steps, each once the input of the previous one was taken.
    INT_PTR Run(CSelectTemplateDlg& dialog, std::function<std::vector<std::function<void()>>(HWND)> steps)
    {
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) { w32test::RunSteps(steps(d.m_hwnd)); });
        return dialog.DoModal();
    }

    std::vector<std::string> Stored(const char* file)
    {
        std::vector<std::string> names;
        CPaperStyleDatabase db;
        if (db.LoadPaperStyles(file))
            for (int i = 0; i < db.m_paperStyleCount; ++i)
                names.push_back(std::string(db.GetPaperStyle(i)->ShortName));
        return names;
    }

    w32test::CScratchFolder m_folder{"select-template"};
    std::unique_ptr<CWinApp> m_app;
    CDialogHost m_host;
    CString m_savedProgramDir;
    std::vector<std::string> m_boxes;
    std::vector<int> m_answers;
};

// The last vendor is checked and its styles of the project's kind listed, cut before any ";".
TEST_F(SelectTemplateDialogTest, TheLastVendorIsCheckedAndItsStylesOfTheKindListed)
{
    const struct {
        const char* name;
        const CRuntimeClass* projectClass;
        int vendor;
        int radio;
        std::vector<std::string> templates;
        std::vector<std::string> papers;
    } cases[] = {
        {"sign at Peacetree", RUNTIME_CLASS(CSignProject), 3, IDC_SOURCE_PEACETREE, {"Big Sign", "Small Sign"},
         {"Green Sign", "Leaf Sign"}},
        {"sign at Beaver", RUNTIME_CLASS(CSignProject), 0, IDC_SOURCE_BEAVER, {"Big Sign", "Small Sign"},
         {"Poster", "Banner"}},
        {"letterhead", RUNTIME_CLASS(CPaperProject), 0, IDC_SOURCE_BEAVER, {"Classic Letterhead"},
         {"No Paper Style", "Linen"}},
        {"business card", RUNTIME_CLASS(CBusinessCardProject), 1, IDC_SOURCE_LARCHMERE, {"Classic Card"},
         {"No Paper Style"}},
        {"certificate", RUNTIME_CLASS(CAwardProject), 4, IDC_SOURCE_PRINTABLE, {"Award of Merit"}, {"Print Award"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_app->WriteProfileInt("Settings", "LastPaperSource", c.vendor);
        CSelectTemplateDlg dialog(c.projectClass, IDD_SELECT_TEMPLATE);
        std::vector<std::string> templates, papers;
        bool checked = false, loading = true, preview = false, ok = false;
        int templateSelection = -1, paperSelection = -1;
        EXPECT_EQ(Run(dialog,
                      [&](HWND h) {
                          return std::vector<std::function<void()>>{[&, h] {
                              templates = ListItems(h, IDC_TEMPLATE_LIST);
                              papers = ListItems(h, IDC_PAPER_LIST);
                              templateSelection = Selection(h, IDC_TEMPLATE_LIST);
                              paperSelection = Selection(h, IDC_PAPER_LIST);
                              checked = IsChecked(h, c.radio);
                              loading = IsVisible(h, IDC_TEMPLATE_LOADING);
                              preview = IsVisible(h, IDC_PREVIEW_BUTTON);
                              ok = IsEnabled(h, IDOK);
                              w32::HarnessPressCancel(h);
                          }};
                      }),
                  IDCANCEL);
        EXPECT_EQ(templates, c.templates);
        EXPECT_EQ(papers, c.papers);
        EXPECT_EQ(templateSelection, 0);
        EXPECT_EQ(paperSelection, 0);
        EXPECT_TRUE(checked);
        EXPECT_FALSE(loading);
        EXPECT_TRUE(preview);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(m_boxes.empty());
    }
}

// A click on a vendor lists its styles and is remembered at once, also when the dialog is then
// cancelled; Cancel hands over nothing and leaves nothing loaded.
TEST_F(SelectTemplateDialogTest, VendorRadiosSwitchThePaperListAndCancelGivesNothing)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE);
    std::vector<std::string> before, larchmere, peacetree;
    EXPECT_EQ(Run(dialog,
                  [&](HWND h) {
                      return std::vector<std::function<void()>>{
                          [&, h] {
                              before = ListItems(h, IDC_PAPER_LIST);
                              w32::HarnessClickItem(h, IDC_SOURCE_LARCHMERE);
                          },
                          [&, h] {
                              larchmere = ListItems(h, IDC_PAPER_LIST);
                              EXPECT_TRUE(IsChecked(h, IDC_SOURCE_LARCHMERE));
                              EXPECT_FALSE(IsChecked(h, IDC_SOURCE_BEAVER));
                              w32::HarnessClickItem(h, IDC_SOURCE_PEACETREE);
                          },
                          [&, h] {
                              peacetree = ListItems(h, IDC_PAPER_LIST);
                              w32::HarnessPressCancel(h);
                          },
                      };
                  }),
              IDCANCEL);
    EXPECT_EQ(before, (std::vector<std::string>{"Poster", "Banner"}));
    EXPECT_EQ(larchmere, (std::vector<std::string>{"Larch Sign"}));
    EXPECT_EQ(peacetree, (std::vector<std::string>{"Green Sign", "Leaf Sign"}));
    EXPECT_EQ(m_app->GetProfileInt("Settings", "LastPaperSource", -1), 3u);
    EXPECT_EQ(dialog.m_result, nullptr);
    EXPECT_EQ(dialog.m_templates.m_templateCount, 0);
    EXPECT_EQ(dialog.m_styles.m_paperStyleCount, 0);
}

TEST_F(SelectTemplateDialogTest, OkGivesACopyOfTheChosenTemplateOnTheChosenPaper)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE);
    CProject* shown = nullptr;
    EXPECT_EQ(Run(dialog,
                  [&](HWND h) {
                      return std::vector<std::function<void()>>{
                          [h] { w32::HarnessClickItem(h, IDC_SOURCE_PEACETREE); },
                          [h] { ClickListItem(h, IDC_TEMPLATE_LIST, 1); },
                          [h] { ClickListItem(h, IDC_PAPER_LIST, 1); },
                          [&, h] {
                              shown = dialog.m_template;
                              EXPECT_EQ(Selection(h, IDC_TEMPLATE_LIST), 1);
                              EXPECT_EQ(Selection(h, IDC_PAPER_LIST), 1);
                              w32::HarnessPressOk(h);
                          },
                      };
                  }),
              IDOK);
    std::unique_ptr<CProject> result(dialog.m_result);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result.get(), shown);
    EXPECT_TRUE(result->IsKindOf(RUNTIME_CLASS(CSignProject)));
    EXPECT_EQ(result->GetName(), "Small Sign");
    ASSERT_NE(result->GetPaperStyle(), nullptr);
    EXPECT_EQ(result->GetPaperStyle()->ShortName, "Leaf Sign");
    EXPECT_EQ(result->GetPaperStyle()->Source, "peacetr.sty");
    // Nothing of the databases stays loaded.
    EXPECT_EQ(dialog.m_templates.m_templateCount, 0);
    EXPECT_EQ(dialog.m_styles.m_paperStyleCount, 0);
    EXPECT_EQ(dialog.m_preview.m_object, nullptr);
}

// With no template, or no paper of the listed kind, OK is greyed and Enter hands over nothing.
TEST_F(SelectTemplateDialogTest, WithoutATemplateOrAPaperOkIsGreyed)
{
    WriteTemplates("Logos.tpl", {});
    const struct {
        const char* name;
        const CRuntimeClass* projectClass;
        int vendor;
    } cases[] = {
        {"no sign paper at Southworth", RUNTIME_CLASS(CSignProject), 2},
        {"an empty template database", RUNTIME_CLASS(CLogoProject), 0},
        {"no vendor", RUNTIME_CLASS(CSignProject), 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_app->WriteProfileInt("Settings", "LastPaperSource", c.vendor);
        CSelectTemplateDlg dialog(c.projectClass, IDD_SELECT_TEMPLATE);
        bool ok = true;
        INT_PTR result = Run(dialog, [&](HWND h) {
            return std::vector<std::function<void()>>{
                [&, h] {
                    ok = IsEnabled(h, IDOK);
                    w32::HarnessKeyPress(VK_RETURN);
                },
                [&, h] {
                    EXPECT_TRUE(IsWindow(h));
                    w32::HarnessPressCancel(h);
                },
            };
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(ok);
        EXPECT_EQ(dialog.m_result, nullptr);
    }
}

// A landscape certificate lies level with the template list at 90% of the group's width; a
// portrait sign is centred in the group at 90% of its height.
TEST_F(SelectTemplateDialogTest, ThePreviewTakesThePagesProportionsInsideThePreviewGroup)
{
    const struct {
        const CRuntimeClass* projectClass;
        int vendor;
        bool landscape;
    } cases[] = {{RUNTIME_CLASS(CAwardProject), 4, true}, {RUNTIME_CLASS(CSignProject), 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.projectClass->m_lpszClassName);
        m_app->WriteProfileInt("Settings", "LastPaperSource", c.vendor);
        CSelectTemplateDlg dialog(c.projectClass, IDD_SELECT_TEMPLATE);
        RECT group{}, preview{}, list{};
        Run(dialog, [&](HWND h) {
            return std::vector<std::function<void()>>{[&, h] {
                GetWindowRect(GetDlgItem(h, IDC_TEMPLATE_PREVIEW_GROUP), &group);
                GetWindowRect(GetDlgItem(h, IDC_PREVIEW_BUTTON), &preview);
                GetWindowRect(GetDlgItem(h, IDC_TEMPLATE_LIST), &list);
                w32::HarnessPressCancel(h);
            }};
        });
        int width = preview.right - preview.left;
        int height = preview.bottom - preview.top;
        EXPECT_NEAR((preview.left + preview.right) / 2.0, (group.left + group.right) / 2.0, 1.0);
        EXPECT_GT(preview.left, group.left);
        EXPECT_LT(preview.right, group.right);
        EXPECT_GT(preview.top, group.top);
        EXPECT_LT(preview.bottom, group.bottom);
        if (c.landscape)
        {
            EXPECT_NEAR(width, 0.9 * (group.right - group.left), 1.0);
            EXPECT_EQ(preview.top, list.top);
            EXPECT_NEAR(double(width) / height, 11.0 / 8.5, 0.03);
        }
        else
        {
            EXPECT_NEAR(height, 0.9 * (group.bottom - group.top), 1.0);
            EXPECT_NEAR((preview.top + preview.bottom) / 2.0, (group.top + group.bottom) / 2.0, 1.0);
            EXPECT_NEAR(double(width) / height, 8.5 / 11.0, 0.03);
        }
    }
}

// The template shows the user's personal information, and Personalize changes it; the button
// is there for letterhead sets only.
TEST_F(SelectTemplateDialogTest, TheTemplateCarriesThePersonalInformation)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CPaperProject), IDD_SELECT_TEMPLATE);
    FieldSearch before{"YourName"};
    EXPECT_EQ(Run(dialog,
                  [&](HWND h) {
                      return std::vector<std::function<void()>>{
                          [&, h] {
                              EXPECT_TRUE(IsVisible(h, IDC_TEMPLATE_PERSONALIZE));
                              dialog.m_template->GetCurrentPage()->ForEach(FindField, &before);
                              // The typing and the press queue in order behind each other.
                              w32::HarnessQueueDialogScript([](const w32::HarnessDialog& p) {
                                  w32::HarnessTypeIntoItem(p.m_hwnd, IDC_PERSONAL_YOUR_NAME, "Ann Other");
                                  w32::HarnessPressOk(p.m_hwnd);
                              });
                              w32::HarnessClickItem(h, IDC_TEMPLATE_PERSONALIZE);
                          },
                          [h] { w32::HarnessPressOk(h); },
                      };
                  }),
              IDOK);
    EXPECT_TRUE(before.found);
    EXPECT_EQ(before.text, "Jane Quill");
    std::unique_ptr<CProject> result(dialog.m_result);
    ASSERT_NE(result, nullptr);
    FieldSearch after{"YourName"};
    result->GetCurrentPage()->ForEach(FindField, &after);
    EXPECT_EQ(after.text, "Ann Other");
    EXPECT_EQ(std::string(GetProfileText("Personal", "YourName", "")), "Ann Other");

    CSelectTemplateDlg sign(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE);
    bool shown = true;
    Run(sign, [&](HWND h) {
        return std::vector<std::function<void()>>{[&, h] {
            shown = IsVisible(h, IDC_TEMPLATE_PERSONALIZE);
            w32::HarnessPressCancel(h);
        }};
    });
    EXPECT_FALSE(shown);
}

TEST_F(SelectTemplateDialogTest, HelpAsksForTheDialogsContextInBothTemplates)
{
    for (UINT id : {UINT(IDD_SELECT_TEMPLATE), UINT(IDD_SELECT_TEMPLATE_DEV)})
    {
        w32::HarnessResetHelpLog();
        CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), id);
        Run(dialog, [](HWND h) {
            return std::vector<std::function<void()>>{
                [h] { w32::HarnessClickItem(h, IDC_TEMPLATE_HELP); },
                [h] { w32::HarnessPressCancel(h); },
            };
        });
        ASSERT_EQ(w32::HarnessHelpLog().size(), 1u) << id;
        EXPECT_EQ(w32::HarnessHelpLog()[0].m_command, UINT(HELP_CONTEXT));
        EXPECT_EQ(w32::HarnessHelpLog()[0].m_data, ULONG_PTR(0x200B7));
    }
}

// The developer's template: Add and Edit are offered; the only template and "No Paper Style"
// cannot be deleted.
TEST_F(SelectTemplateDialogTest, TheOnlyTemplateAndThePlaceholderStyleAreNotDeleted)
{
    const std::vector<BYTE> templates = w32test::ReadFileBytes(File("Ppsetry.tpl"));
    const std::vector<BYTE> styles = w32test::ReadFileBytes(File("beaver.sty"));
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CPaperProject), IDD_SELECT_TEMPLATE_DEV);
    bool add = true, edit = true;
    Run(dialog, [&](HWND h) {
        return std::vector<std::function<void()>>{
            [&, h] {
                add = IsEnabled(h, IDC_DEV_ADD_PAPER);
                edit = IsEnabled(h, IDC_DEV_EDIT_PAPER);
                w32::HarnessClickItem(h, IDC_DEV_DELETE_TEMPLATE);
            },
            [h] { w32::HarnessClickItem(h, IDC_DEV_DELETE_PAPER); },
            [h] { w32::HarnessPressCancel(h); },
        };
    });
    EXPECT_TRUE(add);
    EXPECT_TRUE(edit);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Cannot delete this template.", "Cannot delete this paper style."}));
    EXPECT_EQ(w32test::ReadFileBytes(File("Ppsetry.tpl")), templates);
    EXPECT_EQ(w32test::ReadFileBytes(File("beaver.sty")), styles);
}

// Over styles of several kinds the style deleted is the one at the list's place among its kind.
TEST_F(SelectTemplateDialogTest, DeletingAPaperStyleRemovesExactlyThatStyle)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    std::vector<std::string> listed;
    m_answers = {IDCANCEL, IDOK};
    Run(dialog, [&](HWND h) {
        return std::vector<std::function<void()>>{
            [h] { ClickListItem(h, IDC_PAPER_LIST, 1); },
            [h] { w32::HarnessClickItem(h, IDC_DEV_DELETE_PAPER); },
            [h] { w32::HarnessClickItem(h, IDC_DEV_DELETE_PAPER); },
            [&, h] {
                listed = ListItems(h, IDC_PAPER_LIST);
                EXPECT_EQ(Selection(h, IDC_PAPER_LIST), 0);
                w32::HarnessPressCancel(h);
            },
        };
    });
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Are you sure you want to delete paper style Banner;Beaver Prints?",
                                                 "Are you sure you want to delete paper style Banner;Beaver Prints?"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"Poster"}));
    EXPECT_EQ(Stored("beaver.sty"),
              (std::vector<std::string>{"No Paper Style", "Linen;Beaver Prints", "Poster;Beaver Prints",
                                        "Gilded;Beaver Prints"}));
    EXPECT_TRUE(std::filesystem::exists(File("beaver.st1")));
}

TEST_F(SelectTemplateDialogTest, DeletingATemplateSavesTheRestAndShowsTheNext)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    std::vector<std::string> listed;
    CString shown;
    m_answers = {IDOK};
    EXPECT_EQ(Run(dialog,
                  [&](HWND h) {
                      return std::vector<std::function<void()>>{
                          [h] { w32::HarnessClickItem(h, IDC_DEV_DELETE_TEMPLATE); },
                          [&, h] {
                              listed = ListItems(h, IDC_TEMPLATE_LIST);
                              shown = dialog.m_template ? dialog.m_template->GetName() : CString();
                              w32::HarnessPressOk(h);
                          },
                      };
                  }),
              IDOK);
    std::unique_ptr<CProject> result(dialog.m_result);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Are you sure you want to delete template Big Sign?"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"Small Sign"}));
    EXPECT_EQ(shown, "Small Sign");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetName(), "Small Sign");
    // The template shown after the delete carries the paper chosen.
    ASSERT_NE(result->GetPaperStyle(), nullptr);
    EXPECT_EQ(result->GetPaperStyle()->ShortName, "Poster;Beaver Prints");
    CTemplateDatabase db;
    ASSERT_NE(db.LoadTemplates(RUNTIME_CLASS(CSignProject)), "");
    ASSERT_EQ(db.m_templateCount, 1);
    EXPECT_EQ(db.GetTemplate(0)->GetName(), "Small Sign");
}

// What Add and Edit do with the paper style editor's result: the style listed, shown and
// saved; with every slot taken the added style is refused and nothing saved.
TEST_F(SelectTemplateDialogTest, AStyleFromThePaperStyleEditorIsListedShownAndSaved)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    std::vector<std::string> added, edited;
    int addedSelection = -1;
    CString shown;
    Run(dialog, [&](HWND h) {
        return std::vector<std::function<void()>>{[&, h] {
            auto* style = new CPaperStyle();
            style->SetDefaults(RUNTIME_CLASS(CSignProject));
            style->ShortName = "Added;Beaver Prints";
            style->Path1 = ".\\paper.wmf";
            EXPECT_TRUE(dialog.AppendPaperStyle(style));
            added = ListItems(h, IDC_PAPER_LIST);
            addedSelection = Selection(h, IDC_PAPER_LIST);
            shown = dialog.m_template->GetPaperStyle()->ShortName;

            CPaperStyle changed(*dialog.m_styles.FindPaperStyle(0, PAPER_KIND_SIGN, nullptr));
            changed.ShortName = "Renamed;Beaver Prints";
            EXPECT_TRUE(dialog.StoreEditedPaperStyle(0, changed));
            EXPECT_FALSE(dialog.StoreEditedPaperStyle(7, changed));
            edited = ListItems(h, IDC_PAPER_LIST);
            w32::HarnessPressCancel(h);
        }};
    });
    EXPECT_EQ(added, (std::vector<std::string>{"Poster", "Banner", "Added"}));
    EXPECT_EQ(addedSelection, 2);
    EXPECT_EQ(shown, "Added;Beaver Prints");
    EXPECT_EQ(edited, (std::vector<std::string>{"Renamed", "Banner", "Added"}));
    EXPECT_EQ(Stored("beaver.sty"),
              (std::vector<std::string>{"No Paper Style", "Linen;Beaver Prints", "Renamed;Beaver Prints",
                                        "Gilded;Beaver Prints", "Banner;Beaver Prints", "Added;Beaver Prints"}));

    std::vector<StyleRow> rows(DATABASE_SLOT_COUNT, StyleRow{"Filler", 3});
    {
        CPaperStyleDatabase full;
        for (const StyleRow& row : rows)
        {
            auto* style = new CPaperStyle();
            style->ShortName = row.name;
            style->ProjectType = row.kind;
            ASSERT_TRUE(full.AddPaperStyle(style));
        }
        ASSERT_TRUE(full.SavePaperStyles(File("southw.sty").c_str()));
    }
    const std::vector<BYTE> before = w32test::ReadFileBytes(File("southw.sty"));
    m_app->WriteProfileInt("Settings", "LastPaperSource", 2);
    CSelectTemplateDlg second(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    BOOL appended = TRUE;
    Run(second, [&](HWND h) {
        return std::vector<std::function<void()>>{[&, h] {
            appended = second.AppendPaperStyle(new CPaperStyle());
            EXPECT_EQ(second.m_styles.m_paperStyleCount, DATABASE_SLOT_COUNT);
            w32::HarnessPressCancel(h);
        }};
    });
    EXPECT_FALSE(appended);
    EXPECT_EQ(w32test::ReadFileBytes(File("southw.sty")), before);
}

// Add and Edit run the paper style editor: Add asks again while the picture named does not
// exist, Cancel there adds nothing, and Edit stores what the editor changed.
TEST_F(SelectTemplateDialogTest, AddAndEditRunThePaperStyleEditor)
{
    const std::vector<BYTE> before = w32test::ReadFileBytes(File("beaver.sty"));
    {
        CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
        Run(dialog, [&](HWND h) {
            return std::vector<std::function<void()>>{[&, h] {
                w32::HarnessQueueDialogScript([](const w32::HarnessDialog& e) { w32::HarnessPressCancel(e.m_hwnd); });
                w32::HarnessClickItem(h, IDC_DEV_ADD_PAPER);
            },
                                                      [h] { w32::HarnessPressCancel(h); }};
        });
    }
    EXPECT_EQ(w32test::ReadFileBytes(File("beaver.sty")), before);

    m_boxes.clear();
    m_answers = {IDOK};
    int editorRuns = 0;
    std::vector<std::string> added, edited;
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    auto editorTyping = [&](const char* name, const char* path) {
        return [&, name, path](const w32::HarnessDialog& e) {
            ++editorRuns;
            // Set at once: the steps of the outer dialog hold the one idle hook, so the editor
            // cannot wait for typed keys between its boxes.
            HWND d = e.m_hwnd;
            ::SetDlgItemTextA(d, IDC_STYLE_SHORT_NAME, name);
            ::SetDlgItemTextA(d, IDC_STYLE_PATH, path);
            w32::HarnessPressOk(d);
        };
    };
    Run(dialog, [&](HWND h) {
        return std::vector<std::function<void()>>{
            [&, h] {
                // The first answer names a picture that is not there: the editor comes again.
                w32::HarnessQueueDialogScript(editorTyping("Fresh;Beaver Prints", ".\\missing.wmf"));
                w32::HarnessQueueDialogScript(editorTyping("Fresh;Beaver Prints", ".\\paper.wmf"));
                w32::HarnessClickItem(h, IDC_DEV_ADD_PAPER);
            },
            [&, h] {
                added = ListItems(h, IDC_PAPER_LIST);
                ::SendMessageA(::GetDlgItem(h, IDC_PAPER_LIST), LB_SETCURSEL, 1, 0);
                w32::HarnessQueueDialogScript(editorTyping("Flag;Beaver Prints", ".\\paper.wmf"));
                w32::HarnessClickItem(h, IDC_DEV_EDIT_PAPER);
            },
            [&, h] {
                edited = ListItems(h, IDC_PAPER_LIST);
                w32::HarnessPressCancel(h);
            },
        };
    });
    EXPECT_EQ(editorRuns, 3);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Could not open paper file: .\\missing.wmf.");
    EXPECT_EQ(added, (std::vector<std::string>{"Poster", "Banner", "Fresh"}));
    EXPECT_EQ(edited, (std::vector<std::string>{"Poster", "Flag", "Fresh"}));
    EXPECT_EQ(Stored("beaver.sty"),
              (std::vector<std::string>{"No Paper Style", "Linen;Beaver Prints", "Poster;Beaver Prints",
                                        "Gilded;Beaver Prints", "Flag;Beaver Prints", "Fresh;Beaver Prints"}));
}

TEST_F(SelectTemplateDialogTest, NewIsNotOffered)
{
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    Run(dialog, [](HWND h) {
        return std::vector<std::function<void()>>{
            [h] { w32::HarnessClickItem(h, IDC_DEV_NEW); },
            [h] { w32::HarnessPressCancel(h); },
        };
    });
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Sorry not implemented"}));
}

// Beaver's styles exported and imported into Larchmere: the list shows them, the database holds
// them and its backup the styles it had before.
TEST_F(SelectTemplateDialogTest, ExportThenImportCopiesAVendorsStyles)
{
    const std::vector<BYTE> larchmere = w32test::ReadFileBytes(File("larchmere.sty"));
    const std::string dat = File("beaver.dat");
    CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
    std::vector<std::string> imported;
    std::vector<std::string> captions;
    m_answers = {IDOK};
    Run(dialog, [&](HWND h) {
        return std::vector<std::function<void()>>{
            [&, h] {
                w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& f) {
                    captions.push_back(f.m_caption);
                    w32::HarnessFileDialogChoose(f.m_hwnd, dat.c_str());
                });
                w32::HarnessClickItem(h, IDC_DEV_EXPORT);
            },
            [h] { w32::HarnessClickItem(h, IDC_SOURCE_LARCHMERE); },
            [&, h] {
                w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& f) {
                    captions.push_back(f.m_caption);
                    w32::HarnessFileDialogChoose(f.m_hwnd, dat.c_str());
                });
                w32::HarnessClickItem(h, IDC_DEV_IMPORT);
            },
            [&, h] {
                imported = ListItems(h, IDC_PAPER_LIST);
                w32::HarnessPressCancel(h);
            },
        };
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Export Paper Style Database", "Import Paper Style Database"}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Are you sure you want to replace all\npaper records in the current paper file with these\n"
                          "imported records?");
    EXPECT_EQ(GetPrivateProfileIntA("PaperStyles", "Count", 0, dat.c_str()), 5u);
    EXPECT_EQ(imported, (std::vector<std::string>{"Poster", "Banner"}));
    EXPECT_EQ(Stored("larchmere.sty"), Stored("beaver.sty"));
    EXPECT_EQ(w32test::ReadFileBytes(File("larchmere.st1")), larchmere);
}

// A damaged exchange file is reported and changes nothing; a refused question imports nothing.
TEST_F(SelectTemplateDialogTest, ADamagedOrRefusedImportLeavesTheDatabase)
{
    std::ofstream(File("cut.dat")) << "[PaperStyles]\nCount=1\n1=Cut,NoPath,1,2\n";
    CPaperStyle good;
    good.ShortName = "Fresh";
    WritePrivateProfileStringA("PaperStyles", "1", good.FormatRecord(), File("good.dat").c_str());
    const std::vector<BYTE> styles = w32test::ReadFileBytes(File("beaver.sty"));
    const std::vector<BYTE> backup = w32test::ReadFileBytes(File("beaver.st1"));
    const struct {
        const char* name;
        const char* file;
        std::vector<int> answers;
        std::vector<std::string> boxes;
    } cases[] = {
        {"cut record", "cut.dat", {IDOK},
         {"Are you sure you want to replace all\npaper records in the current paper file with these\nimported records?",
          "Could not open paper style exchange file: " + File("cut.dat") + "."}},
        {"question refused", "good.dat", {IDCANCEL},
         {"Are you sure you want to replace all\npaper records in the current paper file with these\nimported records?"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers = c.answers;
        const std::string path = File(c.file);
        CSelectTemplateDlg dialog(RUNTIME_CLASS(CSignProject), IDD_SELECT_TEMPLATE_DEV);
        std::vector<std::string> listed;
        Run(dialog, [&](HWND h) {
            return std::vector<std::function<void()>>{
                [&, h] {
                    w32::HarnessQueueDialogScript(
                        [&](const w32::HarnessDialog& f) { w32::HarnessFileDialogChoose(f.m_hwnd, path.c_str()); });
                    w32::HarnessClickItem(h, IDC_DEV_IMPORT);
                },
                [&, h] {
                    listed = ListItems(h, IDC_PAPER_LIST);
                    w32::HarnessPressCancel(h);
                },
            };
        });
        EXPECT_EQ(m_boxes, c.boxes);
        EXPECT_EQ(listed, (std::vector<std::string>{"Poster", "Banner"}));
        EXPECT_EQ(w32test::ReadFileBytes(File("beaver.sty")), styles);
        EXPECT_EQ(w32test::ReadFileBytes(File("beaver.st1")), backup);
    }
}

} // namespace
