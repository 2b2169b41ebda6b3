#include "kiln/document/text_block.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/string_items.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class TextBlockTest : public ::testing::Test
{
protected:
    CTextBlock* Block(const char* text, const char* face)
    {
        auto* lines = new CTextLines;
        EXPECT_TRUE(lines->SplitLines(text));
        return new CTextBlock(lines, face, TEXT_STYLE_BOLD | TEXT_STYLE_ANTIALIASED, 48,
                              TEXT_ALIGN_CENTER, 1, CColor(1, 2, 3, 4), 6);
    }
    std::vector<std::uint8_t> Write(const CTextBlock& block)
    {
        return m_stream.Written([&](int file) { return block.Write(file); });
    }
    CTextBlock* Read(const std::vector<std::uint8_t>& bytes)
    {
        return m_stream.ReadBack(bytes, [](int file) { return ReadTextBlock(file); });
    }

    kiln_test::CStreamFile m_stream;
};

TEST_F(TextBlockTest, LinesAreStoredJoinedByCarriageReturns)
{
    CTextBlock* block = Block("A\r\rB", "Arial");
    ASSERT_EQ(block->GetTextLines()->GetCount(), 3);
    auto bytes = Write(*block);
    // T = 4, then A CR CR B.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "A\r\rB");
    CTextBlock* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetTextLines()->GetCount(), 3);
    EXPECT_STREQ(read->GetTextLines()->GetLine(0), "A");
    EXPECT_STREQ(read->GetTextLines()->GetLine(1), "");
    EXPECT_STREQ(read->GetTextLines()->GetLine(2), "B");
    char face[TEXT_FACE_BUFFER];
    read->GetFaceName(face);
    EXPECT_STREQ(face, "Arial");
    EXPECT_EQ(read->GetStyle(), TEXT_STYLE_BOLD | TEXT_STYLE_ANTIALIASED);
    EXPECT_EQ(read->GetSize(), 48);
    EXPECT_EQ(read->GetAlignment(), TEXT_ALIGN_CENTER);
    EXPECT_EQ(read->GetColorMode(), 1);
    EXPECT_EQ(read->GetColor(), CColor(1, 2, 3, 4));
    EXPECT_EQ(read->GetMargin(), 6);
    delete read;
    delete block;
}

TEST_F(TextBlockTest, EmptyFaceWritesNoFaceBytes)
{
    CTextBlock* block = Block("x", "");
    auto bytes = Write(*block);
    // 4 + 1 text, 4 face length, 2 style, 4 size, 4 alignment, 4 mode, 8 colour, 4 margin.
    EXPECT_EQ(bytes.size(), 35u);
    CTextBlock* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetFaceNameText(), "");
    delete read;
    delete block;
}

TEST_F(TextBlockTest, CloneCopiesTheLinesAndEverything)
{
    std::string longFace(300, 'f');
    CTextBlock* block = Block("one\rtwo", longFace.c_str());
    EXPECT_EQ(std::string(block->GetFaceNameText()), std::string(255, 'f'));
    CTextBlock* copy = block->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetTextLines(), block->GetTextLines());
    EXPECT_STREQ(copy->GetTextLines()->GetLine(1), "two");
    EXPECT_EQ(copy->GetMargin(), 6);
    delete block;
    EXPECT_STREQ(copy->GetTextLines()->GetLine(0), "one");
    delete copy;
}

TEST_F(TextBlockTest, DamagedRecordsGiveNoBlock)
{
    CTextBlock* block = Block("hello", "Helv");
    const auto good = Write(*block);
    delete block;
    const struct
    {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> patch;
        std::size_t cut;
    } cases[] = {
        {"negative text length", 0, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"text longer than the file", 0, {0x00, 0x00, 0x10, 0x00}, 0},
        {"text length near the largest", 0, {0xFF, 0xFF, 0xFF, 0x7F}, 0},
        {"face of 256 characters", 9, {0x00, 0x01, 0x00, 0x00}, 0},
        {"negative face length", 9, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"cut in the text", 0, {}, 6},
        {"cut before the margin", 0, {}, good.size() - 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        for (std::size_t i = 0; i < c.patch.size(); ++i)
            bytes[c.at + i] = c.patch[i];
        if (c.cut)
            bytes.resize(c.cut);
        EXPECT_EQ(Read(bytes), nullptr);
    }
}

} // namespace
