// Paper style records and their text form, the paper style and template databases with
// their backups, and the ".dat" exchange file.
#include "projects_test_support.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/template_db.h"

using namespace projects_test;

namespace
{

class DatabaseTest : public ProjectsTest {
protected:
    CPaperStyle* NewStyle(const char* name, LONG kind)
    {
        CPaperStyle* style = new CPaperStyle();
        style->ShortName = name;
        style->ProjectType = kind;
        return style;
    }
    void FillStyles(CPaperStyleDatabase& db, std::initializer_list<LONG> kinds)
    {
        int i = 0;
        for (LONG kind : kinds)
        {
            CString name;
            name.Format("Style %d", i++);
            ASSERT_TRUE(db.AddPaperStyle(NewStyle(name, kind)));
        }
    }
    CProject* NewTemplate(const char* name)
    {
        CAwardProject* project = new CAwardProject();
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CAwardProject));
        project->SetPaperStyle(&style);
        project->SetName(name);
        return project;
    }
    // A template database of the certificate class with the given names.
    void WriteTemplates(std::initializer_list<const char*> names)
    {
        CTemplateDatabase db(&m_ui);
        for (const char* name : names)
        {
            db.m_templateArray.SetAt(db.m_templateCount, NewTemplate(name));
            ++db.m_templateCount;
        }
        ASSERT_TRUE(db.SaveTemplates(Path("Certifs.tpl").c_str()));
    }
};

TEST_F(DatabaseTest, DefaultsPerProjectClass)
{
    const struct {
        const CRuntimeClass* cls;
        CDoubleRect ps1, ps2, mg1;
        LONG kind;
        BOOL landscape;
        CPoint grid;
    } cases[] = {
        {nullptr, {0, 0, 8.5, 11}, {0, 0, 9.5, 4.125}, {0.25, 0.25, 0.25, 0.5}, 0, FALSE, {1, 1}},
        {RUNTIME_CLASS(CPaperProject), {0, 0, 8.5, 11}, {0, 0, 9.5, 4.125}, {0.25, 0.25, 0.25, 0.5}, 0, FALSE, {1, 1}},
        {RUNTIME_CLASS(CBusinessCardProject), {0, 0, 3.25, 2}, {0, 0, 3.25, 2}, {0, 0, 0, 0}, 2, FALSE, {2, 5}},
        {RUNTIME_CLASS(CAwardProject), {0, 0, 11, 8.5}, {0, 0, 11, 8.5}, {0.25, 0.25, 0.5, 0.25}, 1, TRUE, {1, 1}},
        {RUNTIME_CLASS(CSignProject), {0, 0, 8.5, 11}, {0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.5}, 3, FALSE, {1, 1}},
        {RUNTIME_CLASS(CLogoProject), {0, 0, 8.5, 5.5}, {0, 0, 8.5, 5.5}, {0.25, 0.25, 0.25, 0.25}, 0, FALSE, {1, 1}},
        {RUNTIME_CLASS(CWebSiteProject), {0, 0, 8, 8}, {0, 0, 8, 8}, {0.25, 0.25, 0.25, 0.25}, 0, FALSE, {1, 1}},
        {RUNTIME_CLASS(CImagemapProject), {0, 0, 8, 8}, {0, 0, 8, 8}, {0.25, 0.25, 0.25, 0.25}, 0, FALSE, {1, 1}},
        {RUNTIME_CLASS(CBusinessCardPrintPrj), {0, 0, 8.5, 11}, {0, 0, 9.5, 4.125}, {0.25, 0.25, 0.25, 0.5}, 0, FALSE, {1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cls ? c.cls->m_lpszClassName : "none");
        CPaperStyle style;
        style.ShortName = "Kept";
        style.Printable = TRUE;
        style.CornerType = 4;
        style.Spaces = CDoublePoint(1, 1);
        style.SetDefaults(c.cls);
        EXPECT_EQ(style.ps1, c.ps1);
        EXPECT_EQ(style.ps2, c.ps2);
        EXPECT_EQ(style.mg1, c.mg1);
        EXPECT_EQ(style.bs, c.ps1);
        EXPECT_EQ(style.ProjectType, c.kind);
        EXPECT_EQ(style.Landscape, c.landscape);
        EXPECT_EQ(style.RowCol, c.grid);
        EXPECT_EQ(style.Spaces, CDoublePoint(0, 0));
        EXPECT_EQ(style.Printable, FALSE);
        EXPECT_EQ(style.CornerType, 0);
        EXPECT_EQ(style.ShortName, "Kept");
    }
}

TEST_F(DatabaseTest, DefaultStyleFormatsAsThirtyNineFields)
{
    CPaperStyle style;
    EXPECT_EQ(std::string(style.FormatRecord()),
              "No Paper Style,NoPath,"
              "0.000000,0.000000,8.500000,11.000000,"
              "0.000000,0.000000,9.500000,4.125000,"
              "0.000000,0.000000,3.250000,2.000000,"
              "0.000000,0.000000,8.500000,11.000000,"
              "0.250000,0.250000,0.250000,0.500000,"
              "0.000000,0.000000,0.000000,0.000000,"
              "0.000000,0.000000,0.000000,0.000000,"
              "0,0,0,,1,1,0.000000,0.000000,0");
    std::string header(CPaperStyle::FormatHeader());
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 38);
    EXPECT_NE(header.find("Spaces.x,Spaces.x,CornerType"), std::string::npos);
}

TEST_F(DatabaseTest, RecordLineRoundTripsEveryField)
{
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    style.ShortName = "Card;Gold";
    style.Path1 = " backgrnd\\card.jpg";
    style.Source = "southw.sty";
    style.mg3 = CDoubleRect(0.1234567, 1, 2, 3);
    style.Printable = TRUE;
    style.Spaces = CDoublePoint(0.25, 0.5);
    style.CornerType = 9;
    CPaperStyle back;
    back.ParseRecord(style.FormatRecord());
    EXPECT_EQ(back.ShortName, "Card;Gold");
    EXPECT_EQ(back.Path1, " backgrnd\\card.jpg");
    EXPECT_EQ(back.Source, "southw.sty");
    EXPECT_EQ(back.ps1, style.ps1);
    EXPECT_DOUBLE_EQ(back.mg3.left, 0.123457);
    EXPECT_EQ(back.ProjectType, PAPER_KIND_BUSINESS_CARD);
    EXPECT_EQ(back.Printable, TRUE);
    EXPECT_EQ(back.RowCol, CPoint(2, 5));
    EXPECT_EQ(back.Spaces, CDoublePoint(0.25, 0.5));
    EXPECT_EQ(back.CornerType, 9);
    EXPECT_EQ(back.FormatRecord(), style.FormatRecord());
}

TEST_F(DatabaseTest, ShortRecordsStopAtTheirEnd)
{
    const char* lines[] = {"", "Name", "Name,Path", "Name,Path,1,2,3", "Name,Path,1,2,3,4,5,6,7,8,9,10,11,12,13,14"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        CPaperStyle style;
        style.ParseRecord(line);
        EXPECT_EQ(style.CornerType, 0);
        EXPECT_EQ(style.Source, "");
    }
    CPaperStyle style;
    style.ParseRecord("Name,Path, 1.5 ,x,3");
    EXPECT_EQ(style.ShortName, "Name");
    EXPECT_EQ(style.ps1.left, 1.5);
    EXPECT_EQ(style.ps1.top, 0.0);
    EXPECT_EQ(style.ps1.right, 3.0);
}

TEST_F(DatabaseTest, SavedStylesCountAndFiveHundredReferences)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 3, 0});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    std::vector<BYTE> bytes = ReadBytes(Path("beaver.sty"));
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 6), (std::vector<BYTE>{3, 0, 0, 0, 0xF4, 0x01}));
    // 497 null references close the file.
    ASSERT_GT(bytes.size(), 994u);
    EXPECT_TRUE(std::all_of(bytes.end() - 994, bytes.end(), [](BYTE b) { return b == 0; }));

    CPaperStyleDatabase back(&m_ui);
    ASSERT_TRUE(back.LoadPaperStyles("beaver.sty"));
    EXPECT_EQ(back.m_paperStyleCount, 3);
    EXPECT_EQ(back.GetPaperStyle(1)->ShortName, "Style 1");
    EXPECT_EQ(back.GetPaperStyle(1)->ProjectType, 3);
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(DatabaseTest, EachSaveKeepsThePreviousFileAsBackup)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("beaver.st1")));
    std::vector<BYTE> first = ReadBytes(Path("beaver.sty"));
    FillStyles(db, {3});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_EQ(ReadBytes(Path("beaver.st1")), first);
    std::vector<BYTE> second = ReadBytes(Path("beaver.sty"));
    EXPECT_NE(second, first);
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_EQ(ReadBytes(Path("beaver.st1")), second);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

TEST_F(DatabaseTest, TheBackupIsReplacedWholeNeverWrittenInPlaceOrThroughALink)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    std::vector<BYTE> first = ReadBytes(Path("beaver.sty"));
    FillStyles(db, {3});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    std::vector<BYTE> second = ReadBytes(Path("beaver.sty"));
    // A second name of the previous backup shows whether its bytes were written over.
    std::filesystem::create_hard_link(Path("beaver.st1"), Path("kept.st1"));
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_EQ(ReadBytes(Path("kept.st1")), first);
    EXPECT_EQ(ReadBytes(Path("beaver.st1")), second);
    // A link planted at the backup name is not followed to the file it names.
    WriteBytes(Path("precious.txt"), {'m', 'i', 'n', 'e'});
    std::filesystem::remove(Path("beaver.st1"));
    std::filesystem::create_symlink(Path("precious.txt"), Path("beaver.st1"));
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_EQ(ReadBytes(Path("precious.txt")), (std::vector<BYTE>{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(std::filesystem::is_symlink(Path("beaver.st1")));
    EXPECT_EQ(ReadBytes(Path("beaver.st1")), second);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4); // database, backup, its second name, the user's file
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(DatabaseTest, FindCountsOnlyStylesOfTheKind)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 3, 0, 3});
    UINT index = 77;
    CPaperStyle* style = db.FindPaperStyle(1, 3, &index);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->ShortName, "Style 3");
    EXPECT_EQ(index, 3u);
    index = 77;
    EXPECT_EQ(db.FindPaperStyle(2, 3, &index), nullptr);
    EXPECT_EQ(index, 77u);
    EXPECT_EQ(db.FindPaperStyle(0, 0, nullptr)->ShortName, "Style 0");
}

TEST_F(DatabaseTest, AddsBeyondTheSlotsAreRefused)
{
    CPaperStyleDatabase db(&m_ui);
    for (int i = 0; i < DATABASE_SLOT_COUNT; ++i)
        ASSERT_TRUE(db.AddPaperStyle(new CPaperStyle()));
    std::unique_ptr<CPaperStyle> extra(new CPaperStyle());
    EXPECT_FALSE(db.AddPaperStyle(extra.get()));
    EXPECT_EQ(db.m_paperStyleCount, DATABASE_SLOT_COUNT);
    EXPECT_EQ(db.m_paperStyleArray.GetSize(), DATABASE_SLOT_COUNT);
}

TEST_F(DatabaseTest, MissingStyleFileClosesTheProgram)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0});
    EXPECT_FALSE(db.LoadPaperStyles("peacetr.sty"));
    EXPECT_EQ(db.m_paperStyleCount, 0);
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0], "Style file: " + m_folder.string() + "\\peacetr.sty is missing.  Quiting...\n");
    EXPECT_EQ(m_ui.m_closeRequests, 1);
}

TEST_F(DatabaseTest, DamagedStyleDatabasesLeaveTheArrayEmpty)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 1, 2});
    ASSERT_TRUE(db.SavePaperStyles(Path("good.sty").c_str()));
    std::vector<BYTE> good = ReadBytes(Path("good.sty"));
    // The second style's class reference (0x8001) at the start of its record.
    std::size_t second = 0;
    for (std::size_t i = 30; i + 1 < good.size(); ++i)
    {
        if (good[i] == 0x01 && good[i + 1] == 0x80)
        {
            second = i;
            break;
        }
    }
    ASSERT_NE(second, 0u);
    struct Damage {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut in the second style", std::vector<BYTE>(good.begin(), good.begin() + long(second) + 40)});
    cases.push_back({"cut in the nulls", std::vector<BYTE>(good.begin(), good.end() - 100)});
    std::vector<BYTE> countAbove = good;
    countAbove[0] = 4;
    countAbove[good.size() - 2] = 0; // irrelevant, the fourth slot is null
    cases.push_back({"count above the styles", countAbove});
    std::vector<BYTE> countAboveSlots = good;
    countAboveSlots[0] = 0xF5;
    countAboveSlots[1] = 0x01;
    cases.push_back({"count above the slots", countAboveSlots});
    std::vector<BYTE> twice = good;
    // The second style replaced by a reference back to the first (object index 2).
    twice.erase(twice.begin() + long(second), twice.end());
    twice.push_back(0x02);
    twice.push_back(0x00);
    cases.push_back({"one style referenced twice", twice});
    std::vector<BYTE> foreign = good;
    foreign[10] = 'X'; // the class name
    cases.push_back({"unknown class", foreign});
    {
        // A reference back to a style stored beyond the count: still alive, and refused.
        CPaperStyle a;
        CPaperStyle b;
        {
            CFile file(Path("late.sty").c_str(), CFile::modeCreate | CFile::modeReadWrite);
            CArchive ar(&file, CArchive::store);
            WriteDatabaseObjects(ar, {&a, &b, &b}, 3);
            ar.Close();
        }
        std::vector<BYTE> late = ReadBytes(Path("late.sty"));
        late[0] = 1;
        cases.push_back({"reference to a style beyond the count", late});
    }
    for (const Damage& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        WriteBytes(Path("beaver.sty"), c.bytes);
        CPaperStyleDatabase back(&m_ui);
        FillStyles(back, {0});
        EXPECT_FALSE(back.LoadPaperStyles("beaver.sty"));
        EXPECT_EQ(back.m_paperStyleCount, 0);
        for (int i = 0; i < DATABASE_SLOT_COUNT; ++i)
            ASSERT_EQ(back.m_paperStyleArray.GetAt(i), nullptr) << i;
        ASSERT_EQ(m_ui.m_messages.size(), 1u);
        EXPECT_EQ(m_ui.m_messages[0], "Could not open paper style database file: " + m_folder.string() + "\\beaver.sty.");
    }
}

TEST_F(DatabaseTest, FailedStyleSaveKeepsTheDatabase)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    std::vector<BYTE> before = ReadBytes(Path("beaver.sty"));
    std::filesystem::create_directory(Path("locked"));
    std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    FillStyles(db, {3});
    bool writable = std::ofstream(Path("locked/probe")).good();
    if (!writable)
    {
        EXPECT_FALSE(db.SavePaperStyles(Path("locked/beaver.sty").c_str()));
        ASSERT_EQ(m_ui.m_messages.size(), 1u);
        EXPECT_EQ(m_ui.m_messages[0].rfind("Could not save paper style database file: ", 0), 0u);
    }
    std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(Path("beaver.sty")), before);
}

TEST_F(DatabaseTest, ExportThenImportGivesTheSameStyles)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 2, 3});
    db.GetPaperStyle(1)->SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    ASSERT_TRUE(db.SavePaperStyles(Path("southw.sty").c_str()));
    ASSERT_TRUE(db.ExportPaperStyles(Path("styles.dat").c_str()));
    EXPECT_EQ(GetPrivateProfileIntA("PaperStyles", "Count", -1, Path("styles.dat").c_str()), 3u);

    CPaperStyleDatabase other(&m_ui);
    EXPECT_EQ(other.ImportPaperStyles(Path("styles.dat").c_str(), Path("southw.sty").c_str(), nullptr), 3);
    ASSERT_EQ(other.m_paperStyleCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.GetPaperStyle(i)->FormatRecord(), db.GetPaperStyle(i)->FormatRecord());
    // The import saved the database: the previous one is the backup.
    CPaperStyleDatabase reread(&m_ui);
    ASSERT_TRUE(reread.LoadPaperStyles("southw.sty"));
    EXPECT_EQ(reread.m_paperStyleCount, 3);
    EXPECT_TRUE(std::filesystem::exists(Path("southw.st1")));
}

TEST_F(DatabaseTest, ImportWithoutCountReadsUpToTheFirstMissingKey)
{
    CPaperStyle a;
    a.ShortName = "First";
    CPaperStyle b;
    b.ShortName = "Second";
    WritePrivateProfileStringA("PaperStyles", "1", a.FormatRecord(), Path("old.dat").c_str());
    WritePrivateProfileStringA("PaperStyles", "2", b.FormatRecord(), Path("old.dat").c_str());
    WritePrivateProfileStringA("PaperStyles", "4", a.FormatRecord(), Path("old.dat").c_str());
    CPaperStyleDatabase db(&m_ui);
    EXPECT_EQ(db.ImportPaperStyles(Path("old.dat").c_str(), Path("beaver.sty").c_str(), nullptr), 2);
    EXPECT_EQ(db.GetPaperStyle(1)->ShortName, "Second");
}

TEST_F(DatabaseTest, EmptyImportKeepsTheDatabaseAndItsBackup)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 0});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    std::vector<BYTE> before = ReadBytes(Path("beaver.sty"));
    WritePrivateProfileStringA("PaperStyles", "Count", "3", Path("empty.dat").c_str());
    EXPECT_EQ(db.ImportPaperStyles(Path("empty.dat").c_str(), Path("beaver.sty").c_str(), nullptr), 0);
    EXPECT_EQ(db.m_paperStyleCount, 2);
    EXPECT_EQ(ReadBytes(Path("beaver.sty")), before);
    EXPECT_FALSE(std::filesystem::exists(Path("beaver.st1")));
}

TEST_F(DatabaseTest, TemplateFileNamesByProjectClass)
{
    const struct {
        const CRuntimeClass* cls;
        const char* name;
    } cases[] = {
        {RUNTIME_CLASS(CPaperProject), "Ppsetry.tpl"},   {RUNTIME_CLASS(CBusinessCardProject), "Buscards.tpl"},
        {RUNTIME_CLASS(CSignProject), "Signs.tpl"},      {RUNTIME_CLASS(CAwardProject), "Certifs.tpl"},
        {RUNTIME_CLASS(CLogoProject), "Logos.tpl"},      {RUNTIME_CLASS(CImagemapProject), "WebSites.tpl"},
        {RUNTIME_CLASS(CWebSiteProject), "WebSites.tpl"}, {RUNTIME_CLASS(CProject), "WebSites.tpl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTemplateFileName(c.cls), c.name) << c.cls->m_lpszClassName;
}

TEST_F(DatabaseTest, TemplatesRoundTripWithTheirNames)
{
    WriteTemplates({"Gold", "Silver"});
    CTemplateDatabase db(&m_ui);
    CString path = db.LoadTemplates(RUNTIME_CLASS(CAwardProject));
    EXPECT_EQ(path, g_programDir + "\\Certifs.tpl");
    ASSERT_EQ(db.m_templateCount, 2);
    EXPECT_EQ(db.GetTemplate(0)->GetName(), "Gold");
    EXPECT_EQ(db.GetTemplate(1)->GetName(), "Silver");
    EXPECT_TRUE(db.GetTemplate(1)->IsKindOf(RUNTIME_CLASS(CAwardProject)));
    EXPECT_EQ(db.GetTemplate(1)->GetCurrentPage(), db.GetTemplate(1));
}

TEST_F(DatabaseTest, AddTemplateAppendsUnderANewName)
{
    WriteTemplates({"A", "B", "C", "D"});
    CTemplateDatabase db(&m_ui);
    m_ui.m_templateName = "E";
    EXPECT_TRUE(db.AddTemplate(NewTemplate("prefilled")));
    EXPECT_EQ(db.m_templateCount, 0); // emptied after the save
    ASSERT_NE(db.LoadTemplates(RUNTIME_CLASS(CAwardProject)), "");
    ASSERT_EQ(db.m_templateCount, 5);
    EXPECT_EQ(db.GetTemplate(4)->GetName(), "E");
    EXPECT_TRUE(std::filesystem::exists(Path("Certifs.tp1")));
}

TEST_F(DatabaseTest, AddTemplateReplacesOnOkAndKeepsTheFileOnCancel)
{
    WriteTemplates({"A", "b", "B"});
    std::vector<BYTE> before = ReadBytes(Path("Certifs.tpl"));
    CTemplateDatabase db(&m_ui);
    m_ui.m_templateName = "B";
    m_ui.m_answers = {IDCANCEL};
    EXPECT_FALSE(db.AddTemplate(NewTemplate("x")));
    EXPECT_EQ(ReadBytes(Path("Certifs.tpl")), before);
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0], "Replacing Name: B");
    EXPECT_EQ(m_ui.m_types[0], UINT(MB_OKCANCEL | MB_ICONINFORMATION));

    m_ui.m_answers = {IDOK};
    CProject* replacement = NewTemplate("x");
    replacement->AddTail(new CProject());
    EXPECT_TRUE(db.AddTemplate(replacement));
    ASSERT_NE(db.LoadTemplates(RUNTIME_CLASS(CAwardProject)), "");
    ASSERT_EQ(db.m_templateCount, 3);
    EXPECT_EQ(db.GetTemplate(1)->GetName(), "b");
    EXPECT_EQ(db.GetTemplate(2)->GetName(), "B");
    EXPECT_EQ(db.GetTemplate(2)->GetChildCount(), 1);
}

TEST_F(DatabaseTest, AddTemplateStopsWhenTheNameIsNotGivenOrTheLoadFails)
{
    CTemplateDatabase db(&m_ui);
    m_ui.m_nameAnswer = FALSE;
    EXPECT_FALSE(db.AddTemplate(NewTemplate("x")));
    EXPECT_TRUE(m_ui.m_messages.empty());

    m_ui.m_nameAnswer = TRUE;
    m_ui.m_templateName = "New";
    EXPECT_FALSE(db.AddTemplate(NewTemplate("x"))); // no database yet
    EXPECT_EQ(m_ui.m_closeRequests, 1);
    EXPECT_FALSE(std::filesystem::exists(Path("Certifs.tpl")));

    WriteBytes(Path("Certifs.tpl"), {5, 0, 0, 0, 0xF4, 0x01, 0xFF, 0xFF});
    m_ui.m_messages.clear();
    EXPECT_FALSE(db.AddTemplate(NewTemplate("x")));
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0].rfind("Could not open template database file: ", 0), 0u);
    EXPECT_EQ(ReadBytes(Path("Certifs.tpl")), (std::vector<BYTE>{5, 0, 0, 0, 0xF4, 0x01, 0xFF, 0xFF}));
    EXPECT_FALSE(std::filesystem::exists(Path("Certifs.tp1")));
}

TEST_F(DatabaseTest, DamagedTemplateDatabasesAreRefused)
{
    WriteTemplates({"A", "B"});
    std::vector<BYTE> good = ReadBytes(Path("Certifs.tpl"));
    for (std::size_t length = 0; length < good.size(); length += 11)
    {
        WriteBytes(Path("Certifs.tpl"), std::vector<BYTE>(good.begin(), good.begin() + long(length)));
        m_ui.m_messages.clear();
        CTemplateDatabase db(&m_ui);
        EXPECT_EQ(db.LoadTemplates(RUNTIME_CLASS(CAwardProject)), "") << length;
        EXPECT_EQ(db.m_templateCount, 0);
        EXPECT_EQ(m_ui.m_messages.size(), 1u);
    }
}

TEST_F(DatabaseTest, OpenProjectFileGivesNullForAMissingFile)
{
    CFileException error;
    EXPECT_EQ(OpenProjectFile(Path("none.ppz").c_str(), CFile::modeRead | CFile::shareExclusive, &error), nullptr);
    WriteBytes(Path("some.ppz"), {1, 2, 3});
    std::unique_ptr<CFile> file(OpenProjectFile(Path("some.ppz").c_str(), CFile::modeRead, nullptr));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLength(), 3u);
}

TEST_F(DatabaseTest, OnlyWholeRecordsParseAsValid)
{
    CPaperStyle style;
    const CString whole = style.FormatRecord();
    const struct {
        const char* name;
        CString line;
        BOOL valid;
    } cases[] = {
        {"whole", whole, TRUE},
        {"empty", "", FALSE},
        {"last field missing", whole.Left(whole.ReverseFind(',')), FALSE},
        {"cut in the numbers", whole.Left(60), FALSE},
        {"one field more", whole + ",7", FALSE},
        {"a comma in the name", "No, Paper Style" + whole.Mid(whole.Find(',')), FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPaperStyle parsed;
        EXPECT_EQ(parsed.ParseRecord(c.line), c.valid);
    }
}

// Whatever is wrong with an exchange file, the import leaves the array, the database and its
// backup byte for byte as they were.
TEST_F(DatabaseTest, DamagedExchangeFilesLeaveTheDatabaseAndItsBackup)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 3});
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    const std::vector<BYTE> database = ReadBytes(Path("beaver.sty"));
    const std::vector<BYTE> backup = ReadBytes(Path("beaver.st1"));
    ASSERT_FALSE(backup.empty());

    CPaperStyle good;
    good.ShortName = "Imported";
    const CString record = good.FormatRecord();
    CPaperStyle longName;
    longName.ShortName = CString(std::string(990, 'L').c_str());
    const std::string recordText(record);
    auto lines = [](std::initializer_list<std::string> rows) {
        std::string text = "[PaperStyles]\n";
        for (const std::string& row : rows)
            text += row + "\n";
        return text;
    };
    std::string tooMany = "[PaperStyles]\n";
    for (int i = 1; i <= DATABASE_SLOT_COUNT + 1; ++i)
        tooMany += std::to_string(i) + "=" + recordText + "\n";
    const struct {
        const char* name;
        bool write;
        std::string text;
        int result;
    } cases[] = {
        {"no file", false, "", CPaperStyleDatabase::IMPORT_NOTHING},
        {"not an exchange file", true, std::string("\x01\x02\xFF garbage \x00 bytes", 18),
         CPaperStyleDatabase::IMPORT_NOTHING},
        {"other section", true, "[Other]\n1=" + recordText + "\n", CPaperStyleDatabase::IMPORT_NOTHING},
        {"count without records", true, lines({"Count=3"}), CPaperStyleDatabase::IMPORT_NOTHING},
        {"a record cut short", true, lines({"Count=2", "1=" + recordText, "2=Short,NoPath,1,2,3"}),
         CPaperStyleDatabase::IMPORT_DAMAGED},
        {"a record with a field more", true, lines({"1=" + recordText, "2=" + recordText + ",5"}),
         CPaperStyleDatabase::IMPORT_DAMAGED},
        {"a record longer than the buffer", true,
         lines({"1=" + recordText, "2=" + std::string(longName.FormatRecord())}),
         CPaperStyleDatabase::IMPORT_DAMAGED},
        {"count above the slots", true, lines({"Count=501", "1=" + recordText}),
         CPaperStyleDatabase::IMPORT_DAMAGED},
        {"negative count", true, lines({"Count=-1", "1=" + recordText}), CPaperStyleDatabase::IMPORT_DAMAGED},
        {"more records than slots", true, tooMany, CPaperStyleDatabase::IMPORT_DAMAGED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("in.dat"));
        if (c.write)
        {
            std::ofstream out(Path("in.dat"), std::ios::binary);
            out << c.text;
        }
        EXPECT_EQ(db.ImportPaperStyles(Path("in.dat").c_str(), Path("beaver.sty").c_str(), nullptr), c.result);
        ASSERT_EQ(db.m_paperStyleCount, 2);
        EXPECT_EQ(db.GetPaperStyle(0)->ShortName, "Style 0");
        EXPECT_EQ(db.GetPaperStyle(1)->ShortName, "Style 1");
        EXPECT_EQ(ReadBytes(Path("beaver.sty")), database);
        EXPECT_EQ(ReadBytes(Path("beaver.st1")), backup);
    }
}

TEST_F(DatabaseTest, AnExportReplacesTheRecordsOfALongerOne)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 1, 3});
    ASSERT_TRUE(db.ExportPaperStyles(Path("styles.dat").c_str()));
    CPaperStyleDatabase one(&m_ui);
    FillStyles(one, {2});
    ASSERT_TRUE(one.ExportPaperStyles(Path("styles.dat").c_str()));
    EXPECT_EQ(GetPrivateProfileIntA("PaperStyles", "Count", 0, Path("styles.dat").c_str()), 1u);
    char text[16] = "";
    EXPECT_EQ(GetPrivateProfileStringA("PaperStyles", "2", "", text, sizeof(text), Path("styles.dat").c_str()), 0u);
    ASSERT_TRUE(WritePrivateProfileStringA("PaperStyles", "Count", nullptr, Path("styles.dat").c_str()));
    CPaperStyleDatabase back(&m_ui);
    EXPECT_EQ(back.ImportPaperStyles(Path("styles.dat").c_str(), Path("beaver.sty").c_str(), nullptr), 1);
}

TEST_F(DatabaseTest, AnExportWithoutItsCountImportsTheSame)
{
    CPaperStyleDatabase db(&m_ui);
    FillStyles(db, {0, 1, 3});
    ASSERT_TRUE(db.ExportPaperStyles(Path("styles.dat").c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("PaperStyles", "Count", nullptr, Path("styles.dat").c_str()));
    ASSERT_EQ(GetPrivateProfileIntA("PaperStyles", "Count", 99, Path("styles.dat").c_str()), 99u);
    CPaperStyleDatabase other(&m_ui);
    EXPECT_EQ(other.ImportPaperStyles(Path("styles.dat").c_str(), Path("larchmere.sty").c_str(), nullptr), 3);
    ASSERT_EQ(other.m_paperStyleCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.GetPaperStyle(i)->FormatRecord(), db.GetPaperStyle(i)->FormatRecord());
}

// A file whose array has fewer elements than the slots is read, and saved with all slots.
TEST_F(DatabaseTest, AShortArrayLoadsAndSavesWithEverySlot)
{
    CPaperStyle a;
    a.ShortName = "A";
    CPaperStyle b;
    b.ShortName = "B";
    {
        CFile file(Path("beaver.sty").c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        WriteDatabaseObjects(ar, {&a, &b}, 2);
        ar.Close();
    }
    CPaperStyleDatabase db(&m_ui);
    ASSERT_TRUE(db.LoadPaperStyles("beaver.sty"));
    ASSERT_EQ(db.m_paperStyleCount, 2);
    EXPECT_EQ(db.m_paperStyleArray.GetSize(), DATABASE_SLOT_COUNT);
    ASSERT_TRUE(db.SavePaperStyles(Path("beaver.sty").c_str()));
    EXPECT_EQ(db.m_paperStyleArray.GetSize(), DATABASE_SLOT_COUNT);

    CPaperStyleDatabase regular(&m_ui);
    regular.AddPaperStyle(new CPaperStyle(a));
    regular.AddPaperStyle(new CPaperStyle(b));
    ASSERT_TRUE(regular.SavePaperStyles(Path("regular.sty").c_str()));
    EXPECT_EQ(ReadBytes(Path("beaver.sty")), ReadBytes(Path("regular.sty")));
}

TEST_F(DatabaseTest, AddTemplateToAFullDatabaseIsRefusedUnlessItReplaces)
{
    std::vector<std::string> texts;
    for (int i = 0; i < DATABASE_SLOT_COUNT; ++i)
        texts.push_back("T" + std::to_string(i));
    {
        CTemplateDatabase db(&m_ui);
        for (const std::string& name : texts)
        {
            db.m_templateArray.SetAt(db.m_templateCount, NewTemplate(name.c_str()));
            ++db.m_templateCount;
        }
        ASSERT_TRUE(db.SaveTemplates(Path("Certifs.tpl").c_str()));
    }
    const std::vector<BYTE> full = ReadBytes(Path("Certifs.tpl"));
    CTemplateDatabase db(&m_ui);
    m_ui.m_templateName = "One more";
    EXPECT_FALSE(db.AddTemplate(NewTemplate("x")));
    EXPECT_EQ(db.m_templateCount, 0);
    EXPECT_EQ(ReadBytes(Path("Certifs.tpl")), full);

    m_ui.m_templateName = "T7";
    m_ui.m_answers = {IDOK};
    EXPECT_TRUE(db.AddTemplate(NewTemplate("x")));
    ASSERT_NE(db.LoadTemplates(RUNTIME_CLASS(CAwardProject)), "");
    EXPECT_EQ(db.m_templateCount, DATABASE_SLOT_COUNT);
    EXPECT_EQ(db.GetTemplate(7)->GetName(), "T7");
}

// A template that is not stored is freed, whichever step stops the add.
int g_freedTemplates = 0;
class CCountedTemplate : public CAwardProject {
public:
    ~CCountedTemplate() override { ++g_freedTemplates; }
};

TEST_F(DatabaseTest, AnAddThatStopsFreesTheCopy)
{
    WriteTemplates({"A"});
    const std::vector<BYTE> before = ReadBytes(Path("Certifs.tpl"));
    g_freedTemplates = 0;
    CTemplateDatabase db(&m_ui);
    m_ui.m_nameAnswer = FALSE;
    EXPECT_FALSE(db.AddTemplate(new CCountedTemplate()));
    EXPECT_EQ(g_freedTemplates, 1);

    m_ui.m_nameAnswer = TRUE;
    m_ui.m_templateName = "A";
    m_ui.m_answers = {IDCANCEL};
    EXPECT_FALSE(db.AddTemplate(new CCountedTemplate()));
    EXPECT_EQ(g_freedTemplates, 2);

    WriteBytes(Path("Certifs.tpl"), {1, 2, 3});
    m_ui.m_templateName = "B";
    EXPECT_FALSE(db.AddTemplate(new CCountedTemplate()));
    EXPECT_EQ(g_freedTemplates, 3);
    EXPECT_FALSE(std::filesystem::exists(Path("Certifs.tp1")));
}

} // namespace

namespace
{

class StarterDatabaseTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        g_programDir = PROJECT_BINARY_ROOT "/paperset";
    }
};

TEST_F(StarterDatabaseTest, EveryVendorHasThePlaceholderAndSomeStyles)
{
    for (const char* file : g_paperSourceFiles)
    {
        SCOPED_TRACE(file);
        CPaperStyleDatabase db(&m_ui);
        ASSERT_TRUE(db.LoadPaperStyles(file));
        EXPECT_GE(db.m_paperStyleCount, 3);
        EXPECT_EQ(db.GetPaperStyle(0)->ShortName, "No Paper Style");
        for (int i = 0; i < db.m_paperStyleCount; ++i)
            EXPECT_EQ(db.GetPaperStyle(i)->Source, file);
        EXPECT_NE(db.FindPaperStyle(1, PAPER_KIND_PAPERSET, nullptr), nullptr);
    }
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(StarterDatabaseTest, OneTemplatePerProjectType)
{
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(CPaperProject), RUNTIME_CLASS(CBusinessCardProject),
                                      RUNTIME_CLASS(CSignProject),  RUNTIME_CLASS(CAwardProject),
                                      RUNTIME_CLASS(CLogoProject),  RUNTIME_CLASS(CWebSiteProject)};
    for (const CRuntimeClass* cls : classes)
    {
        SCOPED_TRACE(cls->m_lpszClassName);
        CTemplateDatabase db(&m_ui);
        EXPECT_NE(db.LoadTemplates(cls), "");
        ASSERT_EQ(db.m_templateCount, 1);
        EXPECT_EQ(db.GetTemplate(0)->GetRuntimeClass(), cls);
        EXPECT_FALSE(db.GetTemplate(0)->GetName().IsEmpty());
        EXPECT_NE(db.GetTemplate(0)->GetCurrentPage(), nullptr);
    }
    EXPECT_TRUE(m_ui.m_messages.empty());
}

} // namespace
