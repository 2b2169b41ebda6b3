#include "kiln/document/brush_table.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Stand-ins for the painting engine's brush classes, handed through the table as its opaque
// types: a descriptor is a size and a transform, a nib a copy of its descriptor and a dab-cache
// flag.
struct CFakeDescriptor
{
    int m_size = 0;
    CMatrix2x2 m_matrix;
};

struct CFakeNib
{
    CFakeDescriptor m_descriptor;
    bool m_cached = false;
    int m_kilnMode = 0;
};

CFakeDescriptor* Fake(CBrushDescriptor* d)
{
    return reinterpret_cast<CFakeDescriptor*>(d);
}
const CFakeDescriptor* Fake(const CBrushDescriptor* d)
{
    return reinterpret_cast<const CFakeDescriptor*>(d);
}
CFakeNib* Fake(CBrushNib* n)
{
    return reinterpret_cast<CFakeNib*>(n);
}
CBrushNib* Opaque(CFakeNib* n)
{
    return reinterpret_cast<CBrushNib*>(n);
}
CBrushDescriptor* Opaque(CFakeDescriptor* d)
{
    return reinterpret_cast<CBrushDescriptor*>(d);
}

int g_liveNibs = 0;
int g_failBuildOnSize = -1;

// The painting engine's brush classes as fakes: a nib holds a copy of its descriptor.
class CFakeBrushEngine final : public IBrushEngine
{
public:
    CBrushNib* MakeNib(const CBrushDescriptor* d, int kilnMode) override
    {
        if (m_refuseNibs)
            return nullptr;
        auto* nib = new CFakeNib;
        nib->m_descriptor = *Fake(d);
        nib->m_kilnMode = kilnMode;
        ++g_liveNibs;
        return Opaque(nib);
    }
    void DeleteNib(CBrushNib* nib) override
    {
        --g_liveNibs;
        delete Fake(nib);
    }
    int BuildDabCaches(CBrushNib* nib) override
    {
        if (Fake(nib)->m_descriptor.m_size == g_failBuildOnSize)
            return 0;
        Fake(nib)->m_cached = true;
        return 1;
    }
    void ReleaseDabCaches(CBrushNib* nib) override { Fake(nib)->m_cached = false; }
    CBrushDescriptor* GetDescriptor(CBrushNib* nib) override
    {
        return Opaque(&Fake(nib)->m_descriptor);
    }
    int DescriptorsEqual(const CBrushDescriptor* a, const CBrushDescriptor* b) override
    {
        return Fake(a)->m_size == Fake(b)->m_size &&
               CMatrix2x2::Equals(Fake(a)->m_matrix, Fake(b)->m_matrix);
    }
    void PremultiplyTransform(CBrushDescriptor* d, const CMatrix2x2& m) override
    {
        CMatrix2x2 t = Fake(d)->m_matrix;
        Fake(d)->m_matrix =
            CMatrix2x2(m.a11 * t.a11 + m.a12 * t.a21, m.a11 * t.a12 + m.a12 * t.a22,
                       m.a21 * t.a11 + m.a22 * t.a21, m.a21 * t.a12 + m.a22 * t.a22);
    }
    long DabCacheTiles(CBrushNib* nib) override { return Fake(nib)->m_descriptor.m_size / 10; }
    CBrushDescriptor* NewDescriptor() override { return Opaque(new CFakeDescriptor); }
    void DeleteDescriptor(CBrushDescriptor* d) override { delete Fake(d); }
    int ReadDescriptor(CBrushDescriptor* d, int file) override
    {
        std::int32_t size = 0;
        if (!FileReadInt32(file, &size, ORDER_LITTLE_ENDIAN))
            return 0;
        Fake(d)->m_size = size;
        return 1;
    }
    int WriteDescriptor(const CBrushDescriptor* d, int file) override
    {
        return FileWriteInt32(file, Fake(d)->m_size, ORDER_LITTLE_ENDIAN);
    }

    bool m_refuseNibs = false;
};

CFakeBrushEngine g_fakeBrushEngine;

class BrushTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_fakeBrushEngine.m_refuseNibs = false;
        g_brushEngineService.Install(&g_fakeBrushEngine);
        g_liveNibs = 0;
        g_failBuildOnSize = -1;
    }
    void TearDown() override
    {
        g_brushEngineService.Remove();
        EXPECT_EQ(g_liveNibs, 0);
    }
    CFakeDescriptor Size(int size)
    {
        CFakeDescriptor d;
        d.m_size = size;
        return d;
    }
    static const CBrushDescriptor* Of(const CFakeDescriptor& d)
    {
        return reinterpret_cast<const CBrushDescriptor*>(&d);
    }
    static CFakeNib* At(const CObjectBrushTable& table, int i) { return Fake(table.GetAt(i)); }

    kiln_test::CStreamFile m_stream;
};

TEST_F(BrushTableTest, SixtyFifthEntryStartsASecondBlock)
{
    CObjectBrushTable table(1);
    for (int i = 0; i < 65; ++i)
    {
        CFakeDescriptor d = Size(i + 1);
        ASSERT_EQ(table.Add(Of(d)), i);
    }
    EXPECT_EQ(table.GetCount(), 65);
    ASSERT_NE(table.GetAt(64), nullptr);
    EXPECT_EQ(At(table, 64)->m_descriptor.m_size, 65);
    EXPECT_EQ(At(table, 63)->m_descriptor.m_size, 64);
    EXPECT_TRUE(At(table, 0)->m_cached);
    EXPECT_EQ(At(table, 0)->m_kilnMode, 1);
}

TEST_F(BrushTableTest, FindTakesTheMemoFirst)
{
    CObjectBrushTable table(0);
    for (int i = 0; i < 5; ++i)
    {
        CFakeDescriptor d = Size(i * 10);
        ASSERT_GE(table.Add(Of(d)), 0);
    }
    CFakeDescriptor wanted = Size(30);
    EXPECT_EQ(table.Find(Of(wanted)), 3);
    EXPECT_EQ(table.Find(Of(wanted)), 3);
    CFakeDescriptor absent = Size(31);
    EXPECT_EQ(table.Find(Of(absent)), -1);
    EXPECT_EQ(table.Find(Of(wanted)), 3);
    table.Clear();
    EXPECT_EQ(table.Find(Of(wanted)), -1);
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(BrushTableTest, AddThatCannotBuildItsCachesLeavesTheTableUnchanged)
{
    CObjectBrushTable table(0);
    CFakeDescriptor d = Size(7);
    ASSERT_EQ(table.Add(Of(d)), 0);
    g_failBuildOnSize = 9;
    CFakeDescriptor bad = Size(9);
    EXPECT_EQ(table.Add(Of(bad)), -1);
    EXPECT_EQ(table.GetCount(), 1);
    g_fakeBrushEngine.m_refuseNibs = true;
    EXPECT_EQ(table.Add(Of(d)), -1);
}

TEST_F(BrushTableTest, TransformPremultipliesEveryEntryAndRebuildsItsCaches)
{
    CObjectBrushTable table(0);
    for (int i = 1; i <= 3; ++i)
    {
        CFakeDescriptor d = Size(i * 100);
        ASSERT_GE(table.Add(Of(d)), 0);
    }
    ASSERT_TRUE(table.Transform(CMatrix2x2(2, 0, 0, 3)));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(At(table, i)->m_descriptor.m_matrix.a11, 2.0);
        EXPECT_DOUBLE_EQ(At(table, i)->m_descriptor.m_matrix.a22, 3.0);
        EXPECT_TRUE(At(table, i)->m_cached);
    }
    EXPECT_EQ(table.GetMemorySize(), 10 + 20 + 30);
    g_failBuildOnSize = 200;
    EXPECT_FALSE(table.Transform(CMatrix2x2()));
}

TEST_F(BrushTableTest, CopyAddsANibForEveryEntry)
{
    CObjectBrushTable table(0);
    for (int i = 0; i < 70; ++i)
    {
        CFakeDescriptor d = Size(i);
        ASSERT_GE(table.Add(Of(d)), 0);
    }
    CObjectBrushTable copy(1);
    ASSERT_TRUE(copy.CopyFrom(table));
    EXPECT_EQ(copy.GetCount(), 70);
    EXPECT_NE(copy.GetAt(69), table.GetAt(69));
    EXPECT_EQ(At(copy, 69)->m_descriptor.m_size, 69);
    g_failBuildOnSize = 40;
    EXPECT_FALSE(copy.CopyFrom(table));
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST_F(BrushTableTest, StreamRoundTripAndDamagedStreams)
{
    auto read = [&](CObjectBrushTable& table, const kiln_test::Bytes& bytes)
    { return m_stream.ReadBack(bytes, [&](int file) { return table.Read(file); }); };
    {
        CObjectBrushTable table(0);
        for (int size : {5, 6, 7})
        {
            CFakeDescriptor d = Size(size);
            ASSERT_GE(table.Add(Of(d)), 0);
        }
        const kiln_test::Bytes bytes =
            m_stream.Written([&](int file) { return table.Write(file); });
        CObjectBrushTable back(0);
        ASSERT_TRUE(read(back, bytes));
        ASSERT_EQ(back.GetCount(), 3);
        EXPECT_EQ(At(back, 2)->m_descriptor.m_size, 7);
    }
    const struct
    {
        const char* name;
        std::vector<std::int32_t> values;
        int result;
        int count;
    } cases[] = {
        {"no entries", {0}, 1, 0},         {"cut in the third descriptor", {3, 5, 6}, 0, 0},
        {"negative count", {-2, 5}, 0, 0}, {"count far beyond the file", {0x7FFFFFFF, 5}, 0, 0},
        {"nothing at all", {}, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kiln_test::Bytes bytes;
        for (std::int32_t v : c.values)
            kiln_test::PutInt32(bytes, v);
        CObjectBrushTable table(0);
        CFakeDescriptor d = Size(1);
        ASSERT_GE(table.Add(Of(d)), 0);
        EXPECT_EQ(read(table, bytes), c.result);
        EXPECT_EQ(table.GetCount(), c.count);
    }
}

} // namespace
