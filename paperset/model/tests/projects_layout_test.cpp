// Project types: paper styles taken on, default contents, the pages of a letterhead set
// and of multi-page projects, the business-card sheet, the fax cover, and drawing.
#include "projects_test_support.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/clipart.h"
#include "paperset/model/fax_project.h"
#include "paperset/model/field.h"
#include "paperset/model/group.h"
#include "paperset/model/headline.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"

using namespace projects_test;

namespace
{

class LayoutTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        m_app = std::make_unique<CWinApp>("paperset-layout-test");
        for (const char* key : {"ShowBackground", "ShowMargin"})
            m_app->WriteProfileString("Preference", key, nullptr);
        m_app->WriteProfileString("PrintAlign", "TestPrint", nullptr);
        m_app->WriteProfileString("Temp", nullptr, nullptr);
        m_app->WriteProfileString("Personal", nullptr, nullptr);
    }
    void TearDown() override
    {
        m_app.reset();
        ProjectsTest::TearDown();
    }

    CPaperProject* NewSet()
    {
        CPaperProject* set = new CPaperProject();
        set->SetLetterhead(new CLetterProject());
        CPaperStyle style;
        set->SetPaperStyle(&style);
        set->CreateDefaultContents();
        m_ui.m_messages.clear();
        return set;
    }

    std::unique_ptr<CWinApp> m_app;
};

CText* Field(CContainer* page, const char* name)
{
    return static_cast<CText*>(page->FindFirst(MatchFieldName, const_cast<char*>(name), TRUE));
}

int CountKind(CContainer* page, const CRuntimeClass* kind)
{
    struct State {
        const CRuntimeClass* kind;
        int count;
    } state{kind, 0};
    page->ForEach(static_cast<DrawableVisitor>([](CDrawable* object, void* data) -> int {
                      State* s = static_cast<State*>(data);
                      if (object->IsKindOf(s->kind))
                          ++s->count;
                      return 1;
                  }),
                  &state);
    return state.count;
}

TEST_F(LayoutTest, AttachingAStyleSetsPageMarginsPictureAndOrientation)
{
    CProject project;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CAwardProject));
    style.ShortName = "no paper style"; // only the exact name means no picture
    style.Path1 = "backgrnd\\award.wmf";
    style.bs = CDoubleRect(0.5, 0.5, 10.5, 8);
    project.AttachPaperStyle(&style);
    ASSERT_NE(project.GetPaperStyle(), nullptr);
    EXPECT_NE(project.GetPaperStyle(), &style);
    ASSERT_NE(project.GetAttached(), nullptr);
    EXPECT_TRUE(project.GetAttached()->IsKindOf(RUNTIME_CLASS(CClipart)));
    EXPECT_EQ(GetPageRectOf(project.GetAttached()), CDoubleRect(0.5, 0.5, 10.5, 8));
    EXPECT_EQ(GetPageRectOf(&project), CDoubleRect(0, 0, 11, 8.5));
    EXPECT_EQ(project.GetMargins(), CDoubleRect(0.25, 0.25, 0.5, 0.25));
    EXPECT_EQ(m_host.m_orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(project.GetPageRect(), CDoubleRect(0, 0, 11, 8.5));

    style.ShortName = "No Paper Style";
    style.Landscape = FALSE;
    project.AttachPaperStyle(project.GetPaperStyle()); // its own copy again
    EXPECT_NE(project.GetAttached(), nullptr);
    project.AttachPaperStyle(&style);
    EXPECT_EQ(project.GetAttached(), nullptr);
    EXPECT_EQ(m_host.m_orientation, DMORIENT_PORTRAIT);

    project.SetMargins(CDoubleRect(1, 1, 1, 1));
    project.AttachPaperStyle(nullptr);
    EXPECT_EQ(project.GetPaperStyle(), nullptr);
    EXPECT_EQ(project.GetMargins(), CDoubleRect(1, 1, 1, 1));
    EXPECT_EQ(GetPageRectOf(&project), CDoubleRect(0, 0, 11, 8.5));
}

TEST_F(LayoutTest, CloneKeepsItsOwnMargins)
{
    CSignProject sign;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CSignProject));
    sign.SetPaperStyle(&style);
    sign.SetMargins(CDoubleRect(1, 2, 3, 4));
    sign.SetName("Poster");
    std::unique_ptr<CProject> copy(static_cast<CProject*>(sign.Clone()));
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CSignProject)));
    EXPECT_EQ(copy->GetMargins(), CDoubleRect(1, 2, 3, 4));
    EXPECT_EQ(copy->GetName(), "Poster");
    EXPECT_EQ(copy->GetCurrentPage(), copy.get());
    EXPECT_NE(copy->GetPaperStyle(), sign.GetPaperStyle());
}

TEST_F(LayoutTest, SinglePageTypesAnswerTheirQuestions)
{
    struct Case {
        std::unique_ptr<CProject> project;
        const char* typeName;
        int headlines;
        BOOL canChange;
        int paper, orientation;
    };
    Case cases[] = {
        {std::make_unique<CAwardProject>(), "Certificate", 1, TRUE, 1, 2},
        {std::make_unique<CSignProject>(), "Advertisement/Sign", 1, TRUE, 1, 1},
        {std::make_unique<CLogoProject>(), "Logo", 0, FALSE, 1, 1},
        {std::make_unique<CImagemapProject>(), "Image Map", 0, FALSE, 1, 1},
        {std::make_unique<CLetterProject>(), "Letterhead", 0, TRUE, 1, 1},
        {std::make_unique<CEnvelopeProject>(), "Envelope", 0, TRUE, 20, 2},
        {std::make_unique<CFaxProject>(), "Fax Cover", 0, TRUE, 1, 1},
        {std::make_unique<CProject>(), "", 0, TRUE, 1, 1},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        c.project->CreateDefaultContents();
        EXPECT_EQ(c.project->GetTypeName(), c.typeName);
        EXPECT_EQ(c.project->GetChildCount(), c.headlines);
        EXPECT_EQ(c.project->CanChangeTemplate(), c.canChange);
        EXPECT_EQ(c.project->GetPrinterPaperSize(), c.paper);
        EXPECT_EQ(c.project->GetPrinterOrientation(), c.orientation);
        EXPECT_EQ(c.project->GetPageCount(), 1);
        EXPECT_FALSE(c.project->HasPages());
        EXPECT_TRUE(c.project->HasPage(0));
        EXPECT_FALSE(c.project->HasPage(1));
        EXPECT_EQ(c.project->GetPage(5), c.project.get());
        EXPECT_TRUE(c.project->IsProject());
    }
    CAwardProject award;
    award.CreateDefaultContents();
    ASSERT_EQ(award.GetChildCount(), 1);
    CDrawable* headline = award.GetChild(0);
    EXPECT_TRUE(headline->IsKindOf(RUNTIME_CLASS(CHeadline)));
    EXPECT_EQ(headline->GetText(), "Award");
    EXPECT_EQ(GetPageRectOf(headline), CDoubleRect(1, 1, 9, 7));
    CSignProject sign;
    sign.CreateDefaultContents();
    EXPECT_EQ(sign.GetChild(0)->GetText(), "Sign");
    EXPECT_EQ(GetPageRectOf(sign.GetChild(0)), CDoubleRect(1, 1, 7, 9));
}

TEST_F(LayoutTest, LetterheadSetMakesMissingPagesOnceWithAWarning)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    EXPECT_EQ(set->GetCurrentPage(), set->m_letterhead);
    EXPECT_EQ(set->m_letterhead->GetChildCount(), 9);
    EXPECT_EQ(set->GetTypeName(), "Letterhead");
    EXPECT_TRUE(set->GoToPage(PAPER_PAGE_ENVELOPE, TRUE));
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0], "Warning: Envelope project is being created from a copy of letterhead!");
    EXPECT_EQ(m_host.m_paperSize, DMPAPER_ENV_10);
    EXPECT_EQ(m_host.m_orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_host.m_refreshes, 1);
    set->GoToPage(PAPER_PAGE_LETTERHEAD, FALSE);
    set->GoToPage(PAPER_PAGE_ENVELOPE, FALSE);
    EXPECT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_host.m_orientation, DMORIENT_LANDSCAPE);

    CEnvelopeProject* envelope = set->m_envelope;
    EXPECT_EQ(envelope->GetPageRect(), CDoubleRect(0, 0, 9.5, 4.125));
    EXPECT_EQ(GetPageRectOf(envelope), CDoubleRect(0, 0, 9.5, 4.125));
    EXPECT_TRUE(envelope->GetPaperStyle()->Landscape);
    for (const char* gone : {"Phone1", "Phone2", "Fax", "Title", "EMail"})
        EXPECT_EQ(Field(envelope, gone), nullptr) << gone;
    for (const char* kept : {"CompanyName", "YourName", "Address", "Message"})
        EXPECT_NE(Field(envelope, kept), nullptr) << kept;
    EXPECT_NEAR(GetPageRectOf(Field(envelope, "CompanyName")).left, 0.0, 1e-9);
    EXPECT_NEAR(GetPageRectOf(Field(envelope, "CompanyName")).top, 0.0, 1e-9);
    EXPECT_NEAR(GetPageRectOf(Field(envelope, "Message")).top, 3.5, 1e-9);
    EXPECT_NEAR(GetPageRectOf(Field(envelope, "YourName")).top,
                GetPageRectOf(Field(envelope, "CompanyName")).bottom, 1e-9);

    EXPECT_EQ(set->GetCurrentPageIndex(), PAPER_PAGE_ENVELOPE);
    set->SetCurrentPage(nullptr);
    EXPECT_EQ(set->GetCurrentPageIndex(), PAPER_PAGE_FAX);
    set->SetCurrentPage(set->m_envelope);
    EXPECT_FALSE(set->HasPage(PAPER_PAGE_FAX));
    EXPECT_FALSE(set->HasPage(4));
    EXPECT_EQ(set->GetPage(4), nullptr);
    EXPECT_FALSE(set->AddPage(set->m_letterhead));
}

TEST_F(LayoutTest, FieldValuesTravelThroughTemp)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    Field(set->m_letterhead, "Phone1")->SetText("555-0100");
    set->GoToPage(PAPER_PAGE_FAX, FALSE);
    ASSERT_NE(set->m_fax, nullptr);
    EXPECT_EQ(Field(set->m_fax, "Phone1")->GetText(), "555-0100");
    EXPECT_EQ(m_app->GetProfileString("Temp", "Phone1", ""), "555-0100");
}

TEST_F(LayoutTest, SetStyleGoesToEachPageItsOwnPart)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    CPaperStyle style;
    style.ps1 = CDoubleRect(0, 0, 8, 10);
    style.ps2 = CDoubleRect(0, 0, 9, 4);
    style.ps3 = CDoubleRect(0, 0, 3.5, 2);
    style.mg3 = CDoubleRect(0.1, 0.1, 0.1, 0.1);
    set->SetPaperStyle(&style);
    EXPECT_EQ(set->m_letterhead->GetPageRect(), CDoubleRect(0, 0, 8, 10));
    EXPECT_EQ(set->m_envelope, nullptr);
    EXPECT_EQ(set->GetPaperStyle(), nullptr); // the set's own style stays as it was

    set->GoToPage(PAPER_PAGE_ENVELOPE, FALSE);
    set->GoToPage(PAPER_PAGE_BUSINESS_CARD, FALSE);
    set->SetPaperStyle(&style);
    EXPECT_EQ(set->m_envelope->GetPageRect(), CDoubleRect(0, 0, 9, 4));
    EXPECT_TRUE(set->m_envelope->GetPaperStyle()->Landscape);
    EXPECT_EQ(set->m_envelope->GetPaperStyle()->bs, CDoubleRect(0, 0, 9, 4));
    EXPECT_EQ(set->m_businessCard->GetPageRect(), CDoubleRect(0, 0, 3.5, 2));
    EXPECT_EQ(set->m_businessCard->GetMargins(), CDoubleRect(0.1, 0.1, 0.1, 0.1));
    EXPECT_FALSE(set->m_businessCard->GetPaperStyle()->Landscape);
}

TEST_F(LayoutTest, CardMadeFromALetterheadHasTwoColumns)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    Field(set->m_letterhead, "Message")->SetText("");
    set->GoToPage(PAPER_PAGE_BUSINESS_CARD, FALSE);
    CBusinessCardProject* card = set->m_businessCard;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPageRect(), CDoubleRect(0, 0, 3.25, 2));
    CDoubleRect phone = GetPageRectOf(Field(card, "Phone1"));
    EXPECT_NEAR(phone.left, 2.0, 1e-9);
    EXPECT_NEAR(phone.top, 0.0, 1e-9);
    EXPECT_NEAR(GetPageRectOf(Field(card, "CompanyName")).left, 0.0, 1e-9);
    EXPECT_EQ(Field(card, "Title")->m_parent, card);
}

TEST_F(LayoutTest, CardSheetCentresTheGrid)
{
    CBusinessCardProject card;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    style.ShortName = "Cards";
    style.Path1 = "backgrnd\\cards.wmf";
    style.ps1 = CDoubleRect(0, 0, 3.5, 2.0);
    card.SetPaperStyle(&style);
    card.SetOffset(CDoublePoint(1, 1));
    ASSERT_NE(card.GetAttached(), nullptr);
    CardGrid grid;
    grid.rows = 5;
    grid.columns = 2;
    std::unique_ptr<CProject> sheet(card.CreatePrintProject(grid));
    EXPECT_TRUE(sheet->IsKindOf(RUNTIME_CLASS(CBusinessCardPrintPrj)));
    ASSERT_EQ(sheet->GetChildCount(), 10);
    EXPECT_EQ(sheet->GetChild(0)->GetOffset(), CDoublePoint(0.75, 0.5));
    EXPECT_EQ(sheet->GetChild(1)->GetOffset(), CDoublePoint(4.25, 0.5));
    EXPECT_EQ(sheet->GetChild(9)->GetOffset(), CDoublePoint(4.25, 8.5));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sheet->GetChild(i)->GetAttached(), nullptr);
    EXPECT_EQ(sheet->GetAttached(), nullptr); // the paper is not printable
    EXPECT_EQ(card.GetOffset(), CDoublePoint(0, 0));
    EXPECT_EQ(card.GetScale(), CDoublePoint(1, 1));

    card.GetPaperStyle()->Printable = TRUE;
    card.GetPaperStyle()->ps1 = CDoubleRect(0, 0, 8.5, 11);
    card.SetBounds(CDoubleRect(0, 0, 8.5, 11));
    CardGrid one;
    std::unique_ptr<CProject> single(card.CreatePrintProject(one));
    ASSERT_EQ(single->GetChildCount(), 1);
    EXPECT_EQ(single->GetChild(0)->GetOffset(), CDoublePoint(0, 0));
    ASSERT_NE(single->GetAttached(), nullptr);
    EXPECT_EQ(GetPageRectOf(single->GetAttached()), CDoubleRect(0, 0, 8.5, 11));
    EXPECT_TRUE(single->GetPaperStyle()->Printable);

    CardGrid huge;
    huge.rows = 100000;
    huge.columns = -3;
    std::unique_ptr<CProject> none(card.CreatePrintProject(huge));
    EXPECT_EQ(none->GetChildCount(), 0);
}

TEST_F(LayoutTest, CardCopiesShrinkIntoTheMargins)
{
    CBusinessCardProject card;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    style.ps1 = CDoubleRect(0, 0, 3.5, 2.0);
    style.mg1 = CDoubleRect(0.25, 0.25, 0.25, 0.25);
    card.SetPaperStyle(&style);
    CardGrid grid;
    grid.rows = 5;
    grid.columns = 2;
    std::unique_ptr<CProject> sheet(card.CreatePrintProject(grid));
    ASSERT_EQ(sheet->GetChildCount(), 10);
    EXPECT_EQ(sheet->GetMargins(), CDoubleRect(0, 0, 0, 0));
    CDrawable* first = sheet->GetChild(0);
    EXPECT_NEAR(first->GetOffset().x, 1.0, 1e-9);
    EXPECT_NEAR(first->GetOffset().y, 0.75, 1e-9);
    EXPECT_EQ(first->GetMargins(), CDoubleRect(0, 0, 0, 0));
    EXPECT_NEAR(first->GetBounds().Width(), 3.0, 1e-9);
    EXPECT_NEAR(first->GetBounds().Height(), 1.5, 1e-9);
}

TEST_F(LayoutTest, RebuildMakesTheShownPageAnew)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    set->GoToPage(PAPER_PAGE_FAX, FALSE);
    CFaxProject* before = set->m_fax;
    Field(before, "CompanyName")->SetText("Old Company");
    int refreshes = m_host.m_refreshes;
    set->RebuildCurrentPage();
    EXPECT_EQ(set->GetCurrentPage(), set->m_fax);
    EXPECT_EQ(set->GetCurrentPageIndex(), PAPER_PAGE_FAX);
    EXPECT_EQ(m_host.m_refreshes, refreshes + 2);

    set->GoToPage(PAPER_PAGE_LETTERHEAD, FALSE);
    EXPECT_EQ(set->m_businessCard, nullptr);
    set->RebuildCurrentPage();
    EXPECT_NE(set->m_businessCard, nullptr);
    EXPECT_EQ(set->GetCurrentPage(), set->m_businessCard);
}

TEST_F(LayoutTest, FaxCoverFormEntries)
{
    std::unique_ptr<CPaperProject> set(NewSet());
    Field(set->m_letterhead, "Phone2")->SetText("");
    Field(set->m_letterhead, "EMail")->SetText("");
    std::unique_ptr<CFaxProject> fax(new CFaxProject(*set->m_letterhead));
    for (const char* gone : {"Title", "Phone2", "EMail"})
        EXPECT_EQ(Field(fax.get(), gone), nullptr) << gone;
    // Groups: Date, Time, pages, three recipients, message.
    EXPECT_EQ(CountKind(fax.get(), RUNTIME_CLASS(CGroup)), 7);
    EXPECT_EQ(CountKind(fax.get(), RUNTIME_CLASS(CLine)), 3 + 3 + 5);

    std::vector<CGroup*> groups;
    for (int i = 0; i < fax->GetChildCount(); ++i)
        if (fax->GetChild(i)->IsKindOf(RUNTIME_CLASS(CGroup)))
            groups.push_back(static_cast<CGroup*>(fax->GetChild(i)));
    ASSERT_EQ(groups.size(), 7u);
    auto pageRect = [](CGroup* group, int i) {
        CDoubleRect r = GetPageRectOf(group->GetChild(i));
        CDoublePoint o = group->GetOffset();
        return CDoubleRect(r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y);
    };
    // "Time:" starts 0.75 inch right of the end of the "Date:" line, and so on.
    EXPECT_NEAR(pageRect(groups[1], 0).left, pageRect(groups[0], 1).right + 0.75, 1e-3);
    EXPECT_NEAR(pageRect(groups[2], 0).left, pageRect(groups[1], 1).right + 0.75, 1e-3);
    for (int g = 3; g <= 5; ++g)
    {
        EXPECT_NEAR(pageRect(groups[std::size_t(g)], 0).right, 2.75, 1e-3) << g;
        EXPECT_NEAR(pageRect(groups[std::size_t(g)], 1).left, 3.0, 1e-3) << g;
    }
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(pageRect(groups[6], i + 1).bottom - pageRect(groups[6], i).bottom, 0.5, 1e-3);

    Field(set->m_letterhead, "Phone2")->SetText("555-0101");
    Field(set->m_letterhead, "EMail")->SetText("a@b.c");
    std::unique_ptr<CFaxProject> full(new CFaxProject(*set->m_letterhead));
    CDoubleRect phone2 = GetPageRectOf(Field(full.get(), "Phone2"));
    EXPECT_NEAR(phone2.left, 0.0, 1e-9);
    EXPECT_NEAR(phone2.top, 9.5, 1e-9);
    EXPECT_NEAR(GetPageRectOf(Field(full.get(), "EMail")).top, phone2.bottom, 1e-9);
}

TEST_F(LayoutTest, MultiPageAddRemoveAndGoTo)
{
    CMultiProject multi;
    EXPECT_EQ(multi.GetCurrentPageIndex(), -1);
    CImagemapProject blank;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(multi.AddPage(&blank));
    EXPECT_EQ(multi.GetPageCount(), 3);
    EXPECT_EQ(multi.GetCurrentPageIndex(), 2);
    CText* field = new CText();
    field->SetPersonalField("Personal", "YourName", "Name");
    field->SetText("Grace");
    multi.GetCurrentPage()->AddTail(field);
    CProject* third = multi.GetCurrentPage();
    ASSERT_TRUE(multi.AddPage(third));
    EXPECT_EQ(multi.GetCurrentPageIndex(), 3);
    EXPECT_EQ(Field(multi.GetCurrentPage(), "YourName")->GetText(), "Grace");
    EXPECT_EQ(multi.GetTypeName(), "Image Map");

    CProject* pages[4];
    for (int i = 0; i < 4; ++i)
        pages[i] = multi.GetPage(i);
    m_ui.m_answers = {IDCANCEL};
    EXPECT_FALSE(multi.RemovePage(pages[1]));
    EXPECT_EQ(multi.GetPageCount(), 4);
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0], "Are you sure you want to delete this page?");
    EXPECT_EQ(m_ui.m_types[0], UINT(MB_OKCANCEL | MB_ICONQUESTION));

    EXPECT_TRUE(multi.RemovePage(pages[1]));
    EXPECT_EQ(multi.GetPageCount(), 3);
    EXPECT_EQ(multi.GetPage(1), pages[2]);
    EXPECT_EQ(multi.GetCurrentPage(), pages[2]);
    EXPECT_TRUE(multi.RemovePage(pages[3]));
    EXPECT_EQ(multi.GetCurrentPage(), pages[2]);
    EXPECT_EQ(multi.GetPageCount(), 2);
    EXPECT_FALSE(multi.HasPage(2));
    EXPECT_EQ(multi.GetPage(-1), nullptr);
    EXPECT_FALSE(multi.GoToPage(7, TRUE));
    EXPECT_TRUE(multi.GoToPage(0, FALSE));
    EXPECT_EQ(multi.GetCurrentPageIndex(), 0);

    std::unique_ptr<CProject> copy(static_cast<CProject*>(multi.Clone()));
    EXPECT_EQ(copy->GetPageCount(), 2);
    EXPECT_EQ(copy->GetCurrentPageIndex(), 0);
    EXPECT_NE(copy->GetPage(0), multi.GetPage(0));
}

TEST_F(LayoutTest, WebPageAnnotatedTwiceHoldsTwoAnnotations)
{
    CWebSiteProject site;
    CImagemapProject blank;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CImagemapProject));
    blank.SetPaperStyle(&style);
    site.AddPage(&blank);
    site.AddPage(&blank);
    site.AnnotateCurrentPage();
    site.AnnotateCurrentPage();
    CProject* page = site.GetCurrentPage();
    EXPECT_EQ(CountKind(page, RUNTIME_CLASS(CAnnotationText)), 2);
    ASSERT_EQ(page->GetChildCount(), 2);
    EXPECT_EQ(page->GetChild(0)->GetText(), "Page: 1");
    EXPECT_EQ(page->GetChild(1)->GetText(), "Project Type: Image Map");
    EXPECT_NEAR(GetPageRectOf(page->GetChild(0)).right, 8.0 - 0.125, 1e-6);
    EXPECT_NEAR(GetPageRectOf(page->GetChild(1)).left, 0.125, 1e-6);
    EXPECT_NEAR(GetPageRectOf(page->GetChild(1)).bottom, 8.0 - 0.125, 1e-6);
}

// A white 32-bit memory bitmap the project draws into, with the host's output set to it.
class CMemoryCanvas {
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

// A rectangle filled in one colour, drawn by the shape itself.
CDrawable* FilledBox(double l, double t, double r, double b, COLORREF colour)
{
    CRectangle* box = new CRectangle();
    CShading fill;
    fill.m_kind = SHADING_SOLID;
    fill.m_color1 = colour;
    box->SetFill(fill);
    box->SetBounds(CDoubleRect(l, t, r, b));
    return box;
}

TEST_F(LayoutTest, ProjectDrawsItsChildrenInOrderAndItsMarginOnScreen)
{
    CProject project;
    project.SetBounds(CDoubleRect(0, 0, 2, 2));
    project.SetScale(CDoublePoint(96, 96)); // the view's pixels per inch
    project.AddTail(FilledBox(0.25, 0.25, 1.25, 1.25, RGB(0, 0, 255)));
    project.AddTail(FilledBox(0.75, 0.75, 1.75, 1.75, RGB(0, 255, 0)));
    m_host.m_currentPage = &project;
    {
        CMemoryCanvas canvas(m_host, 200, 200);
        CDrawContext context(canvas.DC(), TRUE);
        project.Draw(&context);
        CRect out = project.GetOutputRect().ToRect();
        EXPECT_GT(out.Width(), 100);
        double ppi = out.Width() / 2.0;
        auto at = [&](double x, double y) { return canvas.At(int(out.left + x * ppi), int(out.top + y * ppi)); };
        EXPECT_EQ(at(0.5, 0.5), RGB(0, 0, 255));
        EXPECT_EQ(at(1.0, 1.0), RGB(0, 255, 0)); // the last child is in front
        EXPECT_EQ(at(1.5, 1.5), RGB(0, 255, 0));
        EXPECT_EQ(at(1.9, 0.1), RGB(255, 255, 255));
        // No margin outline unless asked for.
        for (int x = out.left; x < out.right; ++x)
            ASSERT_NE(canvas.At(x, out.top), RGB(255, 0, 0)) << x;
    }
    m_app->WriteProfileInt("Preference", "ShowMargin", 1);
    {
        CMemoryCanvas canvas(m_host, 200, 200);
        CDrawContext context(canvas.DC(), TRUE);
        project.Draw(&context);
        CRect out = project.GetOutputRect().ToRect();
        int red = 0;
        for (int x = out.left; x < out.right; ++x)
            red += canvas.At(x, out.top) == RGB(255, 0, 0) ? 1 : 0;
        // A dotted pen: some of the top edge is red, not all of it.
        EXPECT_GT(red, out.Width() / 4);
        EXPECT_LT(red, out.Width());
    }
    {
        CMemoryCanvas canvas(m_host, 200, 200);
        CDrawContext printing(canvas.DC(), FALSE);
        project.Draw(&printing);
        CRect out = project.GetOutputRect().ToRect();
        for (int x = out.left; x < out.right; ++x)
            ASSERT_NE(canvas.At(x, out.top), RGB(255, 0, 0)) << x;
    }
    m_host.m_currentPage = nullptr;
}

TEST_F(LayoutTest, ClippedDrawingSkipsChildrenOutsideTheClip)
{
    CProject project;
    project.SetBounds(CDoubleRect(0, 0, 2, 2));
    project.SetScale(CDoublePoint(96, 96));
    project.AddTail(FilledBox(0.1, 0.1, 0.6, 0.6, RGB(0, 0, 255)));
    project.AddTail(FilledBox(1.2, 1.2, 1.8, 1.8, RGB(0, 255, 0)));
    m_host.m_currentPage = &project;
    CMemoryCanvas canvas(m_host, 200, 200);
    CDrawContext context(canvas.DC(), TRUE);
    project.UpdateOutput();
    CRect clip = project.GetChild(0)->GetPixelRect();
    project.DrawClipped(&context, clip);
    CRect first = project.GetChild(0)->GetPixelRect();
    CRect second = project.GetChild(1)->GetPixelRect();
    EXPECT_EQ(canvas.At(first.CenterPoint().x, first.CenterPoint().y), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(second.CenterPoint().x, second.CenterPoint().y), RGB(255, 255, 255));
    m_host.m_currentPage = nullptr;
}

TEST_F(LayoutTest, EveryProjectTypeDrawsItsCurrentPage)
{
    std::vector<std::unique_ptr<CProject>> projects;
    projects.push_back(std::make_unique<CAwardProject>());
    projects.push_back(std::make_unique<CSignProject>());
    projects.push_back(std::make_unique<CBusinessCardProject>());
    projects.push_back(std::make_unique<CLogoProject>());
    for (auto& project : projects)
    {
        CPaperStyle style;
        style.SetDefaults(project->GetRuntimeClass());
        project->SetPaperStyle(&style);
        project->CreateDefaultContents();
        project->AddTail(FilledBox(0.1, 0.1, 0.4, 0.4, RGB(0, 0, 255)));
    }
    projects.push_back(std::unique_ptr<CProject>(NewSet()));
    projects.back()->GetCurrentPage()->AddTail(FilledBox(0.1, 0.1, 0.4, 0.4, RGB(0, 0, 255)));
    for (auto& project : projects)
    {
        SCOPED_TRACE(project->GetRuntimeClass()->m_lpszClassName);
        CProject* page = project->GetCurrentPage();
        page->SetScale(CDoublePoint(96, 96));
        m_host.m_currentPage = page;
        CMemoryCanvas canvas(m_host, 1100, 1100);
        CDrawContext context(canvas.DC(), TRUE);
        page->Draw(&context);
        CRect box = page->GetChild(page->GetChildCount() - 1)->GetPixelRect();
        EXPECT_EQ(canvas.At(box.CenterPoint().x, box.CenterPoint().y), RGB(0, 0, 255));
        // Something besides the box was drawn: the default contents.
        int dark = 0;
        for (int y = 0; y < 1100; y += 3)
            for (int x = 0; x < 1100; x += 3)
                if (canvas.At(x, y) != RGB(255, 255, 255) && !box.PtInRect(CPoint(x, y)))
                    ++dark;
        if (page->GetChildCount() > 1)
        {
            EXPECT_GT(dark, 0);
        }
    }
    m_host.m_currentPage = nullptr;
}

TEST_F(LayoutTest, HiddenBackgroundStaysInTheProject)
{
    CProject project;
    CPaperStyle style;
    style.ShortName = "Plain";
    style.Path1 = "backgrnd\\plain.wmf";
    project.AttachPaperStyle(&style);
    ASSERT_NE(project.GetAttached(), nullptr);
    m_app->WriteProfileInt("Preference", "ShowBackground", 0);
    m_host.m_currentPage = &project;
    CMemoryCanvas canvas(m_host, 900, 1100);
    CDrawContext context(canvas.DC(), TRUE);
    project.Draw(&context);
    EXPECT_FALSE(project.GetAttached()->IsVisible());
    EXPECT_NE(project.GetAttached(), nullptr);
    m_app->WriteProfileInt("Preference", "ShowBackground", 1);
    project.Draw(&context);
    EXPECT_TRUE(project.GetAttached()->IsVisible());
    m_host.m_currentPage = nullptr;
}

TEST_F(LayoutTest, BackgroundVariantsForEnvelopeAndCard)
{
    std::string art = m_host.m_artwork.str();
    std::filesystem::create_directories(art + "/backgrnd");
    WriteBytes(art + "/backgrnd/blue.wm1", {1});
    // The variant names come back lower-cased as a whole; the file layer matches them.
    std::string lowerArt = art;
    for (char& ch : lowerArt)
        ch = char(std::tolower((unsigned char)ch));
    const struct {
        const CRuntimeClass* cls;
        const char* picture;
        BOOL check;
        std::string expected;
    } cases[] = {
        {RUNTIME_CLASS(CEnvelopeProject), "/backgrnd/Blue.WMF", TRUE, lowerArt + "/backgrnd/blue.wm1"},
        {RUNTIME_CLASS(CBusinessCardProject), "/backgrnd/blue.wmf", FALSE, lowerArt + "/backgrnd/blue.wm2"},
        {RUNTIME_CLASS(CBusinessCardProject), "/backgrnd/blue.wmf", TRUE, m_folder.string() + "/nobcard.wmf"},
        {RUNTIME_CLASS(CBusinessCardProject), "/backgrnd/card.jpg", FALSE, lowerArt + "/backgrnd/card.jp2"},
        {RUNTIME_CLASS(CLetterProject), "/backgrnd/blue.wmf", TRUE, lowerArt + "/backgrnd/blue.wmf"},
        {RUNTIME_CLASS(CBusinessCardPrintPrj), "/backgrnd/blue.wmf", FALSE, lowerArt + "/backgrnd/blue.wmf"},
        {RUNTIME_CLASS(CEnvelopeProject), "/backgrnd/blue.wm2", FALSE, lowerArt + "/backgrnd/blue.wm2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        CFilename result = MakeBackgroundFileName(c.cls, (art + c.picture).c_str(), c.check);
        EXPECT_EQ(std::string(result.GetPath()), c.expected);
    }
}

} // namespace
