// Gradient sets: the current index rules, the gradient set file and its damaged forms, the
// start-up and factory sets, and the save through a temporary.
#include "kiln/paint/gradient_set.h"

#include "kiln/document/gradient.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/files.h"
#include "kiln/testing/tile_memory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using kiln_test::Bytes;

CGradient* MakeGradient(const char* name, int seed)
{
    auto* gradient = new CGradient;
    gradient->SetName(name);
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        const std::uint16_t c[4] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(seed),
                                    static_cast<std::uint16_t>(255 - i),
                                    static_cast<std::uint16_t>(i * seed & 255)};
        gradient->SetColor(i, c);
        gradient->SetOpacity(i, static_cast<std::uint8_t>(255 - (i + seed) % 7));
    }
    gradient->SetShape(seed % 9);
    gradient->SetBlendMode(seed % 3);
    return gradient;
}

std::vector<std::string> Names(const CGradientSet& set)
{
    std::vector<std::string> names;
    for (int i = 0; i < set.GetCount(); ++i)
        names.emplace_back(set.GetGradient(i)->GetName());
    return names;
}

class GradientSetTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/gradient");
    }
    void TearDown() override
    {
        SetProgramFolderOverride(nullptr);
        CTileMemoryTest::TearDown();
    }

    std::string GradientFile(const char* name) const
    {
        return m_program.File(std::string("Resource/gradient/") + name);
    }

    Bytes WrittenBytes(CGradientSet& set)
    {
        const std::string path = m_scratch.File("written.grd");
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(set.WriteGradients(file), 1);
        FileClose(file);
        return kiln_test::ReadFileBytes(path);
    }

    CGradientSet* ReadBytes(const Bytes& bytes)
    {
        const std::string path = m_scratch.File("input.grd");
        kiln_test::WriteFileBytes(path, bytes);
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_READ), 1);
        CGradientSet* set = ReadGradientSet(file);
        FileClose(file);
        return set;
    }

    Bytes TwoGradients()
    {
        CGradientSet set;
        set.AddGradient(MakeGradient("Warm", 3));
        set.AddGradient(MakeGradient("Cold", 5));
        return WrittenBytes(set);
    }

    kiln_test::CScratchFolder m_program{"program"};
};

TEST_F(GradientSetTest, CurrentIndexFollowsAddsAndIsClamped)
{
    CGradientSet set;
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    set.SetCurrentIndex(5);
    EXPECT_EQ(set.GetCurrentIndex(), 0) << "no gradients";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(set.AddGradient(MakeGradient("g", i)), 1);
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    EXPECT_EQ(set.AddGradient(nullptr), 0);
    set.SetCurrentIndex(7);
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    set.SetCurrentIndex(-4);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    char name[64];
    set.MakeDefaultName(name);
    EXPECT_STREQ(name, "Gradient4");

    set.SetCurrentIndex(2);
    set.DeleteGradient(2);
    EXPECT_EQ(set.GetCurrentIndex(), 1);
    set.SetCurrentIndex(0);
    set.DeleteGradient(1);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.GetGradient(1), nullptr);
    set.RemoveAllGradients();
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(GradientSetTest, FileLayoutAndByteForByteRoundTrip)
{
    const Bytes bytes = TwoGradients();
    ASSERT_EQ(bytes.size(), 4700u);
    EXPECT_EQ(kiln_test::Int32At(bytes, 0), 2);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "Warm\0\0\0\0", 8), 0);
    // Colour 1 of the first gradient: channels 1, 3, 254, 3.
    EXPECT_EQ(bytes[4 + 32 + 8], 1);
    EXPECT_EQ(bytes[4 + 32 + 8 + 2], 3);
    EXPECT_EQ(bytes[4 + 32 + 8 + 4], 254);
    const std::size_t tail = 4 + 32 + 2048 + 256;
    EXPECT_EQ(kiln_test::Int32At(bytes, tail), 0) << "colour mode RGB";
    EXPECT_EQ(kiln_test::Int32At(bytes, tail + 4), 3) << "shape";
    EXPECT_EQ(kiln_test::Int32At(bytes, tail + 8), 0) << "blend mode";

    std::unique_ptr<CGradientSet> read(ReadBytes(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(Names(*read), (std::vector<std::string>{"Warm", "Cold"}));
    EXPECT_EQ(read->GetCurrentIndex(), 1);
    EXPECT_EQ(read->GetGradient(1)->GetShape(), 5);
    EXPECT_EQ(read->GetGradient(1)->GetBlendMode(), 2);
    EXPECT_EQ(WrittenBytes(*read), bytes);

    std::unique_ptr<CGradientSet> empty(ReadBytes(kiln_test::WithInt32At(Bytes(4), 0, 0)));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
}

TEST_F(GradientSetTest, DamagedFilesGiveNull)
{
    const Bytes good = TwoGradients();
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"count cut short", Bytes(good.begin(), good.begin() + 3)},
        {"negative count", kiln_test::WithInt32At(good, 0, -2)},
        {"count beyond the file", kiln_test::WithInt32At(good, 0, 0x7FFFFFFF)},
        {"second record cut short", Bytes(good.begin(), good.end() - 1)},
        {"first record cut short", Bytes(good.begin(), good.begin() + 4 + 2000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBytes(c.bytes), nullptr) << c.what;
}

TEST_F(GradientSetTest, StartUpSetSaysWhenTheFileIsDamagedAndStartsEmpty)
{
    {
        std::unique_ptr<CGradientSet> set(LoadGradientSet());
        ASSERT_TRUE(set);
        EXPECT_EQ(set->GetCount(), 0) << "no file";
    }
    const Bytes good = TwoGradients();
    kiln_test::WriteFileBytes(GradientFile("Gradient.grd"), good);
    {
        std::unique_ptr<CGradientSet> set(LoadGradientSet());
        ASSERT_TRUE(set);
        EXPECT_EQ(Names(*set), (std::vector<std::string>{"Warm", "Cold"}));
    }
    EXPECT_TRUE(m_boxes.empty());
    kiln_test::WriteFileBytes(GradientFile("Gradient.grd"), Bytes(good.begin(), good.end() - 10));
    {
        std::unique_ptr<CGradientSet> set(LoadGradientSet());
        ASSERT_TRUE(set);
        EXPECT_EQ(set->GetCount(), 0) << "none of the damaged file's gradients";
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("Cannot read 'Gradient.grd'"), std::string::npos) << m_boxes[0];
    EXPECT_EQ(kiln_test::ReadFileBytes(GradientFile("Gradient.grd")).size(), good.size() - 10)
        << "the file is left for the user";
}

TEST_F(GradientSetTest, DefaultSetIsReadBeforeItReplacesTheSet)
{
    auto* set = new CGradientSet;
    set->AddGradient(MakeGradient("Mine", 1));
    CGradientSet* before = set;

    const Bytes good = TwoGradients();
    kiln_test::WriteFileBytes(GradientFile("Default.grd"), Bytes(good.begin(), good.begin() + 100));
    EXPECT_EQ(ReplaceWithDefaultGradientSet(&set), 0);
    EXPECT_EQ(set, before);
    EXPECT_EQ(Names(*set), (std::vector<std::string>{"Mine"}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("Default.grd"), std::string::npos) << m_boxes[0];

    kiln_test::WriteFileBytes(GradientFile("Default.grd"), TwoGradients());
    EXPECT_EQ(ReplaceWithDefaultGradientSet(&set), 1);
    EXPECT_EQ(Names(*set), (std::vector<std::string>{"Warm", "Cold"}));
    delete set;

    fs::remove(GradientFile("Default.grd"));
    std::unique_ptr<CGradientSet> none(ReadDefaultGradientSet());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(GradientSetTest, SaveWritesThroughATemporaryAndKeepsTheOldFileOnFailure)
{
    CGradientSet set;
    set.AddGradient(MakeGradient("Warm", 3));
    set.AddGradient(MakeGradient("Cold", 5));
    ASSERT_EQ(set.Save(), 1);
    EXPECT_EQ(kiln_test::ReadFileBytes(GradientFile("Gradient.grd")), TwoGradients());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/gradient")),
                            fs::directory_iterator()),
              1);

    const std::string path = GradientFile("Gradient.grd");
    kiln_test::WriteFileText(path, "the user's gradients");
    // A folder that cannot take the temporary.
    fs::permissions(m_program.File("Resource/gradient"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(m_program.File("Resource/gradient").c_str(), W_OK) == 0;
    if (!writable)
    {
        EXPECT_EQ(set.Save(), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("Gradient.grd"), std::string::npos) << m_boxes[0];
    }
    fs::permissions(m_program.File("Resource/gradient"), fs::perms::owner_all);
    EXPECT_EQ(kiln_test::ReadFileText(path), "the user's gradients");
    if (writable)
    {
        // Root ignores the folder's permissions: a set that cannot be written fails instead.
        CGradientSet broken;
        broken.Append(static_cast<void*>(nullptr));
        EXPECT_EQ(broken.Save(), 0);
        EXPECT_EQ(kiln_test::ReadFileText(path), "the user's gradients");
        EXPECT_EQ(m_boxes.size(), 1u);
        broken.RemoveAll(false);
    }
}

TEST_F(GradientSetTest, TheCurrentGradientServiceAnswersFromTheApplicationsSet)
{
    InstallGradientServices();
    EXPECT_EQ(g_currentGradientService.Get()->GetCurrentGradient(), nullptr);
    CGradientSet set;
    SetGradientSet(&set);
    EXPECT_EQ(g_currentGradientService.Get()->GetCurrentGradient(), nullptr);
    set.AddGradient(MakeGradient("a", 1));
    set.AddGradient(MakeGradient("b", 2));
    set.SetCurrentIndex(0);
    EXPECT_EQ(g_currentGradientService.Get()->GetCurrentGradient(), set.GetGradient(0));
    SetGradientSet(nullptr);
    RemoveGradientServices();
}

// The starter files the build writes are ones kiln reads whole and writes back the same.
TEST_F(GradientSetTest, TheGeneratedGradientsReadWhole)
{
    for (const char* name : {"Gradient.grd", "Default.grd"})
    {
        const std::string path = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/gradient/" + name;
        if (!kiln_test::FileExists(path))
            GTEST_SKIP() << "no generated " << path;
        const Bytes bytes = kiln_test::ReadFileBytes(path);
        std::unique_ptr<CGradientSet> set(ReadBytes(bytes));
        ASSERT_TRUE(set) << name;
        EXPECT_GE(set->GetCount(), 3);
        EXPECT_STREQ(set->GetGradient(0)->GetName(), "Black to White");
        EXPECT_EQ(set->GetGradient(0)->GetColor(255)[1], 255);
        EXPECT_EQ(WrittenBytes(*set), bytes);
    }
}

} // namespace
