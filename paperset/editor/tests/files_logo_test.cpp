// Logo files: a selected group saved and inserted again (centred, cloned, unbound), logo
// projects opened and saved, and the failures that keep what was there.
#include "files_support.h"

#include "paperset/model/group.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

#include "platform/win32/testing/file_bytes.h"

using namespace files_test;

namespace
{

class LogoFilesTest : public FilesTest {
protected:
    // A sign page holding one group of a box and a bound text, selected alone.
    CGroup* OpenPageWithSelectedGroup()
    {
        m_view.ReplaceProject(MakeProject(RUNTIME_CLASS(CSignProject)));
        CGroup* group = new CGroup();
        group->SetBounds(CDoubleRect(0, 0, 3, 1));
        group->SetOffset(CDoublePoint(0.5, 0.5));
        group->AddTail(MakeBox(0, 0, 1, 1));
        group->AddTail(MakeField("CompanyName", "Acme"));
        m_view.m_project->AddTail(group);
        m_view.SelectObject(group, 0);
        return group;
    }

    CObject* ReadBack(const std::string& path, const CRuntimeClass* rootClass)
    {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead))
            return nullptr;
        try
        {
            CArchive ar(&file, CArchive::load);
            CObject* object = ar.ReadObject(rootClass);
            ar.Close();
            return object;
        }
        catch (CException* e)
        {
            e->Delete();
            return nullptr;
        }
    }
};

CText* FirstText(CContainer* container)
{
    for (int i = 0; i < container->GetChildCount(); ++i)
        if (container->GetChild(i)->IsKindOf(RUNTIME_CLASS(CText)))
            return static_cast<CText*>(container->GetChild(i));
    return nullptr;
}

TEST_F(LogoFilesTest, ASavedLogoComesBackCentredClonedAndUnbound)
{
    CGroup* group = OpenPageWithSelectedGroup();
    EXPECT_TRUE(m_files.OnUpdateSaveAsLogo());
    std::string path = Path("Projects/Logos/acme.lgo");
    m_view.m_prompted = {path};
    m_files.OnSaveAsLogo();
    ASSERT_EQ(m_view.m_specs.size(), 1u);
    EXPECT_EQ(std::string(m_view.m_specs[0].m_title), "Save Logo");
    EXPECT_EQ(std::string(m_view.m_specs[0].m_filter), "Logo Mode (*.lgo)||");
    EXPECT_EQ(std::string(m_view.m_specs[0].m_initialFolder), Path("Projects/Logos"));
    EXPECT_TRUE(m_view.m_messages.empty());
    // The page's own text keeps its binding and the project is unchanged.
    EXPECT_EQ(std::string(FirstText(group)->GetFieldName()), "CompanyName");
    EXPECT_FALSE(m_view.m_modified);

    std::unique_ptr<CObject> stored(ReadBack(path, RUNTIME_CLASS(CGroup)));
    ASSERT_NE(stored, nullptr);
    CText* storedText = FirstText(static_cast<CGroup*>(stored.get()));
    ASSERT_NE(storedText, nullptr);
    EXPECT_EQ(std::string(storedText->GetFieldName()), "");
    EXPECT_EQ(std::string(storedText->GetDefaultText()), "");
    EXPECT_EQ(std::string(storedText->GetText()), "Acme");

    // Inserted into another page: a clone, centred on the page, in front, selected alone.
    m_view.ClearSelection();
    m_view.ReplaceProject(MakeProject(RUNTIME_CLASS(CAwardProject)));
    CProject* page = m_view.m_project->GetCurrentPage();
    int before = page->GetChildCount();
    m_view.m_prompted = {path};
    m_files.OnInsertLogo();
    EXPECT_TRUE(m_view.m_messages.empty());
    ASSERT_EQ(page->GetChildCount(), before + 1);
    CDrawable* placed = page->GetChild(before);
    ASSERT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CGroup)));
    CDoubleRect pageBounds = page->GetBounds();
    CDoubleRect r = GetPageRectOf(placed);
    EXPECT_NEAR((r.left + r.right) / 2, (pageBounds.left + pageBounds.right) / 2, 1e-9);
    EXPECT_NEAR((r.top + r.bottom) / 2, (pageBounds.top + pageBounds.bottom) / 2, 1e-9);
    EXPECT_EQ(m_view.m_selection.CountObjects(), 1);
    EXPECT_EQ(m_view.m_selection.GetFirstChild(), placed);
    EXPECT_EQ(m_view.m_mode, FILES_MODE_SELECT);
    EXPECT_FALSE(m_view.m_modified);
    EXPECT_EQ(std::string(FirstText(static_cast<CGroup*>(placed))->GetFieldName()), "");
}

TEST_F(LogoFilesTest, SaveAsLogoNeedsOneSelectedGroupOutsideALogoProject)
{
    CGroup* group = OpenPageWithSelectedGroup();
    EXPECT_TRUE(m_files.OnUpdateSaveAsLogo());
    m_view.SelectObject(m_view.m_project->GetFirstChild(), 4); // the box as well
    EXPECT_FALSE(m_files.OnUpdateSaveAsLogo());
    m_view.SelectObject(m_view.m_project->GetFirstChild(), 0); // the box alone
    EXPECT_FALSE(m_files.OnUpdateSaveAsLogo());
    m_view.ClearSelection();
    EXPECT_FALSE(m_files.OnUpdateSaveAsLogo());

    m_view.ReplaceProject(MakeProject(RUNTIME_CLASS(CLogoProject)));
    group = new CGroup();
    group->AddTail(MakeBox(0, 0, 1, 1));
    m_view.m_project->AddTail(group);
    m_view.SelectObject(group, 0);
    EXPECT_FALSE(m_files.OnUpdateSaveAsLogo());
}

TEST_F(LogoFilesTest, InsertingAFileThatHoldsNoGroupShows5010AndInsertsNothing)
{
    OpenPageWithSelectedGroup();
    std::string project = Path("Projects/Signs/sign.sgn");
    m_view.ClearModified();
    ASSERT_TRUE(m_files.SaveProject(CFilename(project.c_str())));
    w32test::WriteFileText(Path("Projects/Logos/bad.lgo"), "not an archive");
    for (const std::string& path : {project, Path("Projects/Logos/bad.lgo")})
    {
        SCOPED_TRACE(path);
        m_view.m_messages.clear();
        int before = m_view.m_project->GetChildCount();
        m_view.m_prompted = {path};
        m_files.OnInsertLogo();
        ASSERT_EQ(m_view.m_messages.size(), 1u);
        CString expected;
        std::string relative = "." + path.substr(m_folder.Path().size());
        expected.Format(PapersetString(IDS_CANNOT_OPEN).c_str(), "project", relative.c_str());
        EXPECT_EQ(m_view.m_messages[0], std::string(expected));
        EXPECT_EQ(m_view.m_project->GetChildCount(), before);
    }
}

TEST_F(LogoFilesTest, ALogoProjectOpensFromTheGroupAndSavesItsVisibleTopLevelObjects)
{
    // A logo file of two boxes, opened as a logo project.
    OpenPageWithSelectedGroup();
    std::string path = Path("Projects/Logos/two.lgo");
    ASSERT_TRUE(m_files.SaveLogo(CFilename(path.c_str())));
    m_view.ClearSelection();
    ASSERT_TRUE(m_files.OpenFile(CFilename(path.c_str())));
    ASSERT_TRUE(m_view.m_project->IsKindOf(RUNTIME_CLASS(CLogoProject)));
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), path);
    EXPECT_FALSE(m_view.m_modified);
    CProject* page = m_view.m_project->GetCurrentPage();
    ASSERT_EQ(page->GetChildCount(), 1);

    // A hidden box and an annotation stay out of the logo and end up behind its objects.
    CDrawable* hidden = MakeBox(0, 0, 1, 1);
    hidden->Hide();
    page->AddTail(hidden);
    CAnnotationText* note = new CAnnotationText();
    note->SetText("note");
    page->AddTail(note);
    CDrawable* extra = MakeBox(2, 2, 3, 3);
    page->AddTail(extra);
    page->AddHead(MakeBox(4, 4, 5, 5));
    m_view.SetModified();

    std::string saved = Path("Projects/Logos/saved.lgo");
    ASSERT_TRUE(m_files.SaveProject(CFilename(saved.c_str())));
    EXPECT_TRUE(m_view.m_messages.empty());
    EXPECT_FALSE(m_view.m_modified);
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), saved);
    EXPECT_TRUE(m_view.SnapshotEmpty());
    EXPECT_EQ(m_view.m_selection.CountObjects(), 0);
    ASSERT_EQ(page->GetChildCount(), 5);
    EXPECT_EQ(page->GetChild(0), hidden);
    EXPECT_EQ(page->GetChild(1), note);

    std::unique_ptr<CObject> stored(ReadBack(saved, RUNTIME_CLASS(CGroup)));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<CGroup*>(stored.get())->GetChildCount(), 3);
}

TEST_F(LogoFilesTest, ADamagedLogoFileKeepsTheOpenProject)
{
    CGroup* group = OpenPageWithSelectedGroup();
    (void)group;
    CProject* open = m_view.m_project;
    std::string good = Path("Projects/Logos/good.lgo");
    ASSERT_TRUE(m_files.SaveLogo(CFilename(good.c_str())));
    w32test::Bytes bytes = w32test::ReadFileBytes(good);
    w32test::WriteFileBytes(Path("Projects/Logos/cut.lgo"), w32test::Prefix(bytes, bytes.size() - 9));
    m_view.m_fileName.Set(Path("Projects/Signs/mine.sgn").c_str());
    EXPECT_FALSE(m_files.OpenFile(CFilename(Path("Projects/Logos/cut.lgo").c_str())));
    EXPECT_EQ(m_view.m_project, open);
    EXPECT_EQ(std::string(m_view.m_fileName.GetPath()), Path("Projects/Signs/mine.sgn"));
    ASSERT_EQ(m_view.m_messages.size(), 1u);
}

TEST_F(LogoFilesTest, AFailedLogoSaveKeepsThePreviousFile)
{
    OpenPageWithSelectedGroup();
    std::string path = Path("Projects/Logos/keep.lgo");
    ASSERT_TRUE(m_files.SaveLogo(CFilename(path.c_str())));
    w32test::Bytes before = w32test::ReadFileBytes(path);
    m_folder.MakeFolder("Projects/Logos/keep.lgo.d");
    // A target that is a folder cannot be replaced.
    std::string folder = Path("Projects/Logos/keep.lgo.d");
    EXPECT_FALSE(m_files.SaveLogo(CFilename(folder.c_str())));
    ASSERT_EQ(m_view.m_messages.size(), 1u);
    CString expected;
    expected.Format(PapersetString(IDS_CANNOT_SAVE).c_str(), "logo", folder.c_str());
    EXPECT_EQ(m_view.m_messages[0], std::string(expected));
    EXPECT_EQ(w32test::ReadFileBytes(path), before);
}

} // namespace
