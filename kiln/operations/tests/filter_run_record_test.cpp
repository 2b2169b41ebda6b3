#include "kiln/operations/filter_run_record.h"

#include "engine_test_support.h"

#include "kiln/foundation/file_layer.h"

#include <gtest/gtest.h>

namespace
{

class FilterRunRecordTest : public ::testing::Test
{
protected:
    kiln_test::CScratchFolder m_scratch;
};

TEST_F(FilterRunRecordTest, CloneSharesTheParameterBlockAndCopiesTheColours)
{
    std::uint32_t block[3] = {11, 1, 0};
    CFilterRunRecord record(block, 4);
    record.SetFirstColor(CColor(1, 2, 3, 4));
    record.SetSecondColor(CColor(65535, 0, 256, 9));
    CFilterRunRecord* copy = record.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParameterData(), block);
    EXPECT_EQ(copy->GetFlag(), 4);
    CColor a;
    copy->GetFirstColor(a);
    EXPECT_EQ(a, CColor(1, 2, 3, 4));
    copy->GetSecondColor(a);
    EXPECT_EQ(a, CColor(65535, 0, 256, 9));
    delete copy;
    EXPECT_EQ(block[0], 11u);
}

TEST_F(FilterRunRecordTest, StreamHoldsTheTwoColoursOnly)
{
    std::uint32_t block[3] = {};
    CFilterRunRecord record(block, 1);
    record.SetFirstColor(CColor(10, 20, 30, 40));
    record.SetSecondColor(CColor(50, 60, 70, 80));
    std::string path = m_scratch.File("run.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    ASSERT_TRUE(record.WriteStream(file));
    long length = 0;
    ASSERT_TRUE(FileTell(file, &length));
    EXPECT_EQ(length, 16);
    FileClose(file);
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    CFilterRunRecord* read = CFilterRunRecord::ReadFromStream(file);
    FileClose(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFlag(), 0);
    EXPECT_EQ(read->GetParameterData(), nullptr);
    CColor c;
    read->GetFirstColor(c);
    EXPECT_EQ(c, CColor(10, 20, 30, 40));
    read->GetSecondColor(c);
    EXPECT_EQ(c, CColor(50, 60, 70, 80));
    delete read;
}

TEST_F(FilterRunRecordTest, StreamEndingAfterTheFirstColourGivesNoRecord)
{
    CFilterRunRecord record;
    record.SetFirstColor(CColor(1, 1, 1, 1));
    std::string path = m_scratch.File("short.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    CColor first(1, 1, 1, 1);
    ASSERT_TRUE(first.Write(file));
    FileClose(file);
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    EXPECT_EQ(CFilterRunRecord::ReadFromStream(file), nullptr);
    FileClose(file);
}

} // namespace
