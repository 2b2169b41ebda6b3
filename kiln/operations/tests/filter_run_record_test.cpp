#include "kiln/operations/filter_run_record.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

namespace
{

class FilterRunRecordTest : public ::testing::Test
{
protected:
    kiln_test::CStreamFile m_stream;
};

TEST_F(FilterRunRecordTest, CloneSharesTheParameterBlockAndCopiesTheColours)
{
    CFilterParameterBlock block;
    int handle = 0;
    block.m_parameters = &handle;
    block.m_obtained = 1;
    CFilterRunRecord record(&block, 4);
    record.SetFirstColor(CColor(1, 2, 3, 4));
    record.SetSecondColor(CColor(65535, 0, 256, 9));
    CFilterRunRecord* copy = record.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParameterData(), &block);
    EXPECT_EQ(copy->GetFlag(), 4);
    CColor a;
    copy->GetFirstColor(a);
    EXPECT_EQ(a, CColor(1, 2, 3, 4));
    copy->GetSecondColor(a);
    EXPECT_EQ(a, CColor(65535, 0, 256, 9));
    delete copy;
    EXPECT_EQ(block.m_parameters, &handle);
    EXPECT_EQ(block.m_obtained, 1);
}

TEST_F(FilterRunRecordTest, StreamHoldsTheTwoColoursOnly)
{
    CFilterParameterBlock block;
    CFilterRunRecord record(&block, 1);
    record.SetFirstColor(CColor(10, 20, 30, 40));
    record.SetSecondColor(CColor(50, 60, 70, 80));
    const kiln_test::Bytes bytes =
        m_stream.Written([&](int file) { return record.WriteStream(file); });
    EXPECT_EQ(bytes.size(), 16u);
    CFilterRunRecord* read = m_stream.ReadBack(bytes, &CFilterRunRecord::ReadFromStream);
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

TEST_F(FilterRunRecordTest, StreamCutAnywhereGivesNoRecord)
{
    CFilterRunRecord record;
    record.SetFirstColor(CColor(1, 1, 1, 1));
    record.SetSecondColor(CColor(2, 2, 2, 2));
    const kiln_test::Bytes full =
        m_stream.Written([&](int file) { return record.WriteStream(file); });
    ASSERT_EQ(full.size(), 16u);
    // Eight bytes end after the first colour.
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        CFilterRunRecord* read =
            m_stream.ReadBack(kiln_test::Prefix(full, length), &CFilterRunRecord::ReadFromStream);
        EXPECT_EQ(read, nullptr) << length;
        delete read;
    }
}

} // namespace
