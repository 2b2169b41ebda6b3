#include "tile_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/files.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile_startup.h"

#include <memory>

namespace
{

using SetPtr = std::unique_ptr<CTileChannelSet>;

class ChannelSetTest : public CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        SetSelectionColor(CColor(255, 0, 0, 0), COLOR_MODE_RGB);
        SetSelectionColorOpacity(128);
    }
    int OpenScratch(const char* name, int mode)
    {
        int file = NO_FILE;
        EXPECT_TRUE(FileOpen(&file, m_scratch.File(name).c_str(), mode));
        return file;
    }
};

void SetPixel(CTile* tile, int x, int y, std::uint8_t value)
{
    ASSERT_TRUE(tile->Lock());
    tile->SetPixel(x, y, value);
    tile->MarkDirty();
    tile->Unlock();
}

TEST_F(ChannelSetTest, NewChannelsTakeTheDefaultsOfTheirKind)
{
    SetPtr rgb(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(rgb->IsValid());
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_FALSE(rgb->TestChannelBit0(c));
        EXPECT_FALSE(rgb->TestChannelBit1(c));
        EXPECT_TRUE(rgb->IsChannelSelected(c));
        EXPECT_TRUE(rgb->TestChannelBit3(c));
        EXPECT_FALSE(rgb->TestChannelBit4(c));
        EXPECT_TRUE(rgb->TestChannelBit5(c));
        EXPECT_EQ(rgb->GetChannelFlag(c), 255);
        EXPECT_EQ(rgb->GetPlane(c), nullptr);
        CColor color;
        rgb->GetChannelColor(c, &color);
        EXPECT_EQ(color.GetChannel(c), 255);
    }
    ASSERT_TRUE(rgb->AddChannel());
    EXPECT_EQ(rgb->GetChannelCount(), 4);
    EXPECT_FALSE(rgb->IsChannelSelected(3));
    EXPECT_FALSE(rgb->TestChannelBit3(3));
    EXPECT_TRUE(rgb->TestChannelBit4(3));
    EXPECT_FALSE(rgb->TestChannelBit5(3));
    EXPECT_EQ(rgb->GetChannelFlag(3), 128);
    CColor color;
    rgb->GetChannelColor(3, &color);
    EXPECT_EQ(color, MakeWhiteColor(COLOR_MODE_RGB));

    SetPtr cmyk(new CTileChannelSet(4, COLOR_MODE_CMYK));
    ASSERT_TRUE(cmyk->AddChannel());
    cmyk->GetChannelColor(4, &color);
    EXPECT_EQ(color, MakeBlackColor(COLOR_MODE_CMYK));
    // In a CMYK set the polarity bit reads inverted.
    EXPECT_TRUE(cmyk->TestChannelBit4(4));
    EXPECT_FALSE(cmyk->TestChannelBit4ForMode(4));
    EXPECT_TRUE(rgb->TestChannelBit4ForMode(3));
}

TEST_F(ChannelSetTest, TheMaskIndexAnswersTrueForBitsTwoToFive)
{
    SetPtr set(new CTileChannelSet(1, COLOR_MODE_GRAY));
    EXPECT_FALSE(set->TestChannelBit0(-1));
    EXPECT_FALSE(set->TestChannelBit1(-1));
    EXPECT_TRUE(set->IsChannelSelected(-1));
    EXPECT_TRUE(set->TestChannelBit3(-1));
    EXPECT_TRUE(set->TestChannelBit4(-1));
    EXPECT_TRUE(set->TestChannelBit5(-1));
    set->SetChannelBit0(-1, true); // ignored
    set->SetChannelBit0(40, true); // ignored
    EXPECT_EQ(set->CountBit0(), 0);
}

TEST_F(ChannelSetTest, PlaneQueriesAndBitCounts)
{
    // RGB with two extra channels; channel 4 is a selected coverage channel.
    SetPtr set(new CTileChannelSet(5, COLOR_MODE_RGB));
    ASSERT_TRUE(set->EnsureAllPlanes());
    EXPECT_EQ(set->GetPlaneCount(), 5);
    ASSERT_TRUE(set->EnsureMaskPlane(255));
    EXPECT_EQ(set->GetPlaneCount(), 6);
    EXPECT_EQ(set->GetChannelOrMask(-1), set->GetMaskPlane());
    EXPECT_EQ(set->GetChannelOrMask(4), set->GetPlane(4));
    EXPECT_EQ(set->GetChannelOrMask(5), nullptr);

    CTile* planes[MAX_TILE_CHANNELS] = {};
    ASSERT_EQ(set->GetColorPlanes(planes), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(planes[c], set->GetPlane(c)) << c;
    EXPECT_EQ(planes[3], nullptr);

    int index = -7;
    EXPECT_EQ(set->FindSelectedCoverageChannel(&index), nullptr);
    EXPECT_EQ(index, -7);
    set->SetChannelBit0(3, true); // coverage but not selected
    set->SetChannelBit0(4, true);
    set->SetChannelSelected(4, true);
    EXPECT_EQ(set->FindSelectedCoverageChannel(&index), set->GetPlane(4));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(set->GetLastBit0Channel(), 4);

    struct Case
    {
        std::uint32_t word;
        int count;
    };
    // Only the low `count` bits of a word are counted.
    const Case cases[] = {{0, 0}, {0x1F, 5}, {0xFFFFFFFF, 5}, {0x20, 0}, {0x15, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(set->CountChannelBits(c.word), c.count) << std::hex << c.word;
    EXPECT_EQ(set->CountBit0(), 2);
    EXPECT_EQ(set->CountSelected(), 4);

    EXPECT_TRUE(set->AreColorChannelsSelected());
    set->SetChannelSelected(1, false);
    EXPECT_FALSE(set->AreColorChannelsSelected());

    // The six words go out and back together; the header copy takes them and the mode only.
    std::uint32_t bits[CHANNEL_BIT_WORDS];
    set->GetChannelBits(bits);
    SetPtr other(new CTileChannelSet(2, COLOR_MODE_CMYK));
    other->CopyHeader(*set);
    EXPECT_EQ(other->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(other->GetChannelCount(), 2);
    std::uint32_t copied[CHANNEL_BIT_WORDS];
    other->GetChannelBits(copied);
    for (int w = 0; w < CHANNEL_BIT_WORDS; ++w)
        EXPECT_EQ(copied[w], bits[w]) << w;
    bits[1] = 0x3;
    other->SetChannelBits(bits);
    EXPECT_TRUE(other->TestChannelBit1(0));
    EXPECT_TRUE(other->TestChannelBit1(1));
}

TEST_F(ChannelSetTest, SelectedPlanesCopyAndLocksAreAllOrNothing)
{
    SetPtr source(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(source->FillPlane(0, 10));
    ASSERT_TRUE(source->FillPlane(1, 20)); // plane 2 stays missing
    SetPtr target(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(target->FillPlane(0, 99));
    ASSERT_TRUE(target->FillPlane(1, 99));
    ASSERT_TRUE(target->FillPlane(2, 99));
    target->SetChannelSelected(0, false);
    ASSERT_TRUE(target->CopySelectedPlanes(*source));
    EXPECT_EQ(PixelOf(target->GetPlane(0), 5, 5), 99); // not selected: untouched
    EXPECT_EQ(PixelOf(target->GetPlane(1), 5, 5), 20);
    EXPECT_EQ(PixelOf(target->GetPlane(2), 5, 5), 0); // no source plane: cleared

    // A missing plane fails LockAll and leaves no lock behind.
    int locks = GetOutstandingTileLocks();
    EXPECT_EQ(source->LockAll(), 0);
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
    EXPECT_FALSE(source->GetPlane(0)->IsLocked());
    ASSERT_TRUE(target->EnsureMaskPlane(7));
    ASSERT_EQ(target->LockAll(), 1);
    EXPECT_TRUE(target->GetMaskPlane()->IsLocked());
    target->UnlockAll();
    EXPECT_EQ(GetOutstandingTileLocks(), locks);

    // Fewer channels than the mode has: no colour planes to lock.
    SetPtr shortSet(new CTileChannelSet(2, COLOR_MODE_RGB));
    ASSERT_TRUE(shortSet->EnsureAllPlanes());
    EXPECT_EQ(shortSet->LockColorPlanes(), 0);
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
    ASSERT_EQ(target->LockColorPlanes(), 1);
    EXPECT_EQ(GetOutstandingTileLocks(), locks + 3);
    target->UnlockColorPlanes();
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
}

TEST_F(ChannelSetTest, RemovingAndInsertingMoveColoursOpacitiesAndBits)
{
    SetPtr set(new CTileChannelSet(4, COLOR_MODE_RGB));
    for (int c = 0; c < 4; ++c)
    {
        set->SetChannelColor(c, CColor(c + 1, 0, 0, 0));
        set->SetChannelFlag(c, static_cast<std::uint8_t>(10 * c));
        ASSERT_TRUE(set->FillPlane(c, static_cast<std::uint8_t>(100 + c)));
    }
    set->SetChannelBit1(2, true);
    set->SetChannelBit0(3, true);
    ASSERT_TRUE(set->RemoveChannel(1));
    ASSERT_EQ(set->GetChannelCount(), 3);
    CColor color;
    set->GetChannelColor(1, &color);
    EXPECT_EQ(color.GetChannel(0), 3);
    EXPECT_EQ(set->GetChannelFlag(1), 20);
    EXPECT_EQ(set->GetPlane(1)->GetSolidValue(), 102);
    EXPECT_TRUE(set->TestChannelBit1(1));
    EXPECT_TRUE(set->TestChannelBit0(2));
    EXPECT_FALSE(set->TestChannelBit0(3));
    EXPECT_EQ(set->GetPlane(2)->GetSolidValue(), 103);

    ASSERT_TRUE(set->InsertChannel(0));
    EXPECT_EQ(set->GetChannelCount(), 4);
    EXPECT_EQ(set->GetPlane(0), nullptr);
    EXPECT_TRUE(set->TestChannelBit1(2));
    EXPECT_TRUE(set->TestChannelBit0(3));
    EXPECT_EQ(set->GetPlane(3)->GetSolidValue(), 103);
    EXPECT_EQ(set->RemoveChannel(9), 0);
    ASSERT_TRUE(set->EnsureMaskPlane(7));
    ASSERT_TRUE(set->RemoveChannel(-1));
    EXPECT_EQ(set->GetMaskPlane(), nullptr);
}

TEST_F(ChannelSetTest, TheThirtyThirdChannelIsRefusedAndChangesNothing)
{
    SetPtr set(new CTileChannelSet(MAX_TILE_CHANNELS, COLOR_MODE_GRAY));
    ASSERT_EQ(set->GetChannelCount(), MAX_TILE_CHANNELS);
    std::uint32_t before[CHANNEL_BIT_WORDS];
    set->GetChannelBits(before);
    EXPECT_EQ(set->AddChannel(), 0);
    EXPECT_EQ(set->InsertChannel(3), 0);
    std::unique_ptr<CTile> plane(new CTile);
    EXPECT_EQ(set->AddChannelWithPlane(plane.get()), 0);
    EXPECT_EQ(set->GetChannelCount(), MAX_TILE_CHANNELS);
    std::uint32_t after[CHANNEL_BIT_WORDS];
    set->GetChannelBits(after);
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        EXPECT_EQ(before[i], after[i]);
    // A set made with more channels than the limit is held at the limit.
    SetPtr big(new CTileChannelSet(40, COLOR_MODE_GRAY));
    EXPECT_EQ(big->GetChannelCount(), MAX_TILE_CHANNELS);
}

TEST_F(ChannelSetTest, AddChannelWithPlaneMakesACoverageChannel)
{
    SetPtr set(new CTileChannelSet(3, COLOR_MODE_RGB));
    CTile* plane = new CTile;
    ASSERT_TRUE(set->AddChannelWithPlane(plane));
    EXPECT_EQ(set->GetPlane(3), plane);
    EXPECT_TRUE(set->TestChannelBit0(3));
    EXPECT_FALSE(set->TestChannelBit3(3));
    EXPECT_EQ(set->GetChannelFlag(3), 255);
    EXPECT_EQ(set->GetLastBit0Channel(), 3);
    CColor color;
    set->GetChannelColor(3, &color);
    EXPECT_EQ(color, CColor());
}

TEST_F(ChannelSetTest, EffectiveMaskAvoidsCopiesWhereItCan)
{
    SetPtr set(new CTileChannelSet(4, COLOR_MODE_RGB));
    CTile* mask = nullptr;
    ASSERT_TRUE(set->GetEffectiveMask(&mask));
    EXPECT_EQ(mask, nullptr);
    ASSERT_TRUE(set->EnsureMaskPlane(200));
    ASSERT_TRUE(set->GetEffectiveMask(&mask));
    EXPECT_EQ(mask, set->GetMaskPlane());

    SetPtr channelOnly(new CTileChannelSet(4, COLOR_MODE_RGB));
    channelOnly->SetChannelBit1(3, true);
    ASSERT_TRUE(channelOnly->GetEffectiveMask(&mask));
    ASSERT_NE(mask, nullptr); // a mask channel not made yet selects nothing
    EXPECT_EQ(mask, channelOnly->GetPlane(3));
    EXPECT_TRUE(mask->IsSolidZero());

    set->SetChannelBit1(3, true);
    ASSERT_TRUE(set->FillPlane(3, 100));
    ASSERT_TRUE(set->GetEffectiveMask(&mask));
    EXPECT_EQ(mask, GetMaskWorkTile());
    EXPECT_EQ(PixelOf(mask, 40, 40), ProductOf(200, 100));

    ASSERT_TRUE(set->GetEffectiveMaskInRect(CIntRect(0, 0, 2, 2), &mask));
    EXPECT_EQ(mask, GetMaskWorkTile());
    EXPECT_EQ(PixelOf(mask, 1, 1), ProductOf(200, 100));
}

TEST_F(ChannelSetTest, TheMaskStandsForTheSelectionColour)
{
    SetSelectionColorOpacity(77);
    SetSelectionColor(CColor(255, 0, 0, 0), COLOR_MODE_RGB);
    SetPtr cmyk(new CTileChannelSet(4, COLOR_MODE_CMYK));
    EXPECT_EQ(cmyk->GetChannelFlag(-1), 77);
    CColor color;
    cmyk->GetChannelColor(-1, &color);
    CColor expected;
    ConvertColor(COLOR_MODE_RGB, CColor(255, 0, 0, 0), COLOR_MODE_CMYK, &expected);
    EXPECT_EQ(color, expected);
    SetPtr rgb(new CTileChannelSet(3, COLOR_MODE_RGB));
    rgb->GetChannelColor(-1, &color);
    EXPECT_EQ(color, CColor(255, 0, 0, 0));
}

TEST_F(ChannelSetTest, CloneAndCopyChannelsCopyEverythingButTheCoverage)
{
    SetPtr set(new CTileChannelSet(2, COLOR_MODE_GRAY));
    ASSERT_TRUE(set->FillPlane(0, 5));
    ASSERT_TRUE(set->EnsureMaskPlane(9));
    ASSERT_TRUE(set->EnsureCoveragePlane());
    set->SetChannelColor(1, CColor(1, 2, 3, 4));
    set->SetChannelBit1(1, true);
    SetPtr copy(set->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPlane(0)->GetSolidValue(), 5);
    ASSERT_NE(copy->GetPlane(1), nullptr);
    EXPECT_TRUE(copy->GetPlane(1)->IsSolidZero());
    EXPECT_EQ(copy->GetMaskPlane()->GetSolidValue(), 9);
    EXPECT_EQ(copy->GetCoveragePlane(), nullptr);
    EXPECT_TRUE(copy->TestChannelBit1(1));
    CColor color;
    copy->GetChannelColor(1, &color);
    EXPECT_EQ(color, CColor(1, 2, 3, 4));

    SetPtr plain(new CTileChannelSet(2, COLOR_MODE_GRAY));
    ASSERT_TRUE(copy->CopyChannels(*plain));
    EXPECT_EQ(copy->GetMaskPlane(), nullptr);
    EXPECT_TRUE(copy->GetPlane(0)->IsSolidZero());
}

TEST_F(ChannelSetTest, ShiftedCopiesShiftEveryPlaneAndTheMask)
{
    SetPtr first(new CTileChannelSet(1, COLOR_MODE_GRAY));
    SetPtr second(new CTileChannelSet(1, COLOR_MODE_GRAY));
    ASSERT_TRUE(first->FillPlane(0, 1));
    ASSERT_TRUE(second->FillPlane(0, 2));
    ASSERT_TRUE(first->EnsureMaskPlane(10));
    ASSERT_TRUE(second->EnsureMaskPlane(20));
    SetPtr shifted(first->ShiftedCopyHorizontal(second.get(), 100));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(PixelOf(shifted->GetPlane(0), 27, 0), 2);
    EXPECT_EQ(PixelOf(shifted->GetPlane(0), 28, 0), 1);
    EXPECT_EQ(PixelOf(shifted->GetMaskPlane(), 27, 0), 20);
    SetPtr vertical(first->ShiftedCopyVertical(nullptr, 128));
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->GetPlane(0)->GetSolidValue(), 1);
}

TEST_F(ChannelSetTest, AStoredSetComesBackWithItsHolesAndItsMask)
{
    SetPtr set(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(set->FillPlane(0, 44));
    ASSERT_TRUE(set->EnsurePlane(2));
    SetPixel(set->GetPlane(2), 3, 4, 99);
    ASSERT_TRUE(set->EnsureMaskPlane(255));
    set->SetChannelColor(2, CColor(7, 8, 9, 10));
    set->SetChannelFlag(1, 66);
    set->SetChannelBit5(1, false);
    int file = OpenScratch("set", OPEN_UPDATE);
    ASSERT_TRUE(set->Write(file));
    long end = 0;
    ASSERT_TRUE(FileTell(file, &end));
    // 8 + 24 header, 3 x (8 + 1 + 4) attributes, two raw planes and the raw mask.
    EXPECT_EQ(end, 32 + 3 * 13 + 4 + 3 * (1 + TILE_BLOCK_BYTES));
    ASSERT_TRUE(FileSeek(file, 0, SEEK_FROM_START));
    SetPtr back(CTileChannelSet::Read(file));
    FileClose(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetChannelCount(), 3);
    EXPECT_EQ(back->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(back->GetPlane(1), nullptr);
    // The solid plane was written raw and comes back resident, and collapses when evicted.
    ASSERT_NE(back->GetPlane(0), nullptr);
    EXPECT_FALSE(back->GetPlane(0)->IsSolid());
    EXPECT_EQ(PixelOf(back->GetPlane(0), 100, 100), 44);
    ASSERT_TRUE(back->CollapseUniformPlanes());
    EXPECT_TRUE(back->GetPlane(0)->IsSolid());
    EXPECT_EQ(PixelOf(back->GetPlane(2), 3, 4), 99);
    EXPECT_EQ(PixelOf(back->GetMaskPlane(), 0, 0), 255);
    CColor color;
    back->GetChannelColor(2, &color);
    EXPECT_EQ(color, CColor(7, 8, 9, 10));
    EXPECT_EQ(back->GetChannelFlag(1), 66);
    EXPECT_FALSE(back->TestChannelBit5(1));
    EXPECT_TRUE(back->TestChannelBit5(0));
}

TEST_F(ChannelSetTest, StoredColoursAreBoundToTheSetsModeAndConvertSafely)
{
    struct Case
    {
        int mode;
        CColor stored;
        CColor read;
    } cases[] = {
        {COLOR_MODE_RGB, CColor(510, 0, 0, 0), CColor(255, 0, 0, 0)},
        {COLOR_MODE_CMYK, CColor(300, 256, 1, 65535), CColor(255, 255, 1, 255)},
        {COLOR_MODE_HLS, CColor(65535, 510, 7, 0), CColor(65535, 510, 7, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SetPtr set(new CTileChannelSet(GetModeChannelCount(c.mode) + 1, c.mode));
        set->SetChannelColor(GetModeChannelCount(c.mode), c.stored);
        int file = OpenScratch("colours", OPEN_UPDATE);
        ASSERT_TRUE(set->Write(file));
        ASSERT_TRUE(FileSeek(file, 0, SEEK_FROM_START));
        SetPtr back(CTileChannelSet::Read(file));
        FileClose(file);
        ASSERT_TRUE(back);
        CColor color;
        back->GetChannelColor(GetModeChannelCount(c.mode), &color);
        EXPECT_EQ(color, c.read);
        // Into every other mode, as a mode conversion of the document would.
        for (int target = 0; target < COLOR_MODE_INDEXED; ++target)
        {
            SetPtr converted(back->Clone());
            ASSERT_TRUE(converted);
            converted->SetColorMode(target);
            converted->ConvertChannelColors(c.mode);
        }
    }
}

TEST_F(ChannelSetTest, DamagedSetsAreRefusedWithoutLeaks)
{
    // A good record to cut and to spoil.
    SetPtr set(new CTileChannelSet(2, COLOR_MODE_GRAY));
    ASSERT_TRUE(set->FillPlane(1, 3));
    int file = OpenScratch("good", OPEN_UPDATE);
    ASSERT_TRUE(set->Write(file));
    FileClose(file);
    const kiln_test::Bytes good = kiln_test::ReadFileBytes(m_scratch.File("good"));
    ASSERT_FALSE(good.empty());

    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"count 33", kiln_test::WithInt32At(good, 0, 33)},
        {"count -1", kiln_test::WithInt32At(good, 0, -1)},
        {"count huge", kiln_test::WithInt32At(good, 0, 0x7FFFFFFF)},
        {"mode 10", kiln_test::WithInt32At(good, 4, 10)},
        {"mode -1", kiln_test::WithInt32At(good, 4, -1)},
        {"presence 2", kiln_test::WithInt32At(good, 32 + 9, 2)},
        {"mask presence 7", kiln_test::WithInt32At(good, good.size() - 4, 7)},
    };
    for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(8), std::size_t(31),
                            std::size_t(40), std::size_t(60), good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), kiln_test::Prefix(good, cut)});
    FreeSpareTileBlocks();
    int live = g_liveBlocks;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int out = OpenScratch("bad", OPEN_CREATE);
        if (!c.bytes.empty())
        {
            ASSERT_TRUE(FileWrite(out, c.bytes.data(), static_cast<long>(c.bytes.size())));
        }
        FileClose(out);
        int in = OpenScratch("bad", OPEN_READ);
        EXPECT_EQ(CTileChannelSet::Read(in), nullptr);
        FileClose(in);
        FreeSpareTileBlocks();
        EXPECT_EQ(g_liveBlocks, live);
    }
    EXPECT_EQ(CTileChannelSet::CreateFromFile(NO_FILE, 33, 0), nullptr);
    EXPECT_EQ(CTileChannelSet::CreateFromFile(NO_FILE, 1, 12), nullptr);
}

TEST_F(ChannelSetTest, PlanesOpenedInPlaceStayCleanAndFileBacked)
{
    SetPtr set(new CTileChannelSet(2, COLOR_MODE_GRAY));
    ASSERT_TRUE(set->FillPlane(0, 12));
    ASSERT_TRUE(set->EnsurePlane(1));
    SetPixel(set->GetPlane(1), 5, 5, 200);
    int file = OpenScratch("planes", OPEN_UPDATE);
    ASSERT_TRUE(set->WritePlanes(file, 1));
    ASSERT_TRUE(FileSeek(file, 0, SEEK_FROM_START));
    SetPtr opened(CTileChannelSet::CreateFromFile(file, 2, COLOR_MODE_GRAY));
    ASSERT_TRUE(opened);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_TRUE(opened->GetPlane(c)->IsFileBacked());
        EXPECT_FALSE(opened->GetPlane(c)->IsDirty());
    }
    EXPECT_EQ(PixelOf(opened->GetPlane(0), 9, 9), 12);
    EXPECT_EQ(PixelOf(opened->GetPlane(1), 5, 5), 200);
    ASSERT_TRUE(opened->DetachFromFile());
    EXPECT_FALSE(opened->GetPlane(1)->IsFileBacked());
    FileClose(file);
    // A plane that is missing cannot be written.
    SetPtr holes(new CTileChannelSet(2, COLOR_MODE_GRAY));
    int other = OpenScratch("holes", OPEN_UPDATE);
    EXPECT_EQ(holes->WritePlanes(other, 0), 0);
    FileClose(other);
}

TEST_F(ChannelSetTest, IndexedConversionUsesTheShortcutAndHalfTheError)
{
    CColorTable table;
    table.Clear();
    table.SetEntry(0, 0, 0, 0);
    table.SetEntry(1, 255, 255, 255);
    table.SetEntry(2, 103, 103, 103);
    SetPtr set(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(set->EnsureAllPlanes());
    for (int c = 0; c < 3; ++c)
    {
        ASSERT_TRUE(set->GetPlane(c)->Lock());
        std::fill(set->GetPlane(c)->GetData(), set->GetPlane(c)->GetData() + TILE_BLOCK_BYTES, 0);
        set->GetPlane(c)->SetPixel(0, 0, 255);
        set->GetPlane(c)->SetPixel(0, 1, 100); // nearest entry 2 (103): error -3
        set->GetPlane(c)->SetPixel(1, 1, 50);
        set->GetPlane(c)->SetPixel(0, 2, 50);
        set->GetPlane(c)->MarkDirty();
        set->GetPlane(c)->Unlock();
    }
    std::vector<std::uint8_t> cache(INDEX_CACHE_ENTRIES), known(INDEX_CACHE_ENTRIES);
    std::vector<int> carryStore(3 * RIGHT_CARRY_ENTRIES + 3 * BOTTOM_CARRY_ENTRIES, 99);
    int* carries[6];
    for (int i = 0; i < 3; ++i)
    {
        carries[i] = carryStore.data() + i * RIGHT_CARRY_ENTRIES;
        carries[3 + i] = carryStore.data() + 3 * RIGHT_CARRY_ENTRIES + i * BOTTOM_CARRY_ENTRIES;
    }
    CIntRect rect(0, 0, 2, 3);
    ASSERT_TRUE(set->ConvertToIndexed(cache.data(), known.data(), rect, carries, table));
    EXPECT_EQ(set->GetColorMode(), COLOR_MODE_INDEXED);
    ASSERT_EQ(set->GetChannelCount(), 1);
    CTile* index = set->GetPlane(0);
    EXPECT_EQ(PixelOf(index, 0, 0), 1);
    // White took the shortcut: nothing was looked up for its key.
    EXPECT_EQ(known[(31 << 10) | (31 << 5) | 31], 0);
    EXPECT_EQ(PixelOf(index, 0, 1), 2);
    // -3 / 2 = -1 went right (50 -> 49) and down (50 -> 49) before those pixels were indexed.
    int key49 = ((49 >> 3) << 10) | ((49 >> 3) << 5) | (49 >> 3);
    EXPECT_EQ(known[key49], 1);
    // Carries of the last column and row were stored, the diagonal share stays 0.
    EXPECT_EQ(carries[0][128], 0);
    EXPECT_NE(carries[3][0], 99);
}

TEST_F(ChannelSetTest, ConversionFromIndexedExpandsThroughTheTable)
{
    CColorTable table;
    table.Clear();
    table.SetEntry(5, 200, 100, 50);
    SetPtr set(new CTileChannelSet(1, COLOR_MODE_INDEXED));
    ASSERT_TRUE(set->FillPlane(0, 5));
    ASSERT_TRUE(set->ConvertFromIndexed(CIntRect(0, 0, 128, 128), table, COLOR_MODE_RGB));
    EXPECT_EQ(set->GetColorMode(), COLOR_MODE_RGB);
    ASSERT_EQ(set->GetChannelCount(), 3);
    EXPECT_EQ(PixelOf(set->GetPlane(0), 1, 1), 200);
    EXPECT_EQ(PixelOf(set->GetPlane(1), 1, 1), 100);
    EXPECT_EQ(PixelOf(set->GetPlane(2), 1, 1), 50);
    EXPECT_TRUE(set->IsChannelSelected(2));

    SetPtr gray(new CTileChannelSet(2, COLOR_MODE_INDEXED));
    ASSERT_TRUE(gray->FillPlane(0, 5));
    ASSERT_TRUE(gray->FillPlane(1, 77));
    ASSERT_TRUE(gray->ConvertFromIndexed(CIntRect(0, 0, 128, 128), table, COLOR_MODE_GRAY));
    ASSERT_EQ(gray->GetChannelCount(), 2);
    EXPECT_EQ(PixelOf(gray->GetPlane(0), 0, 0), (30 * 200 + 59 * 100 + 11 * 50) / 100);
    EXPECT_EQ(PixelOf(gray->GetPlane(1), 0, 0), 77);
    EXPECT_EQ(gray->ConvertFromIndexed(CIntRect(0, 0, 1, 1), table, COLOR_MODE_HLS), 0);
}

TEST_F(ChannelSetTest, AveragesAndHistogramsReadTheColourPlanes)
{
    SetPtr set(new CTileChannelSet(3, COLOR_MODE_RGB));
    ASSERT_TRUE(set->FillPlane(0, 10));
    ASSERT_TRUE(set->FillPlane(1, 20));
    ASSERT_TRUE(set->EnsurePlane(2));
    SetPixel(set->GetPlane(2), 0, 0, 40);
    CColor average;
    // Sample size 2 at the corner: the four pixels (0..1, 0..1) lie in the tile.
    ASSERT_TRUE(set->AverageColorAt(CIntPoint(0, 0), &average, 2, nullptr));
    EXPECT_EQ(average, CColor(10, 20, 10, 0));

    std::vector<std::uint32_t> bins(2 * 32768, 0);
    ASSERT_TRUE(set->AddToColorHistogram(bins.data(), CIntRect(0, 0, 2, 1)));
    int bin = ((40 >> 3) << 10) | ((20 >> 3) << 5) | (10 >> 3);
    EXPECT_EQ(bins[2 * bin + 1], 1u);
    EXPECT_EQ(bins[2 * (((0 >> 3) << 10) | ((20 >> 3) << 5) | (10 >> 3)) + 1], 1u);
    EXPECT_EQ(bins[2 * bin], 0u);

    CColorTable table;
    table.Clear();
    table.SetEntry(3, 1, 2, 3);
    SetPtr indexed(new CTileChannelSet(1, COLOR_MODE_INDEXED));
    ASSERT_TRUE(indexed->FillPlane(0, 3));
    ASSERT_TRUE(indexed->AverageColorAt(CIntPoint(5, 5), &average, 5, &table));
    EXPECT_EQ(average, CColor(1, 2, 3, 0));
}

TEST_F(ChannelSetTest, ModeConversionGivesEveryChannelAColourOfTheNewMode)
{
    SetPtr set(new CTileChannelSet(6, COLOR_MODE_RGB));
    set->SetChannelColor(4, MakeBlackColor(COLOR_MODE_RGB));
    set->SetChannelColor(5, CColor(200, 100, 50, 0));
    set->SetColorMode(COLOR_MODE_CMYK);
    set->ConvertChannelColors(COLOR_MODE_RGB);
    CColor color;
    set->GetChannelColor(3, &color); // now a colour channel: the mode's fourth unit colour
    EXPECT_EQ(color, CColor(0, 0, 0, 255));
    set->GetChannelColor(0, &color);
    EXPECT_EQ(color, CColor(255, 0, 0, 0));
    set->GetChannelColor(4, &color); // black of RGB becomes black of CMYK
    EXPECT_EQ(color, MakeBlackColor(COLOR_MODE_CMYK));
    set->GetChannelColor(5, &color);
    CColor expected;
    ConvertColor(COLOR_MODE_RGB, CColor(200, 100, 50, 0), COLOR_MODE_CMYK, &expected);
    EXPECT_EQ(color, expected);

    SetPtr back(new CTileChannelSet(2, COLOR_MODE_CMYK));
    back->SetChannelColor(1, MakeWhiteColor(COLOR_MODE_CMYK));
    back->SetColorMode(COLOR_MODE_GRAY);
    back->ConvertChannelColors(COLOR_MODE_CMYK);
    back->GetChannelColor(1, &color); // white of CMYK becomes the grey default, white
    EXPECT_EQ(color, MakeWhiteColor(COLOR_MODE_GRAY));
}

// The four contrast tables as the formulas give them, in rows of their own.
struct CComputedContrastTables
{
    std::vector<std::uint8_t> m_rows = std::vector<std::uint8_t>(4 * 256 * 256);
    std::uint8_t* m_pointers[4][256];
    std::uint8_t** m_tables[4];

    CComputedContrastTables()
    {
        for (int t = 0; t < 4; ++t)
        {
            for (int r = 0; r < 256; ++r)
                m_pointers[t][r] = m_rows.data() + (t * 256 + r) * 256;
            m_tables[t] = m_pointers[t];
        }
        ComputeContrastTables(m_tables);
    }
};

TEST_F(ChannelSetTest, ContrastTablesFollowTheirFormulasAndTheFileForm)
{
    CComputedContrastTables computed;
    std::uint8_t** const* tables = computed.m_tables;
    for (int t = 0; t < 4; ++t)
        for (int j = 0; j < 256; ++j)
            EXPECT_NEAR(tables[t][0][j], j, 1) << "table " << t << " column " << j;
    // Darken grows with the row; lighten the other way; the ends stay put.
    EXPECT_LT(tables[0][255][128], tables[0][0][128]);
    EXPECT_GT(tables[1][255][128], tables[1][0][128]);
    EXPECT_EQ(tables[0][255][255], 255);
    EXPECT_EQ(tables[1][200][0], 0);
    EXPECT_LT(tables[2][255][64], 64);   // raise contrast darkens the lower half
    EXPECT_GT(tables[2][255][192], 192); // and lightens the upper one
    EXPECT_GT(tables[3][255][64], 64);
    // Worked values of the formulas (base 2.718, truncated, capped at 255).
    struct Worked
    {
        int table, row, column, value;
    };
    const Worked worked[] = {
        {0, 255, 128, 39},                      // 255 (128/255)^2.718 = 39.17
        {1, 255, 128, 197},                     // 255 (128/255)^(1/2.718) = 197.88
        {2, 255, 64, 19},                       // 128 (1/2)^2.718 = 19.45
        {2, 255, 192, 227},                     // 128 + 128 (1/2)^(1/2.718) = 227.19
        {3, 255, 64, 99},                       // the exponents exchanged
        {3, 255, 192, 147}, {0, 100, 200, 177}, // 255 (200/255)^(2.718^(100/255)) = 177.98
        {1, 30, 10, 14},                        // 255 (10/255)^(2.718^(-30/255)) = 14.33
        {2, 128, 255, 255},                     // 255.39 capped
        {3, 0, 127, 127},
    };
    for (const Worked& w : worked)
        EXPECT_EQ(tables[w.table][w.row][w.column], w.value)
            << "table " << w.table << " row " << w.row << " column " << w.column;

    std::vector<std::uint8_t> bytes(CONTRAST_TABLE_FILE_BYTES);
    PackContrastTables(tables, bytes.data());
    EXPECT_EQ(bytes[256 * 4 * 7 + 256 * 2 + 100], tables[2][7][100]);
    std::string path = m_scratch.File("Contrast.tbl");
    ASSERT_TRUE(kiln_test::WriteFileBytes(path, bytes));
    ASSERT_TRUE(LoadContrastTablesFrom(path.c_str()));
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(GetContrastTable(t)[200][17], tables[t][200][17]);

    // A short file fails and leaves no tables behind.
    ASSERT_TRUE(kiln_test::WriteFileBytes(path, kiln_test::Prefix(bytes, 1000)));
    EXPECT_FALSE(LoadContrastTablesFrom(path.c_str()));
    EXPECT_EQ(GetContrastTable(0), nullptr);
    SaveSelectionColorAndFreeTables();
}

TEST_F(ChannelSetTest, AMissingContrastFileStopsTheStartWithItsMessage)
{
    // The test program has no resource folder beside it.
    EXPECT_FALSE(StartContrastTables());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Cannot read Contrast.tbl file.");
}

TEST_F(ChannelSetTest, TheGeneratedContrastFileHoldsTheFormulas)
{
    std::string path = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/brushes/Contrast.tbl";
    if (!kiln_test::FileExists(path))
        GTEST_SKIP() << "no generated " << path;
    const kiln_test::Bytes file = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(CONTRAST_TABLE_FILE_BYTES));
    CComputedContrastTables computed;
    std::uint8_t** const* tables = computed.m_tables;
    std::vector<std::uint8_t> bytes(CONTRAST_TABLE_FILE_BYTES);
    PackContrastTables(tables, bytes.data());
    EXPECT_TRUE(bytes == file);
}

// The file against what the four curves must be, whatever computes them: 256 rows of the four
// tables in turn, each row 256 bytes; row 0 changes nothing, every row rises from 0, shading
// darkens or lightens more with each row, contrast keeps the middle and moves both halves apart
// (raise) or together (lower).
TEST_F(ChannelSetTest, TheGeneratedContrastFileHasTheShapeOfItsFourCurves)
{
    const std::string path =
        std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/brushes/Contrast.tbl";
    if (!kiln_test::FileExists(path))
        GTEST_SKIP() << "no generated " << path;
    const kiln_test::Bytes file = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(file.size(), 4u * 256u * 256u);
    auto at = [&](int table, int row, int j)
    { return static_cast<int>(file[static_cast<std::size_t>((row * 4 + table) * 256 + j)]); };
    enum
    {
        DARKEN,
        LIGHTEN,
        RAISE,
        LOWER
    };
    int faults = 0;
    for (int row = 0; row < 256; ++row)
        for (int j = 0; j < 256; ++j)
        {
            for (int t = 0; t < 4; ++t)
            {
                faults += row == 0 && at(t, row, j) != j;
                faults += j == 0 && at(t, row, j) != 0;
                faults += j > 0 && at(t, row, j) < at(t, row, j - 1);
            }
            faults += at(DARKEN, row, j) > j || at(LIGHTEN, row, j) < j;
            faults += at(DARKEN, row, 255) != 255 || at(LIGHTEN, row, 255) != 255;
            if (row > 0)
                faults += at(DARKEN, row, j) > at(DARKEN, row - 1, j) ||
                          at(LIGHTEN, row, j) < at(LIGHTEN, row - 1, j);
            faults += at(RAISE, row, 128) != 128 || at(LOWER, row, 128) != 128;
            faults += j < 128 ? at(RAISE, row, j) > j || at(LOWER, row, j) < j
                              : at(RAISE, row, j) < j || at(LOWER, row, j) > j;
        }
    EXPECT_EQ(faults, 0);
    // The steepest rows bend far: a mid-gray darkens below 64 and lightens above 192.
    EXPECT_LT(at(DARKEN, 255, 128), 64);
    EXPECT_GT(at(LIGHTEN, 255, 128), 192);
}

TEST_F(ChannelSetTest, SelectionColourSettingsRoundTrip)
{
    SetSelectionColor(CColor(1, 2, 3, 4), COLOR_MODE_CMYK);
    SetSelectionColorOpacity(200);
    SaveSelectionColorAndFreeTables();
    SetSelectionColor(CColor(), COLOR_MODE_RGB);
    SetSelectionColorOpacity(0);
    std::string path = m_scratch.File("none.tbl");
    EXPECT_FALSE(LoadContrastTablesFrom(path.c_str())); // the settings are read first
    CColor color;
    GetSelectionColor(&color);
    EXPECT_EQ(color, CColor(1, 2, 3, 4));
    EXPECT_EQ(GetSelectionColorModel(), COLOR_MODE_CMYK);
    EXPECT_EQ(GetSelectionColorOpacity(), 200);
    // Back to the defaults for the other tests.
    SetSelectionColor(CColor(255, 0, 0, 0), COLOR_MODE_RGB);
    SetSelectionColorOpacity(128);
    SaveSelectionColorAndFreeTables();
}

} // namespace
