// Damaged and hostile streams: each is a CArchiveException, never a crash, and nothing leaks.
#include "test_classes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace
{
typedef std::vector<BYTE> Bytes;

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
void PutNewClass(Bytes& b, WORD schema, const std::string& name)
{
    PutWord(b, 0xFFFF);
    PutWord(b, schema);
    PutWord(b, (WORD)name.size());
    b.insert(b.end(), name.begin(), name.end());
}
void PutItemStart(Bytes& b) // empty name, value, ratio
{
    Put(b, {0});
    PutDword(b, 0);
    for (int i = 0; i < 8; i++)
        b.push_back(0);
}

// The cause of the archive exception reading gives, or -1 when it reads without one. A
// successful read deletes what it read.
int CauseOf(const Bytes& bytes, const CRuntimeClass* expected)
{
    try
    {
        delete LoadObject(bytes, expected);
        return -1;
    }
    catch (CArchiveException* e)
    {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
}

Bytes SmallTree()
{
    CTestItem root("root");
    root.m_value = 5;
    CTestItem* child = new CTestItem("child with a longer name");
    root.AddChild(child);
    child->AddChild(new CTestDerived);
    CTestSheet sheet;
    sheet.m_title = "sheet";
    sheet.m_slots.Add(nullptr);
    sheet.m_slots.Add(new CTestItem("slot"));
    sheet.m_numbers.Add(1);
    sheet.m_numbers.Add(2);
    // Store a sheet whose last slot is the tree.
    sheet.m_slots.Add(new CTestItem("tree"));
    ((CTestItem*)sheet.m_slots[2])->AddChild(new CTestItem("leaf"));
    return StoreObject(&sheet);
}
} // namespace

TEST(ArchiveDamage, TruncationAtEveryByteIsAnArchiveException)
{
    Bytes whole = SmallTree();
    ASSERT_EQ(CauseOf(whole, RUNTIME_CLASS(CTestSheet)), -1);
    ASSERT_EQ(LiveTestObjects(), 0);
    for (size_t cut = 0; cut < whole.size(); cut++)
    {
        Bytes part(whole.begin(), whole.begin() + cut);
        EXPECT_EQ(CauseOf(part, RUNTIME_CLASS(CTestSheet)), CArchiveException::endOfFile)
            << "cut at " << cut;
        EXPECT_EQ(LiveTestObjects(), 0) << "cut at " << cut;
    }
}

TEST(ArchiveDamage, EveryByteChangedReadsOrFailsCleanly)
{
    Bytes whole = SmallTree();
    for (size_t at = 0; at < whole.size(); at++)
        for (int value : {0x00, 0x7F, 0x80, 0xFF})
        {
            Bytes changed = whole;
            changed[at] = (BYTE)value;
            CauseOf(changed, RUNTIME_CLASS(CTestSheet));
            ASSERT_EQ(LiveTestObjects(), 0) << "byte " << at << " = " << value;
        }
}

struct HostileCase
{
    const char* what;
    Bytes bytes;
    int cause;
};

class ArchiveHostile : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(ArchiveHostile, RefusedWithItsCause)
{
    EXPECT_EQ(CauseOf(GetParam().bytes, RUNTIME_CLASS(CTestItem)), GetParam().cause)
        << GetParam().what;
    EXPECT_EQ(LiveTestObjects(), 0);
}

namespace
{
std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    auto add = [&](const char* what, Bytes b, int cause) { cases.push_back({what, b, cause}); };
    Bytes b;

    b.clear();
    PutNewClass(b, 0x03E9, "CNoSuchClass");
    add("unknown class name", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItemX");
    add("name with a known prefix", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, "ctestitem");
    add("class names compare exactly", b, CArchiveException::badClass);

    b.clear();
    PutWord(b, 0xFFFF);
    PutWord(b, 0x03E9);
    PutWord(b, 0);
    add("empty class name", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, std::string(65, 'C'));
    add("class name too long", b, CArchiveException::badClass);

    b.clear();
    PutWord(b, 0xFFFF);
    PutWord(b, 0x03E9);
    PutWord(b, 9);
    Put(b, {'C', 'T', 'e', 's', 't'});
    add("class name past the end", b, CArchiveException::endOfFile);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestDynamic");
    add("class that is not serializable", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, "CDC");
    add("framework class that is not serializable", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0, "CObList");
    add("serializable class outside the expected family", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 3, "CTestSheet");
    add("wrong schema of a class that is not versionable", b, CArchiveException::badSchema);

    b.clear();
    PutWord(b, 0x8001);
    add("class index before any class", b, CArchiveException::badIndex);

    b.clear();
    PutWord(b, 0x8000);
    add("class index 0", b, CArchiveException::badIndex);

    b.clear();
    PutWord(b, 0x0001);
    add("object index before any object", b, CArchiveException::badIndex);

    b.clear();
    PutWord(b, 0x7FFF);
    PutDword(b, 0x80000005);
    add("long class index out of range", b, CArchiveException::badIndex);

    b.clear();
    PutWord(b, 0x7FFF);
    PutDword(b, 0x00012345);
    add("long object index out of range", b, CArchiveException::badIndex);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0x0001); // parent: index 1 is the class, not an object
    add("object index naming a class", b, CArchiveException::badIndex);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0x8002); // parent: index 2 is the object, not a class
    add("class index naming an object", b, CArchiveException::badIndex);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0);
    PutWord(b, 1);
    PutWord(b, 0x0002); // child: the root itself
    add("child that is the object being read", b, CArchiveException::badIndex);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    Put(b, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    add("huge string length", b, CArchiveException::endOfFile);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    Put(b, {0xFF, 0x00, 0x10});
    add("string longer than the bytes left", b, CArchiveException::endOfFile);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0);
    PutWord(b, 0xFFFF);
    PutDword(b, 0xFFFFFFFF);
    add("huge child count", b, CArchiveException::endOfFile);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0);
    PutWord(b, 3);
    PutWord(b, 0);
    add("child count larger than the references there", b, CArchiveException::endOfFile);

    b.clear();
    PutNewClass(b, 2, "CTestSheet");
    add("object of another class than expected", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0);
    PutWord(b, 1);
    PutNewClass(b, 2, "CTestSheet");
    add("child of another class than expected", b, CArchiveException::badClass);

    b.clear();
    PutNewClass(b, 0x03E9, "CTestItem");
    for (int depth = 0; depth < 300; depth++)
    {
        PutItemStart(b);
        PutWord(b, 0);
        PutWord(b, 1);
        PutWord(b, 0x8001);
    }
    add("nesting deeper than the bound", b, CArchiveException::generic);

    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveHostile, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 name += std::isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

TEST(ArchiveDamage, BackReferenceOfTheWrongClassIsRefused)
{
    // A sheet whose item's parent refers back to the sheet: a CTestItem was expected.
    Bytes b;
    PutNewClass(b, 2, "CTestSheet");
    Put(b, {0, 0});
    PutWord(b, 1);
    PutNewClass(b, 0x03E9, "CTestItem");
    PutItemStart(b);
    PutWord(b, 0x0002);
    EXPECT_EQ(CauseOf(b, RUNTIME_CLASS(CTestSheet)), CArchiveException::badClass);
    EXPECT_EQ(LiveTestObjects(), 0);
}

TEST(ArchiveDamage, ExpectedBaseClassAcceptsDerivedOnes)
{
    CTestDerived derived;
    derived.m_flags = 0x4242;
    Bytes b = StoreObject(&derived);
    std::unique_ptr<CObject> back(LoadObject(b, RUNTIME_CLASS(CTestItem)));
    ASSERT_TRUE(back);
    EXPECT_EQ(((CTestDerived*)back.get())->m_flags, 0x4242);
    EXPECT_EQ(CauseOf(b, RUNTIME_CLASS(CTestSheet)), CArchiveException::badClass);
}

TEST(ArchiveDamage, AfterAFailureTheArchiveReadsNoMoreObjects)
{
    Bytes b;
    PutNewClass(b, 0x03E9, "CNoSuchClass");
    PutWord(b, 0);
    CMemFile file(b.data(), (UINT)b.size());
    CArchive ar(&file, CArchive::load);
    for (int attempt = 0; attempt < 2; attempt++)
    {
        try
        {
            ar.ReadObject(NULL);
            ADD_FAILURE();
        }
        catch (CArchiveException* e)
        {
            e->Delete();
        }
    }
}
