// CTileChannelSet: the channels of one tile position in one state (up to 32 channel planes, a
// mask plane and a coverage plane, each channel with a display colour, an opacity and six bits),
// and the start-up resources beside it: the selection colour and the contrast tables.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/tiles/tile.h"

#include <cstdint>

class CColorTable;

constexpr int MAX_TILE_CHANNELS = 32;
constexpr int CHANNEL_BIT_WORDS = 6;

// The six per-channel bits.
constexpr int CHANNEL_BIT_COVERAGE = 0;
constexpr int CHANNEL_BIT_MASK = 1;
constexpr int CHANNEL_BIT_SELECTED = 2;
constexpr int CHANNEL_BIT_SHOWN = 3;
constexpr int CHANNEL_BIT_POLARITY = 4;
constexpr int CHANNEL_BIT_STORED = 5;

// The index cache of an indexed conversion: 32,768 entries of 5 bits per colour channel.
constexpr int INDEX_CACHE_ENTRIES = 32768;
// The carries of an indexed conversion: three right-edge arrays (R, G, B) of 129 ints, entry
// 128 the diagonal share, then three bottom-edge arrays of 128 ints.
constexpr int RIGHT_CARRY_ENTRIES = 129;
constexpr int BOTTOM_CARRY_ENTRIES = 128;

class CTileChannelSet : public CCountedAllocation
{
public:
    static void* operator new(std::size_t size) noexcept { return AllocTileRecord(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        FreeTileRecord(block, size);
    }

    CTileChannelSet(int count, int colorMode);
    ~CTileChannelSet();
    CTileChannelSet(const CTileChannelSet&) = delete;
    CTileChannelSet& operator=(const CTileChannelSet&) = delete;

    bool IsValid() const { return m_colors && m_flags && m_planes; }

    // Structure; each leaves the set as it was when it fails.
    int AddChannel();
    int AddChannelWithPlane(CTile* tile);
    int InsertChannel(int index);
    int RemoveChannel(int index);
    void DeleteMask();
    void DeletePlanes();
    int EnsurePlane(int index);
    int EnsureAllPlanes();
    int EnsureMaskPlane(std::uint8_t value);
    int EnsureCoveragePlane();
    void SetColorMode(int colorMode) { m_mode = colorMode; }
    void SetPlane(int index, CTile* tile);
    int FillPlane(int index, std::uint8_t value);
    void CopyHeader(const CTileChannelSet& source);
    int CopyChannels(const CTileChannelSet& source);
    int CopySelectedPlanes(const CTileChannelSet& source);
    CTileChannelSet* Clone() const;
    // Bit 0 of flags set: destroys the set with everything it holds and frees it; clear: empties
    // it of its planes and mask and leaves it. The set's address either way.
    static CTileChannelSet* Delete(CTileChannelSet* set, int flags);
    CTileChannelSet* ShiftedCopyHorizontal(const CTileChannelSet* second, int a) const;
    CTileChannelSet* ShiftedCopyVertical(const CTileChannelSet* second, int a) const;
    int DetachFromFile();
    void ConvertChannelColors(int oldMode);

    // Queries. Bit tests of a channel index below 0 (the mask) answer true for bits 2 to 5.
    int GetChannelCount() const { return m_count; }
    int GetColorMode() const { return m_mode; }
    int GetPlaneCount() const { return m_count + (m_mask ? 1 : 0); }
    CTile* GetPlane(int index) const;
    CTile* GetChannelOrMask(int index) const;
    CTile* GetMaskPlane() const { return m_mask; }
    CTile* GetCoveragePlane() const { return m_coverage; }
    int GetColorPlanes(CTile** planes) const;
    void GetChannelBits(std::uint32_t bits[CHANNEL_BIT_WORDS]) const;
    void SetChannelBits(const std::uint32_t bits[CHANNEL_BIT_WORDS]);
    bool TestChannelBit(int bit, int index) const;
    void SetChannelBit(int bit, int index, bool on);
    bool TestChannelBit0(int index) const { return TestChannelBit(0, index); }
    bool TestChannelBit1(int index) const { return TestChannelBit(1, index); }
    bool IsChannelSelected(int index) const { return TestChannelBit(2, index); }
    bool TestChannelBit3(int index) const { return TestChannelBit(3, index); }
    bool TestChannelBit4(int index) const { return TestChannelBit(4, index); }
    bool TestChannelBit4ForMode(int index) const;
    bool TestChannelBit5(int index) const { return TestChannelBit(5, index); }
    void SetChannelBit0(int index, bool on) { SetChannelBit(0, index, on); }
    void SetChannelBit1(int index, bool on) { SetChannelBit(1, index, on); }
    void SetChannelSelected(int index, bool on) { SetChannelBit(2, index, on); }
    void SetChannelBit3(int index, bool on) { SetChannelBit(3, index, on); }
    void SetChannelBit4(int index, bool on) { SetChannelBit(4, index, on); }
    void SetChannelBit5(int index, bool on) { SetChannelBit(5, index, on); }
    int CountChannelBits(std::uint32_t word) const;
    int CountBit0() const { return CountChannelBits(m_channelBits[0]); }
    int CountBit1() const { return CountChannelBits(m_channelBits[1]); }
    int CountSelected() const { return CountChannelBits(m_channelBits[2]); }
    int CountBit3() const { return CountChannelBits(m_channelBits[3]); }
    int GetLastBit0Channel() const;
    bool AreColorChannelsSelected() const;
    CTile* FindSelectedCoverageChannel(int* index) const;
    void GetChannelColor(int index, CColor* color) const;
    void SetChannelColor(int index, const CColor& color);
    std::uint8_t GetChannelFlag(int index) const;
    void SetChannelFlag(int index, std::uint8_t flag);

    // Whole-set pixel work.
    int FlipHorizontal();
    int FlipVertical();
    int Rotate90(bool clockwise);
    void ClearCoveragePlane();
    void MarkAllDirty();
    int LockAll();
    void UnlockAll();
    int LockColorPlanes();
    void UnlockColorPlanes();
    int CollapseUniformPlanes();

    // Derived pixels.
    int GetEffectiveMask(CTile** mask);
    int GetEffectiveMaskInRect(const CIntRect& rect, CTile** mask);
    int AverageColorAt(CIntPoint point, CColor* color, int sampleSize,
                       const CColorTable* colorTable) const;
    // bins: 32,768 bins of two 32-bit fields; the second counts.
    int AddToColorHistogram(std::uint32_t* bins, const CIntRect& rect) const;
    int ConvertToIndexed(std::uint8_t* indexCache, std::uint8_t* knownFlags, const CIntRect& rect,
                         int* const carries[6], const CColorTable& colorTable);
    int ApplyRightCarry(int* const carries[3]);
    int ApplyBottomCarry(int* const carries[3]);
    int ApplyCornerCarry(int* const carries[3]);
    int ConvertFromIndexed(const CIntRect& rect, const CColorTable& colorTable, int targetMode);

    // Storage in the channel-set stream form.
    int Write(int file);
    static CTileChannelSet* Read(int file);
    int WritePlanes(int file, int packFlag);
    static CTileChannelSet* CreateFromFile(int file, int count, int colorMode);

private:
    void InitChannel(int index);
    int Resize(int newCount, int gapAt, int removeAt);
    CTileChannelSet* ShiftedCopy(const CTileChannelSet* second, int a, bool horizontal) const;

    std::int32_t m_count;
    std::int32_t m_mode;
    std::uint32_t m_channelBits[CHANNEL_BIT_WORDS];
    CColor* m_colors;
    std::uint8_t* m_flags;
    CTile** m_planes;
    CTile* m_mask;
    CTile* m_coverage;
};

// The selection colour (standing in for channel -1, the mask) and the contrast tables of the
// current tile memory (contrast_tables.h).
// Table t of the four, 256 rows of 256 bytes: Shading darken and lighten, Contrast raise and
// lower; null while they are not loaded.
std::uint8_t* const* GetContrastTable(int t);

constexpr long CONTRAST_TABLE_FILE_BYTES = 262144;

int LoadContrastTables();
// The same from a named file.
int LoadContrastTablesFrom(const char* path);
void SaveSelectionColorAndFreeTables();
// Fills four tables of 256 rows of 256 bytes by the formulas.
void ComputeContrastTables(std::uint8_t** const tables[4]);
// The file form of four tables: for each row, 256 bytes of each table in turn.
void PackContrastTables(std::uint8_t** const tables[4], std::uint8_t* fileBytes);

void GetSelectionColor(CColor* color);
void GetSelectionColorInMode(CColor* color, int colorMode);
int GetSelectionColorModel();
std::uint8_t GetSelectionColorOpacity();
void SetSelectionColor(const CColor& color, int colorMode);
void SetSelectionColorOpacity(std::uint8_t opacity);
