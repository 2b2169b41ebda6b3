// The archive's stream form, byte for byte, and round trips through it.
#include "test_classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
typedef std::vector<BYTE> Bytes;

// Little-endian building blocks of expected streams.
void Put(Bytes& b, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b.push_back((BYTE)v);
}
void PutWord(Bytes& b, WORD w)
{
    Put(b, {w & 0xFF, w >> 8});
}
void PutDword(Bytes& b, DWORD d)
{
    Put(b, {int(d & 0xFF), int((d >> 8) & 0xFF), int((d >> 16) & 0xFF), int(d >> 24)});
}
void PutText(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}
void PutDouble(Bytes& b, double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; i++)
        b.push_back((BYTE)(u >> (8 * i)));
}
void PutNewClass(Bytes& b, WORD schema, const std::string& name)
{
    PutWord(b, 0xFFFF);
    PutWord(b, schema);
    PutWord(b, (WORD)name.size());
    PutText(b, name);
}
// A CTestItem's fields with a one-byte name, its parent tag and no children.
void PutItemFields(Bytes& b, const std::string& name, LONG value, double ratio, WORD parentTag,
                   WORD childCount)
{
    Put(b, {(int)name.size()});
    PutText(b, name);
    PutDword(b, (DWORD)value);
    PutDouble(b, ratio);
    PutWord(b, parentTag);
    PutWord(b, childCount);
}

std::unique_ptr<CTestItem> LoadItem(const Bytes& bytes)
{
    return std::unique_ptr<CTestItem>((CTestItem*)LoadObject(bytes, RUNTIME_CLASS(CTestItem)));
}

std::unique_ptr<CTestSheet> LoadSheet(const Bytes& bytes)
{
    return std::unique_ptr<CTestSheet>((CTestSheet*)LoadObject(bytes, RUNTIME_CLASS(CTestSheet)));
}
} // namespace

TEST(ArchiveBytes, NullReferenceIsOneZeroWord)
{
    EXPECT_EQ(StoreObject(nullptr), (Bytes{0x00, 0x00}));
}

TEST(ArchiveBytes, NewClassThenObjectIndexThenClassIndex)
{
    CTestItem root("A");
    root.m_value = -2;
    root.m_ratio = 1.5;
    CTestItem* child = new CTestItem("B");
    child->m_value = 7;
    child->m_ratio = -0.25;
    root.AddChild(child);

    Bytes expected;
    PutNewClass(expected, 0x03E9, "CTestItem"); // class index 1
    // root: index 2, registered before its fields; no parent; one child.
    PutItemFields(expected, "A", -2, 1.5, 0x0000, 1);
    // child: class already in the stream (0x8000 | 1), index 3; parent is the root (2).
    PutWord(expected, 0x8001);
    PutItemFields(expected, "B", 7, -0.25, 0x0002, 0);

    EXPECT_EQ(StoreObject(&root), expected);
}

TEST(ArchiveBytes, SelfReferenceIsABackReference)
{
    CTestItem root("S");
    root.m_parent = &root;
    Bytes expected;
    PutNewClass(expected, 0x03E9, "CTestItem");
    PutItemFields(expected, "S", 0, 0.0, 0x0002, 0);
    EXPECT_EQ(StoreObject(&root), expected);

    auto loaded = LoadItem(expected);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_parent, loaded.get());
}

TEST(ArchiveBytes, ClassesAndObjectsShareOneIndex)
{
    // A sheet (class 1, object 2) holding an item (class 3, object 4), a null slot, a second
    // item (class 3 again: 0x8003, object 5) and the first item again (back-reference 4 is not a
    // new child, so store it through the parent instead).
    CTestSheet sheet;
    sheet.m_title = "T";
    sheet.m_kind = 9;
    CTestItem* first = new CTestItem("x");
    CTestItem* second = new CTestItem("y");
    second->m_parent = first;
    sheet.m_slots.Add(first);
    sheet.m_slots.Add(nullptr);
    sheet.m_slots.Add(second);
    sheet.m_numbers.Add(0x01020304);

    Bytes expected;
    PutNewClass(expected, 2, "CTestSheet");
    Put(expected, {1, 'T', 9});
    PutWord(expected, 3); // every slot counted, the null included
    PutNewClass(expected, 0x03E9, "CTestItem");
    PutItemFields(expected, "x", 0, 0.0, 0x0000, 0);
    PutWord(expected, 0x0000);
    PutWord(expected, 0x8003);
    PutItemFields(expected, "y", 0, 0.0, 0x0004, 0);
    PutWord(expected, 1);
    PutDword(expected, 0x01020304);
    EXPECT_EQ(StoreObject(&sheet), expected);

    auto loaded = LoadSheet(expected);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->m_slots.GetSize(), 3);
    EXPECT_EQ(loaded->m_slots[1], nullptr);
    CTestItem* y = (CTestItem*)loaded->m_slots[2];
    EXPECT_EQ(y->m_parent, loaded->m_slots[0]); // one object, not a copy
    EXPECT_EQ(loaded->m_numbers[0], 0x01020304u);
}

TEST(ArchiveBytes, SchemaWordDropsTheVersionableBit)
{
    EXPECT_EQ(RUNTIME_CLASS(CTestItem)->m_wSchema, 0x800003E9u);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteClass(RUNTIME_CLASS(CTestItem));
        ar.WriteClass(RUNTIME_CLASS(CTestItem));
    }
    Bytes got(file.GetBytes(), file.GetBytes() + file.GetLength());
    Bytes expected;
    PutNewClass(expected, 0x03E9, "CTestItem");
    PutWord(expected, 0x8001);
    EXPECT_EQ(got, expected);
}

struct StringForm
{
    size_t length;
    Bytes prefix;
};

class ArchiveStringForms : public ::testing::TestWithParam<StringForm>
{
};

TEST_P(ArchiveStringForms, PrefixAndRoundTrip)
{
    const StringForm& form = GetParam();
    std::string text(form.length, 'q');
    if (!text.empty())
        text[0] = '\xE9'; // bytes pass unchanged
    CString s(text.c_str(), (int)text.size());
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << s;
    }
    ASSERT_EQ(file.GetLength(), form.prefix.size() + form.length);
    Bytes head(file.GetBytes(), file.GetBytes() + form.prefix.size());
    EXPECT_EQ(head, form.prefix);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back.str(), text);
    EXPECT_TRUE(ar.IsBufferEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveStringForms,
    ::testing::Values(StringForm{0, {0x00}}, StringForm{1, {0x01}}, StringForm{254, {0xFE}},
                      StringForm{255, {0xFF, 0xFF, 0x00}}, StringForm{65534, {0xFF, 0xFE, 0xFF}},
                      StringForm{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                      StringForm{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(ArchiveScalars, LittleEndianForms)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << (BYTE)0xAB << (WORD)0x1234 << (LONG)-2 << (DWORD)0xDEADBEEF << 1.0 << 2.5f
           << (short)-1 << 'z';
        ar.WriteCount(5);
        ar.WriteCount(0x12345);
    }
    Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE};
    PutDouble(expected, 1.0);
    Put(expected, {0x00, 0x00, 0x20, 0x40}); // 2.5f
    Put(expected, {0xFF, 0xFF, 'z', 0x05, 0x00, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00});
    Bytes got(file.GetBytes(), file.GetBytes() + file.GetLength());
    EXPECT_EQ(got, expected);

    // A count needs its elements' bytes behind it: give it room.
    file.SeekToEnd();
    std::vector<BYTE> room(0x12345);
    file.Write(room.data(), (UINT)room.size());
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    BYTE b;
    WORD w;
    LONG l;
    DWORD d;
    double x;
    float f;
    short s;
    char c;
    ar >> b >> w >> l >> d >> x >> f >> s >> c;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(ar.ReadCount(), 5u);
    EXPECT_EQ(ar.ReadCount(), 0x12345u);
}

TEST(ArchiveRoundTrip, TreeWithSharedParentsComesBackEqual)
{
    CTestItem root("root");
    root.m_value = 123456;
    root.m_ratio = 3.14159;
    for (int i = 0; i < 25; i++) // past one node block of the list
    {
        CTestItem* child = new CTestItem(CString("c") + (char)('a' + i));
        child->m_value = i;
        root.AddChild(child);
        if (i % 5 == 0)
            child->AddChild(new CTestDerived);
    }
    Bytes bytes = StoreObject(&root);
    auto loaded = LoadItem(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(StoreObject(loaded.get()), bytes); // byte for byte
    ASSERT_EQ(loaded->m_children.GetCount(), 25);
    CTestItem* first = (CTestItem*)loaded->m_children.GetHead();
    EXPECT_EQ(first->m_parent, loaded.get());
    ASSERT_EQ(first->m_children.GetCount(), 1);
    EXPECT_TRUE(first->m_children.GetHead()->IsKindOf(RUNTIME_CLASS(CTestDerived)));
    EXPECT_EQ(((CTestItem*)first->m_children.GetHead())->m_parent, first);
}

TEST(ArchiveRoundTrip, ObjectArrayCountsEverySlotAndUsesTheLongCount)
{
    CTestSheet sheet;
    sheet.m_slots.SetSize(70000, 500);
    sheet.m_slots.SetAt(69999, new CTestItem("last"));
    Bytes bytes = StoreObject(&sheet);
    // Class record, title, kind, then 0xFFFF and the DWORD count.
    size_t at = 6 + 10 + 2;
    ASSERT_GT(bytes.size(), at + 6);
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 6),
              (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    auto loaded = LoadSheet(bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->m_slots.GetSize(), 70000);
    EXPECT_EQ(((CTestItem*)loaded->m_slots[69999])->m_name, "last");
    EXPECT_EQ(loaded->m_slots[0], nullptr);
}

TEST(ArchiveRoundTrip, IndicesPastTheShortTagUseTheLongForm)
{
    // 0x7FFF and more objects: the later back-references need the DWORD escape.
    CTestItem root("r");
    const int count = 0x8002;
    std::vector<CTestItem*> children;
    for (int i = 0; i < count; i++)
    {
        CTestItem* child = new CTestItem;
        root.AddChild(child);
        children.push_back(child);
    }
    // The last child points at the one before it, whose index is beyond 0x7FFF.
    children.back()->m_parent = children[count - 2];
    Bytes bytes = StoreObject(&root);
    auto loaded = LoadItem(bytes);
    ASSERT_TRUE(loaded);
    CTestItem* last = (CTestItem*)loaded->m_children.GetTail();
    POSITION pos = loaded->m_children.GetTailPosition();
    loaded->m_children.GetPrev(pos);
    EXPECT_EQ(last->m_parent, loaded->m_children.GetAt(pos));
    EXPECT_EQ(StoreObject(loaded.get()), bytes);
    // The long object form: 0x7FFF then the index as a DWORD.
    Bytes parentTag(bytes.end() - 8, bytes.end() - 2);
    EXPECT_EQ(parentTag, (Bytes{0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00}));
}

TEST(ArchiveSchema, VersionableClassHandsTheStoredSchemaToSerialize)
{
    Bytes bytes;
    PutNewClass(bytes, 7, "CTestItem");
    PutItemFields(bytes, "v", 0, 0.0, 0, 0);
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> item(ar.ReadObject(RUNTIME_CLASS(CTestItem)));
    ASSERT_TRUE(item);
    // Serialize did not ask for it, so it is still there after the read.
    EXPECT_EQ(ar.GetObjectSchema(), 7u);
    EXPECT_EQ(ar.GetObjectSchema(), (UINT)-1);
}

TEST(ArchiveText, WriteStringAndReadStringLines)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteString("one\r\ntwo\nthree");
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CString line;
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "one");
    char buffer[16];
    ASSERT_NE(ar.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "two");
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(ar.ReadString(line));
}

TEST(ArchiveModes, ReadingAStoringArchiveAndWritingALoadingOneAreRefused)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    BYTE b = 0;
    try
    {
        store >> b;
        FAIL();
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    store.Abort();
    CArchive load(&file, CArchive::load);
    try
    {
        load << b;
        FAIL();
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
    EXPECT_TRUE(load.IsLoading());
    EXPECT_FALSE(load.IsStoring());
    EXPECT_EQ(load.GetFile(), &file);
}

TEST(ArchiveModes, ClosingALoadingArchiveGivesBackTheBytesReadAhead)
{
    Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile file(bytes.data(), (UINT)bytes.size());
    {
        CArchive ar(&file, CArchive::load);
        WORD w;
        ar >> w;
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(ArchiveModes, DestroyingAStoringArchiveFlushesUnlessTold)
{
    CMemFile flushed;
    {
        CArchive ar(&flushed, CArchive::store);
        ar << (DWORD)1;
    }
    EXPECT_EQ(flushed.GetLength(), 4u);
    CMemFile kept;
    {
        CArchive ar(&kept, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << (DWORD)1;
    }
    EXPECT_EQ(kept.GetLength(), 0u);
}

TEST(ArchiveRoundTrip, SmallBufferOverADiskFileGivesTheSameBytes)
{
    CTestItem root("disk");
    for (int i = 0; i < 12; i++)
    {
        CTestItem* child = new CTestItem(CString('n', i * 40)); // every string form boundary
        child->m_ratio = i / 3.0;
        root.AddChild(child);
    }
    Bytes inMemory = StoreObject(&root);

    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/archive-small-buffer.ppz";
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 0x1012));
        CArchive ar(&file, CArchive::store, 16);
        ar.WriteObject(&root);
        ar.Close();
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 0x10));
    ASSERT_EQ(file.GetLength(), inMemory.size());
    std::unique_ptr<CTestItem> back;
    {
        CArchive ar(&file, CArchive::load, 16);
        back.reset((CTestItem*)ar.ReadObject(RUNTIME_CLASS(CTestItem)));
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    }
    file.Close();
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(StoreObject(back.get()), inMemory);
}

TEST(ArchiveModes, ObjectsOfClassesWithoutASchemaAreNotWritten)
{
    CTestDynamic dynamic;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try
    {
        ar.WriteObject(&dynamic);
        ADD_FAILURE();
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
}

TEST(ArchiveModes, MappedObjectsAreWrittenAsReferences)
{
    CTestItem outside("outside");
    CTestItem item("in");
    item.m_parent = &outside;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.MapObject(&outside); // index 1
        ar.WriteObject(&item);  // class 2, object 3, parent written as 1
    }
    Bytes got(file.GetBytes(), file.GetBytes() + file.GetLength());
    Bytes expected;
    PutNewClass(expected, 0x03E9, "CTestItem");
    PutItemFields(expected, "in", 0, 0.0, 0x0001, 0);
    EXPECT_EQ(got, expected);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ar.MapObject(&outside);
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(CTestItem)));
    ASSERT_TRUE(back);
    EXPECT_EQ(((CTestItem*)back.get())->m_parent, &outside);
}
