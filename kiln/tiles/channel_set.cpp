#include "kiln/tiles/channel_set.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/pointer_list.h"

#include <algorithm>
#include <bit>

namespace
{

// The colours, planes and flags of the channels share one block: a channel set exists for every
// state of every tile position, so each separate heap block would cost its header and rounding
// that many times. Colours hold no resources, so the block is freed without destroying them.
std::size_t ChannelArrayBytes(int n)
{
    return (sizeof(CColor) + sizeof(CTile*) + 1) * static_cast<std::size_t>(n);
}

CColor* AllocChannelArrays(int n, CTile*** planes, std::uint8_t** flags)
{
    void* block = AllocTileRecord(ChannelArrayBytes(n));
    if (!block)
        return nullptr;
    auto* colors = static_cast<CColor*>(block);
    for (int i = 0; i < n; ++i)
        new (colors + i) CColor();
    *planes = reinterpret_cast<CTile**>(colors + n);
    *flags = reinterpret_cast<std::uint8_t*>(*planes + n);
    return colors;
}

// The planes follow the colours, so the entry count needs no field of its own.
void FreeChannelArrays(CColor* colors, CTile** planes)
{
    if (!colors)
        return;
    auto n = static_cast<int>((reinterpret_cast<char*>(planes) - reinterpret_cast<char*>(colors)) /
                              static_cast<std::ptrdiff_t>(sizeof(CColor)));
    FreeTileRecord(colors, ChannelArrayBytes(n));
}

std::uint32_t LowBits(int n)
{
    return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
}

// The bits of a word with a clear bit opened at index (the bits from index move up by one).
std::uint32_t OpenBit(std::uint32_t word, int index)
{
    std::uint64_t w = word;
    std::uint64_t low = w & ((1ull << index) - 1ull);
    std::uint64_t high = (w >> index) << (index + 1);
    return static_cast<std::uint32_t>(low | high);
}

// The bits of a word with the bit at index taken out (the bits above move down by one).
std::uint32_t CloseBit(std::uint32_t word, int index)
{
    std::uint64_t w = word;
    std::uint64_t low = w & ((1ull << index) - 1ull);
    std::uint64_t high = (w >> (index + 1)) << index;
    return static_cast<std::uint32_t>(low | high);
}

CColor ModeListColor(int mode, int index)
{
    CPointerList* list = GetColorListForMode(mode);
    if (list && index >= 0 && index < list->GetCount())
        if (CColor* color = list->GetEntryAt<CColor>(index))
            return *color;
    return CColor();
}

CColor DefaultAdditionalColor(int mode)
{
    return mode == COLOR_MODE_CMYK ? MakeBlackColor(mode) : MakeWhiteColor(mode);
}

void DeleteTile(CTile*& tile)
{
    if (tile)
    {
        tile->Delete(1);
        tile = nullptr;
    }
}

bool ReadPresence(int file, bool* present)
{
    std::int32_t flag = 0;
    if (!FileReadInt32(file, &flag, ORDER_LITTLE_ENDIAN))
        return false;
    // Only the two values the writer makes are accepted.
    if (flag != 0 && flag != 1)
        return false;
    *present = flag == 1;
    return true;
}

CTile* ReadPlaneRecord(int file)
{
    CTile* tile = NewLockedTile();
    if (!tile)
        return nullptr;
    int ok = tile->ReadStream(file);
    if (ok)
        tile->MarkDirty();
    tile->Unlock();
    if (!ok)
    {
        tile->Delete(1);
        return nullptr;
    }
    return tile;
}

int WriteLockedPlane(int file, CTile* tile)
{
    if (!tile->Lock())
        return 0;
    int ok = tile->WriteStream(file, 0);
    tile->Unlock();
    return ok;
}

} // namespace

CTileChannelSet::CTileChannelSet(int count, int colorMode)
    : m_count(0), m_mode(colorMode), m_channelBits{0, 0, 0, 0, 0, 0}, m_colors(nullptr),
      m_flags(nullptr), m_planes(nullptr), m_mask(nullptr), m_coverage(nullptr)
{
    int n = std::clamp(count, 0, MAX_TILE_CHANNELS);
    int entries = std::max(n, 1);
    m_colors = AllocChannelArrays(entries, &m_planes, &m_flags);
    if (!IsValid())
        return;
    m_count = n;
    for (int i = 0; i < m_count; ++i)
        InitChannel(i);
}

CTileChannelSet::~CTileChannelSet()
{
    if (m_planes)
        for (int i = 0; i < m_count; ++i)
            DeleteTile(m_planes[i]);
    DeleteTile(m_mask);
    DeleteTile(m_coverage);
    FreeChannelArrays(m_colors, m_planes);
}

void CTileChannelSet::InitChannel(int index)
{
    m_planes[index] = nullptr;
    for (int bit = 0; bit < CHANNEL_BIT_WORDS; ++bit)
        SetChannelBit(bit, index, false);
    if (index < GetModeChannelCount(m_mode))
    {
        m_colors[index] = ModeListColor(m_mode, index);
        m_flags[index] = 255;
        SetChannelBit(2, index, true);
        SetChannelBit(3, index, true);
        SetChannelBit(5, index, true);
    }
    else
    {
        m_colors[index] = DefaultAdditionalColor(m_mode);
        m_flags[index] = 128;
        SetChannelBit(4, index, true);
    }
}

int CTileChannelSet::InsertChannel(int index)
{
    if (!IsValid() || m_count >= MAX_TILE_CHANNELS)
        return 0;
    index = std::clamp(index, 0, static_cast<int>(m_count));
    int n = m_count + 1;
    CTile** planes = nullptr;
    std::uint8_t* flags = nullptr;
    CColor* colors = AllocChannelArrays(n, &planes, &flags);
    if (!colors)
        return 0;
    for (int i = 0; i < m_count; ++i)
    {
        int to = i < index ? i : i + 1;
        colors[to] = m_colors[i];
        flags[to] = m_flags[i];
        planes[to] = m_planes[i];
    }
    FreeChannelArrays(m_colors, m_planes);
    m_colors = colors;
    m_flags = flags;
    m_planes = planes;
    for (auto& word : m_channelBits)
        word = OpenBit(word, index);
    m_count = n;
    InitChannel(index);
    return 1;
}

int CTileChannelSet::AddChannel()
{
    return InsertChannel(m_count);
}

int CTileChannelSet::AddChannelWithPlane(CTile* tile)
{
    int index = m_count;
    if (!InsertChannel(index))
        return 0;
    m_planes[index] = tile;
    m_colors[index] = CColor();
    m_flags[index] = 255;
    SetChannelBit(0, index, true);
    SetChannelBit(3, index, false);
    return 1;
}

int CTileChannelSet::RemoveChannel(int index)
{
    if (index < 0)
    {
        DeleteMask();
        return 1;
    }
    if (index >= m_count)
        return 0;
    DeleteTile(m_planes[index]);
    for (int i = index; i + 1 < m_count; ++i)
    {
        m_colors[i] = m_colors[i + 1];
        m_flags[i] = m_flags[i + 1];
        m_planes[i] = m_planes[i + 1];
    }
    for (auto& word : m_channelBits)
        word = CloseBit(word, index);
    --m_count;
    m_planes[m_count] = nullptr;
    return 1;
}

void CTileChannelSet::DeleteMask()
{
    DeleteTile(m_mask);
}

void CTileChannelSet::DeletePlanes()
{
    for (int i = 0; i < m_count; ++i)
        DeleteTile(m_planes[i]);
    DeleteTile(m_mask);
}

int CTileChannelSet::EnsurePlane(int index)
{
    if (index < 0)
        return EnsureMaskPlane(0);
    if (index >= m_count)
        return 0;
    if (!m_planes[index])
        m_planes[index] = new CTile;
    return m_planes[index] != nullptr;
}

int CTileChannelSet::EnsureAllPlanes()
{
    for (int i = 0; i < m_count; ++i)
        if (!EnsurePlane(i))
            return 0;
    return 1;
}

int CTileChannelSet::EnsureMaskPlane(std::uint8_t value)
{
    if (m_mask)
        return 1;
    m_mask = new CTile;
    if (!m_mask)
        return 0;
    m_mask->Fill(value);
    return 1;
}

int CTileChannelSet::EnsureCoveragePlane()
{
    if (!m_coverage)
        m_coverage = new CTile;
    return m_coverage != nullptr;
}

void CTileChannelSet::SetPlane(int index, CTile* tile)
{
    if (index < 0)
        m_mask = tile;
    else if (index < m_count)
        m_planes[index] = tile;
}

int CTileChannelSet::FillPlane(int index, std::uint8_t value)
{
    if (!EnsurePlane(index))
        return 0;
    return index < 0 ? m_mask->Fill(value) : m_planes[index]->Fill(value);
}

void CTileChannelSet::CopyHeader(const CTileChannelSet& source)
{
    m_mode = source.m_mode;
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        m_channelBits[i] = source.m_channelBits[i];
}

int CTileChannelSet::CopyChannels(const CTileChannelSet& source)
{
    if (!EnsureAllPlanes())
        return 0;
    for (int i = 0; i < m_count; ++i)
    {
        if (i >= source.m_count)
            continue;
        if (source.m_planes[i])
        {
            if (!m_planes[i]->CopyFrom(source.m_planes[i]))
                return 0;
        }
        else if (!m_planes[i]->Clear())
            return 0;
        m_colors[i] = source.m_colors[i];
        m_flags[i] = source.m_flags[i];
    }
    if (source.m_mask)
    {
        if (!EnsureMaskPlane(0) || !m_mask->CopyFrom(source.m_mask))
            return 0;
    }
    else
        DeleteMask();
    return 1;
}

int CTileChannelSet::CopySelectedPlanes(const CTileChannelSet& source)
{
    for (int i = 0; i < m_count; ++i)
    {
        if (!IsChannelSelected(i))
            continue;
        if (!EnsurePlane(i))
            return 0;
        CTile* from = i < source.m_count ? source.m_planes[i] : nullptr;
        if (!(from ? m_planes[i]->CopyFrom(from) : m_planes[i]->Clear()))
            return 0;
    }
    return 1;
}

CTileChannelSet* CTileChannelSet::Clone() const
{
    auto* copy = new CTileChannelSet(m_count, m_mode);
    if (!copy)
        return nullptr;
    if (!copy->IsValid() || !copy->CopyChannels(*this))
    {
        delete copy;
        return nullptr;
    }
    copy->CopyHeader(*this);
    return copy;
}

CTileChannelSet* CTileChannelSet::ShiftedCopy(const CTileChannelSet* second, int a,
                                              bool horizontal) const
{
    auto* copy = new CTileChannelSet(m_count, m_mode);
    if (!copy)
        return nullptr;
    bool ok = copy->IsValid() && copy->EnsureAllPlanes();
    auto shift = [&](CTile* target, CTile* first, CTile* other)
    {
        return horizontal ? target->ShiftHorizontal(first, other, a)
                          : target->ShiftVertical(first, other, a);
    };
    for (int i = 0; ok && i < m_count; ++i)
    {
        CTile* other = second && i < second->m_count ? second->m_planes[i] : nullptr;
        ok = shift(copy->m_planes[i], m_planes[i], other) != 0;
        copy->m_colors[i] = m_colors[i];
        copy->m_flags[i] = m_flags[i];
    }
    if (ok && m_mask)
        ok = copy->EnsureMaskPlane(0) &&
             shift(copy->m_mask, m_mask, second ? second->m_mask : nullptr) != 0;
    if (!ok)
    {
        delete copy;
        return nullptr;
    }
    copy->CopyHeader(*this);
    return copy;
}

CTileChannelSet* CTileChannelSet::Delete(CTileChannelSet* set, int flags)
{
    if (!set)
        return nullptr;
    if (flags & 1)
    {
        delete set;
        return set;
    }
    set->DeletePlanes();
    set->DeleteMask();
    return set;
}

CTileChannelSet* CTileChannelSet::ShiftedCopyHorizontal(const CTileChannelSet* second, int a) const
{
    return ShiftedCopy(second, a, true);
}

CTileChannelSet* CTileChannelSet::ShiftedCopyVertical(const CTileChannelSet* second, int a) const
{
    return ShiftedCopy(second, a, false);
}

int CTileChannelSet::DetachFromFile()
{
    int ok = 1;
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i] && !m_planes[i]->DetachFromFile())
            ok = 0;
    if (m_mask && !m_mask->DetachFromFile())
        ok = 0;
    return ok;
}

void CTileChannelSet::ConvertChannelColors(int oldMode)
{
    if (m_mode == COLOR_MODE_INDEXED)
        return;
    int colorChannels = GetModeChannelCount(m_mode);
    CColor oldWhite = MakeWhiteColor(oldMode);
    CColor oldBlack = MakeBlackColor(oldMode);
    for (int i = 0; i < m_count; ++i)
    {
        if (i < colorChannels)
            m_colors[i] = ModeListColor(m_mode, i);
        else if (m_colors[i] == oldWhite)
            m_colors[i] = DefaultAdditionalColor(m_mode);
        else if (m_colors[i] == oldBlack)
            m_colors[i] =
                oldMode == COLOR_MODE_CMYK ? MakeWhiteColor(m_mode) : MakeBlackColor(m_mode);
        else
        {
            CColor converted;
            ConvertColor(oldMode, m_colors[i], m_mode, &converted);
            m_colors[i] = converted;
        }
    }
}

// --- queries ---------------------------------------------------------------------------------

CTile* CTileChannelSet::GetPlane(int index) const
{
    if (index < 0)
        return m_mask;
    return index < m_count ? m_planes[index] : nullptr;
}

CTile* CTileChannelSet::GetChannelOrMask(int index) const
{
    return GetPlane(index);
}

int CTileChannelSet::GetColorPlanes(CTile** planes) const
{
    int n = std::min(GetModeChannelCount(m_mode), static_cast<int>(m_count));
    for (int i = 0; i < n; ++i)
        planes[i] = m_planes[i];
    return n;
}

void CTileChannelSet::GetChannelBits(std::uint32_t bits[CHANNEL_BIT_WORDS]) const
{
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        bits[i] = m_channelBits[i];
}

void CTileChannelSet::SetChannelBits(const std::uint32_t bits[CHANNEL_BIT_WORDS])
{
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        m_channelBits[i] = bits[i];
}

bool CTileChannelSet::TestChannelBit(int bit, int index) const
{
    if (bit < 0 || bit >= CHANNEL_BIT_WORDS)
        return false;
    if (index < 0)
        return bit >= 2;
    if (index >= MAX_TILE_CHANNELS)
        return false;
    return ((m_channelBits[bit] >> index) & 1u) != 0;
}

void CTileChannelSet::SetChannelBit(int bit, int index, bool on)
{
    if (bit < 0 || bit >= CHANNEL_BIT_WORDS || index < 0 || index >= MAX_TILE_CHANNELS)
        return;
    if (on)
        m_channelBits[bit] |= 1u << index;
    else
        m_channelBits[bit] &= ~(1u << index);
}

bool CTileChannelSet::TestChannelBit4ForMode(int index) const
{
    bool bit = TestChannelBit(4, index);
    return m_mode == COLOR_MODE_CMYK ? !bit : bit;
}

int CTileChannelSet::CountChannelBits(std::uint32_t word) const
{
    return std::popcount(word & LowBits(m_count));
}

int CTileChannelSet::GetLastBit0Channel() const
{
    for (int i = m_count - 1; i >= 0; --i)
        if (TestChannelBit(0, i))
            return i;
    return -1;
}

bool CTileChannelSet::AreColorChannelsSelected() const
{
    int n = std::min(GetModeChannelCount(m_mode), static_cast<int>(m_count));
    for (int i = 0; i < n; ++i)
        if (!IsChannelSelected(i))
            return false;
    return true;
}

CTile* CTileChannelSet::FindSelectedCoverageChannel(int* index) const
{
    for (int i = 0; i < m_count; ++i)
        if (TestChannelBit(0, i) && TestChannelBit(2, i))
        {
            if (index)
                *index = i;
            return m_planes[i];
        }
    return nullptr;
}

void CTileChannelSet::GetChannelColor(int index, CColor* color) const
{
    if (index >= 0)
    {
        *color = index < m_count ? m_colors[index] : CColor();
        return;
    }
    GetSelectionColorInMode(color, m_mode);
}

void CTileChannelSet::SetChannelColor(int index, const CColor& color)
{
    if (index >= 0 && index < m_count)
        m_colors[index] = color;
}

std::uint8_t CTileChannelSet::GetChannelFlag(int index) const
{
    if (index < 0)
        return GetSelectionColorOpacity();
    return index < m_count ? m_flags[index] : 0;
}

void CTileChannelSet::SetChannelFlag(int index, std::uint8_t flag)
{
    if (index >= 0 && index < m_count)
        m_flags[index] = flag;
}

// --- whole-set pixel work --------------------------------------------------------------------

int CTileChannelSet::FlipHorizontal()
{
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i] && !m_planes[i]->FlipHorizontal())
            return 0;
    return m_mask ? m_mask->FlipHorizontal() : 1;
}

int CTileChannelSet::FlipVertical()
{
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i] && !m_planes[i]->FlipVertical())
            return 0;
    return m_mask ? m_mask->FlipVertical() : 1;
}

int CTileChannelSet::Rotate90(bool clockwise)
{
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i] && !m_planes[i]->Rotate90(clockwise))
            return 0;
    return m_mask ? m_mask->Rotate90(clockwise) : 1;
}

void CTileChannelSet::ClearCoveragePlane()
{
    if (m_coverage)
        m_coverage->Clear();
}

void CTileChannelSet::MarkAllDirty()
{
    // Only resident pixels can differ from their stored copy, so each plane is pinned first.
    auto mark = [](CTile* tile)
    {
        if (tile && !tile->IsSolid() && tile->Lock())
        {
            tile->MarkDirty();
            tile->Unlock();
        }
    };
    for (int i = 0; i < m_count; ++i)
        mark(m_planes[i]);
    mark(m_mask);
}

int CTileChannelSet::LockAll()
{
    for (int i = 0; i < m_count; ++i)
    {
        if (!m_planes[i] || !m_planes[i]->Lock())
        {
            while (--i >= 0)
                m_planes[i]->Unlock();
            return 0;
        }
    }
    if (m_mask && !m_mask->Lock())
    {
        for (int i = 0; i < m_count; ++i)
            m_planes[i]->Unlock();
        return 0;
    }
    return 1;
}

void CTileChannelSet::UnlockAll()
{
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i])
            m_planes[i]->Unlock();
    if (m_mask)
        m_mask->Unlock();
}

int CTileChannelSet::LockColorPlanes()
{
    int n = GetModeChannelCount(m_mode);
    if (m_count < n)
        return 0;
    return LockTiles(m_planes, n);
}

void CTileChannelSet::UnlockColorPlanes()
{
    int n = std::min(GetModeChannelCount(m_mode), static_cast<int>(m_count));
    UnlockTiles(m_planes, n);
}

int CTileChannelSet::CollapseUniformPlanes()
{
    int ok = 1;
    for (int i = 0; i < m_count; ++i)
        if (m_planes[i] && !m_planes[i]->CollapseIfUniform())
            ok = 0;
    return ok;
}

// --- derived pixels --------------------------------------------------------------------------

int CTileChannelSet::GetEffectiveMask(CTile** mask)
{
    return GetEffectiveMaskInRect(CIntRect(0, 0, TILE_SIZE, TILE_SIZE), mask);
}

int CTileChannelSet::GetEffectiveMaskInRect(const CIntRect& rect, CTile** mask)
{
    *mask = nullptr;
    int n = CountBit1();
    if (n == 0)
    {
        *mask = m_mask;
        return 1;
    }
    // A mask channel not made yet is a plane of zeros, which must not read as "no mask".
    for (int i = 0; i < m_count; ++i)
        if (TestChannelBit1(i) && !EnsurePlane(i))
            return 0;
    if (n == 1 && !m_mask)
    {
        for (int i = 0; i < m_count; ++i)
            if (TestChannelBit1(i))
                *mask = m_planes[i];
        return 1;
    }
    CTile* work = GetMaskWorkTile();
    if (!work)
        return 0;
    bool full = rect.IsFullTile();
    bool first = true;
    if (m_mask)
    {
        if (!(full ? work->CopyFrom(m_mask) : work->CopyFromRect(m_mask, rect)))
            return 0;
        first = false;
    }
    for (int i = 0; i < m_count; ++i)
    {
        if (!TestChannelBit1(i))
            continue;
        int ok;
        if (first)
            ok = full ? work->CopyFrom(m_planes[i]) : work->CopyFromRect(m_planes[i], rect);
        else
            ok = full ? work->MultiplyBy(m_planes[i]) : work->MultiplyByInRect(m_planes[i], rect);
        if (!ok)
            return 0;
        first = false;
    }
    *mask = work;
    return 1;
}

int CTileChannelSet::AverageColorAt(CIntPoint point, CColor* color, int sampleSize,
                                    const CColorTable* colorTable) const
{
    int r = m_mode == COLOR_MODE_INDEXED ? 0 : std::max(sampleSize - 1, 0);
    int n = std::min(GetModeChannelCount(m_mode), static_cast<int>(m_count));
    n = std::min(n, 4);
    for (int i = 0; i < n; ++i)
        if (m_planes[i] && !m_planes[i]->Lock())
        {
            while (--i >= 0)
                if (m_planes[i])
                    m_planes[i]->Unlock();
            return 0;
        }
    long sums[4] = {0, 0, 0, 0};
    long count = 0;
    for (int y = std::max(point.y - r, 0); y <= std::min(point.y + r, TILE_SIZE - 1); ++y)
        for (int x = std::max(point.x - r, 0); x <= std::min(point.x + r, TILE_SIZE - 1); ++x)
        {
            for (int i = 0; i < n; ++i)
                if (m_planes[i])
                    sums[i] += m_planes[i]->GetPixel(x, y);
            ++count;
        }
    for (int i = 0; i < n; ++i)
        if (m_planes[i])
            m_planes[i]->Unlock();
    if (count == 0)
        return 1;
    CColor result;
    if (m_mode == COLOR_MODE_INDEXED && colorTable)
    {
        const std::uint8_t* entry = colorTable->GetEntry(static_cast<int>(sums[0] & 255));
        result = CColor(entry[0], entry[1], entry[2], static_cast<std::uint8_t>(0));
    }
    else
        for (int i = 0; i < n; ++i)
            result.SetChannel(i, static_cast<std::uint16_t>(sums[i] / count));
    *color = result;
    return 1;
}

int CTileChannelSet::AddToColorHistogram(std::uint32_t* bins, const CIntRect& rect) const
{
    if (m_mode != COLOR_MODE_RGB && m_mode != COLOR_MODE_CMYK)
        return 1;
    int n = GetModeChannelCount(m_mode);
    if (m_count < n)
        return 0;
    for (int i = 0; i < n; ++i)
        if (!m_planes[i])
            return 0;
    if (!LockTiles(m_planes, n))
        return 0;
    CIntRect r = CIntRect::Intersect(rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
        {
            std::uint16_t red, green, blue;
            if (m_mode == COLOR_MODE_RGB)
            {
                red = m_planes[0]->GetPixel(x, y);
                green = m_planes[1]->GetPixel(x, y);
                blue = m_planes[2]->GetPixel(x, y);
            }
            else
                CmykToRgb(m_planes[0]->GetPixel(x, y), m_planes[1]->GetPixel(x, y),
                          m_planes[2]->GetPixel(x, y), m_planes[3]->GetPixel(x, y), &red, &green,
                          &blue);
            int bin = ((blue >> 3) << 10) | ((green >> 3) << 5) | (red >> 3);
            ++bins[2 * bin + 1];
        }
    UnlockTiles(m_planes, n);
    return 1;
}

int CTileChannelSet::ConvertToIndexed(std::uint8_t* indexCache, std::uint8_t* knownFlags,
                                      const CIntRect& rect, int* const carries[6],
                                      const CColorTable& colorTable)
{
    if (m_mode != COLOR_MODE_RGB && m_mode != COLOR_MODE_GRAY)
        return 0;
    int n = GetModeChannelCount(m_mode);
    if (m_count < n || !EnsureAllPlanes())
        return 0;
    CTile* plane = new CTile;
    if (!plane)
        return 0;
    for (int c = 0; c < 3; ++c)
    {
        std::fill(carries[c], carries[c] + RIGHT_CARRY_ENTRIES, 0);
        std::fill(carries[3 + c], carries[3 + c] + BOTTOM_CARRY_ENTRIES, 0);
    }
    if (!plane->Lock())
    {
        plane->Delete(1);
        return 0;
    }
    if (m_mode == COLOR_MODE_GRAY)
    {
        if (!plane->CopyFrom(m_planes[0]))
        {
            plane->Unlock();
            plane->Delete(1);
            return 0;
        }
    }
    else
    {
        if (!LockTiles(m_planes, 3))
        {
            plane->Unlock();
            plane->Delete(1);
            return 0;
        }
        const std::uint8_t* e0 = colorTable.GetEntry(0);
        const std::uint8_t* e1 = colorTable.GetEntry(1);
        bool blackWhite =
            e0[0] == 0 && e0[1] == 0 && e0[2] == 0 && e1[0] == 255 && e1[1] == 255 && e1[2] == 255;
        CIntRect r = CIntRect::Intersect(rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
            {
                int v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = m_planes[c]->GetPixel(x, y);
                int index;
                if (blackWhite && v[0] == 0 && v[1] == 0 && v[2] == 0)
                    index = 0;
                else if (blackWhite && v[0] == 255 && v[1] == 255 && v[2] == 255)
                    index = 1;
                else
                {
                    int key = ((v[2] >> 3) << 10) | ((v[1] >> 3) << 5) | (v[0] >> 3);
                    if (!knownFlags[key])
                    {
                        indexCache[key] = static_cast<std::uint8_t>(
                            colorTable.FindNearest(v[0] & 0xF8, v[1] & 0xF8, v[2] & 0xF8));
                        knownFlags[key] = 1;
                    }
                    index = indexCache[key];
                }
                plane->SetPixel(x, y, static_cast<std::uint8_t>(index));
                const std::uint8_t* entry = colorTable.GetEntry(index);
                for (int c = 0; c < 3; ++c)
                {
                    int e = (v[c] - entry[c]) / 2;
                    if (x + 1 < r.right)
                    {
                        std::uint8_t* p = m_planes[c]->GetPixelPtr(x + 1, y);
                        *p = static_cast<std::uint8_t>(std::clamp(*p + e, 0, 255));
                    }
                    else
                        carries[c][y] = e;
                    if (y + 1 < r.bottom)
                    {
                        std::uint8_t* p = m_planes[c]->GetPixelPtr(x, y + 1);
                        *p = static_cast<std::uint8_t>(std::clamp(*p + e, 0, 255));
                    }
                    else
                        carries[3 + c][x] = e;
                }
            }
        for (int c = 0; c < 3; ++c)
            m_planes[c]->MarkDirty();
        UnlockTiles(m_planes, 3);
    }
    m_mode = COLOR_MODE_INDEXED;
    for (int i = 0; i + 1 < n; ++i)
        RemoveChannel(i);
    DeleteTile(m_planes[0]);
    m_planes[0] = plane;
    m_colors[0] = ModeListColor(COLOR_MODE_INDEXED, 0);
    plane->MarkDirty();
    plane->Unlock();
    return 1;
}

namespace
{

template <typename Apply>
int ApplyCarry(CTileChannelSet* set, CTile* const* planes, Apply apply)
{
    if (set->GetColorMode() != COLOR_MODE_RGB)
        return 1;
    if (set->GetChannelCount() < 3 || !set->EnsureAllPlanes())
        return 0;
    CTile* three[3] = {planes[0], planes[1], planes[2]};
    if (!LockTiles(three, 3))
        return 0;
    for (int c = 0; c < 3; ++c)
    {
        apply(three[c], c);
        three[c]->MarkDirty();
    }
    UnlockTiles(three, 3);
    return 1;
}

void AddClamped(CTile* tile, int x, int y, int e)
{
    std::uint8_t* p = tile->GetPixelPtr(x, y);
    *p = static_cast<std::uint8_t>(std::clamp(*p + e, 0, 255));
}

} // namespace

int CTileChannelSet::ApplyRightCarry(int* const carries[3])
{
    if (m_mode == COLOR_MODE_RGB && !EnsureAllPlanes())
        return 0;
    return ApplyCarry(this, m_planes,
                      [&](CTile* tile, int c)
                      {
                          for (int y = 0; y < TILE_SIZE; ++y)
                              AddClamped(tile, 0, y, carries[c][y]);
                      });
}

int CTileChannelSet::ApplyBottomCarry(int* const carries[3])
{
    if (m_mode == COLOR_MODE_RGB && !EnsureAllPlanes())
        return 0;
    return ApplyCarry(this, m_planes,
                      [&](CTile* tile, int c)
                      {
                          for (int x = 0; x < TILE_SIZE; ++x)
                              AddClamped(tile, x, 0, carries[c][x]);
                      });
}

int CTileChannelSet::ApplyCornerCarry(int* const carries[3])
{
    if (m_mode == COLOR_MODE_RGB && !EnsureAllPlanes())
        return 0;
    return ApplyCarry(this, m_planes,
                      [&](CTile* tile, int c) { AddClamped(tile, 0, 0, carries[c][128]); });
}

int CTileChannelSet::ConvertFromIndexed(const CIntRect& rect, const CColorTable& colorTable,
                                        int targetMode)
{
    if (targetMode != COLOR_MODE_RGB && targetMode != COLOR_MODE_CMYK &&
        targetMode != COLOR_MODE_GRAY)
        return 0;
    if (m_count < 1 || m_count - 1 + GetModeChannelCount(targetMode) > MAX_TILE_CHANNELS ||
        !EnsurePlane(0))
        return 0;
    int n = GetModeChannelCount(targetMode);
    CTile* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    auto discard = [&]()
    {
        for (int k = 0; k < n; ++k)
            DeleteTile(planes[k]);
    };
    for (int k = 0; k < n; ++k)
        if (!(planes[k] = new CTile))
        {
            discard();
            return 0;
        }
    if (!LockTiles(planes, n))
    {
        discard();
        return 0;
    }
    CTile* index = m_planes[0];
    if (!index->Lock())
    {
        UnlockTiles(planes, n);
        discard();
        return 0;
    }
    CIntRect r = CIntRect::Intersect(rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
        {
            const std::uint8_t* e = colorTable.GetEntry(index->GetPixel(x, y));
            if (targetMode == COLOR_MODE_RGB)
                for (int k = 0; k < 3; ++k)
                    planes[k]->SetPixel(x, y, e[k]);
            else if (targetMode == COLOR_MODE_GRAY)
            {
                std::uint16_t gray;
                RgbToGray(e[0], e[1], e[2], &gray);
                planes[0]->SetPixel(x, y, static_cast<std::uint8_t>(gray));
            }
            else
            {
                std::uint16_t cmyk[4];
                RgbToCmyk(e[0], e[1], e[2], &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
                for (int k = 0; k < 4; ++k)
                    planes[k]->SetPixel(x, y, static_cast<std::uint8_t>(cmyk[k]));
            }
        }
    index->Unlock();
    for (int k = 0; k < n; ++k)
        planes[k]->MarkDirty();
    UnlockTiles(planes, n);

    // The structure changes only now, when every new plane is ready.
    int oldCount = m_count;
    m_mode = targetMode;
    RemoveChannel(0);
    for (int k = 0; k < n; ++k)
    {
        if (!InsertChannel(k))
        {
            // Cannot happen within the 32-channel limit checked above, but never leak.
            for (int j = k; j < n; ++j)
                DeleteTile(planes[j]);
            return 0;
        }
        m_planes[k] = planes[k];
    }
    (void)oldCount;
    return 1;
}

// --- storage ---------------------------------------------------------------------------------

int CTileChannelSet::Write(int file)
{
    if (!FileWriteInt32(file, m_count, ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_mode, ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        if (!FileWriteUInt32(file, m_channelBits[i], ORDER_LITTLE_ENDIAN))
            return 0;
    for (int i = 0; i < m_count; ++i)
    {
        if (!m_colors[i].Write(file) || !FileWrite(file, &m_flags[i], 1) ||
            !FileWriteInt32(file, m_planes[i] ? 1 : 0, ORDER_LITTLE_ENDIAN))
            return 0;
        if (m_planes[i] && !WriteLockedPlane(file, m_planes[i]))
            return 0;
    }
    if (!FileWriteInt32(file, m_mask ? 1 : 0, ORDER_LITTLE_ENDIAN))
        return 0;
    if (m_mask && !WriteLockedPlane(file, m_mask))
        return 0;
    return 1;
}

CTileChannelSet* CTileChannelSet::Read(int file)
{
    std::int32_t count = 0;
    std::int32_t mode = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &mode, ORDER_LITTLE_ENDIAN))
        return nullptr;
    // A damaged record must not make a set the rest of the program cannot hold.
    if (count < 0 || count > MAX_TILE_CHANNELS || mode < 0 || mode >= COLOR_MODE_COUNT)
        return nullptr;
    auto* set = new CTileChannelSet(count, mode);
    if (!set)
        return nullptr;
    bool ok = set->IsValid();
    for (int i = 0; ok && i < CHANNEL_BIT_WORDS; ++i)
        ok = FileReadUInt32(file, &set->m_channelBits[i], ORDER_LITTLE_ENDIAN) != 0;
    for (int i = 0; ok && i < count; ++i)
    {
        bool present = false;
        ok = set->m_colors[i].Read(file) && FileRead(file, &set->m_flags[i], 1) &&
             ReadPresence(file, &present);
        BoundColorToMode(set->m_colors[i], mode);
        if (ok && present)
            ok = (set->m_planes[i] = ReadPlaneRecord(file)) != nullptr;
    }
    bool maskPresent = false;
    if (ok)
        ok = ReadPresence(file, &maskPresent);
    if (ok && maskPresent)
        ok = (set->m_mask = ReadPlaneRecord(file)) != nullptr;
    if (!ok)
    {
        delete set;
        return nullptr;
    }
    return set;
}

int CTileChannelSet::WritePlanes(int file, int packFlag)
{
    for (int i = 0; i < m_count; ++i)
        if (!m_planes[i] || !m_planes[i]->WriteStream(file, packFlag))
            return 0;
    return 1;
}

CTileChannelSet* CTileChannelSet::CreateFromFile(int file, int count, int colorMode)
{
    if (count < 0 || count > MAX_TILE_CHANNELS || colorMode < 0 || colorMode >= COLOR_MODE_COUNT)
        return nullptr;
    auto* set = new CTileChannelSet(count, colorMode);
    if (!set)
        return nullptr;
    bool ok = set->IsValid() && set->EnsureAllPlanes();
    for (int i = 0; ok && i < count; ++i)
    {
        CTile* plane = set->m_planes[i];
        long position = 0;
        ok = plane->Lock() != 0;
        if (!ok)
            break;
        ok = FileTell(file, &position) && plane->SetFileRecord(file, position) &&
             plane->ReadFileRecord();
        plane->Unlock();
        if (!ok)
            // The record could not be read: the plane must not keep naming it.
            plane->DropFileRecord();
    }
    if (!ok)
    {
        delete set;
        return nullptr;
    }
    return set;
}
