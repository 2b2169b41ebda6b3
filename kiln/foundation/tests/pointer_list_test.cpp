#include "kiln/foundation/pointer_list.h"

#include "kiln/foundation/named_value_list.h"
#include "kiln/foundation/rect_node_pool.h"
#include "kiln/foundation/string_items.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kiln_test::Bytes;
using kiln_test::CRefusingHeap;
using kiln_test::CStreamFile;

namespace
{

// An item that counts its destructions.
class CCountedItem : public CBaseObject
{
public:
    explicit CCountedItem(int value) : m_value(value) {}
    ~CCountedItem() override { ++s_destroyed; }
    int m_value;
    static inline int s_destroyed = 0;
};

class PointerListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCountedItem::s_destroyed = 0;
        m_liveBefore = g_liveBlocks;
    }
    void TearDown() override
    {
        m_list.RemoveAll(true);
        EXPECT_EQ(m_liveBefore, g_liveBlocks) << "blocks leaked";
    }

    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (int i = 0; i < m_list.GetCount(); ++i)
        {
            values.push_back(m_list.GetEntryAt<CCountedItem>(i)->m_value);
        }
        return values;
    }
    void Fill(std::initializer_list<int> values)
    {
        for (int v : values)
        {
            ASSERT_EQ(1, m_list.Append(new CCountedItem(v)));
        }
    }

    CPointerList m_list;
    std::int32_t m_liveBefore = 0;
};

TEST_F(PointerListTest, InsertAtPositions)
{
    struct Case
    {
        const char* name;
        std::vector<int> start;
        int position;
        int result;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"empty list takes any position", {}, 5, 1, {9}},
        {"empty list takes a negative position", {}, -3, 1, {9}},
        {"front", {1, 2}, 0, 1, {9, 1, 2}},
        {"middle", {1, 2}, 1, 1, {1, 9, 2}},
        {"count appends", {1, 2}, 2, 1, {1, 2, 9}},
        {"past the end", {1, 2}, 5, 0, {1, 2}},
        {"one past count", {1, 2}, 3, 0, {1, 2}},
        {"negative", {1, 2}, -1, 0, {1, 2}},
    };
    for (const Case& c : cases)
    {
        m_list.RemoveAll(true);
        for (int v : c.start)
        {
            ASSERT_EQ(1, m_list.Append(new CCountedItem(v)));
        }
        CCountedItem* item = new CCountedItem(9);
        EXPECT_EQ(c.result, m_list.InsertAt(item, c.position)) << c.name;
        if (!c.result)
        {
            delete item;
        }
        EXPECT_EQ(c.after, Values()) << c.name;
        EXPECT_EQ(static_cast<int>(c.after.size()), m_list.GetCount()) << c.name;
        EXPECT_EQ(m_list.GetCount(), m_list.GetCountAlt()) << c.name;
    }
}

// The list keeps its last node apart, so that appending does not walk it: every way the end
// moves must leave the next append and the last item right.
TEST_F(PointerListTest, TheEndFollowsEveryChangeAtIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> start;
        void (*change)(CPointerList& list);
        std::vector<int> after;  // then 9 is appended
    };
    const Case cases[] = {
        {"last removed", {1, 2, 3}, [](CPointerList& l) { l.RemoveAt(2, true); }, {1, 2}},
        {"only item removed", {1}, [](CPointerList& l) { l.RemoveAt(0, true); }, {}},
        {"first removed", {1, 2}, [](CPointerList& l) { l.RemoveAt(0, true); }, {2}},
        {"inserted at the end", {1, 2},
         [](CPointerList& l) { l.InsertAt(new CCountedItem(7), 2); }, {1, 2, 7}},
        {"inserted at the front", {1},
         [](CPointerList& l) { l.InsertAt(new CCountedItem(7), 0); }, {7, 1}},
        {"all removed", {1, 2}, [](CPointerList& l) { l.RemoveAll(true); }, {}},
    };
    for (const Case& c : cases)
    {
        m_list.RemoveAll(true);
        for (int v : c.start)
        {
            ASSERT_EQ(1, m_list.Append(new CCountedItem(v)));
        }
        c.change(m_list);
        ASSERT_EQ(1, m_list.Append(new CCountedItem(9))) << c.name;
        std::vector<int> expected = c.after;
        expected.push_back(9);
        EXPECT_EQ(expected, Values()) << c.name;
        EXPECT_EQ(9, m_list.GetEntryAt<CCountedItem>(m_list.GetCount() - 1)->m_value) << c.name;
    }
}

TEST_F(PointerListTest, PositionalAccessOutsideTheListGivesNull)
{
    Fill({1, 2, 3});
    EXPECT_EQ(nullptr, m_list.GetAt(-1));
    EXPECT_EQ(nullptr, m_list.GetAt(3));
    EXPECT_EQ(nullptr, m_list.FindNode(3));
    EXPECT_NE(nullptr, m_list.FindNode(2));
    EXPECT_EQ(3, m_list.GetEntryAt<CCountedItem>(2)->m_value);
    EXPECT_FALSE(m_list.IsEmpty());
    EXPECT_TRUE(CPointerList().IsEmpty());
}

TEST_F(PointerListTest, RemovalWithAndWithoutDeletion)
{
    Fill({1, 2, 3, 4});
    CCountedItem* kept = m_list.GetEntryAt<CCountedItem>(1);
    EXPECT_EQ(1, m_list.RemoveAt(1, false));
    EXPECT_EQ(0, CCountedItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), Values());
    EXPECT_EQ(-1, m_list.IndexOf(kept));
    EXPECT_EQ(0, m_list.RemoveItem(kept, true));
    EXPECT_EQ((std::vector<int>{1, 3, 4}), Values());
    delete kept;
    CCountedItem::s_destroyed = 0;

    EXPECT_EQ(0, m_list.RemoveAt(3, true));
    EXPECT_EQ(0, m_list.RemoveAt(-1, true));
    EXPECT_EQ(1, m_list.RemoveAt(0, true));
    EXPECT_EQ(1, CCountedItem::s_destroyed);
    CCountedItem* last = m_list.GetEntryAt<CCountedItem>(1);
    EXPECT_EQ(1, m_list.IndexOf(last));
    EXPECT_EQ(1, m_list.RemoveItem(last, true));
    EXPECT_EQ(2, CCountedItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{3}), Values());

    CCountedItem* owned = m_list.GetEntryAt<CCountedItem>(0);
    m_list.RemoveAll(false);
    EXPECT_EQ(0, m_list.GetCount());
    EXPECT_TRUE(m_list.IsEmpty());
    // The item stays with whoever owns it.
    EXPECT_EQ(2, CCountedItem::s_destroyed);
    EXPECT_EQ(3, owned->m_value);
    delete owned;
}

TEST_F(PointerListTest, NullItemsAreNeverDestroyed)
{
    EXPECT_EQ(1, m_list.Append(nullptr));
    EXPECT_EQ(1, m_list.Append(static_cast<void*>(nullptr)));
    EXPECT_EQ(0, m_list.IndexOf(static_cast<const void*>(nullptr)));
    EXPECT_EQ(1, m_list.RemoveAt(0, true));
    m_list.RemoveAll(true);
    EXPECT_EQ(0, m_list.GetCount());
}

TEST_F(PointerListTest, DestructorFreesNodesButNotItems)
{
    CCountedItem* item = new CCountedItem(1);
    {
        CPointerList list;
        ASSERT_EQ(1, list.Append(item));
    }
    EXPECT_EQ(0, CCountedItem::s_destroyed);
    delete item;
    {
        COwningPointerList owning;
        ASSERT_EQ(1, owning.Append(new CCountedItem(2)));
        ASSERT_EQ(1, owning.Append(new CCountedItem(3)));
    }
    EXPECT_EQ(3, CCountedItem::s_destroyed);
}

TEST_F(PointerListTest, CopyFromSharesTheItems)
{
    Fill({1, 2, 3});
    CPointerList copy;
    ASSERT_EQ(1, copy.Append(new CCountedItem(99)));
    CCountedItem* dropped = copy.GetEntryAt<CCountedItem>(0);
    EXPECT_EQ(1, copy.CopyFrom(m_list));
    EXPECT_EQ(3, copy.GetCount());
    EXPECT_EQ(m_list.GetAt(2), copy.GetAt(2));
    EXPECT_EQ(0, CCountedItem::s_destroyed);
    delete dropped;
    EXPECT_EQ(1, copy.CopyFrom(copy));
    EXPECT_EQ(3, copy.GetCount());
    copy.RemoveAll(false);
}

TEST_F(PointerListTest, AllocationFailuresLeaveTheListAsItWas)
{
    Fill({1, 2});
    CCountedItem* item = new CCountedItem(9);
    {
        CRefusingHeap heap(0);
        EXPECT_EQ(0, m_list.InsertAt(item, 1));
        EXPECT_EQ(0, m_list.Append(item));
    }
    EXPECT_EQ((std::vector<int>{1, 2}), Values());
    delete item;

    CPointerList copy;
    {
        CRefusingHeap heap(1);
        EXPECT_EQ(0, copy.CopyFrom(m_list));
    }
    EXPECT_EQ(0, copy.GetCount());
}

// A stand-in for the document's object class: the list operations on objects only call these.
class CFakeObject : public CBaseObject
{
public:
    CFakeObject(CIntRect bounds, int converts) : m_bounds(bounds), m_converts(converts) {}
    void MoveByAtLevel(CIntPoint offset, int level)
    {
        m_lastOffset = offset;
        m_lastLevel = level;
    }
    CIntRect GetBoundsAtLevel(int level) const { return CIntRect::ShiftRight(m_bounds, level); }
    int RecordModeConversion(int mode, int parameters)
    {
        m_recordedMode = mode;
        m_recordedParameters = parameters;
        return m_converts;
    }

    CIntRect m_bounds;
    int m_converts;
    CIntPoint m_lastOffset;
    int m_lastLevel = -1;
    int m_recordedMode = -1;
    int m_recordedParameters = -1;
};

TEST(PointerListObjectsTest, MovesBoundsAndConversions)
{
    CPointerList list;
    EXPECT_EQ(CIntRect(), list.UnionOfItemBounds<CFakeObject>(0));
    CFakeObject a({10, 10, 20, 20}, 1);
    CFakeObject b({40, 0, 60, 8}, 0);
    CFakeObject c({0, 0, 4, 4}, 1);
    ASSERT_EQ(1, list.Append(&a));
    // The first object's bounds are taken as they are, even when they are the empty origin.
    EXPECT_EQ(CIntRect(5, 5, 10, 10), list.UnionOfItemBounds<CFakeObject>(1));
    ASSERT_EQ(1, list.Append(&b));
    ASSERT_EQ(1, list.Append(&c));
    EXPECT_EQ(CIntRect(0, 0, 60, 20), list.UnionOfItemBounds<CFakeObject>(0));

    EXPECT_EQ(3, list.ApplyToAll<CFakeObject>({3, -4}, 2));
    EXPECT_EQ(CIntPoint(3, -4), c.m_lastOffset);
    EXPECT_EQ(2, c.m_lastLevel);

    // Stops at b, the first to fail: c is never asked.
    EXPECT_EQ(0, list.ConvertAllObjects<CFakeObject>(1, 77));
    EXPECT_EQ(1, a.m_recordedMode);
    EXPECT_EQ(77, b.m_recordedParameters);
    EXPECT_EQ(-1, c.m_recordedMode);
    EXPECT_EQ(&b, list.GetObjectAt<CFakeObject>(1));
    list.RemoveAll(false);
}

// A stand-in for items with a member reader, a member writer, Assign and Clone, as paths, path
// collections and anchor points have; the writer and reader take the document resolution.
class CFakePath : public CBaseObject
{
public:
    int Read(int file, double resolution)
    {
        m_resolution = resolution;
        return FileReadInt32(file, &m_value, ORDER_LITTLE_ENDIAN);
    }
    int Write(int file, double resolution) const
    {
        return FileWriteInt32(file, m_value + static_cast<std::int32_t>(resolution),
                              ORDER_LITTLE_ENDIAN);
    }
    int Assign(const CFakePath& other)
    {
        m_value = other.m_value;
        return 1;
    }
    CFakePath* Clone() const
    {
        CFakePath* copy = new CFakePath;
        if (copy)
        {
            copy->m_value = m_value;
        }
        return copy;
    }
    std::int32_t m_value = 0;
    double m_resolution = 0.0;
};

// A stand-in for the filter-run record: a static reader that makes the item.
class CFakeRecord : public CBaseObject
{
public:
    static CFakeRecord* ReadFromStream(int file)
    {
        CFakeRecord* record = new CFakeRecord;
        if (record && !FileReadInt32(file, &record->m_value, ORDER_LITTLE_ENDIAN))
        {
            delete record;
            return nullptr;
        }
        return record;
    }
    int WriteStream(int file) const { return FileWriteInt32(file, m_value, ORDER_LITTLE_ENDIAN); }
    CFakeRecord* Clone() const
    {
        CFakeRecord* copy = new CFakeRecord;
        if (copy)
        {
            copy->m_value = m_value;
        }
        return copy;
    }
    std::int32_t m_value = 0;
};

TEST(PointerListStreamTest, TypedReadersWritersAndCopiesFollowOnePattern)
{
    const std::int32_t before = g_liveBlocks;
    CStreamFile file;
    CPointerList paths;
    for (std::int32_t v : {5, 6, 7})
    {
        CFakePath* path = new CFakePath;
        path->m_value = v;
        ASSERT_EQ(1, paths.Append(path));
    }
    const Bytes written =
        file.Written([&](int handle) { return paths.WritePathList<CFakePath>(handle, 10.0); });
    Bytes expected;
    for (std::int32_t v : {3, 15, 16, 17})
    {
        kiln_test::PutInt32(expected, v);
    }
    EXPECT_EQ(expected, written);

    ASSERT_EQ(1, file.Load(written));
    CPointerList read;
    EXPECT_EQ(1, read.ReadPathCollectionList<CFakePath>(file.Handle(), 72.0));
    ASSERT_EQ(3, read.GetCount());
    EXPECT_EQ(16, read.GetPathCollectionAt<CFakePath>(1)->m_value);
    EXPECT_EQ(72.0, read.GetPathAt<CFakePath>(2)->m_resolution);

    CPointerList copy;
    EXPECT_EQ(1, copy.CopyPathList<CFakePath>(paths));
    EXPECT_EQ(1, copy.CopyAnchorList<CFakePath>(paths));
    ASSERT_EQ(3, copy.GetCount());
    EXPECT_NE(paths.GetAt(0), copy.GetAt(0));
    EXPECT_EQ(7, copy.GetAnchorAt<CFakePath>(2)->m_value);
    EXPECT_EQ(1, copy.CopyPathCollectionList<CFakePath>(paths));
    EXPECT_EQ(3, copy.GetCount());

    CPointerList sourceRuns;
    for (std::int32_t v : {5, 6, 7})
    {
        CFakeRecord* record = new CFakeRecord;
        record->m_value = v;
        ASSERT_EQ(1, sourceRuns.Append(record));
    }
    const Bytes records =
        file.Written([&](int handle) { return sourceRuns.WriteFilterOpList<CFakeRecord>(handle); });
    Bytes expectedRecords;
    for (std::int32_t v : {3, 5, 6, 7})
    {
        kiln_test::PutInt32(expectedRecords, v);
    }
    EXPECT_EQ(expectedRecords, records);
    ASSERT_EQ(1, file.Load(records));
    CPointerList runs;
    EXPECT_EQ(1, runs.ReadFilterOpList<CFakeRecord>(file.Handle()));
    ASSERT_EQ(3, runs.GetCount());
    EXPECT_EQ(6, runs.GetFilterOpAt<CFakeRecord>(1)->m_value);
    CPointerList runCopy;
    EXPECT_EQ(1, runCopy.CopyFilterOpList<CFakeRecord>(runs));
    EXPECT_EQ(3, runCopy.GetCount());

    paths.RemoveAll(true);
    sourceRuns.RemoveAll(true);
    read.RemoveAll(true);
    copy.RemoveAll(true);
    runs.RemoveAll(true);
    runCopy.RemoveAll(true);
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(PointerListStreamTest, AReaderThatFailsLeavesTheListEmpty)
{
    const std::int32_t before = g_liveBlocks;
    CStreamFile file;
    Bytes full;
    for (std::int32_t v : {3, 15, 16, 17})
    {
        kiln_test::PutInt32(full, v);
    }
    // Every cut of the stream: n = 3 with fewer than three items, or no count at all.
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(full, length)));
        CPointerList list;
        CFakeRecord* stale = new CFakeRecord;
        ASSERT_EQ(1, list.Append(stale));
        EXPECT_EQ(0, list.ReadAnchorList<CFakePath>(file.Handle(), 1.0)) << length;
        EXPECT_EQ(0, list.GetCount()) << length;
    }
    Bytes negative;
    kiln_test::PutInt32(negative, -1);
    ASSERT_EQ(1, file.Load(negative));
    CPointerList list;
    EXPECT_EQ(0, list.ReadFilterOpList<CFakeRecord>(file.Handle()));
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(PointerListStreamTest, AFailedDeepCopyLeavesTheListEmpty)
{
    const std::int32_t before = g_liveBlocks;
    CPointerList source;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(1, source.Append(new CFakeRecord));
    }
    CPointerList copy;
    ASSERT_EQ(1, copy.Append(new CFakeRecord));
    {
        // Two clones and one node succeed; the second node fails.
        CRefusingHeap heap(3);
        EXPECT_EQ(0, copy.CopyFilterOpList<CFakeRecord>(source));
    }
    EXPECT_EQ(0, copy.GetCount());
    source.RemoveAll(true);
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(StringItemTest, CopiesCloneAndStreamForm)
{
    const std::int32_t before = g_liveBlocks;
    {
        char text[] = "abc";
        CStringItem item(text);
        text[0] = 'x';
        EXPECT_STREQ("abc", item.GetText());
        EXPECT_TRUE(item.IsValid());
        CStringItem* clone = item.Clone();
        ASSERT_NE(nullptr, clone);
        EXPECT_STREQ("abc", clone->GetText());
        EXPECT_NE(item.GetText(), clone->GetText());
        delete clone;

        CStreamFile file;
        const Bytes bytes = file.Written([&](int handle) { return item.Write(handle); });
        const Bytes expected = {3, 0, 0, 0, 'a', 'b', 'c'};
        EXPECT_EQ(expected, bytes);
        ASSERT_EQ(1, file.Load(bytes));
        CStringItem* back = CStringItem::Read(file.Handle());
        ASSERT_NE(nullptr, back);
        EXPECT_STREQ("abc", back->GetText());
        delete back;

        EXPECT_FALSE(CStringItem(nullptr).IsValid());
        EXPECT_EQ(0, CStringItem(nullptr).Write(file.Handle()));
    }
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(StringItemTest, DamagedLengthsFailTheRead)
{
    const std::int32_t before = g_liveBlocks;
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool reads;
    };
    const Case cases[] = {
        {"empty text", {0, 0, 0, 0}, true},
        {"exact", {2, 0, 0, 0, 'h', 'i'}, true},
        {"no length", {2, 0}, false},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'h', 'i'}, false},
        {"one beyond the file", {3, 0, 0, 0, 'h', 'i'}, false},
        {"largest length", {0xFF, 0xFF, 0xFF, 0x7F, 'h', 'i'}, false},
        {"huge length", {0x00, 0x00, 0x00, 0x40, 'h'}, false},
    };
    CStreamFile file;
    for (const Case& c : cases)
    {
        ASSERT_EQ(1, file.Load(c.bytes));
        CStringItem* item = CStringItem::Read(file.Handle());
        EXPECT_EQ(c.reads, item != nullptr) << c.name;
        delete item;
    }
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(StringItemListTest, FindOrAddStringIsCaseSensitive)
{
    CPointerList list;
    int index = -1;
    EXPECT_EQ(1, list.FindOrAddString("a", &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, list.FindOrAddString("A", &index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(1, list.FindOrAddString("a", &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(2, list.GetCount());
    EXPECT_STREQ("A", list.GetStringItemAt(1)->GetText());
    {
        CRefusingHeap heap(1);
        EXPECT_EQ(0, list.FindOrAddString("b", &index));
    }
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(0, list.FindOrAddString(nullptr, &index));
    list.RemoveAll(true);
}

TEST(StringItemListTest, StreamRoundTripAndDamage)
{
    const std::int32_t before = g_liveBlocks;
    CPointerList list;
    int index = 0;
    ASSERT_EQ(1, list.FindOrAddString("Texture one", &index));
    ASSERT_EQ(1, list.FindOrAddString("", &index));
    ASSERT_EQ(1, list.FindOrAddString("x", &index));
    CStreamFile file;
    const Bytes bytes = file.Written([&](int handle) { return list.WriteStringItemList(handle); });
    Bytes expected;
    kiln_test::PutInt32(expected, 3);
    kiln_test::PutInt32(expected, 11);
    kiln_test::PutText(expected, "Texture one");
    kiln_test::PutInt32(expected, 0);
    kiln_test::PutInt32(expected, 1);
    kiln_test::PutText(expected, "x");
    EXPECT_EQ(expected, bytes);

    ASSERT_EQ(1, file.Load(bytes));
    CPointerList back;
    EXPECT_EQ(1, back.ReadStringItemList(file.Handle()));
    ASSERT_EQ(3, back.GetCount());
    EXPECT_STREQ("Texture one", back.GetStringItemAt(0)->GetText());
    EXPECT_STREQ("", back.GetStringItemAt(1)->GetText());

    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(bytes, length)));
        EXPECT_EQ(0, back.ReadStringItemList(file.Handle())) << length;
        EXPECT_EQ(0, back.GetCount()) << length;
    }
    // A damaged length in the second item.
    Bytes damaged = bytes;
    damaged[4 + 4 + 11] = 0xF0;
    ASSERT_EQ(1, file.Load(damaged));
    EXPECT_EQ(0, back.ReadStringItemList(file.Handle()));
    EXPECT_EQ(0, back.GetCount());

    CPointerList copy;
    EXPECT_EQ(1, copy.CopyStringItems(list));
    ASSERT_EQ(3, copy.GetCount());
    EXPECT_NE(list.GetAt(0), copy.GetAt(0));
    EXPECT_STREQ("x", copy.GetStringItemAt(2)->GetText());
    list.RemoveAll(true);
    copy.RemoveAll(true);
    EXPECT_EQ(before, g_liveBlocks);
}

std::vector<std::string> Lines(const CTextLines& lines)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < lines.GetCount(); ++i)
    {
        out.emplace_back(lines.GetLine(i));
    }
    return out;
}

TEST(TextLinesTest, OnlyTheCarriageReturnSeparatesLines)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a\rb\r", {"a", "b", ""}},
        {"a\r\nb", {"a", "\nb"}},
        {"\r\r", {"", "", ""}},
        {"one line\n", {"one line\n"}},
    };
    CTextLines lines;
    for (const Case& c : cases)
    {
        EXPECT_EQ(1, lines.SplitLines(c.text)) << c.text;
        EXPECT_EQ(c.lines, Lines(lines)) << c.text;
    }
    EXPECT_EQ(0, lines.SplitLines(nullptr));
    EXPECT_EQ(0, lines.GetCount());
    EXPECT_EQ(nullptr, lines.GetLine(0));
}

TEST(TextLinesTest, JoinWithAndWithoutLineFeeds)
{
    CTextLines lines;
    ASSERT_EQ(1, lines.SplitLines("a\rb"));
    char* plain = lines.Join(false);
    char* crlf = lines.Join(true);
    EXPECT_STREQ("a\rb", plain);
    EXPECT_STREQ("a\r\nb", crlf);
    MemFree(plain);
    MemFree(crlf);
    lines.Clear();
    char* empty = lines.Join(true);
    EXPECT_STREQ("", empty);
    MemFree(empty);
}

TEST(TextLinesTest, BlankLinesAndUsedLines)
{
    CTextLines lines;
    ASSERT_EQ(1, lines.SplitLines("x\r  \r"));
    EXPECT_EQ(1, lines.CountUsedLines());
    EXPECT_FALSE(lines.IsBlank());
    EXPECT_TRUE(lines.IsLineBlank(1));
    EXPECT_TRUE(lines.IsLineBlank(7));
    EXPECT_TRUE(lines.IsLineBlank(-1));
    ASSERT_EQ(1, lines.SplitLines(" \r\t\x0b\x0c"));
    EXPECT_TRUE(lines.IsBlank());
    EXPECT_EQ(0, lines.CountUsedLines());
    // Bytes 128-255 are not white space.
    ASSERT_EQ(1, lines.SplitLines("\xa0"));
    EXPECT_FALSE(lines.IsBlank());
    EXPECT_EQ(1, lines.CountUsedLines());
    lines.Clear();
    EXPECT_TRUE(lines.IsBlank());
}

TEST(TextLinesTest, CopiesAndAllocationFailures)
{
    const std::int32_t before = g_liveBlocks;
    {
        CTextLines lines;
        ASSERT_EQ(1, lines.SplitLines("a\rbc\rd"));
        CTextLines copy;
        EXPECT_EQ(1, copy.CopyFrom(lines));
        EXPECT_EQ(Lines(lines), Lines(copy));
        EXPECT_NE(lines.GetLine(1), copy.GetLine(1));
        for (int allowed = 0; allowed < 4; ++allowed)
        {
            CRefusingHeap heap(allowed);
            EXPECT_EQ(0, copy.CopyFrom(lines)) << allowed;
            EXPECT_EQ(0, copy.GetCount()) << allowed;
            EXPECT_EQ(0, copy.SplitLines("a\rb\rc")) << allowed;
            EXPECT_EQ(0, copy.GetCount()) << allowed;
        }
        CRefusingHeap heap(0);
        EXPECT_EQ(nullptr, lines.Join(false));
    }
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(RectNodePoolTest, NodesAreRecycled)
{
    ResetRectNodePool();
    RectNode* n = TakeRectNode();
    ASSERT_NE(nullptr, n);
    EXPECT_EQ(CIntRect(), n->rect);
    EXPECT_EQ(0, n->level);
    EXPECT_EQ(nullptr, n->next);
    n->rect = CIntRect(1, 2, 3, 4);
    n->level = 5;
    RectNode* m = TakeRectNode();
    ReturnRectNode(n);
    ReturnRectNode(m);
    EXPECT_EQ(m, TakeRectNode());
    RectNode* again = TakeRectNode();
    EXPECT_EQ(n, again);
    EXPECT_EQ(nullptr, again->next);
    // A recycled node keeps what it held.
    EXPECT_EQ(CIntRect(1, 2, 3, 4), again->rect);
    EXPECT_EQ(5, again->level);
    ReturnRectNode(again);
    ReturnRectNode(m);
    {
        CRefusingHeap heap(0);
        EXPECT_EQ(m, TakeRectNode());
        EXPECT_EQ(n, TakeRectNode());
        EXPECT_EQ(nullptr, TakeRectNode());
    }
    ReturnRectNode(m);
    ReturnRectNode(n);
    FreeRectNodePool();
    EXPECT_EQ(nullptr, g_rectNodeFreeList);
}

TEST(NamedValueListTest, BothConstructors)
{
    const std::int32_t values[] = {4, 5, 6};
    CNamedValueList plain(7, "Levels", values, 3);
    EXPECT_EQ(1, plain.IsValid());
    EXPECT_EQ(7, plain.GetId());
    EXPECT_STREQ("Levels", plain.GetName());
    EXPECT_EQ(6, plain.GetValue(2));
    EXPECT_EQ(0, plain.GetValue(3));
    const NamedValueRecord records[] = {{{1, 2, 3, 40}}, {{5, 6, 7, 80}}};
    CNamedValueList fromRecords(8, "Curves", records, 2);
    EXPECT_EQ(2, fromRecords.GetCount());
    EXPECT_EQ(40, fromRecords.GetValue(0));
    EXPECT_EQ(80, fromRecords.GetValue(1));
    CRefusingHeap heap(1);
    CNamedValueList failed(9, "x", values, 3);
    EXPECT_EQ(0, failed.IsValid());
}

} // namespace
