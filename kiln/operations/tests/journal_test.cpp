#include "kiln/operations/operation_journal.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using kiln_test::PutInt32At;
using kiln_test::PutUInt16At;

std::vector<std::uint8_t> Bytes(int n, int seed)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return v;
}

bool SameBytes(const std::uint8_t* a, const std::vector<std::uint8_t>& b)
{
    return b.empty() || std::memcmp(a, b.data(), b.size()) == 0;
}

class JournalTest : public CEngineTest
{
protected:
    void SetUp() override
    {
        CEngineTest::SetUp();
        m_baseLocks = GetOutstandingTileLocks();
    }

    int m_baseLocks = 0;
    std::vector<std::uint8_t> Stream(COperationJournal& journal)
    {
        return m_stream.Written([&](int file) { return journal.WriteStream(file); });
    }
    int ReadBack(COperationJournal& journal, const std::vector<std::uint8_t>& bytes)
    {
        return m_stream.ReadBack(bytes, [&](int file) { return journal.ReadStream(file); });
    }

    kiln_test::CStreamFile m_stream;
};

TEST_F(JournalTest, AppendAndGetRoundTripPositionsAndBytes)
{
    COperationJournal journal;
    const int lengths[] = {0, 1, 56, 255, 256, 3};
    for (int i = 0; i < 6; ++i)
    {
        auto bytes = Bytes(lengths[i], i);
        ASSERT_TRUE(
            journal.Append(static_cast<std::int16_t>(i * 11 - 3), bytes.data(), lengths[i]));
    }
    EXPECT_EQ(journal.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        std::uint8_t buffer[MAX_RECORD_BYTES];
        int position = 0;
        int length = -1;
        ASSERT_TRUE(journal.GetRecord(i, &position, buffer, &length));
        EXPECT_EQ(position, i * 11 - 3);
        EXPECT_EQ(length, lengths[i]);
        auto expected = Bytes(lengths[i], i);
        EXPECT_TRUE(SameBytes(buffer, expected));
    }
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
}

TEST_F(JournalTest, RecordsBeyondTheReadersBufferAreRefused)
{
    COperationJournal journal;
    auto bytes = Bytes(300, 1);
    EXPECT_FALSE(journal.Append(4, bytes.data(), 257));
    EXPECT_FALSE(journal.Append(4, bytes.data(), 300));
    EXPECT_FALSE(journal.Append(4, bytes.data(), -1));
    EXPECT_EQ(journal.GetCount(), 0);
    EXPECT_EQ(journal.GetPageCount(), 0);
    EXPECT_TRUE(journal.Append(4, bytes.data(), 256));
}

TEST_F(JournalTest, FourThousandEmptyRecordsFillOnePage)
{
    COperationJournal journal;
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(journal.Append(5, nullptr, 0));
    EXPECT_EQ(journal.GetPageCount(), 1);
    EXPECT_EQ(journal.GetLastPage()->m_freeBytes, 0);
    ASSERT_TRUE(journal.Append(6, nullptr, 0));
    EXPECT_EQ(journal.GetPageCount(), 2);
    EXPECT_EQ(journal.CountPages(), 2);
    EXPECT_EQ(journal.GetLastPage()->m_firstRecord, 4096);
    int position = 0;
    ASSERT_TRUE(journal.GetPosition(4096, &position));
    EXPECT_EQ(position, 6);
    ASSERT_TRUE(journal.GetPosition(4095, &position));
    EXPECT_EQ(position, 5);
}

TEST_F(JournalTest, FirstRecordOfFiftySixBytesSitsAtTheEndOfItsPage)
{
    COperationJournal journal;
    auto bytes = Bytes(56, 3);
    ASSERT_TRUE(journal.Append(2, bytes.data(), 56));
    CJournalPage* page = journal.GetFirstPage();
    EXPECT_EQ(page->m_freeBytes, 16324);
    ASSERT_TRUE(page->m_page->Lock());
    const std::uint8_t* plane = page->m_page->GetData();
    EXPECT_EQ(plane[0] | (plane[1] << 8), 16326);
    EXPECT_EQ(plane[16326] | (plane[16327] << 8), 2);
    EXPECT_TRUE(IsJournalPageConsistent(plane, 1, 16324));
    EXPECT_FALSE(IsJournalPageConsistent(plane, 1, 16320));
    page->m_page->Unlock();
}

TEST_F(JournalTest, IndexOutsideTheJournalFails)
{
    COperationJournal journal;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(journal.Append(1, nullptr, 0));
    int position = 0;
    std::uint8_t buffer[MAX_RECORD_BYTES];
    for (int index : {3, -1, 1000})
    {
        EXPECT_FALSE(journal.GetRecord(index, &position, buffer));
        EXPECT_FALSE(journal.Retype(index, 2));
        EXPECT_FALSE(journal.RewriteData(index, buffer, 0));
    }
}

TEST_F(JournalTest, RetypeAndRewriteChangeOnlyTheirRecord)
{
    COperationJournal journal;
    auto a = Bytes(20, 1);
    auto b = Bytes(8, 2);
    ASSERT_TRUE(journal.Append(1, a.data(), 20));
    ASSERT_TRUE(journal.Append(2, b.data(), 8));
    ASSERT_TRUE(journal.Retype(0, 77));
    const std::uint8_t patch[4] = {9, 9, 9, 9};
    ASSERT_TRUE(journal.RewriteData(1, patch, 4));
    // A rewrite longer than the record would run into its neighbour.
    EXPECT_FALSE(journal.RewriteData(1, a.data(), 9));
    std::uint8_t buffer[MAX_RECORD_BYTES];
    int position = 0;
    ASSERT_TRUE(journal.GetRecord(0, &position, buffer));
    EXPECT_EQ(position, 77);
    EXPECT_EQ(0, std::memcmp(buffer, a.data(), 20));
    ASSERT_TRUE(journal.GetRecord(1, &position, buffer));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(0, std::memcmp(buffer, patch, 4));
    EXPECT_EQ(0, std::memcmp(buffer + 4, b.data() + 4, 4));
}

// Journals of registry positions; 4 is the group start.
struct CCutCase
{
    std::vector<int> records;
    int groups;
    std::vector<int> left;
};

TEST_F(JournalTest, CutGroupsRemovesTheLastGroupsWithTheirStarts)
{
    const CCutCase cases[] = {
        {{4, 30, 4, 31, 5}, 1, {4, 30}},
        {{4, 30, 4, 31, 5}, 2, {}},
        {{70, 71, 4, 30, 4, 31}, 3, {70, 71}},
        {{70, 71, 4, 30, 4, 31}, 1, {70, 71, 4, 30}},
        {{70, 71}, 1, {70, 71}},
        {{4, 30, 5, 6}, 0, {4, 30, 5, 6}},
        {{4}, 1, {}},
    };
    for (const CCutCase& c : cases)
    {
        COperationJournal journal;
        for (int p : c.records)
            ASSERT_TRUE(journal.Append(static_cast<std::int16_t>(p), nullptr, 0));
        ASSERT_TRUE(journal.CutGroups(c.groups, 4));
        EXPECT_EQ(engine_test::JournalPositions(&journal), c.left);
        // Appends go on where the cut ended.
        ASSERT_TRUE(journal.Append(9, nullptr, 0));
        EXPECT_EQ(journal.GetCount(), static_cast<int>(c.left.size()) + 1);
    }
}

TEST_F(JournalTest, CutAcrossPagesDropsEmptiedPagesAndKeepsTheOneThatEndsTheCut)
{
    COperationJournal journal;
    ASSERT_TRUE(journal.Append(4, nullptr, 0));
    for (int i = 1; i < 4096; ++i)
        ASSERT_TRUE(journal.Append(30, nullptr, 0));
    // The second page starts with a group start and holds only its group.
    ASSERT_TRUE(journal.Append(4, nullptr, 0));
    ASSERT_TRUE(journal.Append(31, nullptr, 0));
    ASSERT_EQ(journal.GetPageCount(), 2);
    ASSERT_TRUE(journal.CutGroups(1, 4));
    EXPECT_EQ(journal.GetCount(), 4096);
    // Emptied exactly when the group went: it stays and takes the next appends.
    EXPECT_EQ(journal.GetPageCount(), 2);
    EXPECT_EQ(journal.GetLastPage()->m_recordCount, 0);
    ASSERT_TRUE(journal.CutGroups(1, 4));
    EXPECT_EQ(journal.GetCount(), 0);
    EXPECT_EQ(journal.GetPageCount(), 1);
}

TEST_F(JournalTest, CopyMakesAnIndependentJournal)
{
    COperationJournal journal;
    for (int i = 0; i < 5000; ++i)
    {
        auto bytes = Bytes(i % 40, i);
        ASSERT_TRUE(journal.Append(static_cast<std::int16_t>(i % 90), bytes.data(), i % 40));
    }
    COperationJournal copy;
    ASSERT_TRUE(copy.CopyFrom(journal));
    EXPECT_EQ(copy.GetCount(), journal.GetCount());
    EXPECT_EQ(copy.GetPageCount(), journal.GetPageCount());
    ASSERT_TRUE(journal.Retype(4999, 1));
    int position = 0;
    ASSERT_TRUE(copy.GetPosition(4999, &position));
    EXPECT_EQ(position, 4999 % 90);
    std::uint8_t buffer[MAX_RECORD_BYTES];
    int length = 0;
    ASSERT_TRUE(copy.GetRecord(1234, &position, buffer, &length));
    EXPECT_EQ(length, 1234 % 40);
    auto expected = Bytes(1234 % 40, 1234);
    EXPECT_TRUE(SameBytes(buffer, expected));
}

TEST_F(JournalTest, CopyOntoItselfKeepsEveryRecord)
{
    COperationJournal journal;
    for (int i = 0; i < 300; ++i)
    {
        auto bytes = Bytes(i % 40, i);
        ASSERT_TRUE(journal.Append(static_cast<std::int16_t>(i % 90), bytes.data(), i % 40));
    }
    ASSERT_TRUE(journal.CopyFrom(journal));
    EXPECT_EQ(journal.GetCount(), 300);
    std::uint8_t buffer[MAX_RECORD_BYTES];
    int position = 0;
    int length = 0;
    ASSERT_TRUE(journal.GetRecord(123, &position, buffer, &length));
    EXPECT_EQ(position, 123 % 90);
    EXPECT_TRUE(SameBytes(buffer, Bytes(123 % 40, 123)));
}

TEST_F(JournalTest, StreamRoundTripOverSeveralPages)
{
    COperationJournal journal;
    for (int i = 0; i < 2000; ++i)
    {
        auto bytes = Bytes(i % 30, i);
        ASSERT_TRUE(journal.Append(static_cast<std::int16_t>(i % 91), bytes.data(), i % 30));
    }
    ASSERT_GT(journal.GetPageCount(), 1);
    int& steps = kiln_test::TestServices().m_progress.m_steps;
    steps = 0;
    auto stream = Stream(journal);
    EXPECT_EQ(steps, journal.GetPageCount());
    COperationJournal read;
    ASSERT_TRUE(ReadBack(read, stream));
    EXPECT_EQ(steps, 2 * journal.GetPageCount());
    ASSERT_EQ(read.GetCount(), journal.GetCount());
    for (int i = 0; i < 2000; i += 37)
    {
        std::uint8_t buffer[MAX_RECORD_BYTES];
        int position = 0;
        int length = 0;
        ASSERT_TRUE(read.GetRecord(i, &position, buffer, &length));
        EXPECT_EQ(position, i % 91);
        EXPECT_EQ(length, i % 30);
        auto expected = Bytes(i % 30, i);
        EXPECT_TRUE(SameBytes(buffer, expected));
    }
}

TEST_F(JournalTest, EmptyJournalStreamsAsTwoCounts)
{
    COperationJournal journal;
    auto stream = Stream(journal);
    EXPECT_EQ(stream.size(), 8u);
    COperationJournal read;
    ASSERT_TRUE(read.Append(1, nullptr, 0));
    EXPECT_TRUE(ReadBack(read, stream));
    EXPECT_EQ(read.GetCount(), 0);
}

// One page of three records (10, 20 and 0 bytes): where each field of the stream lies.
constexpr std::size_t PAGE_COUNT_AT = 0;
constexpr std::size_t RECORD_COUNT_AT = 4;
constexpr std::size_t FIRST_AT = 8;
constexpr std::size_t COUNT_AT = 12;
constexpr std::size_t FREE_AT = 14;
constexpr std::size_t KIND_AT = 18;
constexpr std::size_t PLANE_AT = 19;

struct CDamage
{
    const char* name;
    void (*apply)(std::vector<std::uint8_t>& bytes);
};

TEST_F(JournalTest, DamagedStreamsAreRefusedWithoutReadingOutsideThePage)
{
    COperationJournal journal;
    auto a = Bytes(10, 1);
    auto b = Bytes(20, 2);
    ASSERT_TRUE(journal.Append(1, a.data(), 10));
    ASSERT_TRUE(journal.Append(2, b.data(), 20));
    ASSERT_TRUE(journal.Append(3, nullptr, 0));
    const auto good = Stream(journal);
    ASSERT_EQ(good.size(), PLANE_AT + 16384);
    {
        COperationJournal read;
        ASSERT_TRUE(ReadBack(read, good));
        EXPECT_EQ(read.GetCount(), 3);
    }
    static const CDamage damages[] = {
        {"negative page count", [](auto& s) { PutInt32At(s, PAGE_COUNT_AT, -1); }},
        {"more records than pages hold", [](auto& s) { PutInt32At(s, RECORD_COUNT_AT, 5000); }},
        {"negative record count", [](auto& s) { PutInt32At(s, RECORD_COUNT_AT, -3); }},
        {"record count above the pages'", [](auto& s) { PutInt32At(s, RECORD_COUNT_AT, 4); }},
        {"record count below the pages'", [](auto& s) { PutInt32At(s, RECORD_COUNT_AT, 2); }},
        {"first index not in sequence", [](auto& s) { PutInt32At(s, FIRST_AT, 1); }},
        {"page count above a page's room", [](auto& s) { PutUInt16At(s, COUNT_AT, 5000); }},
        {"page count above its offsets", [](auto& s) { PutUInt16At(s, COUNT_AT, 4); }},
        {"free bytes not matching", [](auto& s) { PutInt32At(s, FREE_AT, 16000); }},
        {"free bytes negative", [](auto& s) { PutInt32At(s, FREE_AT, -8); }},
        {"unknown tile kind", [](auto& s) { s[KIND_AT] = 9; }},
        {"record longer than 256 bytes", [](auto& s) { PutUInt16At(s, PLANE_AT, 16000); }},
        {"offset past the page end", [](auto& s) { PutUInt16At(s, PLANE_AT, 65000); }},
        {"offsets out of order", [](auto& s) { PutUInt16At(s, PLANE_AT + 2, 16380); }},
        {"record inside the offset table", [](auto& s) { PutUInt16At(s, PLANE_AT + 4, 2); }},
        {"cut inside the plane", [](auto& s) { s.resize(PLANE_AT + 100); }},
        {"cut inside a page header", [](auto& s) { s.resize(FREE_AT + 1); }},
        {"cut after the counts", [](auto& s) { s.resize(8); }},
    };
    for (const CDamage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        auto bytes = good;
        damage.apply(bytes);
        COperationJournal read;
        EXPECT_FALSE(ReadBack(read, bytes));
        // Whatever was kept reads consistently.
        for (int i = 0; i < read.GetCount(); ++i)
        {
            std::uint8_t buffer[MAX_RECORD_BYTES];
            int position = 0;
            EXPECT_TRUE(read.GetRecord(i, &position, buffer));
        }
        EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
    }
}

TEST_F(JournalTest, SolidPageIsReadAsOneValueAndChecked)
{
    // A page stored as one value 0 claims records whose offsets are all 0: refused.
    std::vector<std::uint8_t> bytes(8 + 10 + 2, 0);
    PutInt32At(bytes, 0, 1);
    PutInt32At(bytes, 4, 1);
    PutInt32At(bytes, 8, 0);
    PutUInt16At(bytes, 12, 1);
    PutInt32At(bytes, 14, 0);
    bytes[18] = TILE_STREAM_SOLID;
    bytes[19] = 0;
    COperationJournal read;
    EXPECT_FALSE(ReadBack(read, bytes));
    EXPECT_EQ(read.GetCount(), 0);
    // An empty page stored as one value is sound.
    PutInt32At(bytes, 4, 0);
    PutUInt16At(bytes, 12, 0);
    PutInt32At(bytes, 14, 16384);
    EXPECT_TRUE(ReadBack(read, bytes));
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(read.GetPageCount(), 1);
    EXPECT_TRUE(read.Append(4, nullptr, 0));
}

TEST_F(JournalTest, AppendThatCannotHaveItsPageChangesNothing)
{
    COperationJournal journal;
    ASSERT_TRUE(journal.Append(1, nullptr, 0));
    for (int i = 1; i < 4096; ++i)
        ASSERT_TRUE(journal.Append(1, nullptr, 0));
    // The next record needs a new page node and tile; refuse each in turn.
    for (int skip = 0; skip < 2; ++skip)
    {
        kiln_test::CRefusingHeap::RefuseAfter(skip, 2);
        EXPECT_FALSE(journal.Append(2, nullptr, 0));
        kiln_test::CRefusingHeap::Disarm();
        EXPECT_EQ(journal.GetCount(), 4096);
        EXPECT_EQ(journal.GetPageCount(), 1);
    }
    EXPECT_TRUE(journal.Append(2, nullptr, 0));
    EXPECT_EQ(journal.GetPageCount(), 2);
}

} // namespace
