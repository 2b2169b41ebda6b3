// Where the drawables and the projects meet: references between objects in archives, walks
// through the drawable interface, shapes drawn inside projects and card copies for printing.
#include "projects_test_support.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/field.h"
#include "paperset/model/group.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/template_db.h"
#include "paperset/model/text_object.h"

#include <functional>

using namespace projects_test;

namespace
{

class SeamsTest : public ProjectsTest
{
};

CRectangle* Box(double l, double t, double r, double b)
{
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(l, t, r, b));
    return box;
}

// Where each hostile case is kept for the fuzz targets (copied into fuzz/corpus by hand).
std::string SeedPath(const char* target, const char* file)
{
    std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "seeds" / target;
    std::filesystem::create_directories(folder);
    return (folder / file).string();
}

// Projects whose stored records name a parent that is not stored before them: the parent
// is then written inside the child's record and would belong to nobody once read.
struct ForeignParentCase
{
    const char* name;
    // Builds the project; `stranger` is an object outside it that some record names.
    std::function<CProject*(CContainer& stranger)> make;
};

std::vector<ForeignParentCase> ForeignParentCases()
{
    return {
        {"child",
         [](CContainer& stranger)
         {
             CProject* project = new CProject();
             CRectangle* box = Box(0.5, 0.5, 1.0, 1.0);
             project->AddTail(box);
             box->SetParent(&stranger);
             return project;
         }},
        {"nested",
         [](CContainer& stranger)
         {
             CProject* project = new CProject();
             CGroup* group = new CGroup();
             project->AddTail(group);
             CRectangle* box = Box(0.5, 0.5, 1.0, 1.0);
             group->AddTail(box);
             box->SetParent(&stranger);
             return project;
         }},
        {"root",
         [](CContainer& stranger)
         {
             CProject* project = new CProject();
             project->AddTail(Box(0.5, 0.5, 1.0, 1.0));
             project->SetParent(&stranger);
             return project;
         }},
        {"attached",
         [](CContainer& stranger)
         {
             CProject* project = new CProject();
             CRectangle* picture = Box(0, 0, 8.5, 11);
             project->SetAttached(picture);
             picture->SetParent(&stranger);
             return project;
         }},
    };
}

TEST_F(SeamsTest, ProjectFileWithAParentStoredInsideItsChildIsRefused)
{
    for (const ForeignParentCase& c : ForeignParentCases())
    {
        SCOPED_TRACE(c.name);
        CContainer stranger;
        stranger.AddTail(Box(0, 0, 1, 1));
        std::unique_ptr<CProject> project(c.make(stranger));
        std::string path = SeedPath("paperset_project",
                                    (std::string("foreign-parent-") + c.name + ".bin").c_str());
        std::filesystem::remove(path);
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(project.get());
            ar.Close();
        }
        m_ui.m_messages.clear();
        std::unique_ptr<CProject> back(LoadProjectFile(path.c_str()));
        EXPECT_EQ(back, nullptr);
        ASSERT_EQ(m_ui.m_messages.size(), 1u);
        EXPECT_EQ(m_ui.m_messages[0].rfind("Could not open project file: ", 0), 0u);
        // The root's own parent and the attached object's are cleared before the file is
        // written, so the project would be accepted without the stranger.
        if (std::string(c.name) == "root" || std::string(c.name) == "attached")
        {
            project->SetParent(nullptr);
            if (project->GetAttached())
                project->GetAttached()->SetParent(nullptr);
            ASSERT_TRUE(SaveProjectFile(project.get(), Path("clean.ppz").c_str()));
            std::unique_ptr<CProject> clean(LoadProjectFile(Path("clean.ppz").c_str()));
            EXPECT_NE(clean, nullptr);
        }
    }
}

TEST_F(SeamsTest, TemplateDatabaseWithAParentStoredInsideAChildIsRefused)
{
    CContainer stranger;
    stranger.AddTail(Box(0, 0, 1, 1));
    std::unique_ptr<CProject> first(new CAwardProject());
    first->SetName("First");
    std::unique_ptr<CProject> second(ForeignParentCases()[1].make(stranger));
    second->SetName("Second");
    std::string path = SeedPath("paperset_template_db", "foreign-parent.tpl");
    std::filesystem::remove(path);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        WriteDatabaseObjects(ar, {first.get(), second.get()}, 3);
        ar.Close();
    }
    std::vector<CObject*> read;
    bool refused = false;
    try
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ReadDatabaseObjects(ar, RUNTIME_CLASS(CProject), read);
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(read.empty());
    for (CObject* object : read)
        delete object;
}

// One template naming an earlier one as its parent, or as the parent of its background:
// the earlier template may be deleted first, so neither pointer may survive the load.
TEST_F(SeamsTest, TemplatesDoNotPointIntoEachOther)
{
    for (bool throughAttached : {false, true})
    {
        SCOPED_TRACE(throughAttached ? "attached" : "root");
        std::unique_ptr<CProject> first(new CAwardProject());
        std::unique_ptr<CProject> second(new CAwardProject());
        CRectangle* picture = Box(0, 0, 8.5, 11);
        second->SetAttached(picture);
        if (throughAttached)
            picture->SetParent(first.get());
        else
            second->SetParent(first.get());
        std::string path =
            SeedPath("paperset_template_db",
                     throughAttached ? "earlier-parent-attached.tpl" : "earlier-parent-root.tpl");
        std::filesystem::remove(path);
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
            CArchive ar(&file, CArchive::store);
            WriteDatabaseObjects(ar, {first.get(), second.get()}, 2);
            ar.Close();
        }
        std::vector<CObject*> read;
        bool refused = false;
        try
        {
            CFile file(path.c_str(), CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            ReadDatabaseObjects(ar, RUNTIME_CLASS(CProject), read);
        }
        catch (CArchiveException* e)
        {
            e->Delete();
            refused = true;
        }
        if (throughAttached)
        {
            // The background's parent is only set while it is drawn: read back as none.
            ASSERT_FALSE(refused);
            ASSERT_EQ(read.size(), 2u);
            CProject* later = static_cast<CProject*>(read[1]);
            ASSERT_NE(later->GetAttached(), nullptr);
            EXPECT_EQ(later->GetAttached()->m_parent, nullptr);
            delete read[0];
            later->UpdateOutput(); // must not reach the deleted template
            delete later;
        }
        else
        {
            EXPECT_TRUE(refused);
            EXPECT_TRUE(read.empty());
        }
    }
}

TEST_F(SeamsTest, TemplateAddedFromAPageWithAParentIsStoredAlone)
{
    {
        CTemplateDatabase db(&m_ui);
        db.m_templateArray.SetAt(0, new CAwardProject());
        db.m_templateCount = 1;
        ASSERT_TRUE(db.SaveTemplates(Path("Certifs.tpl").c_str()));
    }
    CAwardProject owner;
    CAwardProject* copy = new CAwardProject();
    copy->AddTail(Box(0.5, 0.5, 1, 1));
    copy->SetParent(&owner);
    CTemplateDatabase db(&m_ui);
    m_ui.m_templateName = "Copied";
    ASSERT_TRUE(db.AddTemplate(copy));
    ASSERT_NE(db.LoadTemplates(RUNTIME_CLASS(CAwardProject)), "");
    ASSERT_EQ(db.m_templateCount, 2);
    EXPECT_EQ(db.GetTemplate(1)->GetName(), "Copied");
    EXPECT_EQ(db.GetTemplate(1)->m_parent, nullptr);
    EXPECT_EQ(db.GetTemplate(1)->GetChildCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Walks through the drawable interface

int CountVisit(CDrawable*, void* data)
{
    ++*static_cast<int*>(data);
    return 1;
}

int RejectGroups(CDrawable* object, void* data)
{
    ++*static_cast<int*>(data);
    return object->IsKindOf(RUNTIME_CLASS(CGroup)) ? 0 : 1;
}

BOOL IsRectangle(CDrawable* object, void*)
{
    return object->IsKindOf(RUNTIME_CLASS(CRectangle));
}

TEST_F(SeamsTest, WalksThroughADrawablePointerReachTheGroupsContents)
{
    CAwardProject project;
    CRectangle* front = Box(0, 0, 1, 1);
    CGroup* group = new CGroup();
    CRectangle* inner = Box(1, 1, 2, 2);
    CText* name = new CText();
    name->SetPersonalField("", "YourName", "");
    CRectangle* innerLast = Box(2, 2, 3, 3);
    group->AddTail(inner);
    group->AddTail(name);
    group->AddTail(innerLast);
    project.AddTail(front);
    project.AddTail(group);

    CDrawable* page = &project;
    CDrawable* asDrawable = group;
    int visits = 0;
    EXPECT_EQ(page->ForEach(CountVisit, &visits), 1);
    EXPECT_EQ(visits, 6); // the project, the rectangle, the group and its three objects
    visits = 0;
    EXPECT_EQ(asDrawable->ForEach(RejectGroups, &visits), 0);
    EXPECT_EQ(visits, 1);
    visits = 0;
    EXPECT_EQ(page->ForEach(RejectGroups, &visits), 1);
    EXPECT_EQ(visits, 3); // the group rejected: its contents not visited

    EXPECT_EQ(page->FindFirst(IsRectangle, nullptr), front);
    EXPECT_EQ(page->FindFirst(IsRectangle, nullptr, FALSE), innerLast);
    EXPECT_EQ(asDrawable->FindFirst(IsRectangle, nullptr), inner);
    EXPECT_EQ(page->FindFirst(MatchFieldName, const_cast<char*>("YourName")), name);

    CFieldSpec spec;
    spec.name = "YourName";
    EXPECT_TRUE(IsFieldEmpty(&project, spec));
    name->SetText("Ada");
    EXPECT_FALSE(IsFieldEmpty(&project, spec));
}

// ---------------------------------------------------------------------------------------------
// Shapes drawn inside a project

class CMemoryCanvas
{
public:
    CMemoryCanvas(CTestHost& host, int width, int height)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
        host.SetOutputDevice(&m_dc, 96, 96);
    }
    ~CMemoryCanvas() { m_dc.SelectObject(m_old); }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

TEST_F(SeamsTest, RectangleWithBackgroundAndBorderDrawsIntoAMemoryDC)
{
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    CProject project;
    project.SetBounds(CDoubleRect(0, 0, 2, 2));
    project.SetScale(CDoublePoint(96, 96));
    CRectangle* box = Box(0.5, 0.5, 1.5, 1.5);
    CShading background(TRUE);
    background.m_kind = SHADING_SOLID;
    background.m_color1 = blue;
    box->SetBackground(background);
    CShading fill;
    fill.m_kind = SHADING_SOLID;
    fill.m_color1 = red;
    box->SetFill(fill);
    CBorder border;
    border.SetEdgeStyles(5, 5, 5, 5); // 6 points: 8 pixels at 96 pixels per inch
    box->SetBorder(border);
    project.AddTail(box);
    m_host.m_currentPage = &project;
    CMemoryCanvas canvas(m_host, 200, 200);
    CDrawContext context(canvas.DC(), FALSE);
    project.UpdateOutput();
    project.Draw(&context);
    CRect out = box->GetPixelRect();
    ASSERT_EQ(out, CRect(48, 48, 144, 144));
    EXPECT_EQ(canvas.At(96, 96), red);            // inside the content
    EXPECT_EQ(canvas.At(out.left + 3, 96), blue); // the background under the edge
    EXPECT_EQ(canvas.At(96, out.top + 3), blue);
    EXPECT_EQ(canvas.At(out.right - 3, 96), blue);
    EXPECT_EQ(canvas.At(96, out.bottom - 3), blue);
    EXPECT_EQ(canvas.At(out.left, out.top), blue); // the corner itself is covered
    EXPECT_EQ(canvas.At(out.left - 1, 96), white);
    EXPECT_EQ(canvas.At(out.right + 1, 96), white);
    m_host.m_currentPage = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Card copies for printing

TEST_F(SeamsTest, PrintCopiesOfACardShrinkTheirTextWithTheCard)
{
    CBusinessCardProject card;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    card.SetPaperStyle(&style);
    CDoubleRect page = card.GetPageRect();
    ASSERT_GT(page.Height(), 0.5);
    // Margins taking a fifth of the height: the copies are fitted with a factor of 0.8.
    double inset = page.Height() * 0.1;
    card.SetMargins(CDoubleRect(inset, inset, inset, inset));
    CText* text = new CText();
    text->SetText("Ada Lovelace");
    text->SetPointSize(20);
    text->SetAlignment(0, 0);
    text->SetBounds(CDoubleRect(0.2, 0.2, 3.0, 1.0));
    card.AddTail(text);
    card.SetScale(CDoublePoint(96, 96));
    card.UpdateOutput();
    text->Refit(0);
    card.UpdateOutput();
    LONG screenHeight = text->m_font.lfHeight;
    double screenBox = text->GetOutputRect().Height();
    EXPECT_EQ(screenHeight, 16);

    CardGrid grid;
    std::unique_ptr<CProject> sheet(card.CreatePrintProject(grid));
    ASSERT_EQ(sheet->GetChildCount(), 1);
    CContainer* copy = static_cast<CContainer*>(sheet->GetChild(0));
    ASSERT_EQ(copy->GetChildCount(), 1);
    CText* copied = static_cast<CText*>(copy->GetChild(0));
    sheet->UpdateOutput();
    // The same type size and box as on the card's own page.
    EXPECT_EQ(copied->m_font.lfHeight, screenHeight);
    EXPECT_NEAR(copied->GetOutputRect().Height(), screenBox, 2.0);
    // The card itself is left as it was.
    EXPECT_EQ(text->GetPointSize(), 20);
}

} // namespace
