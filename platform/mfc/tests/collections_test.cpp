#include "test_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The list's names in order, as one string.
std::string Names(const CObList& list)
{
    std::string out;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL)
        out += (LPCTSTR)((CTestItem*)list.GetNext(pos))->m_name;
    return out;
}

std::string NamesBackwards(const CObList& list)
{
    std::string out;
    POSITION pos = list.GetTailPosition();
    while (pos != NULL)
        out += (LPCTSTR)((CTestItem*)list.GetPrev(pos))->m_name;
    return out;
}
} // namespace

TEST(CObListTest, AddInsertRemoveKeepOrderBothWays)
{
    CTestItem a("a"), b("b"), c("c"), d("d"), e("e");
    CObList list;
    EXPECT_TRUE(list.IsEmpty());
    POSITION pb = list.AddTail(&b);
    list.AddHead(&a);
    POSITION pd = list.AddTail(&d);
    list.InsertBefore(pd, &c);
    list.InsertAfter(pd, &e);
    EXPECT_EQ(Names(list), "abcde");
    EXPECT_EQ(NamesBackwards(list), "edcba");
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &e);

    list.RemoveAt(pb);
    EXPECT_EQ(Names(list), "acde");
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.RemoveTail(), &e);
    EXPECT_EQ(Names(list), "cd");
    EXPECT_EQ(NamesBackwards(list), "dc");
    list.InsertBefore(list.GetHeadPosition(), &a); // before the head
    list.InsertAfter(list.GetTailPosition(), &e);  // after the tail
    EXPECT_EQ(Names(list), "acde");
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &e);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CObListTest, FindAndFindIndex)
{
    CTestItem a("a"), b("b");
    CObList list;
    list.AddTail(&a);
    POSITION second = list.AddTail(&b);
    POSITION third = list.AddTail(&a);
    EXPECT_EQ(list.Find(&b), second);
    EXPECT_EQ(list.Find(&a, list.GetHeadPosition()), third);
    EXPECT_EQ(list.Find(&b, second), nullptr);
    EXPECT_EQ(list.FindIndex(1), second);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    list.SetAt(second, &a);
    EXPECT_EQ(list.GetAt(second), &a);
}

TEST(CObListTest, ManyNodesReuseTheirBlocks)
{
    CObList list(10);
    CTestItem item("x");
    for (int round = 0; round < 3; round++)
    {
        for (int i = 0; i < 95; i++)
            (i % 2 ? list.AddHead(&item) : list.AddTail(&item));
        EXPECT_EQ(list.GetCount(), 95);
        while (list.GetCount() > 5)
            list.RemoveAt(list.FindIndex(list.GetCount() / 2));
        EXPECT_EQ(list.GetCount(), 5);
        while (!list.IsEmpty())
            list.RemoveHead();
    }
}

TEST(CObArrayTest, SetSizeGrowAndInsertRemove)
{
    CTestItem a("a"), b("b"), c("c");
    CObArray array;
    array.SetSize(3, 500);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetUpperBound(), 2);
    EXPECT_EQ(array[0], nullptr);
    array.SetAtGrow(6, &a); // the slots between are null
    EXPECT_EQ(array.GetSize(), 7);
    EXPECT_EQ(array[5], nullptr);
    EXPECT_EQ(array[6], &a);
    EXPECT_EQ(array.Add(&b), 7);
    array.InsertAt(1, &c, 2);
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_EQ(array[1], &c);
    EXPECT_EQ(array[2], &c);
    EXPECT_EQ(array[8], &a);
    array.RemoveAt(0, 3);
    EXPECT_EQ(array.GetSize(), 7);
    EXPECT_EQ(array[5], &a);
    EXPECT_EQ(array[6], &b);
    array.SetSize(2);
    array.SetSize(7);
    EXPECT_EQ(array[5], nullptr); // slots that come back are cleared
    array[0] = &c;
    EXPECT_EQ(array.GetAt(0), &c);
    array.InsertAt(20, &b); // past the end: the array grows to it
    EXPECT_EQ(array.GetSize(), 21);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(CObArrayTest, CopyAndAppend)
{
    CTestItem a("a");
    CObArray first, second;
    first.Add(&a);
    first.Add(nullptr);
    second.Copy(first);
    EXPECT_EQ(second.GetSize(), 2);
    EXPECT_EQ(second.Append(first), 2);
    EXPECT_EQ(second.GetSize(), 4);
    EXPECT_EQ(second[2], &a);
    CObArray inserted;
    inserted.Add(nullptr);
    inserted.InsertAt(0, &second);
    EXPECT_EQ(inserted.GetSize(), 5);
    EXPECT_EQ(inserted[0], &a);
    EXPECT_EQ(inserted[4], nullptr);
}

TEST(CDWordArrayTest, ValuesAndSerialize)
{
    CDWordArray numbers;
    for (DWORD i = 0; i < 40; i++)
        numbers.Add(i * 0x01010101u);
    numbers.RemoveAt(0);
    numbers.InsertAt(0, 0xFFFFFFFFu);
    EXPECT_EQ(numbers.GetSize(), 40);
    EXPECT_EQ(numbers[0], 0xFFFFFFFFu);
    EXPECT_EQ(numbers[39], 39u * 0x01010101u);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        numbers.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), 2u + 40 * 4);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CDWordArray back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), 40);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(back[i], numbers[i]);
}

TEST(CPtrArrayTest, HoldsAnyPointer)
{
    int x = 1, y = 2;
    CPtrArray pointers;
    pointers.SetAtGrow(2, &y);
    pointers.SetAt(0, &x);
    EXPECT_EQ(pointers.GetSize(), 3);
    EXPECT_EQ(pointers[0], &x);
    EXPECT_EQ(pointers[1], nullptr);
    pointers.RemoveAt(1);
    EXPECT_EQ(pointers[1], &y);
    pointers.FreeExtra();
    EXPECT_EQ(pointers.GetSize(), 2);
}

TEST(CollectionsDeath, OutOfRangeIndexIsCaught)
{
    CObArray array;
    array.SetSize(2);
    EXPECT_DEATH(array.GetAt(2), "assertion");
    CObList list;
    EXPECT_DEATH(list.GetHead(), "assertion");
}
