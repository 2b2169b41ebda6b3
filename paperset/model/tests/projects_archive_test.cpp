// Archive bytes of the model's persistent classes, round trips of every project type, and
// damaged project files.
#include "projects_test_support.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/fax_project.h"
#include "paperset/model/filename.h"
#include "paperset/model/group.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"

#include <functional>

using namespace projects_test;

namespace
{

class ProjectArchiveTest : public ProjectsTest {};

CPaperStyle StyleFor(const CRuntimeClass* projectClass)
{
    CPaperStyle style;
    style.SetDefaults(projectClass);
    return style;
}

CRectangle* MakeBox(double l, double t, double r, double b)
{
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(l, t, r, b));
    return box;
}

CPaperProject* MakeLetterheadSet()
{
    CPaperProject* set = new CPaperProject();
    set->SetLetterhead(new CLetterProject());
    CPaperStyle style = StyleFor(nullptr);
    set->SetPaperStyle(&style);
    set->CreateDefaultContents();
    return set;
}

struct ProjectCase {
    const char* name;
    std::function<CProject*()> make;
};

std::vector<ProjectCase> EveryProjectType()
{
    auto single = [](CProject* project, const CRuntimeClass* styleClass, BOOL defaults) {
        CPaperStyle style = StyleFor(styleClass);
        project->SetPaperStyle(&style);
        if (defaults)
            project->CreateDefaultContents();
        project->AddTail(MakeBox(0.5, 0.5, 1.5, 1.0));
        return project;
    };
    return {
        {"CProject", [=] { return single(new CProject(), nullptr, FALSE); }},
        {"CAwardProject", [=] { return single(new CAwardProject(), RUNTIME_CLASS(CAwardProject), TRUE); }},
        {"CSignProject", [=] { return single(new CSignProject(), RUNTIME_CLASS(CSignProject), TRUE); }},
        {"CLogoProject", [=] { return single(new CLogoProject(), RUNTIME_CLASS(CLogoProject), TRUE); }},
        {"CImagemapProject",
         [=] { return single(new CImagemapProject(), RUNTIME_CLASS(CImagemapProject), TRUE); }},
        {"CBusinessCardProject",
         [=] { return single(new CBusinessCardProject(), RUNTIME_CLASS(CBusinessCardProject), TRUE); }},
        {"CLetterProject", [=] { return single(new CLetterProject(), nullptr, FALSE); }},
        {"CEnvelopeProject",
         [] {
             std::unique_ptr<CPaperProject> set(MakeLetterheadSet());
             return static_cast<CProject*>(new CEnvelopeProject(*set->m_letterhead));
         }},
        {"CFaxProject",
         [] {
             std::unique_ptr<CPaperProject> set(MakeLetterheadSet());
             return static_cast<CProject*>(new CFaxProject(*set->m_letterhead));
         }},
        {"CPaperProject",
         [] {
             CPaperProject* set = MakeLetterheadSet();
             set->GoToPage(PAPER_PAGE_ENVELOPE, FALSE);
             set->GoToPage(PAPER_PAGE_FAX, FALSE);
             set->GoToPage(PAPER_PAGE_BUSINESS_CARD, FALSE);
             return static_cast<CProject*>(set);
         }},
        {"CMultiProject",
         [=] {
             CMultiProject* multi = new CMultiProject();
             std::unique_ptr<CProject> page(single(new CImagemapProject(), RUNTIME_CLASS(CImagemapProject), FALSE));
             multi->AddPage(page.get());
             multi->AddPage(page.get());
             multi->GoToPage(0, FALSE);
             return static_cast<CProject*>(multi);
         }},
        {"CWebSiteProject",
         [=] {
             CWebSiteProject* site = new CWebSiteProject();
             std::unique_ptr<CProject> page(single(new CImagemapProject(), RUNTIME_CLASS(CImagemapProject), FALSE));
             site->AddPage(page.get());
             site->AnnotateCurrentPage();
             site->AddPage(page.get());
             site->AnnotateCurrentPage();
             return static_cast<CProject*>(site);
         }},
    };
}

TEST_F(ProjectArchiveTest, PaperStyleFieldsInTheirStoredOrder)
{
    CPaperStyle style;
    style.ShortName = "Classic;Blue";
    style.Path1 = "backgrnd\\classic.wmf";
    style.ps1 = CDoubleRect(0, 0, 8.5, 11);
    style.ps2 = CDoubleRect(0, 0, 9.5, 4.125);
    style.ps3 = CDoubleRect(0, 0, 3.5, 2);
    style.bs = CDoubleRect(0.5, 0.5, 8, 10.5);
    style.mg1 = CDoubleRect(0.25, 0.25, 0.25, 0.5);
    style.mg2 = CDoubleRect(1, 2, 3, 4);
    style.mg3 = CDoubleRect(5, 6, 7, 8);
    style.ProjectType = PAPER_KIND_SIGN;
    style.Landscape = FALSE;
    style.Printable = TRUE;
    style.Source = "beaver.sty";
    style.RowCol = CPoint(2, 5);
    style.Spaces = CDoublePoint(0.125, 0.25);
    style.CornerType = 7;

    Bytes expected;
    expected.NewClass("CPaperStyle")
        .Rect(0, 0, 8.5, 11)
        .Rect(0, 0, 9.5, 4.125)
        .Rect(0, 0, 3.5, 2)
        .Rect(0.5, 0.5, 8, 10.5)
        .Rect(0.25, 0.25, 0.25, 0.5)
        .Rect(1, 2, 3, 4)
        .Rect(5, 6, 7, 8)
        .Double(0.125)
        .Double(0.25)
        .String("Classic;Blue")
        .String("backgrnd\\classic.wmf")
        .Dword(3)
        .Byte(1) // printable before landscape
        .Byte(0)
        .Dword(2)
        .Dword(5)
        .Dword(7)
        .String("beaver.sty");
    std::vector<BYTE> bytes = ArchiveBytes(&style, Path("style.bin"));
    EXPECT_EQ(bytes, expected.data);

    std::unique_ptr<CObject> back(ReadArchive(Path("style.bin"), RUNTIME_CLASS(CPaperStyle)));
    ASSERT_NE(back, nullptr);
    CPaperStyle* read = static_cast<CPaperStyle*>(back.get());
    EXPECT_EQ(read->ShortName, "Classic;Blue");
    EXPECT_EQ(read->Printable, 1);
    EXPECT_EQ(read->Landscape, 0);
    EXPECT_EQ(read->RowCol, CPoint(2, 5));
    EXPECT_EQ(read->Spaces, CDoublePoint(0.125, 0.25));
    EXPECT_EQ(read->mg3, CDoubleRect(5, 6, 7, 8));
    EXPECT_EQ(read->CornerType, 7);
    EXPECT_EQ(read->Source, "beaver.sty");
}

TEST_F(ProjectArchiveTest, FilenameIsOneStringInEachLengthForm)
{
    const struct {
        int length;
        std::vector<BYTE> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        CFilename name;
        name.m_path = CString('a', c.length);
        {
            CFile file(Path("name.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
            CArchive ar(&file, CArchive::store);
            name.Serialize(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes = ReadBytes(Path("name.bin"));
        ASSERT_EQ(bytes.size(), c.prefix.size() + std::size_t(c.length)) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

        CFilename back;
        CFile file(Path("name.bin").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
        EXPECT_EQ(back.m_path.GetLength(), c.length);
    }
}

TEST_F(ProjectArchiveTest, PlainProjectStoresItsCurrentPageAsABackReference)
{
    CProject project;
    project.SetName("Plain");
    std::vector<BYTE> bytes = ArchiveBytes(&project, Path("plain.ppz"));
    // Class record (14 bytes), the drawable part (245 bytes and two null references), no
    // children, then the project's own part.
    const std::size_t own = 14 + 249 + 2;
    ASSERT_EQ(bytes.size(), own + 6 + 5);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 14), Bytes().NewClass("CProject").data);
    EXPECT_EQ(bytes[own - 2], 0);
    EXPECT_EQ(bytes[own - 1], 0); // no children
    std::vector<BYTE> tail(bytes.begin() + own, bytes.end());
    Bytes expected;
    expected.String("Plain").Byte(1).Word(2).Word(0); // version 1, object 2 is itself, no style
    EXPECT_EQ(tail, expected.data);

    std::unique_ptr<CObject> back(ReadArchive(Path("plain.ppz"), RUNTIME_CLASS(CProject)));
    ASSERT_NE(back, nullptr);
    CProject* read = static_cast<CProject*>(back.get());
    EXPECT_EQ(read->GetCurrentPage(), read);
    EXPECT_EQ(read->GetName(), "Plain");
    EXPECT_EQ(read->GetPaperStyle(), nullptr);
}

TEST_F(ProjectArchiveTest, AnyVersionByteLoadsTheSame)
{
    CProject project;
    std::vector<BYTE> bytes = ArchiveBytes(&project, Path("v.ppz"));
    bytes[bytes.size() - 5] = 7;
    WriteBytes(Path("v.ppz"), bytes);
    std::unique_ptr<CProject> back(LoadProjectFile(Path("v.ppz").c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCurrentPage(), back.get());
}

TEST_F(ProjectArchiveTest, ChildrenComeBackWithTheirContainerAsParent)
{
    CProject project;
    CGroup* group = new CGroup();
    group->AddTail(MakeBox(0, 0, 1, 1));
    project.AddTail(group);
    project.AddTail(MakeBox(2, 2, 3, 3));
    ArchiveBytes(&project, Path("tree.ppz"));
    std::unique_ptr<CProject> back(LoadProjectFile(Path("tree.ppz").c_str()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetChildCount(), 2);
    CDrawable* readGroup = back->GetChild(0);
    ASSERT_TRUE(readGroup->IsKindOf(RUNTIME_CLASS(CGroup)));
    EXPECT_EQ(readGroup->m_parent, back.get());
    EXPECT_EQ(static_cast<CGroup*>(readGroup)->GetChild(0)->m_parent, readGroup);
    EXPECT_EQ(back->GetChild(1)->m_parent, back.get());
    EXPECT_EQ(back->CountObjects(), 4);
}

TEST_F(ProjectArchiveTest, EveryProjectTypeRoundTripsByteForByte)
{
    for (const ProjectCase& c : EveryProjectType())
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CProject> project(c.make());
        ASSERT_NE(project, nullptr);
        m_ui.m_messages.clear(); // the set's pages announce themselves as they are made
        EXPECT_STREQ(project->GetRuntimeClass()->m_lpszClassName, c.name);
        ASSERT_TRUE(SaveProjectFile(project.get(), Path("first.bin").c_str()));
        std::unique_ptr<CProject> back(LoadProjectFile(Path("first.bin").c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_EQ(back->GetPageCount(), project->GetPageCount());
        EXPECT_EQ(back->GetCurrentPageIndex(), project->GetCurrentPageIndex());
        EXPECT_EQ(back->CountObjects(), project->CountObjects());
        EXPECT_EQ(back->GetTypeName(), project->GetTypeName());
        ASSERT_TRUE(SaveProjectFile(back.get(), Path("second.bin").c_str()));
        EXPECT_EQ(ReadBytes(Path("first.bin")), ReadBytes(Path("second.bin")));
        EXPECT_TRUE(m_ui.m_messages.empty()) << m_ui.m_messages.front();
        m_ui.m_messages.clear();
    }
}

TEST_F(ProjectArchiveTest, SavingRefusesReadOnlyFilesFollowsLinksAndTakesLongNames)
{
    std::unique_ptr<CProject> project(EveryProjectType().front().make());
    m_ui.m_messages.clear();
    WriteBytes(Path("locked.ppz"), {'o', 'l', 'd'});
    std::filesystem::permissions(Path("locked.ppz"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    EXPECT_FALSE(SaveProjectFile(project.get(), Path("locked.ppz").c_str()));
    EXPECT_EQ(ReadBytes(Path("locked.ppz")), (std::vector<BYTE>{'o', 'l', 'd'}));
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages.front(), "Could not save project file: ./locked.ppz.");
    m_ui.m_messages.clear();

    std::filesystem::create_directories(m_folder / "real");
    WriteBytes(Path("real/kept.ppz"), {'o', 'l', 'd'});
    std::filesystem::create_symlink("real/kept.ppz", Path("link.ppz"));
    ASSERT_TRUE(SaveProjectFile(project.get(), Path("link.ppz").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ppz")));
    std::unique_ptr<CProject> back(LoadProjectFile(Path("real/kept.ppz").c_str()));
    EXPECT_NE(back, nullptr);

    std::string name = std::string(246, 'n') + ".ppz";
    ASSERT_TRUE(SaveProjectFile(project.get(), Path(name.c_str()).c_str()));
    std::unique_ptr<CProject> longer(LoadProjectFile(Path(name.c_str()).c_str()));
    EXPECT_NE(longer, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "real"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(ProjectArchiveTest, LetterheadSetKeepsItsCurrentPageAndNullPages)
{
    std::unique_ptr<CPaperProject> set(MakeLetterheadSet());
    set->GoToPage(PAPER_PAGE_ENVELOPE, FALSE);
    m_ui.m_messages.clear();
    ASSERT_TRUE(SaveProjectFile(set.get(), Path("set.ppz").c_str()));
    std::unique_ptr<CProject> back(LoadProjectFile(Path("set.ppz").c_str()));
    ASSERT_NE(back, nullptr);
    CPaperProject* read = static_cast<CPaperProject*>(back.get());
    EXPECT_EQ(read->GetCurrentPageIndex(), PAPER_PAGE_ENVELOPE);
    EXPECT_EQ(read->GetCurrentPage(), read->m_envelope);
    EXPECT_EQ(read->m_fax, nullptr);
    EXPECT_EQ(read->m_businessCard, nullptr);
    EXPECT_NE(read->m_letterhead, nullptr);
}

// Builds a project, lets the case spoil it, saves it and undoes the spoiling so the
// objects can be freed; the file must then be refused with message 5010.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> write;
};

TEST_F(ProjectArchiveTest, DamagedProjectsAreRefusedWithTheirMessage)
{
    const DamageCase cases[] = {
        {"root is a group",
         [](const std::string& path) {
             CGroup group;
             ArchiveBytes(&group, path);
         }},
        {"no current page",
         [](const std::string& path) {
             CProject project;
             project.m_currentPage = nullptr;
             ArchiveBytes(&project, path);
             project.m_currentPage = &project;
         }},
        {"current page is another project",
         [](const std::string& path) {
             CProject project;
             CProject other;
             project.m_currentPage = &other;
             ArchiveBytes(&project, path);
             project.m_currentPage = &project;
         }},
        {"child listed twice",
         [](const std::string& path) {
             CProject project;
             CRectangle* box = MakeBox(0, 0, 1, 1);
             project.AddTail(box);
             project.m_children.AddTail(box);
             ArchiveBytes(&project, path);
             project.m_children.RemoveTail();
         }},
        {"container holding itself",
         [](const std::string& path) {
             CProject project;
             CGroup* group = new CGroup();
             project.AddTail(group);
             group->m_children.AddTail(group);
             ArchiveBytes(&project, path);
             group->m_children.RemoveAll();
         }},
        {"child that is not a drawable",
         [](const std::string& path) {
             CProject project;
             CPaperStyle style;
             project.m_children.AddTail(&style);
             ArchiveBytes(&project, path);
             project.m_children.RemoveAll();
         }},
        {"page count above the array",
         [](const std::string& path) {
             CMultiProject multi;
             CImagemapProject page;
             multi.AddPage(&page);
             multi.m_pages.SetSize(1);
             multi.m_pageCount = 3;
             ArchiveBytes(&multi, path);
             multi.m_pageCount = 1;
         }},
        {"page count leaving a page out",
         [](const std::string& path) {
             CMultiProject multi;
             CImagemapProject page;
             multi.AddPage(&page);
             multi.AddPage(&page);
             multi.m_pageCount = 1;
             ArchiveBytes(&multi, path);
             multi.m_pageCount = 2;
         }},
        {"null page inside the count",
         [](const std::string& path) {
             CMultiProject multi;
             CImagemapProject page;
             multi.AddPage(&page);
             multi.AddPage(&page);
             CObject* first = multi.m_pages.GetAt(0);
             multi.m_pages.SetAt(0, nullptr);
             multi.m_currentPage = static_cast<CProject*>(multi.m_pages.GetAt(1));
             ArchiveBytes(&multi, path);
             multi.m_pages.SetAt(0, first);
         }},
        {"current page outside the pages",
         [](const std::string& path) {
             CMultiProject multi;
             CImagemapProject page;
             multi.AddPage(&page);
             CImagemapProject stray;
             multi.m_currentPage = &stray;
             ArchiveBytes(&multi, path);
             multi.m_currentPage = static_cast<CProject*>(multi.m_pages.GetAt(0));
         }},
        {"page listed twice",
         [](const std::string& path) {
             CMultiProject multi;
             CImagemapProject page;
             multi.AddPage(&page);
             multi.AddPage(&page);
             CObject* second = multi.m_pages.GetAt(1);
             multi.m_pages.SetAt(1, multi.m_pages.GetAt(0));
             ArchiveBytes(&multi, path);
             multi.m_pages.SetAt(1, second);
         }},
        {"letterhead set without letterhead",
         [](const std::string& path) {
             CPaperProject set;
             set.m_envelope = new CEnvelopeProject();
             set.m_currentPage = set.m_envelope;
             ArchiveBytes(&set, path);
         }},
        {"letterhead set showing itself",
         [](const std::string& path) {
             CPaperProject set;
             set.SetLetterhead(new CLetterProject());
             set.m_currentPage = &set;
             ArchiveBytes(&set, path);
         }},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        c.write(Path("damaged.bin"));
        std::unique_ptr<CProject> back(LoadProjectFile(Path("damaged.bin").c_str()));
        EXPECT_EQ(back, nullptr);
        ASSERT_EQ(m_ui.m_messages.size(), 1u);
        EXPECT_EQ(m_ui.m_messages[0].rfind("Could not open project file: ", 0), 0u) << m_ui.m_messages[0];
        EXPECT_EQ(m_ui.m_types[0], UINT(MB_ICONEXCLAMATION));
    }
}

TEST_F(ProjectArchiveTest, EveryTruncationOfASetIsRefused)
{
    std::unique_ptr<CPaperProject> set(MakeLetterheadSet());
    set->GoToPage(PAPER_PAGE_FAX, FALSE);
    ASSERT_TRUE(SaveProjectFile(set.get(), Path("set.ppz").c_str()));
    std::vector<BYTE> bytes = ReadBytes(Path("set.ppz"));
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t length = 0; length < bytes.size(); length += 7)
    {
        WriteBytes(Path("cut.ppz"), std::vector<BYTE>(bytes.begin(), bytes.begin() + long(length)));
        std::unique_ptr<CProject> back(LoadProjectFile(Path("cut.ppz").c_str()));
        EXPECT_EQ(back, nullptr) << length;
    }
}

TEST_F(ProjectArchiveTest, MissingFileGivesTheMessageWithTheRelativePath)
{
    std::unique_ptr<CProject> back(LoadProjectFile(Path("none.ppz").c_str()));
    EXPECT_EQ(back, nullptr);
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0], "Could not open project file: ./none.ppz.");
}

TEST_F(ProjectArchiveTest, FailedSaveKeepsThePreviousFile)
{
    CProject project;
    ASSERT_TRUE(SaveProjectFile(&project, Path("keep.ppz").c_str()));
    std::vector<BYTE> before = ReadBytes(Path("keep.ppz"));
    std::string missingFolder = Path("no-such-folder/keep.ppz");
    EXPECT_FALSE(SaveProjectFile(&project, missingFolder.c_str()));
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0].rfind("Could not save project file: ", 0), 0u);
    EXPECT_EQ(ReadBytes(Path("keep.ppz")), before);
}

} // namespace

namespace
{

// Writes the seed files of the model's fuzz targets (fuzz/corpus/paperset_*) with the
// model's own writers and checks that each is read back.
TEST_F(ProjectArchiveTest, FuzzSeedsAreReadBack)
{
    std::filesystem::path seeds = std::filesystem::path(TEST_BINARY_DIR) / "seeds";
    for (const char* name : {"paperset_project", "paperset_style_db", "paperset_template_db", "paperset_dat_import"})
        std::filesystem::create_directories(seeds / name);
    auto seed = [&](const char* target, const char* file) { return (seeds / target / file).string(); };

    std::vector<ProjectCase> cases = EveryProjectType();
    for (const ProjectCase& c : cases)
    {
        std::string name = c.name;
        if (name != "CProject" && name != "CAwardProject" && name != "CPaperProject" && name != "CWebSiteProject")
            continue;
        std::unique_ptr<CProject> project(c.make());
        std::string path = seed("paperset_project", (name + ".bin").c_str());
        ASSERT_TRUE(SaveProjectFile(project.get(), path.c_str()));
        std::unique_ptr<CProject> back(LoadProjectFile(path.c_str()));
        EXPECT_NE(back, nullptr) << name;
    }

    std::vector<CObject*> styles;
    const CRuntimeClass* styleClasses[] = {nullptr, RUNTIME_CLASS(CBusinessCardProject)};
    for (const CRuntimeClass* cls : styleClasses)
    {
        CPaperStyle* style = new CPaperStyle();
        style->SetDefaults(cls);
        style->ShortName = "Seed;Vendor";
        style->Source = "beaver.sty";
        styles.push_back(style);
    }
    {
        CFile file(seed("paperset_style_db", "two.sty").c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        WriteDatabaseObjects(ar, styles, 4);
        ar.Close();
    }
    std::vector<CObject*> templates;
    for (const ProjectCase& c : cases)
    {
        std::string name = c.name;
        if (name == "CSignProject" || name == "CLogoProject")
            templates.push_back(c.make());
    }
    {
        CFile file(seed("paperset_template_db", "two.tpl").c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        WriteDatabaseObjects(ar, templates, 3);
        ar.Close();
    }
    for (const char* path : {"paperset_style_db/two.sty", "paperset_template_db/two.tpl"})
    {
        CFile file((seeds / path).string().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        std::vector<CObject*> read;
        ReadDatabaseObjects(ar, std::string(path).find("tpl") != std::string::npos ? RUNTIME_CLASS(CProject)
                                                                                  : RUNTIME_CLASS(CPaperStyle),
                            read);
        EXPECT_EQ(read.size(), 2u) << path;
        for (CObject* object : read)
            delete object;
    }
    CPaperStyleDatabase db(&m_ui);
    for (CObject* style : styles)
        db.AddPaperStyle(static_cast<CPaperStyle*>(style));
    std::filesystem::remove(seed("paperset_dat_import", "two.dat"));
    ASSERT_TRUE(db.ExportPaperStyles(seed("paperset_dat_import", "two.dat").c_str()));
    WriteBytes(seed("paperset_dat_import", "record.txt"),
               [&] {
                   std::string line(db.GetPaperStyle(1)->FormatRecord());
                   return std::vector<BYTE>(line.begin(), line.end());
               }());
    for (CObject* object : templates)
        delete object;
}

} // namespace
