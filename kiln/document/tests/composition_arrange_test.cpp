// Alignment, stacking and moves of the selected objects.
#include "kiln/testing/composition_fixture.h"

#include <string>
#include <vector>

namespace
{

class ArrangeTest : public CCompositionFixture
{
protected:
    // Objects of the given sizes at the given positions, bottom first, named A, B, C, ...
    CompositionPtr Make(const std::vector<CIntRect>& rects, int width = 400, int height = 400)
    {
        CompositionPtr c = MakeComposition(width, height);
        char name[2] = {'A', 0};
        for (const CIntRect& r : rects)
        {
            CObjectLayer* object = NewObject(r.Width(), r.Height());
            EXPECT_TRUE(object->SetName(name));
            ++name[0];
            EXPECT_TRUE(c->AddObject(object, r.TopLeft()));
        }
        return c;
    }
    static std::string Order(const CComposition& c)
    {
        std::string order;
        for (int i = 0; i < c.GetObjectCount(); ++i)
        {
            char name[OBJECT_NAME_CHARS + 1];
            c.GetObject(i)->GetName(name);
            order += name;
        }
        return order;
    }
    static CIntPoint At(const CComposition& c, int i) { return c.GetObject(i)->GetPositionAtLevel(0); }
};

TEST_F(ArrangeTest, AlignmentTakesTheLockedObjectsAsReferenceWhenThereAreAny)
{
    struct Case
    {
        const char* what;
        std::vector<CIntRect> rects;
        std::vector<int> locked;
        void (CComposition::*align)();
        std::vector<CIntPoint> expected;
    };
    const Case cases[] = {
        {"left",
         {CIntRect(40, 0, 50, 10), CIntRect(10, 5, 20, 15), CIntRect(25, 9, 35, 19)},
         {},
         &CComposition::AlignLeft,
         {CIntPoint(10, 0), CIntPoint(10, 5), CIntPoint(10, 9)}},
        {"left to locked",
         {CIntRect(30, 0, 40, 10), CIntRect(10, 0, 20, 10), CIntRect(50, 0, 60, 10)},
         {0},
         &CComposition::AlignLeft,
         {CIntPoint(30, 0), CIntPoint(30, 0), CIntPoint(30, 0)}},
        {"right to locked",
         {CIntRect(0, 0, 100, 10), CIntRect(100, 0, 120, 10), CIntRect(0, 30, 10, 40)},
         {0, 1},
         &CComposition::AlignRight,
         {CIntPoint(0, 0), CIntPoint(100, 0), CIntPoint(110, 30)}},
        {"bottom",
         {CIntRect(0, 0, 10, 10), CIntRect(5, 50, 15, 70)},
         {},
         &CComposition::AlignBottom,
         {CIntPoint(0, 60), CIntPoint(5, 50)}},
        {"top",
         {CIntRect(0, 20, 10, 30), CIntRect(5, 50, 15, 70)},
         {},
         &CComposition::AlignTop,
         {CIntPoint(0, 20), CIntPoint(5, 20)}},
        // Centres (10, 10) and (21, 31): the mean is (15, 20).
        {"centre",
         {CIntRect(5, 5, 15, 15), CIntRect(16, 21, 26, 41)},
         {},
         &CComposition::AlignCenter,
         {CIntPoint(10, 15), CIntPoint(10, 10)}},
    };
    for (const Case& k : cases)
    {
        CompositionPtr c = Make(k.rects);
        c->SelectAllObjects();
        for (int i : k.locked)
            c->GetObject(i)->SetLocked(1);
        ((*c).*k.align)();
        for (std::size_t i = 0; i < k.expected.size(); ++i)
            EXPECT_EQ(At(*c, static_cast<int>(i)), k.expected[i]) << k.what << " object " << i;
    }
}

TEST_F(ArrangeTest, CenterToPageUsesTheDocumentCentre)
{
    CompositionPtr c = Make({CIntRect(0, 0, 11, 11), CIntRect(3, 3, 14, 14)}, 101, 101);
    c->GetObject(0)->SetSelected(1);
    c->CenterToPage();
    EXPECT_EQ(At(*c, 0), CIntPoint(45, 45));
    EXPECT_EQ(At(*c, 1), CIntPoint(3, 3)) << "objects not selected never move";
}

TEST_F(ArrangeTest, StackingGathersTheSelectionIntoOneBlock)
{
    struct Case
    {
        const char* selected;
        void (CComposition::*command)();
        const char* order;
    };
    const Case cases[] = {
        {"BD", &CComposition::MoveForward, "ACEBD"},
        {"BD", &CComposition::MoveBackward, "BDACE"},
        {"BD", &CComposition::BringToFront, "ACEBD"},
        {"BD", &CComposition::SendToBack, "BDACE"},
        {"C", &CComposition::MoveForward, "ABDCE"},
        {"C", &CComposition::MoveBackward, "ACBDE"},
        {"E", &CComposition::MoveForward, "ABCDE"},
        {"A", &CComposition::MoveBackward, "ABCDE"},
        {"AB", &CComposition::SendToBack, "ABCDE"},
        {"DE", &CComposition::BringToFront, "ABCDE"},
        {"ABCDE", &CComposition::MoveForward, "ABCDE"},
        {"ABCDE", &CComposition::MoveBackward, "ABCDE"},
        {"ABCDE", &CComposition::SendToBack, "ABCDE"},
        {"", &CComposition::BringToFront, "ABCDE"},
    };
    for (const Case& k : cases)
    {
        CompositionPtr c = Make({CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5),
                                 CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5)});
        for (const char* s = k.selected; *s; ++s)
            c->GetObject(*s - 'A')->SetSelected(1);
        ((*c).*k.command)();
        EXPECT_EQ(Order(*c), k.order) << k.selected;
    }
}

TEST_F(ArrangeTest, MoveBelowAnObjectKeepsTheOrderAndRefusesAMissingAnchor)
{
    CompositionPtr c = Make({CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5),
                             CIntRect(0, 0, 5, 5), CIntRect(0, 0, 5, 5)});
    c->GetObject(0)->SetSelected(1);
    c->GetObject(3)->SetSelected(1);
    c->MoveSelectedBelowObject(2);
    EXPECT_EQ(Order(*c), "BADCE");
    c->MoveSelectedBelowObject(9);
    EXPECT_EQ(Order(*c), "BADCE");
}

TEST_F(ArrangeTest, MovesAtACoarseViewLevelSnapToItsGrid)
{
    CompositionPtr c = MakeComposition(400, 400, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(13, 8)));
    ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(40, 8)));
    c->SelectAllObjects();
    c->GetObject(1)->SetLocked(1);
    c->SetViewLevel(2);
    c->MoveSelectedUnlocked(CIntPoint(3, 0));
    EXPECT_EQ(At(*c, 0), CIntPoint(24, 8));
    EXPECT_EQ(At(*c, 1), CIntPoint(40, 8));
    c->MoveSelectedObjects(CIntPoint(0, 1));
    EXPECT_EQ(At(*c, 1), CIntPoint(40, 12));
}

} // namespace
