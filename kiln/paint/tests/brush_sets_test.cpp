#include "kiln/paint/brush_sets.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/tile_memory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using kiln_test::Bytes;

// The application's side as the sets see it: a current brush of its own and a count of the
// news that it changed.
class CFakeBrushHost final : public IBrushSetHost
{
public:
    CBrushDescriptor* GetCurrentBrush() override { return m_hasBrush ? &m_current : nullptr; }
    void OnCurrentBrushChanged() override { ++m_changes; }
    int IsStarting() override { return m_starting; }

    CBrushDescriptor m_current;
    bool m_hasBrush = true;
    int m_changes = 0;
    int m_starting = 0;
};

// A brush told apart from others by its Size and one dynamics entry.
CNamedBrush* MakeBrush(const char* name, int size)
{
    auto* descriptor = new CBrushDescriptor;
    descriptor->SetParam(BRUSH_PARAM_SIZE, size);
    descriptor->SetParam(BRUSH_PARAM_OPACITY, 100);
    descriptor->SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, size / 2);
    return new CNamedBrush(descriptor, name);
}

CBrushSet* MakeSet(const char* name, std::vector<int> sizes)
{
    CThumbnail picture;
    picture.Clear();
    auto* set = new CBrushSet(name, &picture);
    int n = 0;
    for (int size : sizes)
        set->AppendBrush(MakeBrush(("brush " + std::to_string(n++)).c_str(), size));
    return set;
}

int SizeOf(const CNamedBrush* brush)
{
    return brush->GetDescriptor()->GetParam(BRUSH_PARAM_SIZE);
}

std::vector<std::string> SetNames(const CBrushSetManager& manager)
{
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetSetCount(); ++i)
        names.emplace_back(manager.GetSet(i)->GetName());
    return names;
}

class BrushSetsTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        ASSERT_TRUE(AllocThumbnailBuffer());
        g_brushSetHostService.Install(&m_host);
        kiln_test::RemoveSettingsFile();
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/brushes");
    }
    void TearDown() override
    {
        SetProgramFolderOverride(nullptr);
        kiln_test::RemoveSettingsFile();
        g_brushSetHostService.Remove();
        FreeThumbnailBuffer();
        CTileMemoryTest::TearDown();
    }

    std::string BrushesFile(const char* name) const
    {
        return m_program.File(std::string("Resource/brushes/") + name);
    }

    // The manager's sets as a brush set file's bytes.
    Bytes WrittenBytes(const CBrushSetManager& manager, const std::string& path)
    {
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(manager.WriteSets(file), 1);
        FileClose(file);
        return kiln_test::ReadFileBytes(path);
    }

    // Reads the bytes as a brush set file into the manager; ReadSets' result.
    int ReadBytes(CBrushSetManager& manager, const Bytes& bytes)
    {
        const std::string path = m_scratch.File("input.brs");
        kiln_test::WriteFileBytes(path, bytes);
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_READ), 1);
        const int result = manager.ReadSets(file);
        FileClose(file);
        return result;
    }

    // Two sets of 3 and 0 brushes.
    void FillTwoSets(CBrushSetManager& manager)
    {
        manager.AppendSet(MakeSet("Round", {4, 12, 30}));
        manager.AppendSet(MakeSet("Empty", {}));
    }

    CFakeBrushHost m_host;
    kiln_test::CScratchFolder m_program{"program"};
};

// ---- the file ----

TEST_F(BrushSetsTest, TwoSetsOfThreeAndNoBrushesMake25552BytesThatReadBackByteForByte)
{
    CBrushSetManager manager;
    FillTwoSets(manager);
    const Bytes bytes = WrittenBytes(manager, m_scratch.File("two.brs"));
    ASSERT_EQ(bytes.size(), 25552u);
    EXPECT_EQ(kiln_test::Int32At(bytes, 0), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "Round");
    // The picture was cleared to white.
    EXPECT_EQ(bytes[4 + 32], 255);
    EXPECT_EQ(bytes[4 + 32 + 12287], 255);
    EXPECT_EQ(kiln_test::Int32At(bytes, 4 + 12320), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4 + 12324 + 300])), "brush 1");
    // The descriptor record follows the brush name: size scale, then the parameters.
    EXPECT_EQ(kiln_test::Int32At(bytes, 4 + 12324 + 300 + 32 + 4 + 4 * BRUSH_PARAM_SIZE), 12);
    const std::size_t second = 4 + 12324 + 900;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[second])), "Empty");
    EXPECT_EQ(kiln_test::Int32At(bytes, second + 12320), 0);

    CBrushSetManager back;
    EXPECT_EQ(ReadBytes(back, bytes), 1);
    EXPECT_EQ(SetNames(back), (std::vector<std::string>{"Round", "Empty"}));
    ASSERT_EQ(back.GetSet(0)->GetBrushCount(), 3);
    EXPECT_STREQ(back.GetSet(0)->GetBrush(2)->GetName(), "brush 2");
    EXPECT_TRUE(back.GetSet(0)->GetBrush(2)->GetDescriptor()->Equals(
        *manager.GetSet(0)->GetBrush(2)->GetDescriptor()));
    EXPECT_EQ(WrittenBytes(back, m_scratch.File("again.brs")), bytes);
}

TEST_F(BrushSetsTest, NamesKeepTheirFirst31CharactersAndEveryByteAfterTheTerminatorIsZero)
{
    const std::string forty(40, 'n');
    CNamedBrush brush(nullptr, forty.c_str());
    EXPECT_EQ(std::string(brush.GetName()), std::string(31, 'n'));

    CBrushSetManager manager;
    manager.AppendSet(MakeSet(forty.c_str(), {5}));
    EXPECT_EQ(std::string(manager.GetSet(0)->GetName()), std::string(31, 'n'));
    // A long name first, then a short one: nothing of the long one may stay behind.
    manager.GetSet(0)->RenameBrush(0, forty.c_str());
    manager.GetSet(0)->RenameBrush(0, "ab");
    char out[BRUSH_SET_NAME_BYTES];
    manager.GetBrushName(0, out);
    EXPECT_STREQ(out, "ab");

    const Bytes bytes = WrittenBytes(manager, m_scratch.File("names.brs"));
    EXPECT_EQ(bytes[4 + 30], 'n');
    EXPECT_EQ(bytes[4 + 31], 0);
    const std::size_t brushName = 4 + 12324;
    EXPECT_EQ(bytes[brushName], 'a');
    for (int i = 2; i < BRUSH_SET_NAME_BYTES; ++i)
        EXPECT_EQ(bytes[brushName + i], 0) << i;
}

TEST_F(BrushSetsTest, TheSameBrushesGiveTheSameFile)
{
    CBrushSetManager first;
    CBrushSetManager second;
    FillTwoSets(first);
    FillTwoSets(second);
    EXPECT_EQ(WrittenBytes(first, m_scratch.File("1.brs")),
              WrittenBytes(second, m_scratch.File("2.brs")));
}

// Damaged files, each refused with 0; what was read before stays, and so do the sets the
// manager held already.
struct DamageCase
{
    const char* what;
    std::function<Bytes(Bytes)> damage;
    std::vector<std::string> sets; // after the one the manager held
    int brushesOfFirst;            // -1 when the first set is not read
};

class DamagedBrushFileTest : public BrushSetsTest,
                             public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedBrushFileTest, IsRefusedAndKeepsWhatWasRead)
{
    CBrushSetManager source;
    FillTwoSets(source);
    const Bytes good = WrittenBytes(source, m_scratch.File("good.brs"));
    const DamageCase& c = GetParam();

    CBrushSetManager manager;
    manager.AppendSet(MakeSet("Held", {7}));
    EXPECT_EQ(ReadBytes(manager, c.damage(good)), 0) << c.what;
    std::vector<std::string> expected{"Held"};
    expected.insert(expected.end(), c.sets.begin(), c.sets.end());
    EXPECT_EQ(SetNames(manager), expected) << c.what;
    if (c.brushesOfFirst >= 0)
    {
        EXPECT_EQ(manager.GetSet(1)->GetBrushCount(), c.brushesOfFirst) << c.what;
    }
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

const std::size_t SECOND_SET = 4 + 12324 + 900;

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBrushFileTest,
    ::testing::Values(
        DamageCase{"empty file", [](Bytes) { return Bytes{}; }, {}, -1},
        DamageCase{"count cut short", [](Bytes b) { return Cut(b, 2); }, {}, -1},
        DamageCase{"negative set count",
                   [](Bytes b) { return kiln_test::WithInt32At(b, 0, -1); }, {}, -1},
        DamageCase{"huge set count",
                   [](Bytes b) { return kiln_test::WithInt32At(b, 0, 0x7fffffff); },
                   {"Round", "Empty"}, 3},
        DamageCase{"cut in the first picture", [](Bytes b) { return Cut(b, 4 + 32 + 5000); }, {},
                   -1},
        DamageCase{"cut in a brush record",
                   [](Bytes b) { return Cut(b, 4 + 12324 + 300 + 100); }, {"Round"}, 1},
        DamageCase{"negative brush count",
                   [](Bytes b) { return kiln_test::WithInt32At(b, 4 + 12320, -3); }, {"Round"},
                   0},
        DamageCase{"huge brush count",
                   [](Bytes b) { return kiln_test::WithInt32At(b, 4 + 12320, 0x7fffffff); },
                   {"Round"}, 44},
        DamageCase{"cut in the second set's name",
                   [](Bytes b) { return Cut(b, SECOND_SET + 10); }, {"Round"}, 3},
        DamageCase{"second brush count beyond the end",
                   [](Bytes b) { return kiln_test::WithInt32At(b, SECOND_SET + 12320, 1); },
                   {"Round", "Empty"}, 3}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---- selection ----

TEST_F(BrushSetsTest, SelectSetClampsToTheSetsThereAre)
{
    CBrushSetManager manager;
    for (const char* name : {"A", "B", "C", "D"})
        manager.AppendSet(MakeSet(name, {3}));
    manager.SelectSet(-5);
    EXPECT_EQ(manager.GetCurrentSetIndex(), 0);
    manager.SelectSet(99);
    EXPECT_EQ(manager.GetCurrentSetIndex(), 3);
    manager.DeleteSet(3);
    EXPECT_EQ(manager.GetCurrentSetIndex(), 2);
    EXPECT_EQ(SetNames(manager), (std::vector<std::string>{"A", "B", "C"}));
}

struct MoveCase
{
    int from;
    int to;
    std::vector<std::string> order;
    int selected;
};

class MoveSetTest : public BrushSetsTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MoveSetTest, PutsTheSetDirectlyAfterTheOther)
{
    CBrushSetManager manager;
    for (const char* name : {"A", "B", "C", "D"})
        manager.AppendSet(MakeSet(name, {3}));
    manager.SetModified(0);
    const MoveCase& c = GetParam();
    manager.MoveSet(c.from, c.to);
    EXPECT_EQ(SetNames(manager), c.order);
    EXPECT_EQ(manager.GetCurrentSetIndex(), c.selected);
    EXPECT_EQ(manager.IsModified(), c.from != c.to ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveSetTest,
                         ::testing::Values(MoveCase{0, 2, {"B", "C", "A", "D"}, 2},
                                           MoveCase{3, 1, {"A", "B", "D", "C"}, 2},
                                           MoveCase{0, 3, {"B", "C", "D", "A"}, 3},
                                           MoveCase{1, 1, {"A", "B", "C", "D"}, 0}));

TEST_F(BrushSetsTest, SelectingCopiesParametersAndDynamicsOnlyAndTellsTheApplication)
{
    CBrushSetManager manager;
    manager.AppendSet(MakeSet("A", {4, 12}));
    m_host.m_current.SetSizeScale(3);
    m_host.m_current.SetTransform(CMatrix2x2(0.5, 0.0, 0.0, 1.0));
    manager.SelectBrush(1);
    EXPECT_EQ(m_host.m_changes, 1);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 1);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 12);
    EXPECT_EQ(m_host.m_current.GetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE), 6);
    EXPECT_EQ(m_host.m_current.GetSizeScale(), 3);
    EXPECT_EQ(m_host.m_current.GetTransform().a11, 0.5);
    manager.SelectBrush(7);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 1) << "clamped to the last brush";
    manager.SelectBrush(-2);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 0);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 4);
}

TEST_F(BrushSetsTest, TheFirstSavedSizeGoesBackIntoTheBrushBeforeItIsStored)
{
    CBrushSetManager manager;
    manager.AppendSet(MakeSet("A", {4}));
    manager.SelectBrush(0);
    manager.SetSavedSize(8);
    manager.SetSavedSize(12);
    EXPECT_EQ(manager.GetSet(0)->GetSavedSize(), 8);
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 40);
    manager.StoreCurrentBrush();
    EXPECT_EQ(SizeOf(manager.GetSet(0)->GetBrush(0)), 8);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 8);
    EXPECT_EQ(manager.GetSet(0)->GetSavedSize(), -1);

    manager.SetSavedSize(5);
    manager.SetSavedSize(-1);
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 20);
    manager.StoreCurrentBrush();
    EXPECT_EQ(SizeOf(manager.GetSet(0)->GetBrush(0)), 20) << "nothing saved, nothing restored";
}

TEST_F(BrushSetsTest, AddBrushCopiesTheStoredEntryAndTheSelectionStays)
{
    CBrushSetManager manager;
    manager.AppendSet(MakeSet("A", {4, 9}));
    manager.SelectBrush(1);
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 77);
    manager.AddBrush("copy");
    ASSERT_EQ(manager.GetBrushCount(), 3);
    EXPECT_STREQ(manager.GetSet(0)->GetBrush(2)->GetName(), "copy");
    EXPECT_EQ(SizeOf(manager.GetSet(0)->GetBrush(2)), 9);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 1);
    EXPECT_NE(manager.GetSet(0)->GetBrush(2)->GetDescriptor(),
              manager.GetSet(0)->GetBrush(1)->GetDescriptor());

    manager.DeleteBrush(1);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 1) << "the brush that followed";
    EXPECT_STREQ(manager.GetSet(0)->GetBrush(1)->GetName(), "copy");
    manager.DeleteBrush(1);
    EXPECT_EQ(manager.GetSelectedBrushIndex(), 0) << "the new last one";
}

TEST_F(BrushSetsTest, DuplicateSetCopiesNamesAndBrushesAndLeavesTheCurrentSet)
{
    CBrushSetManager manager;
    manager.AppendSet(MakeSet("A", {4, 9}));
    manager.AppendSet(MakeSet("B", {2}));
    manager.SelectSet(1);
    manager.DuplicateSet(0, "A copy");
    EXPECT_EQ(SetNames(manager), (std::vector<std::string>{"A", "B", "A copy"}));
    EXPECT_EQ(manager.GetCurrentSetIndex(), 1);
    const CBrushSet* copy = manager.GetSet(2);
    ASSERT_EQ(copy->GetBrushCount(), 2);
    EXPECT_STREQ(copy->GetBrush(1)->GetName(), "brush 1");
    EXPECT_EQ(SizeOf(copy->GetBrush(1)), 9);
    EXPECT_NE(copy->GetBrush(1)->GetDescriptor(), manager.GetSet(0)->GetBrush(1)->GetDescriptor());
    manager.DuplicateSet(5, "none");
    EXPECT_EQ(manager.GetSetCount(), 3);
}

// ---- no set, no brush ----

TEST_F(BrushSetsTest, WithoutASetOrABrushTheBrushCallsDoNothing)
{
    const auto exercise = [&](CBrushSetManager& manager) {
        m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 33);
        manager.SelectBrush(0);
        manager.ReselectBrush();
        manager.SetSavedSize(4);
        manager.StoreCurrentBrush();
        manager.AddBrush("new");
        manager.RenameBrush(0, "renamed");
        manager.DeleteBrush(0);
        manager.RenameSet(5, "renamed");
        char name[BRUSH_SET_NAME_BYTES] = "x";
        manager.GetBrushName(0, name);
        EXPECT_STREQ(name, "");
        EXPECT_EQ(m_host.m_changes, 0);
        EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 33);
        EXPECT_EQ(manager.IsModified(), 0) << "nothing changed";
    };
    CBrushSetManager none;
    exercise(none);
    none.SelectSet(3);
    EXPECT_EQ(none.GetCurrentSetIndex(), 0);
    EXPECT_EQ(none.GetBrushCount(), 0);

    CBrushSetManager gone;
    gone.AppendSet(MakeSet("A", {4}));
    gone.AppendSet(MakeSet("B", {4}));
    gone.SelectSet(1);
    m_host.m_changes = 0;
    gone.RemoveAllSets();
    EXPECT_EQ(gone.GetCurrentSetIndex(), 1) << "the index names no set now";
    gone.SetModified(0);
    exercise(gone);

    CBrushSetManager empty;
    empty.AppendSet(MakeSet("Empty", {}));
    empty.SetModified(0);
    exercise(empty);
    EXPECT_EQ(empty.GetBrushCount(), 0);
}

TEST_F(BrushSetsTest, ChangesDuringTheStartDoNotCount)
{
    CBrushSetManager manager;
    m_host.m_starting = 1;
    manager.SetModified(1);
    EXPECT_EQ(manager.IsModified(), 0);
    m_host.m_starting = 0;
    manager.SetModified(1);
    EXPECT_EQ(manager.IsModified(), 1);
}

// ---- start-up and exit ----

TEST_F(BrushSetsTest, StartUpReadsBrushesThenTheFactoryFile)
{
    CBrushSetManager mine;
    mine.AppendSet(MakeSet("Mine", {4}));
    CBrushSetManager factory;
    factory.AppendSet(MakeSet("Factory", {4}));
    factory.AppendSet(MakeSet("Factory 2", {4}));
    WrittenBytes(factory, BrushesFile("Default.brs"));
    {
        CBrushSetManager manager;
        manager.Load();
        EXPECT_EQ(SetNames(manager), (std::vector<std::string>{"Factory", "Factory 2"}));
        EXPECT_EQ(manager.IsModified(), 0);
    }
    EXPECT_FALSE(kiln_test::FileExists(BrushesFile("Brushes.brs")))
        << "sets loaded and not changed are not written";

    const Bytes mineBytes = WrittenBytes(mine, BrushesFile("Brushes.brs"));
    {
        CBrushSetManager manager;
        manager.Load();
        EXPECT_EQ(SetNames(manager), (std::vector<std::string>{"Mine"}));
    }
    // A damaged "Brushes.brs" that opens is used as far as it reads.
    kiln_test::WriteFileBytes(BrushesFile("Brushes.brs"), kiln_test::WithInt32At(mineBytes, 0, 3));
    {
        CBrushSetManager manager;
        manager.Load();
        EXPECT_EQ(SetNames(manager), (std::vector<std::string>{"Mine"}));
        EXPECT_EQ(manager.IsModified(), 0);
    }
    fs::remove(BrushesFile("Brushes.brs"));
    fs::remove(BrushesFile("Default.brs"));
    {
        CBrushSetManager manager;
        manager.Load();
        EXPECT_EQ(manager.GetSetCount(), 0);
        manager.ReselectBrush();
        manager.StoreCurrentBrush();
    }
}

TEST_F(BrushSetsTest, ChangedSetsAreSavedOnExitUnlessThePreferenceSaysNo)
{
    {
        CBrushSetManager manager;
        FillTwoSets(manager);
    }
    CBrushSetManager expected;
    FillTwoSets(expected);
    const Bytes bytes = WrittenBytes(expected, m_scratch.File("expected.brs"));
    EXPECT_EQ(kiln_test::ReadFileBytes(BrushesFile("Brushes.brs")), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/brushes")),
                            fs::directory_iterator()),
              1)
        << "no temporary left beside it";

    WriteSettingBool(IDS_KEY_SAVE_BRUSHES_ON_EXIT, 0);
    {
        CBrushSetManager manager;
        manager.AppendSet(MakeSet("Other", {1}));
    }
    EXPECT_EQ(kiln_test::ReadFileBytes(BrushesFile("Brushes.brs")), bytes);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(BrushSetsTest, AFailedSaveSaysSoAndKeepsTheOldFileWhole)
{
    const std::string path = BrushesFile("Brushes.brs");
    kiln_test::WriteFileText(path, "the user's sets");
    fs::permissions(path, fs::perms::owner_read);
    {
        CBrushSetManager manager;
        FillTwoSets(manager);
        EXPECT_EQ(manager.SaveOnExit(), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("Brushes.brs"), std::string::npos) << m_boxes[0];
        manager.SetModified(0);
    }
    EXPECT_EQ(kiln_test::ReadFileText(path), "the user's sets");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/brushes")),
                            fs::directory_iterator()),
              1);
    fs::permissions(path, fs::perms::owner_all);
}

TEST_F(BrushSetsTest, ASaveThatFailsPartWayKeepsTheOldFileWhole)
{
    const std::string path = BrushesFile("Brushes.brs");
    kiln_test::WriteFileText(path, "the user's sets");
    {
        CBrushSetManager manager;
        manager.AppendSet(MakeSet("Good", {4, 8}));
        // A set whose picture could not be had cannot be written: the save stops after the
        // first set's records.
        kiln_test::CRefusingHeap::RefuseSize(sizeof(CThumbnail));
        auto* broken = new CBrushSet("No picture", nullptr);
        kiln_test::CRefusingHeap::Disarm();
        ASSERT_NE(broken, nullptr);
        ASSERT_EQ(broken->GetThumbnail(), nullptr);
        manager.AppendSet(broken);
        EXPECT_EQ(manager.SaveOnExit(), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("Brushes.brs"), std::string::npos) << m_boxes[0];
        EXPECT_EQ(manager.IsModified(), 1) << "still to be saved";
        manager.SetModified(0);
    }
    EXPECT_EQ(kiln_test::ReadFileText(path), "the user's sets");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/brushes")),
                            fs::directory_iterator()),
              1)
        << "no temporary left beside it";
}

// The starter file the build writes is one kiln reads whole and writes back the same.
TEST_F(BrushSetsTest, TheGeneratedDefaultBrushesReadWhole)
{
    const std::string path =
        std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/brushes/Default.brs";
    if (!kiln_test::FileExists(path))
        GTEST_SKIP() << "no generated " << path;
    const Bytes bytes = kiln_test::ReadFileBytes(path);
    CBrushSetManager manager;
    EXPECT_EQ(ReadBytes(manager, bytes), 1);
    EXPECT_GE(manager.GetSetCount(), 2);
    for (int i = 0; i < manager.GetSetCount(); ++i)
        EXPECT_GT(manager.GetSet(i)->GetBrushCount(), 0) << manager.GetSet(i)->GetName();
    EXPECT_EQ(WrittenBytes(manager, m_scratch.File("default.brs")), bytes);
}

} // namespace
