#include "kiln/document/open_file_registry.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

class OpenFileRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        Touch("A.LRG");
        Touch("a.lrg");
        Touch("other.lrg");
    }
    void Touch(const std::string& name)
    {
        ASSERT_TRUE(kiln_test::WriteFileText(m_scratch.File(name), "KILN"));
    }
    // The descriptor is really open.
    static bool IsOpen(int handle) { return handle >= 0 && ::fcntl(handle, F_GETFD) != -1; }

    kiln_test::CScratchFolder m_scratch;
};

TEST_F(OpenFileRegistryTest, OnePathSharesOneHandleUntilItsLastRelease)
{
    COpenFileRegistry registry;
    std::string path = m_scratch.File("A.LRG");
    int first = NO_FILE;
    int second = NO_FILE;
    ASSERT_TRUE(registry.Open(&first, path.c_str()));
    ASSERT_TRUE(registry.Open(&second, path.c_str()));
    EXPECT_EQ(first, second);
    EXPECT_EQ(registry.GetUseCount(path.c_str()), 2);
    EXPECT_EQ(registry.GetHandle(path.c_str()), first);
    registry.Release(first);
    EXPECT_EQ(registry.GetUseCount(path.c_str()), 1);
    EXPECT_TRUE(IsOpen(first));
    registry.Release(first);
    EXPECT_EQ(registry.GetUseCount(path.c_str()), 0);
    EXPECT_EQ(registry.GetHandle(path.c_str()), NO_FILE);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_EQ(registry.GetEntryCount(), 0);
}

TEST_F(OpenFileRegistryTest, PathsCompareAsTheFileSystemNamesThem)
{
    COpenFileRegistry registry;
    std::string upper = m_scratch.File("A.LRG");
    std::string lower = m_scratch.File("a.lrg");
    int a = NO_FILE;
    int b = NO_FILE;
    ASSERT_TRUE(registry.Open(&a, upper.c_str()));
    // On a case-sensitive file system these are two files.
    ASSERT_TRUE(registry.Open(&b, lower.c_str()));
    EXPECT_NE(a, b);
    EXPECT_EQ(registry.GetUseCount(upper.c_str()), 1);
    // Other spellings of the same name are the same entry.
    std::string dotted = m_scratch.Path() + "/./sub/../A.LRG";
    std::string backslashed = m_scratch.Path() + "\\A.LRG";
    std::string doubled = m_scratch.Path() + "//A.LRG";
    for (const std::string& spelling : {dotted, backslashed, doubled})
    {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(registry.GetHandle(spelling.c_str()), a);
    }
    int c = NO_FILE;
    ASSERT_TRUE(registry.Open(&c, dotted.c_str()));
    EXPECT_EQ(c, a);
    EXPECT_EQ(registry.GetUseCount(upper.c_str()), 2);
    // A name that exists only with other letter case is opened as that file.
    std::string other = m_scratch.File("OTHER.LRG");
    int d = NO_FILE;
    ASSERT_TRUE(registry.Open(&d, other.c_str()));
    EXPECT_EQ(registry.GetHandle(m_scratch.File("other.lrg").c_str()), d);
}

TEST_F(OpenFileRegistryTest, FailuresRegisterNothing)
{
    COpenFileRegistry registry;
    int handle = 12345;
    EXPECT_FALSE(registry.Open(&handle, m_scratch.File("missing.lrg").c_str()));
    EXPECT_FALSE(registry.Open(&handle, nullptr));
    EXPECT_FALSE(registry.Open(nullptr, m_scratch.File("A.LRG").c_str()));
    EXPECT_EQ(registry.GetEntryCount(), 0);
    EXPECT_EQ(registry.GetUseCount(nullptr), 0);
    EXPECT_EQ(registry.GetUseCount(""), 0);
    // A handle no entry holds is ignored.
    registry.Release(9999);
    registry.Release(NO_FILE);
}

TEST_F(OpenFileRegistryTest, DestroyingTheRegistryClosesWhatIsStillOpen)
{
    int handle = NO_FILE;
    {
        COpenFileRegistry registry;
        ASSERT_TRUE(registry.Open(&handle, m_scratch.File("other.lrg").c_str()));
        ASSERT_TRUE(registry.Open(&handle, m_scratch.File("other.lrg").c_str()));
        EXPECT_TRUE(IsOpen(handle));
    }
    EXPECT_FALSE(IsOpen(handle));
}

TEST_F(OpenFileRegistryTest, ADetachedPathOpensTheNewFileOnItsOwnHandle)
{
    COpenFileRegistry registry;
    std::string path = m_scratch.File("other.lrg");
    int old = NO_FILE;
    ASSERT_TRUE(registry.Open(&old, path.c_str()));
    EXPECT_EQ(registry.DetachPath(path.c_str()), old);
    EXPECT_EQ(registry.GetUseCount(path.c_str()), 0);
    // A new file at the path: its reader must see it, not the old one.
    ASSERT_TRUE(kiln_test::WriteFileText(m_scratch.File("new.lrg"), "NEWER"));
    ASSERT_TRUE(FileRename(m_scratch.File("new.lrg").c_str(), path.c_str()));
    int fresh = NO_FILE;
    ASSERT_TRUE(registry.Open(&fresh, path.c_str()));
    EXPECT_NE(fresh, old);
    char bytes[5] = {};
    ASSERT_EQ(::pread(fresh, bytes, 5, 0), 5);
    EXPECT_EQ(std::string(bytes, 5), "NEWER");
    ASSERT_EQ(::pread(old, bytes, 4, 0), 4);
    EXPECT_EQ(std::string(bytes, 4), "KILN");
    // The path is taken again, so the detached entry cannot answer for it.
    EXPECT_FALSE(registry.ReattachPath(old));
    registry.Release(fresh);
    EXPECT_TRUE(registry.ReattachPath(old));
    EXPECT_EQ(registry.GetHandle(path.c_str()), old);
    EXPECT_FALSE(registry.ReattachPath(old)); // not detached any more
    // Its users still let it go by handle.
    registry.Release(old);
    EXPECT_FALSE(IsOpen(old));
    EXPECT_EQ(registry.GetEntryCount(), 0);
    EXPECT_EQ(registry.DetachPath(path.c_str()), NO_FILE);
}

} // namespace
