// Containers, groups, the field functions, the selection, file names and colour names.
#include "projects_test_support.h"

#include "paperset/model/color_names.h"
#include "paperset/model/field.h"
#include "paperset/model/filename.h"
#include "paperset/model/group.h"
#include "paperset/model/headline.h"
#include "paperset/model/selection.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"

#include <unistd.h>

using namespace projects_test;

namespace
{

class ContainerTest : public ProjectsTest {};

CRectangle* Box(double l, double t, double r, double b)
{
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(l, t, r, b));
    return box;
}

std::vector<CDrawable*> Children(const CContainer& c)
{
    std::vector<CDrawable*> list;
    for (int i = 0; i < c.GetChildCount(); ++i)
        list.push_back(c.GetChild(i));
    return list;
}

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

TEST_F(ContainerTest, InsertionsKeepOrderAndParents)
{
    CContainer page;
    CRectangle* a = Box(0, 0, 1, 1);
    CRectangle* b = Box(0, 0, 1, 1);
    CRectangle* c = Box(0, 0, 1, 1);
    CRectangle* d = Box(0, 0, 1, 1);
    CRectangle* stranger = Box(0, 0, 1, 1);
    page.AddTail(b);
    page.AddHead(a);
    page.InsertAfter(stranger, d); // not a child: goes last
    page.InsertBefore(d, c);
    std::unique_ptr<CRectangle> outside(Box(0, 0, 1, 1));
    CRectangle* e = Box(0, 0, 1, 1);
    page.InsertBefore(outside.get(), e); // not a child: goes first
    EXPECT_EQ(Children(page), (std::vector<CDrawable*>{e, a, b, c, d}));
    for (CDrawable* child : Children(page))
        EXPECT_EQ(child->m_parent, &page);
    delete stranger;

    page.Remove(b);
    EXPECT_EQ(b->m_parent, nullptr);
    page.Replace(c, b);
    EXPECT_EQ(c->m_parent, nullptr);
    EXPECT_EQ(Children(page), (std::vector<CDrawable*>{e, a, b, d}));
    delete c;
    EXPECT_EQ(page.CountObjects(), 5);
}

TEST_F(ContainerTest, ReorderRules)
{
    struct Case {
        const char* name;
        BOOL forward, far;
        int moved;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"to front", TRUE, TRUE, 0, {1, 2, 3, 0}},   {"forward one", TRUE, FALSE, 1, {0, 2, 1, 3}},
        {"last forward", TRUE, FALSE, 3, {0, 1, 2, 3}}, {"to back", FALSE, TRUE, 2, {2, 0, 1, 3}},
        {"back one", FALSE, FALSE, 2, {0, 2, 1, 3}}, {"first back", FALSE, FALSE, 0, {0, 1, 2, 3}},
        {"group to front", TRUE, TRUE, 3, {0, 1, 2, 3}}, {"group to back", FALSE, TRUE, 3, {3, 0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CContainer page;
        std::vector<CDrawable*> objects = {Box(0, 0, 1, 1), Box(0, 0, 1, 1), Box(0, 0, 1, 1), new CGroup()};
        for (CDrawable* object : objects)
            page.AddTail(object);
        page.Reorder(objects[std::size_t(c.moved)], c.forward, c.far);
        std::vector<CDrawable*> expected;
        for (int i : c.order)
            expected.push_back(objects[std::size_t(i)]);
        EXPECT_EQ(Children(page), expected);
    }
    CContainer single;
    CRectangle* only = Box(0, 0, 1, 1);
    single.AddTail(only);
    single.Reorder(only, FALSE, TRUE);
    EXPECT_EQ(single.GetChildCount(), 1);
}

TEST_F(ContainerTest, WalksAndSearches)
{
    CContainer page;
    CGroup* group = new CGroup();
    CRectangle* inner = Box(0, 0, 1, 1);
    group->AddTail(inner);
    CCircle* circle = new CCircle();
    CRectangle* last = Box(0, 0, 1, 1);
    page.AddTail(Box(0, 0, 1, 1));
    page.AddTail(group);
    page.AddTail(circle);
    page.AddTail(last);

    int visits = 0;
    EXPECT_EQ(page.ForEach(CountVisit, &visits), 1);
    EXPECT_EQ(visits, 6);
    visits = 0;
    EXPECT_EQ(page.ForEach(RejectGroups, &visits), 1);
    EXPECT_EQ(visits, 5); // the group is visited, its child is not
    visits = 0;
    EXPECT_EQ(group->ForEach(RejectGroups, &visits), 0);
    EXPECT_EQ(visits, 1);

    EXPECT_EQ(page.FindFirst(IsRectangle, nullptr, FALSE), last);
    EXPECT_EQ(group->FindFirst(IsRectangle, nullptr, TRUE), inner);
    auto isContainer = [](CDrawable* object, void*) -> BOOL { return object->IsKindOf(RUNTIME_CLASS(CContainer)); };
    EXPECT_EQ(page.FindFirst(isContainer, nullptr, TRUE), &page);
    EXPECT_EQ(page.CountObjects(), 6);
}

TEST_F(ContainerTest, GroupFromTheSelectionKeepsPagePlacesAndUngroupRestoresThem)
{
    CContainer page;
    page.SetBounds(CDoubleRect(0, 0, 8.5, 11));
    CRectangle* a = Box(1, 1, 2, 2);
    CRectangle* b = Box(3, 2, 4, 4);
    CRectangle* c = Box(5, 5, 6, 6);
    page.AddTail(a);
    page.AddTail(b);
    page.AddTail(c);
    page.UpdateOutput();
    a->CreateTracker();
    b->CreateTracker();
    CGroup* group = new CGroup(&page);
    EXPECT_EQ(page.GetChild(page.GetChildCount() - 1), group);
    EXPECT_EQ(Children(*group), (std::vector<CDrawable*>{a, b}));
    EXPECT_EQ(a->m_parent, group);
    const double tolerance = 0.02;
    EXPECT_NEAR(a->GetOffset().x + group->GetOffset().x, 1.0, tolerance);
    EXPECT_NEAR(b->GetOffset().y + group->GetOffset().y, 2.0, tolerance);
    EXPECT_EQ(page.GetChildCount(), 2);

    CObList released;
    group->ReleaseChildren(released);
    EXPECT_EQ(group->GetChildCount(), 0);
    ASSERT_EQ(released.GetCount(), 2);
    EXPECT_NEAR(a->GetOffset().x, 1.0, 1e-9 + tolerance);
    EXPECT_NEAR(b->GetOffset().y, 2.0, 1e-9 + tolerance);
    page.Remove(group);
    delete group;
    while (!released.IsEmpty())
        page.AddTail(static_cast<CDrawable*>(released.RemoveHead()));
    a->DeleteTracker();
    b->DeleteTracker();
    EXPECT_EQ(page.GetChildCount(), 3);
}

TEST_F(ContainerTest, AdoptGrowsAnEmptyGroupToTheObject)
{
    CContainer page;
    CGroup* group = new CGroup();
    page.AddTail(group);
    CRectangle* box = Box(2, 3, 4.5, 3.25);
    page.AddTail(box);
    CDoubleRect united = UnionPageRect(group, box);
    EXPECT_EQ(united, CDoubleRect(2, 3, 4.5, 3.25));
    group->Adopt(box);
    EXPECT_EQ(box->m_parent, group);
    EXPECT_EQ(page.GetChildCount(), 1);
    EXPECT_EQ(group->GetOffset(), CDoublePoint(2, 3));
    EXPECT_EQ(box->GetOffset(), CDoublePoint(0, 0));
    EXPECT_EQ(group->GetBounds(), CDoubleRect(0, 0, 2.5, 0.25));
}

TEST_F(ContainerTest, AddFieldWithoutTextMakesOnlyALine)
{
    CContainer page;
    CFieldSpec spec;
    spec.SetAll("", "", "", CDoublePoint(2, 3), 0, 1.5, 0);
    CDoubleRect result = AddField(&page, spec);
    EXPECT_EQ(result, CDoubleRect(2, 3, 3.5, 3));
    ASSERT_EQ(page.GetChildCount(), 1);
    CDrawable* line = page.GetChild(0);
    EXPECT_TRUE(line->IsKindOf(RUNTIME_CLASS(CLine)));
    CDoubleRect r = GetPageRectOf(line);
    EXPECT_NEAR(r.left, 2.0, 1e-12);
    EXPECT_NEAR(r.top, 2.9, 1e-12);
    EXPECT_NEAR(r.right, 3.5, 1e-12);
    EXPECT_NEAR(r.bottom, 3.0, 1e-12);

    spec.SetAll("", "", "", CDoublePoint(1, 1), 0, -0.0, 0);
    EXPECT_EQ(AddField(&page, spec), CDoubleRect(1, 1, 1, 1));
    EXPECT_EQ(page.GetChildCount(), 1);
}

TEST_F(ContainerTest, FieldsAreFoundPlacedAndRemovedByExactName)
{
    CContainer page;
    CText* name = new CText();
    name->SetPersonalField("Personal", "YourName", "Name");
    name->SetText("Ada");
    name->SetBounds(CDoubleRect(0, 0, 2, 0.5));
    page.AddTail(name);
    CText* empty = new CText();
    empty->SetPersonalField("Personal", "Phone2", "");
    empty->SetText("");
    page.AddTail(empty);

    CFieldSpec spec;
    spec.SetName("yourname");
    EXPECT_TRUE(IsFieldEmpty(&page, spec)); // names compare exactly
    spec.SetName("YourName");
    EXPECT_FALSE(IsFieldEmpty(&page, spec));
    spec.SetName("Phone2");
    EXPECT_TRUE(IsFieldEmpty(&page, spec));
    spec.SetName("Fax");
    EXPECT_TRUE(IsFieldEmpty(&page, spec));

    spec.SetField("YourName", CDoublePoint(1.5, 2.0), 0, 12);
    CDoubleRect placed = PlaceField(&page, spec);
    EXPECT_EQ(spec.object, name);
    EXPECT_NEAR(placed.left, 1.5, 1e-9);
    EXPECT_NEAR(placed.top, 2.0, 1e-9);
    EXPECT_EQ(name->GetPointSize(), 12);

    spec.SetField("Missing", CDoublePoint(2.0, 0), 0, 9);
    EXPECT_EQ(PlaceField(&page, spec), CDoubleRect(2.0, 0, 2.0, 0));

    spec.SetName("Phone2");
    RemoveField(&page, spec);
    EXPECT_EQ(page.GetChildCount(), 1);
}

TEST_F(ContainerTest, SelectionRolesOwnOnlyTheirClones)
{
    CContainer page;
    CRectangle* a = Box(1, 1, 2, 2);
    CRectangle* b = Box(3, 3, 4, 4);
    page.AddTail(a);
    page.AddTail(b);
    {
        CSelection live;
        live.m_role = SELECTION_LIVE;
        live.AddToSelection(a);
        live.AddToSelection(b);
        EXPECT_EQ(live.CountObjects(), 2);
        EXPECT_EQ(a->m_parent, &page);
        EXPECT_EQ(live.Clone(), nullptr);

        CSelection snapshot;
        snapshot.m_role = SELECTION_SNAPSHOT;
        snapshot.Assign(live);
        EXPECT_EQ(snapshot.CountObjects(), 2);
        ASSERT_EQ(snapshot.m_sources.GetCount(), 2);
        EXPECT_EQ(snapshot.m_sources.GetHead(), a);
        EXPECT_NE(snapshot.GetFirstChild(), a);

        a->SetBounds(CDoubleRect(5, 5, 7, 7));
        snapshot.RestoreGeometry();
        EXPECT_EQ(GetPageRectOf(a), CDoubleRect(1, 1, 2, 2));

        CSelection clipboard(live);
        EXPECT_EQ(clipboard.m_role, SELECTION_CLIPBOARD);
        EXPECT_EQ(clipboard.CountObjects(), 2);
        EXPECT_TRUE(clipboard.m_sources.IsEmpty());

        CContainer empty;
        snapshot.Assign(empty);
        EXPECT_EQ(snapshot.CountObjects(), 0);
        EXPECT_TRUE(snapshot.m_sources.IsEmpty());
        live.DeselectAll();
    }
    // Nothing of the page was deleted by the selections.
    EXPECT_EQ(page.GetChildCount(), 2);
    EXPECT_EQ(page.GetChild(0), a);
}

TEST_F(ContainerTest, RestoringAttributesPutsBackMarginsAndAShapedTextsShape)
{
    CContainer page;
    CRectangle* box = Box(1, 1, 2, 2);
    CHeadline* headline = new CHeadline();
    page.AddTail(box);
    page.AddTail(headline);
    box->SetMargins(CDoubleRect(0.1, 0.1, 0.1, 0.1));
    headline->SetShapeKind(3);
    headline->SetTopLine(CDoublePoint(0.25, 0.75));
    const CDoubleRect headlineMargins = headline->GetMargins();
    CSelection live;
    live.m_role = SELECTION_LIVE;
    live.AddToSelection(box);
    live.AddToSelection(headline);
    CSelection snapshot;
    snapshot.m_role = SELECTION_SNAPSHOT;
    snapshot.Assign(live);

    // What the Text Effects command changes.
    box->SetMargins(CDoubleRect(0.5, 0.5, 0.5, 0.5));
    headline->SetMargins(CDoubleRect(0.3, 0.3, 0.3, 0.3));
    headline->SetShapeKind(7);
    headline->SetTopLine(CDoublePoint(0.5, 0.5));
    headline->SetOutlineOnly(TRUE);
    snapshot.RestoreAttributes();
    EXPECT_EQ(box->GetMargins(), CDoubleRect(0.1, 0.1, 0.1, 0.1));
    EXPECT_EQ(headline->GetMargins(), headlineMargins);
    EXPECT_EQ(headline->GetShapeKind(), 3);
    EXPECT_EQ(headline->GetTopLine(), CDoublePoint(0.25, 0.75));
    EXPECT_FALSE(headline->GetOutlineOnly());
}

TEST_F(ContainerTest, SelectionOfOneGroupCountsOne)
{
    CContainer page;
    CGroup* group = new CGroup();
    group->AddTail(Box(0, 0, 1, 1));
    group->AddTail(Box(1, 1, 2, 2));
    page.AddTail(group);
    CSelection live;
    live.m_role = SELECTION_LIVE;
    live.AddToSelection(group);
    EXPECT_EQ(live.CountObjects(), 1);
    live.DeleteSelected();
    live.m_children.RemoveAll();
    EXPECT_EQ(page.GetChildCount(), 0);
}

TEST_F(ContainerTest, FileNamesAnswerTheirQuestions)
{
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    CFilename relative("a.wmf");
    EXPECT_EQ(std::string(relative.GetPath()), std::string(cwd) + "/a.wmf");
    EXPECT_EQ(CFilename("").GetPath(), "");

    CFilename file("/art/logo.old.wmf");
    EXPECT_EQ(file.GetFileTitle(), "logo.old.wmf");
    EXPECT_EQ(file.GetTitle(), "logo.old");
    EXPECT_EQ(file.GetExtension(), "wmf");
    EXPECT_EQ(file.GetFolder(), "/art/");
    CFilename repeated("/art/logo/logo");
    EXPECT_EQ(repeated.GetFolder(), "/art/logo/");
    EXPECT_EQ(repeated.GetExtension(), "");

    CFilename nested("/art/x/y.wmf");
    EXPECT_EQ(nested.GetRelativePath("/art/"), ".\\x/y.wmf");
    EXPECT_EQ(nested.GetRelativePath("/art"), "./x/y.wmf");
    EXPECT_EQ(nested.GetRelativePath("/other/"), "/art/x/y.wmf");

    CFilename copy(file);
    EXPECT_TRUE(copy == file);
    copy.Set("/art/logo.wmf");
    EXPECT_TRUE(copy != file);

    EXPECT_TRUE(CFilename(m_folder.string().c_str()).IsDirectory());
    EXPECT_FALSE(CFilename(Path("missing").c_str()).IsDirectory());
    WriteBytes(Path("plain.txt"), {1});
    EXPECT_FALSE(CFilename(Path("plain.txt").c_str()).IsDirectory());
}

TEST_F(ContainerTest, ColourNamesBySectionAndId)
{
    EXPECT_EQ(LookupDisplayName(20, 0), "Transparent");
    EXPECT_EQ(LookupDisplayName(20, 10), "Blue");
    EXPECT_EQ(LookupDisplayName(20, 16), "LightGreen");
    EXPECT_EQ(LookupDisplayName(20, 17), "");
    EXPECT_EQ(LookupDisplayName(21, 0), "");
}

} // namespace
