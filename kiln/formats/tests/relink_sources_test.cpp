// Moved source files found again: where they were, beside the document, or where the user says,
// and only under their own name.
#include "kiln/formats/relink_sources.h"

#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/tile_memory_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

class CEntries final : public ISourceFileList
{
public:
    int GetCount() const override { return static_cast<int>(m_paths.size()); }
    const char* GetPath(int i) const override
    {
        return m_paths[static_cast<std::size_t>(i)].c_str();
    }
    int GetFormat(int i) const override { return 4 + i; }
    int SetPath(int i, const char* path) override
    {
        m_paths[static_cast<std::size_t>(i)] = path;
        return 1;
    }
    std::vector<std::string> m_paths;
};

class CScriptedQuestion final : public ISourceFileQuestion
{
public:
    int AskForFile(const char* title, int format, char* path) override
    {
        m_titles.emplace_back(title);
        m_formats.push_back(format);
        if (m_answers.empty())
            return 0;
        std::string answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        std::snprintf(path, 256, "%s", answer.c_str());
        return 1;
    }
    std::vector<std::string> m_answers;
    std::vector<std::string> m_titles;
    std::vector<int> m_formats;
};

class RelinkSourcesTest : public kiln_test::CTileMemoryTest
{
protected:
    bool StartsTileMemory() const override { return false; }
    void SetUp() override
    {
        kiln_test::CTileMemoryTest::SetUp();
        g_sourceFileQuestionService.Install(&m_question);
        m_pxd = m_scratch.File("docs/picture.pxd");
        for (const char* folder : {"docs", "other"})
            std::filesystem::create_directories(m_scratch.File(folder));
    }
    std::string Make(const std::string& name)
    {
        std::string path = m_scratch.File(name);
        kiln_test::WriteFileText(path, "source");
        return path;
    }

    CScriptedQuestion m_question;
    std::string m_pxd;
};

TEST_F(RelinkSourcesTest, EachEntryIsTriedWhereItWasThenBesideTheDocumentThenAsked)
{
    std::string here = Make("here.lrg");
    std::string beside = Make("docs/moved.lrg");
    std::string elsewhere = Make("other/away.lrg");
    CEntries entries;
    entries.m_paths = {here, m_scratch.File("gone/moved.lrg"), m_scratch.File("gone/away.lrg")};
    m_question.m_answers = {elsewhere};
    EXPECT_EQ(RelinkPxdSources(&entries, m_pxd.c_str()), 1);
    EXPECT_EQ(entries.m_paths[0], here);
    EXPECT_EQ(entries.m_paths[1], beside);
    EXPECT_EQ(entries.m_paths[2], elsewhere);
    ASSERT_EQ(m_question.m_titles.size(), 1u);
    EXPECT_EQ(m_question.m_titles[0], "Where is 'away.lrg'?");
    EXPECT_EQ(m_question.m_formats[0], 6); // the entry's own format
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(RelinkSourcesTest, AFileOfAnotherNameIsRefusedAndACancelFails)
{
    std::string wrong = Make("other/wrong.lrg");
    std::string sameButCase = Make("other/AWAY.LRG");
    CEntries entries;
    entries.m_paths = {m_scratch.File("gone/away.lrg")};
    m_question.m_answers = {wrong};
    EXPECT_EQ(RelinkPxdSources(&entries, m_pxd.c_str()), 1);
    EXPECT_EQ(entries.m_paths[0], m_scratch.File("gone/away.lrg")); // kept
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("The file wrong.lrg did not match the PXD record."),
              std::string::npos);
    // Letters compare without case.
    m_question.m_answers = {sameButCase};
    EXPECT_EQ(RelinkPxdSources(&entries, m_pxd.c_str()), 1);
    EXPECT_EQ(entries.m_paths[0], sameButCase);
    // Cancelling the question fails the relink.
    entries.m_paths = {m_scratch.File("gone/away.lrg")};
    EXPECT_EQ(RelinkPxdSources(&entries, m_pxd.c_str()), 0);
}

TEST_F(RelinkSourcesTest, ADocumentInALongPathLooksBesideItselfAndNowhereElse)
{
    // Deep enough that the document's folder does not fit the 255 bytes of a path buffer.
    std::string deep = "docs/" + std::string(150, 'a') + "/" + std::string(150, 'b');
    std::filesystem::create_directories(m_scratch.File(deep));
    std::string pxd = m_scratch.File(deep + "/picture.pxd");
    std::string beside = Make(deep + "/moved.lrg");
    // Where a folder cut to the buffer would have looked.
    std::string cut = pxd.substr(0, 255) + "moved.lrg";
    kiln_test::WriteFileText(cut, "another file");
    CEntries entries;
    entries.m_paths = {m_scratch.File("gone/moved.lrg")};
    EXPECT_EQ(RelinkPxdSources(&entries, pxd.c_str()), 1);
    EXPECT_EQ(entries.m_paths[0], beside);
    EXPECT_TRUE(m_question.m_titles.empty());
}

} // namespace
