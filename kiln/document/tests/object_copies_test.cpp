// Copies of objects and the source file attached through the open-file registry.
#include "kiln/testing/composition_fixture.h"

#include "kiln/document/open_file_registry.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"

#include <fstream>

namespace
{

class CopiesTest : public CCompositionFixture
{
};

std::string NameOf(const CObjectLayer* object)
{
    char name[OBJECT_NAME_CHARS + 1];
    object->GetName(name);
    return name;
}

TEST_F(CopiesTest, CloneCopiesHistoryAndAttributesAndDropsTheSourcesRedo)
{
    auto* object = new CObjectLayer(200, 150, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 5, 1);
    std::unique_ptr<CObjectLayer> source(object);
    ASSERT_TRUE(object->SetName("Sky"));
    object->SetPositionAtLevel(CIntPoint(12, 34), 0);
    object->SetOpacity(77);
    object->SetLocked(1);
    object->SetFillSource(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(object->RecordCheckpoint(0) && object->RecordInts(OP_INVERT));
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(object->CanRedo());
    int cancelled = 0;
    std::unique_ptr<CObjectLayer> copy(object->Clone(&cancelled, 1, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(object->CanRedo()) << "cloning drops the source's undone steps";
    EXPECT_EQ(copy->GetJournal()->GetCount(), object->GetJournal()->GetCount());
    EXPECT_EQ(copy->GetUndoDepth(), 5) << "the field keeps the source's depth";
    EXPECT_EQ(copy->GetLevel0()->GetStatesPerTile(), 1) << "the levels were built with 1";
    EXPECT_EQ(copy->GetUndoCount(), 0);
    EXPECT_EQ(NameOf(copy.get()), "Sky");
    EXPECT_EQ(copy->GetPositionAtLevel(0), CIntPoint(12, 34));
    EXPECT_EQ(copy->GetOpacity(), 77);
    EXPECT_TRUE(copy->IsLocked());
    ASSERT_TRUE(UpdateLevelTiles(copy.get(), 1));
    ASSERT_TRUE(UpdateLevelTiles(object, 1));
    EXPECT_EQ(LevelPixel(copy->GetLevel(1), 10, 10, 0), LevelPixel(object->GetLevel(1), 10, 10, 0));

    std::unique_ptr<CObjectLayer> bare(object->Clone(&cancelled, 2, 0));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetJournal()->GetCount(), 0);
}

TEST_F(CopiesTest, BlankCopiesHaveTheKindButNoPixelsOrHistory)
{
    std::unique_ptr<CObjectLayer> object(NewObject(300, 100, COLOR_MODE_GRAY, 1));
    ASSERT_TRUE(object->SetName("Page"));
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(UpdateLevelTiles(object.get(), 0));
    std::unique_ptr<CObjectLayer> blank(object->CreateBlankCopy(0));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetSize(), CIntPoint(300, 100));
    EXPECT_EQ(blank->GetColorMode(), COLOR_MODE_GRAY);
    EXPECT_EQ(blank->GetLevelCount(), 1);
    EXPECT_EQ(blank->GetJournal()->GetCount(), 0);
    EXPECT_EQ(NameOf(blank.get()), "Page");
    std::unique_ptr<CObjectLayer> like(object->CreateBlankLike());
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(NameOf(like.get()), "");
    EXPECT_EQ(like->GetUndoDepth(), object->GetUndoDepth());
}

TEST_F(CopiesTest, AttachingASourceFileTheRegistryCannotOpenFails)
{
    COpenFileRegistry registry;
    COpenFileRegistry* previous = GetOpenFileRegistry();
    SetOpenFileRegistry(&registry);
    std::unique_ptr<CObjectLayer> object(NewObject(64, 64, COLOR_MODE_RGB, 1));
    const std::string missing = m_scratch.File("missing.lrg");
    EXPECT_FALSE(object->AttachSourceFile(missing.c_str()));
    EXPECT_EQ(object->GetOpenFileId(), NO_FILE);
    const std::string present = m_scratch.File("present.lrg");
    std::ofstream(present) << "pixels";
    EXPECT_TRUE(object->AttachSourceFile(present.c_str()));
    EXPECT_NE(object->GetOpenFileId(), NO_FILE);
    EXPECT_EQ(registry.GetUseCount(present.c_str()), 1);
    object.reset();
    EXPECT_EQ(registry.GetUseCount(present.c_str()), 0);
    SetOpenFileRegistry(previous);
}

} // namespace
