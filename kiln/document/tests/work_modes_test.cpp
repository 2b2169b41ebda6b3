// The move into the Kiln work mode over stand-ins for the file formats: a failed write or a
// failed reopen leaves the composition as it was; a success installs the reopened objects
// under their file names and hands the old ones back.
#include "kiln/testing/composition_fixture.h"
#include "kiln_mode_fakes.h"

#include "kiln/document/kiln_mode_files.h"

#include <string>
#include <vector>

namespace
{

class WorkModesTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        g_kilnModeFilesService.Install(&m_files);
        g_pxdSourceFilesService.Install(&m_opener);
    }
    void TearDown() override
    {
        g_kilnModeFilesService.Remove();
        CCompositionFixture::TearDown();
    }
    CompositionPtr MakeTwoObjects()
    {
        CompositionPtr c = MakeComposition(200, 150);
        CObjectLayer* a = NewObject(64, 48);
        CObjectLayer* b = NewObject(64, 48);
        EXPECT_TRUE(c->AddObject(a, CIntPoint(10, 20)));
        EXPECT_TRUE(c->AddObject(b, CIntPoint(90, 30)));
        b->SetSelected(1);
        b->SetLocked(1);
        return c;
    }
    CScriptedKilnFiles m_files;
    COpeningSourceFiles m_opener;
};

TEST_F(WorkModesTest, AFailedWriteOrReopenLeavesTheCompositionAsItWas)
{
    struct Case
    {
        const char* what;
        int writeOk, cancel, refuseFrom;
    };
    const Case cases[] = {
        {"the write fails", 0, 0, 1000},
        {"the user stops the write", 0, 1, 1000},
        {"the second reopen fails", 1, 0, 1},
    };
    for (const Case& k : cases)
    {
        CompositionPtr c = MakeTwoObjects();
        CObjectLayer* first = c->GetObject(0);
        CObjectLayer* composite = c->GetCompositeImage();
        m_files = CScriptedKilnFiles();
        m_files.m_writeOk = k.writeOk;
        m_files.m_cancel = k.cancel;
        m_opener = COpeningSourceFiles();
        m_opener.m_refuseFrom = k.refuseFrom;
        const char* targets[] = {"/nowhere/a.lrg", "/nowhere/b.lrg"};
        CObjectList before;
        CObjectList* old = &before;
        int cancelled = 0;
        EXPECT_EQ(c->ConvertToKilnMode(&old, targets, &cancelled), 0) << k.what;
        EXPECT_EQ(cancelled, k.cancel) << k.what;
        EXPECT_EQ(old, nullptr) << k.what;
        EXPECT_FALSE(c->IsKilnMode()) << k.what;
        EXPECT_EQ(c->GetObject(0), first) << k.what;
        EXPECT_EQ(c->GetObjectCount(), 2) << k.what;
        EXPECT_EQ(c->GetCompositeImage(), composite) << k.what;
    }
}

TEST_F(WorkModesTest, ReopenedObjectsReplaceTheOldOnesUnderTheirFileNames)
{
    CompositionPtr c = MakeTwoObjects();
    CObjectLayer* a = c->GetObject(0);
    CObjectLayer* b = c->GetObject(1);
    const char* targets[] = {"/work/Sky.lrg", "/work/deep/Sea.lrg"};
    CObjectList* old = nullptr;
    int cancelled = 0;
    ASSERT_EQ(c->ConvertToKilnMode(&old, targets, &cancelled), 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(m_files.m_written, (std::vector<std::string>{targets[0], targets[1]}));
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->GetCount(), 2);
    EXPECT_EQ(old->GetObjectAt(0), a);
    EXPECT_EQ(old->GetObjectAt(1), b);
    EXPECT_TRUE(a->IsModified());
    EXPECT_TRUE(c->IsKilnMode());
    EXPECT_EQ(c->GetCompositeImage()->GetLevelCount(), KILN_LEVEL_COUNT);
    ASSERT_EQ(c->GetObjectCount(), 2);
    CObjectLayer* sky = c->GetObject(0);
    CObjectLayer* sea = c->GetObject(1);
    EXPECT_TRUE(sky->IsKilnMode());
    char name[256];
    sky->GetName(name);
    EXPECT_STREQ(name, "Sky.lrg");
    sea->GetName(name);
    EXPECT_STREQ(name, "Sea.lrg");
    EXPECT_EQ(sky->GetPositionAtLevel(0), CIntPoint(10, 20));
    EXPECT_EQ(sea->GetPositionAtLevel(0), CIntPoint(90, 30));
    EXPECT_TRUE(sea->IsSelected());
    EXPECT_TRUE(sea->IsLocked());
    EXPECT_FALSE(sky->IsSelected());
    old->RemoveAll(true);
    delete old;
}

} // namespace
