// The project file commands against a stand-in view: saving and reopening, the type check,
// Save As for new projects, failed loads and saves that keep what was there, the save
// question, the project choices, the personal fields and the recent files.
#include "files_support.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/group.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

#include "platform/win32/testing/file_bytes.h"

#include <filesystem>

using namespace files_test;

// A drawable whose storing fails half-way, as a full disk would.
class CFailingShape : public CRectangle {
    DECLARE_SERIAL(CFailingShape)
public:
    void Serialize(CArchive& ar) override
    {
        CRectangle::Serialize(ar);
        if (ar.IsStoring())
            AfxThrowFileException(CFileException::diskFull, -1, "");
    }
    CDrawable* Clone() const override { return new CFailingShape(*this); }
};
IMPLEMENT_SERIAL(CFailingShape, CRectangle, VERSIONABLE_SCHEMA | 1001)

namespace
{

CString Message(UINT id, const char* a, const char* b = "", const char* c = "")
{
    CString text;
    text.Format(PapersetString(id).c_str(), a, b, c);
    return text;
}

class ProjectFilesTest : public FilesTest {
protected:
    // A sign project saved under Projects/Signs/<name>, open in the view, unmodified.
    std::string OpenSavedSign(const char* name)
    {
        m_view.ReplaceProject(MakeProject(RUNTIME_CLASS(CSignProject)));
        m_view.m_project->AddTail(MakeField("YourName", "Ann Example"));
        std::string path = Path(std::string("Projects/Signs/") + name);
        EXPECT_TRUE(m_files.SaveProject(CFilename(path.c_str())));
        return path;
    }
};

TEST_F(ProjectFilesTest, ASavedProjectReopensAndSavesAgainByteForByte)
{
    std::string first = OpenSavedSign("first.sgn");
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), first);
    EXPECT_FALSE(m_view.m_modified);
    ASSERT_EQ(m_view.m_recent.size(), 1u);
    EXPECT_EQ(m_view.m_recent[0], first);

    CProject* saved = m_view.m_project;
    ASSERT_TRUE(m_files.OpenFile(CFilename(first.c_str())));
    EXPECT_NE(m_view.m_project, saved);
    ASSERT_TRUE(m_view.m_project->IsKindOf(RUNTIME_CLASS(CSignProject)));
    EXPECT_EQ(m_view.m_project->GetChildCount(), 2);
    EXPECT_TRUE(m_view.m_messages.empty());

    std::string second = Path("Projects/Signs/second.sgn");
    ASSERT_TRUE(m_files.SaveProject(CFilename(second.c_str())));
    w32test::Bytes a = w32test::ReadFileBytes(first);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, w32test::ReadFileBytes(second));
}

TEST_F(ProjectFilesTest, SavingUnderAnotherTypesExtensionIsRefusedWith5030)
{
    m_view.ReplaceProject(MakeProject(RUNTIME_CLASS(CBusinessCardProject)));
    m_view.SetModified();
    std::string path = Path("Projects/Ppsetry/card.ppz");
    EXPECT_FALSE(m_files.SaveProject(CFilename(path.c_str())));
    ASSERT_EQ(m_view.m_messages.size(), 1u);
    EXPECT_FALSE(PapersetString(IDS_WRONG_EXTENSION).empty());
    EXPECT_EQ(m_view.m_messages[0], std::string(Message(IDS_WRONG_EXTENSION, "Business Card", "Paperset", "bus")));
    EXPECT_FALSE(w32test::FileExists(path));
    EXPECT_TRUE(m_view.m_modified);

    // A name that carries the card's own extension is a card file, whatever else it holds.
    std::string both = Path("Projects/Buscards/card.bus.lgo");
    EXPECT_TRUE(m_files.SaveProject(CFilename(both.c_str())));
    CFile file(both.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> root(ar.ReadObject(RUNTIME_CLASS(CBusinessCardProject)));
    EXPECT_NE(root, nullptr);
}

TEST_F(ProjectFilesTest, SaveOfANewProjectAsksForANameThroughSaveAs)
{
    CProject* chosen = MakeProject(RUNTIME_CLASS(CSignProject));
    m_view.m_startupChoices = {RUNTIME_CLASS(CSignProject)};
    m_view.m_projectChoices = {""};
    m_view.m_templateChoices = {chosen};
    m_files.OnFileNew();
    ASSERT_EQ(m_view.m_project, chosen);
    EXPECT_EQ(std::string(m_view.m_fileName.GetFileTitle()), "Untitled.sgn");
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), Path("Projects/Signs/Untitled.sgn"));

    std::string path = Path("Projects/Signs/shop.sgn");
    m_view.m_prompted = {path};
    EXPECT_TRUE(m_files.OnFileSave());
    ASSERT_EQ(m_view.m_specs.size(), 1u);
    const CFileDialogSpec& spec = m_view.m_specs[0];
    EXPECT_FALSE(spec.m_open);
    EXPECT_EQ(std::string(spec.m_defaultExtension), "sgn");
    EXPECT_EQ(std::string(spec.m_filter), "Advertisement/Sign (*.sgn)||");
    EXPECT_EQ(std::string(spec.m_title), "Save File As");
    EXPECT_EQ(std::string(spec.m_initialFolder), Path("Projects/Signs"));
    EXPECT_EQ(m_view.m_promptStartNames[0], Path("Projects/Signs/Untitled.sgn"));
    EXPECT_EQ(std::string(m_view.m_fileName.GetTitle()), "shop");
    EXPECT_TRUE(w32test::FileExists(path));

    // A named project saves without a question.
    m_view.SetModified();
    EXPECT_TRUE(m_files.OnFileSave());
    EXPECT_EQ(m_view.m_specs.size(), 1u);
    EXPECT_FALSE(m_files.OnUpdateFileSave());
}

TEST_F(ProjectFilesTest, ATemplateStillReadingNameIsMarkedChanged)
{
    for (const char* name : {"Name", "Jane Doe"})
    {
        SCOPED_TRACE(name);
        CProject* chosen = MakeProject(RUNTIME_CLASS(CSignProject));
        chosen->AddTail(MakeField("YourName", name));
        m_view.m_startupChoices = {RUNTIME_CLASS(CSignProject)};
        m_view.m_projectChoices = {""};
        m_view.m_templateChoices = {chosen};
        m_view.ClearModified();
        m_files.OnFileNew();
        ASSERT_EQ(m_view.m_project, chosen);
        EXPECT_EQ(m_view.m_modified, std::string(name) == "Name");
    }
}

TEST_F(ProjectFilesTest, ADamagedOrForeignFileKeepsTheOpenProjectWith5010)
{
    std::string good = OpenSavedSign("good.sgn");
    w32test::Bytes bytes = w32test::ReadFileBytes(good);
    ASSERT_GT(bytes.size(), 40u);
    // A group where the project should be.
    CGroup group;
    group.AddTail(MakeBox(0, 0, 1, 1));
    {
        CFile file(Path("Projects/Signs/group.sgn").c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&group);
        ar.Close();
    }
    w32test::WriteFileBytes(Path("Projects/Signs/cut.sgn"), w32test::Prefix(bytes, bytes.size() / 2));
    w32test::WriteFileText(Path("Projects/Signs/text.sgn"), "just some text\n");
    w32test::WriteFileBytes(Path("Projects/Signs/empty.sgn"), {});
    m_folder.MakeFolder("Projects/Signs/folder.sgn");

    CProject* open = m_view.m_project;
    for (const char* name : {"group.sgn", "cut.sgn", "text.sgn", "empty.sgn", "folder.sgn"})
    {
        SCOPED_TRACE(name);
        m_view.m_messages.clear();
        m_view.SetModified();
        m_view.m_answers = {IDNO}; // do not save the changes
        int replacements = m_view.m_replacements;
        std::string path = Path(std::string("Projects/Signs/") + name);
        EXPECT_FALSE(m_files.OpenFile(CFilename(path.c_str())));
        EXPECT_EQ(m_view.m_project, open);
        EXPECT_EQ(m_view.m_replacements, replacements);
        EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), good);
        EXPECT_TRUE(m_view.m_modified) << "the changes the user kept on screen are still unsaved";
        ASSERT_EQ(m_view.m_messages.size(), 2u);
        EXPECT_EQ(m_view.m_messages[1],
                  std::string(Message(IDS_CANNOT_OPEN, "project", std::string("./Projects/Signs/").append(name).c_str())));
        EXPECT_EQ(m_view.m_waitDepth, 0);
    }
}

TEST_F(ProjectFilesTest, AMissingFileOrAFileOfNoProjectTypeIsNotOpened)
{
    OpenSavedSign("open.sgn");
    CProject* open = m_view.m_project;
    std::string missing = Path("Projects/Signs/missing.sgn");
    EXPECT_FALSE(m_files.OpenFile(CFilename(missing.c_str())));
    w32test::WriteFileText(Path("notes.txt"), "x");
    EXPECT_FALSE(m_files.OpenFile(CFilename(Path("notes.txt").c_str())));
    ASSERT_EQ(m_view.m_messages.size(), 2u);
    CString absent;
    absent.Format((PapersetString(IDS_FILE_MISSING) + "  Try Again.").c_str(), missing.c_str());
    EXPECT_EQ(m_view.m_messages[0], std::string(absent));
    EXPECT_EQ(m_view.m_messages[1], std::string(Message(IDS_NOT_A_FILE_OF_TYPE, Path("notes.txt").c_str(), "Project")));
    EXPECT_EQ(m_view.m_project, open);
}

TEST_F(ProjectFilesTest, AFailedSaveKeepsThePreviousFileAndTheChangedMark)
{
    std::string path = OpenSavedSign("keep.sgn");
    w32test::Bytes before = w32test::ReadFileBytes(path);
    m_view.m_project->AddTail(new CFailingShape());
    m_view.SetModified();
    m_view.m_recent.clear();
    EXPECT_FALSE(m_files.OnFileSave());
    ASSERT_EQ(m_view.m_messages.size(), 1u);
    EXPECT_EQ(m_view.m_messages[0], std::string(Message(IDS_CANNOT_SAVE, "project", path.c_str())));
    EXPECT_EQ(w32test::ReadFileBytes(path), before);
    EXPECT_TRUE(m_view.m_modified);
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), path);
    EXPECT_TRUE(m_view.m_recent.empty());
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("Projects/Signs")))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);

    // A folder that cannot be written to is a failure with its message too, never silence.
    m_view.m_messages.clear();
    std::string nowhere = Path("no such folder/x.sgn");
    EXPECT_FALSE(m_files.SaveProject(CFilename(nowhere.c_str())));
    ASSERT_EQ(m_view.m_messages.size(), 1u);
    EXPECT_EQ(m_view.m_messages[0], std::string(Message(IDS_CANNOT_SAVE, "project", nowhere.c_str())));
}

TEST_F(ProjectFilesTest, YesToTheSaveQuestionCancelsWhenTheSaveFails)
{
    std::string path = OpenSavedSign("mine.sgn");
    std::string other = Path("Projects/Signs/other.sgn");
    std::filesystem::copy_file(path, other);
    CProject* open = m_view.m_project;
    open->AddTail(new CFailingShape());
    m_view.SetModified();

    m_view.m_answers = {IDYES};
    EXPECT_FALSE(m_files.OpenFile(CFilename(other.c_str())));
    EXPECT_EQ(m_view.m_project, open);
    EXPECT_TRUE(m_view.m_modified);
    ASSERT_EQ(m_view.m_messages.size(), 2u);
    EXPECT_EQ(m_view.m_messages[0], std::string(Message(IDS_SAVE_CHANGES, "mine.sgn")));

    // An untitled project whose Save As is cancelled is not thrown away either.
    m_view.m_fileName.Set(Path("Projects/Signs/Untitled.sgn").c_str());
    m_view.m_answers = {IDYES};
    m_view.m_prompted = {""};
    EXPECT_EQ(m_files.AskSaveChanges(TRUE), 0);
    EXPECT_EQ(m_view.m_project, open);
    EXPECT_TRUE(m_view.m_modified);

    // Cancel cancels; No goes on and deletes when asked to.
    m_view.m_answers = {IDCANCEL};
    EXPECT_EQ(m_files.AskSaveChanges(TRUE), 0);
    EXPECT_EQ(m_view.m_project, open);
    m_view.m_answers = {IDNO};
    EXPECT_EQ(m_files.AskSaveChanges(TRUE), 1);
    EXPECT_EQ(m_view.m_project, nullptr);
    EXPECT_FALSE(m_view.m_modified);
}

TEST_F(ProjectFilesTest, CancellingTheTemplateOrTheSaveQuestionKeepsTheOpenProject)
{
    OpenSavedSign("kept.sgn");
    CProject* open = m_view.m_project;
    m_view.m_templateChoices = {nullptr};
    EXPECT_EQ(m_files.RunSelectTemplate(RUNTIME_CLASS(CSignProject)), PROJECT_CHOICE_CANCELLED);
    EXPECT_EQ(m_view.m_project, open);
    ASSERT_EQ(m_view.m_templateIds.size(), 1u);
    EXPECT_EQ(m_view.m_templateIds[0], 183u);

    // The template's project is dropped (the leak checker would see it otherwise).
    m_view.SetModified();
    m_view.m_answers = {IDCANCEL};
    m_view.m_templateChoices = {MakeProject(RUNTIME_CLASS(CSignProject))};
    m_app->WriteProfileInt("Debug", "VekTemplates", 1);
    EXPECT_EQ(m_files.RunSelectTemplate(RUNTIME_CLASS(CSignProject)), PROJECT_CHOICE_CANCELLED);
    EXPECT_EQ(m_view.m_project, open);
    EXPECT_TRUE(m_view.m_modified);
    EXPECT_EQ(m_view.m_templateIds[1], 199u);
}

TEST_F(ProjectFilesTest, NewProjectCancelledEndsTheProgramOnlyWithoutAProject)
{
    m_files.OnFileNew();
    EXPECT_EQ(m_view.m_closeRequests, 1);

    OpenSavedSign("stays.sgn");
    CProject* open = m_view.m_project;
    m_app->WriteProfileInt("Preference", "ShowBackground", 0);
    m_view.SetModified();
    m_view.m_answers = {IDNO};
    m_view.m_startupChoices = {RUNTIME_CLASS(CSignProject)};
    m_view.m_projectChoices = {"<cancel>"};
    m_files.OnFileNew();
    EXPECT_EQ(m_view.m_closeRequests, 1);
    EXPECT_EQ(m_view.m_project, open);
    EXPECT_TRUE(m_view.m_modified);
    EXPECT_EQ(m_app->GetProfileInt("Preference", "ShowBackground", 7), 0u);
    EXPECT_EQ(std::string(m_view.m_fileName.GetTitle()), "stays");
}

TEST_F(ProjectFilesTest, TheUndoSnapshotIsEmptiedWheneverTheProjectIsReplaced)
{
    std::string path = OpenSavedSign("undo.sgn");
    // Each replacement below is checked by the stand-in: nothing may still refer to the old one.
    m_view.TakeSnapshotOf(m_view.m_project->GetFirstChild());
    ASSERT_FALSE(m_view.SnapshotEmpty());
    ASSERT_TRUE(m_files.OpenFile(CFilename(path.c_str())));
    EXPECT_TRUE(m_view.SnapshotEmpty());

    m_view.TakeSnapshotOf(m_view.m_project->GetFirstChild());
    m_view.m_startupChoices = {RUNTIME_CLASS(CSignProject)};
    m_view.m_projectChoices = {""};
    m_view.m_templateChoices = {MakeProject(RUNTIME_CLASS(CSignProject))};
    m_files.OnFileNew();
    EXPECT_TRUE(m_view.SnapshotEmpty());

    m_view.TakeSnapshotOf(m_view.m_project->GetFirstChild());
    m_view.ClearModified();
    EXPECT_EQ(m_files.AskSaveChanges(TRUE), 1);
    EXPECT_TRUE(m_view.SnapshotEmpty());
    EXPECT_EQ(m_view.m_project, nullptr);
}

TEST_F(ProjectFilesTest, ChoosingAnExistingProjectOpensIt)
{
    std::string path = OpenSavedSign("chosen.sgn");
    m_view.ReplaceProject(nullptr);
    m_view.m_startupChoices = {RUNTIME_CLASS(CSignProject)};
    m_view.m_projectChoices = {path};
    m_files.OnFileNew();
    ASSERT_NE(m_view.m_project, nullptr);
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), path);
    EXPECT_EQ(m_view.m_closeRequests, 0);
}

TEST_F(ProjectFilesTest, TheFirstDrawingStartsANewProjectWhenItsFileDoesNotOpen)
{
    w32test::WriteFileText(Path("Projects/Signs/bad.sgn"), "damaged");
    m_app->WriteProfileString("Settings", "CurrentFile", Path("Projects/Signs/bad.sgn").c_str());
    m_view.m_startupChoices = {RUNTIME_CLASS(CLogoProject)};
    m_files.OpenFirstProject();
    ASSERT_NE(m_view.m_project, nullptr);
    EXPECT_TRUE(m_view.m_project->IsKindOf(RUNTIME_CLASS(CLogoProject)));
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), Path("Projects/Logos/Untitled.lgo"));
    ASSERT_EQ(m_view.m_messages.size(), 1u);
}

TEST_F(ProjectFilesTest, PersonalFieldsTakeTheFirstPagesText)
{
    CMultiProject* project = new CMultiProject();
    std::unique_ptr<CProject> first(MakeProject(RUNTIME_CLASS(CImagemapProject)));
    first->AddTail(MakeField("YourName", "Ann"));
    std::unique_ptr<CProject> second(MakeProject(RUNTIME_CLASS(CImagemapProject)));
    second->AddTail(MakeField("YourName", "Bob"));
    second->AddTail(MakeField("Message", "Hello"));
    project->AddPage(first.get());
    project->AddPage(second.get());
    m_view.ReplaceProject(project);
    m_app->WriteProfileString("Personal", "Fax", "old fax");

    StorePersonalFields(project, "Personal");
    EXPECT_EQ(std::string(m_app->GetProfileString("Personal", "YourName", "?")), "Ann");
    EXPECT_EQ(std::string(m_app->GetProfileString("Personal", "Message", "?")), "Hello");
    EXPECT_EQ(std::string(m_app->GetProfileString("Personal", "Fax", "?")), "");
    EXPECT_EQ(project->GetCurrentPageIndex(), 1);
}

TEST_F(ProjectFilesTest, RecentFilesKeepTheEntriesThatExistInOrder)
{
    std::string two = Path("two.ppz");
    std::string four = Path("four.ppz");
    w32test::WriteFileText(two, "2");
    w32test::WriteFileText(four, "4");
    m_app->WriteProfileString("Recent File List", "File1", Path("one.ppz").c_str());
    m_app->WriteProfileString("Recent File List", "File2", two.c_str());
    m_app->WriteProfileString("Recent File List", "File3", Path("three.ppz").c_str());
    m_app->WriteProfileString("Recent File List", "File4", four.c_str());
    CompactRecentFileList();
    const char* expected[] = {two.c_str(), four.c_str(), "", ""};
    for (int n = 1; n <= 4; ++n)
    {
        CString key;
        key.Format("File%d", n);
        EXPECT_EQ(std::string(m_app->GetProfileString("Recent File List", key, "?")), expected[n - 1]) << n;
    }
}

TEST_F(ProjectFilesTest, AMissingRecentFileIsReportedAndDropped)
{
    std::string gone = Path("gone.ppz");
    m_app->WriteProfileString("Recent File List", "File1", gone.c_str());
    m_view.m_recentList = {gone};
    m_files.OpenRecentFile(0);
    ASSERT_EQ(m_view.m_messages.size(), 1u);
    EXPECT_EQ(m_view.m_messages[0], std::string(Message(IDS_RECENT_FILE_MISSING, gone.c_str())));
    EXPECT_EQ(std::string(m_app->GetProfileString("Recent File List", "File1", "?")), "");
    EXPECT_EQ(m_view.m_recentReloads, 1);

    std::string here = OpenSavedSign("here.sgn");
    m_view.m_recentList = {here};
    m_view.m_messages.clear();
    m_view.ReplaceProject(nullptr);
    m_files.OpenRecentFile(0);
    EXPECT_NE(m_view.m_project, nullptr);
    EXPECT_TRUE(m_view.m_messages.empty());
}

} // namespace
