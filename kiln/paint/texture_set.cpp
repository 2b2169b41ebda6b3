#include "kiln/paint/texture_set.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/string_items.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

CTile* g_patternTile = nullptr;
CTextureSet* g_textureSet = nullptr;

// Raw and solid tile stream records.
constexpr long TILE_RECORD_MIN_BYTES = 2;

int WrapInto(int v, int period)
{
    const int r = v % period;
    return r < 0 ? r + period : r;
}

// The bytes left between the file's position and its end; -1 when they cannot be told.
std::int64_t BytesLeft(int file)
{
    std::int64_t position = 0;
    std::int64_t length = 0;
    if (!FileTell(file, &position) || !FileGetLength(file, &length))
        return -1;
    return length - position;
}

std::string TextureFilePath()
{
    char folder[1024];
    char name[256];
    GetTextureFolder(folder);
    LoadResString(IDS_TEXTURES_FILE, name, sizeof name);
    return std::string(folder) + name;
}

} // namespace

int StartPatternTile()
{
    if (g_patternTile)
        return 1;
    g_patternTile = new CTile;
    if (!g_patternTile)
        return 0;
    if (!g_patternTile->Lock())
    {
        g_patternTile->Delete(1);
        g_patternTile = nullptr;
        return 0;
    }
    return 1;
}

void StopPatternTile()
{
    if (!g_patternTile)
        return;
    g_patternTile->Unlock();
    g_patternTile->Delete(1);
    g_patternTile = nullptr;
}

CTile* GetPatternScratchTile()
{
    return g_patternTile;
}

CTextureSet* GetTextureSet()
{
    return g_textureSet;
}

void SetTextureSet(CTextureSet* set)
{
    g_textureSet = set;
}

// --- CTexturePattern ---

CTexturePattern::CTexturePattern(CIntPoint size) : m_tiles(nullptr), m_size(size), m_valid(0)
{
    const CIntPoint grid = GetGridSize();
    if (grid.x <= 0 || grid.y <= 0)
        return;
    m_tiles = static_cast<CTile***>(MemAlloc(sizeof(CTile**) * grid.y));
    if (!m_tiles)
        return;
    std::memset(m_tiles, 0, sizeof(CTile**) * grid.y);
    for (int r = 0; r < grid.y; ++r)
    {
        m_tiles[r] = static_cast<CTile**>(MemAlloc(sizeof(CTile*) * grid.x));
        if (!m_tiles[r])
            return;
        std::memset(m_tiles[r], 0, sizeof(CTile*) * grid.x);
        for (int c = 0; c < grid.x; ++c)
        {
            m_tiles[r][c] = new CTile;
            if (!m_tiles[r][c])
                return;
        }
    }
    m_valid = 1;
}

CTexturePattern::~CTexturePattern()
{
    FreeTiles();
}

void CTexturePattern::FreeTiles()
{
    if (!m_tiles)
        return;
    const CIntPoint grid = GetGridSize();
    for (int r = 0; r < grid.y; ++r)
    {
        if (!m_tiles[r])
            break;
        for (int c = 0; c < grid.x; ++c)
            if (m_tiles[r][c])
                m_tiles[r][c]->Delete(1);
        MemFree(m_tiles[r]);
    }
    MemFree(m_tiles);
    m_tiles = nullptr;
    m_valid = 0;
}

CIntPoint CTexturePattern::GetGridSize() const
{
    return CIntPoint(static_cast<int>((m_size.x + 127LL) / 128),
                     static_cast<int>((m_size.y + 127LL) / 128));
}

CTile* CTexturePattern::GetTile(int column, int row) const
{
    const CIntPoint grid = GetGridSize();
    if (!m_valid || column < 0 || row < 0 || column >= grid.x || row >= grid.y)
        return nullptr;
    return m_tiles[row][column];
}

CIntPoint CTexturePattern::TileIndexOf(CIntPoint p)
{
    return CIntPoint(p.x >> 7, p.y >> 7);
}

CIntRect CTexturePattern::TileRangeOf(const CIntRect& r)
{
    CIntPoint corner(r.right, r.bottom);
    if (corner.x > 0)
        --corner.x;
    if (corner.y > 0)
        --corner.y;
    const CIntPoint a = TileIndexOf(r.TopLeft());
    const CIntPoint b = TileIndexOf(corner);
    return CIntRect(a.x, a.y, b.x, b.y);
}

CTexturePattern* CTexturePattern::FromObject(CObjectLayer* object, const CColorTable* colors)
{
    if (!object)
        return nullptr;
    CTiledImage* level = object->GetLevel0();
    if (!level)
        return nullptr;
    auto* pattern = new CTexturePattern(level->GetPixelSize());
    if (!pattern)
        return nullptr;
    int ok = pattern->IsValid();
    const CIntPoint grid = pattern->GetGridSize();
    for (int r = 0; r < grid.y && ok; ++r)
        for (int c = 0; c < grid.x && ok; ++c)
        {
            CTile* out = pattern->GetTile(c, r);
            if (!out->Lock())
            {
                ok = 0;
                break;
            }
            if (!object->UpdateTile(CIntPoint(c, r), 0, nullptr))
            {
                out->Unlock();
                ok = 0;
                break;
            }
            CTileChannelSet* set = level->GetState(c, r, 0);
            const int mode = set ? set->GetColorMode() : -1;
            const int planes = set ? GetModeChannelCount(mode) : 0;
            CTile* in[4] = {};
            int locked = 0;
            for (; set && locked < planes && locked < 4; ++locked)
            {
                in[locked] = set->GetPlane(locked);
                if (!in[locked] || !in[locked]->Lock())
                    break;
            }
            if (set && locked == planes && planes > 0)
            {
                if (mode == COLOR_MODE_GRAY)
                {
                    ok = out->CopyFrom(in[0]);
                }
                else if (mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK ||
                         (mode == COLOR_MODE_INDEXED && colors))
                {
                    for (int y = 0; y < TILE_SIZE; ++y)
                        for (int x = 0; x < TILE_SIZE; ++x)
                        {
                            std::uint16_t grey = 0;
                            if (mode == COLOR_MODE_RGB)
                                RgbToGray(in[0]->GetPixel(x, y), in[1]->GetPixel(x, y),
                                          in[2]->GetPixel(x, y), &grey);
                            else if (mode == COLOR_MODE_CMYK)
                                CmykToGray(in[0]->GetPixel(x, y), in[1]->GetPixel(x, y),
                                           in[2]->GetPixel(x, y), in[3]->GetPixel(x, y),
                                           &grey);
                            else
                            {
                                const std::uint8_t* rgb = colors->GetEntry(in[0]->GetPixel(x, y));
                                RgbToGray(rgb[0], rgb[1], rgb[2], &grey);
                            }
                            out->SetPixel(x, y, static_cast<std::uint8_t>(std::min<int>(grey, 255)));
                        }
                    out->MarkDirty();
                }
            }
            for (int i = 0; i < locked; ++i)
                in[i]->Unlock();
            out->Unlock();
        }
    if (!ok)
    {
        delete pattern;
        return nullptr;
    }
    return pattern;
}

CTexturePattern* CTexturePattern::Clone() const
{
    auto* copy = new CTexturePattern(m_size);
    if (!copy)
        return nullptr;
    int ok = copy->IsValid() && m_valid;
    const CIntPoint grid = GetGridSize();
    for (int r = 0; r < grid.y && ok; ++r)
        for (int c = 0; c < grid.x && ok; ++c)
            ok = copy->GetTile(c, r)->CopyFrom(GetTile(c, r));
    if (!ok)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

CTile* CTexturePattern::GetScratchTile() const
{
    return g_patternTile;
}

CTile* CTexturePattern::GetPatternTile(CIntPoint p, CIntPoint size)
{
    return Fill(p, size, 0);
}

CTile* CTexturePattern::GetPatternTileEnlarged(CIntPoint p, CIntPoint size, int k)
{
    return Fill(p, size, std::max(k, 0));
}

CTile* CTexturePattern::GetPatternTileReduced(CIntPoint p, CIntPoint size, int k)
{
    return Fill(p, size, std::min(k, 0));
}

CTile* CTexturePattern::Fill(CIntPoint p, CIntPoint size, int k)
{
    if (!g_patternTile || !m_valid)
        return g_patternTile;
    // Beyond 2^20 texels a period no longer fits the level arithmetic.
    k = std::clamp(k, -20, 20);
    CIntPoint period = m_size;
    if (k > 0)
        period = CIntPoint(static_cast<int>(std::min<std::int64_t>(
                               static_cast<std::int64_t>(m_size.x) << k, 1 << 30)),
                           static_cast<int>(std::min<std::int64_t>(
                               static_cast<std::int64_t>(m_size.y) << k, 1 << 30)));
    else if (k < 0)
        // A texture narrower than the reduction still repeats, every pixel.
        period = CIntPoint(std::max(1, m_size.x >> -k), std::max(1, m_size.y >> -k));
    const CIntPoint out(WrapInto(p.x, TILE_SIZE), WrapInto(p.y, TILE_SIZE));
    size.x = std::min(size.x, TILE_SIZE - out.x);
    size.y = std::min(size.y, TILE_SIZE - out.y);
    int b = WrapInto(p.y, period.y);
    for (int v = 0; v < size.y;)
    {
        const int h = std::min(size.y - v, period.y - b);
        int a = WrapInto(p.x, period.x);
        for (int u = 0; u < size.x;)
        {
            const int w = std::min(size.x - u, period.x - a);
            if (!CopyRegion(CIntPoint(a, b), CIntPoint(out.x + u, out.y + v), CIntPoint(w, h), k))
                return g_patternTile;
            u += w;
            a = 0;
        }
        v += h;
        b = 0;
    }
    return g_patternTile;
}

// One piece inside one period: `texel` is the piece's start in period coordinates.
int CTexturePattern::CopyRegion(CIntPoint texel, CIntPoint out, CIntPoint size, int k)
{
    auto toTexel = [k](int a) { return k > 0 ? a >> k : (k < 0 ? a << -k : a); };
    for (int v = 0; v < size.y; ++v)
    {
        const int ty = std::min(toTexel(texel.y + v), m_size.y - 1);
        std::uint8_t* row = g_patternTile->GetPixelPtr(out.x, out.y + v);
        for (int u = 0; u < size.x;)
        {
            const int tx = std::min(toTexel(texel.x + u), m_size.x - 1);
            CTile* tile = GetTile(tx >> 7, ty >> 7);
            if (!tile || !tile->Lock())
                return 0;
            const int column = tx >> 7;
            // The run of output pixels whose texels lie in this texture tile.
            for (; u < size.x; ++u)
            {
                const int x = std::min(toTexel(texel.x + u), m_size.x - 1);
                if ((x >> 7) != column)
                    break;
                row[u] = tile->GetPixel(x & 127, ty & 127);
            }
            tile->Unlock();
        }
    }
    g_patternTile->MarkDirty();
    return 1;
}

int CTexturePattern::RenderThumbnail(CThumbnail* thumbnail)
{
    if (!thumbnail || !thumbnail->Clear())
        return 0;
    CTile* tile = GetTile(0, 0);
    if (!thumbnail->Lock())
        return 0;
    if (!tile || !tile->Lock())
    {
        thumbnail->Unlock();
        return 0;
    }
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < THUMBNAIL_SIZE; ++y)
            std::memcpy(thumbnail->GetPlanePixel(0, y, plane), tile->GetPixelPtr(0, y),
                        THUMBNAIL_SIZE);
    thumbnail->MarkChanged();
    tile->Unlock();
    thumbnail->Unlock();
    return 1;
}

CTexturePattern* CTexturePattern::Read(int file)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!FileReadInt32(file, &width, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &height, ORDER_LITTLE_ENDIAN))
        return nullptr;
    if (width <= 0 || height <= 0)
        return nullptr;
    // Every tile record takes at least two bytes: a size the file cannot hold is damage.
    const std::int64_t tiles =
        static_cast<std::int64_t>((width + 127LL) / 128) * ((height + 127LL) / 128);
    const std::int64_t left = BytesLeft(file);
    if (left < 0 || tiles * TILE_RECORD_MIN_BYTES > left)
        return nullptr;
    auto* pattern = new CTexturePattern(CIntPoint(width, height));
    if (!pattern)
        return nullptr;
    int ok = pattern->IsValid();
    const CIntPoint grid = pattern->GetGridSize();
    for (int r = 0; r < grid.y && ok; ++r)
        for (int c = 0; c < grid.x && ok; ++c)
            ok = pattern->GetTile(c, r)->ReadStream(file);
    if (!ok)
    {
        delete pattern;
        return nullptr;
    }
    return pattern;
}

int CTexturePattern::Write(int file)
{
    if (!m_valid || !FileWriteInt32(file, m_size.x, ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_size.y, ORDER_LITTLE_ENDIAN))
        return 0;
    const CIntPoint grid = GetGridSize();
    for (int r = 0; r < grid.y; ++r)
        for (int c = 0; c < grid.x; ++c)
            if (!GetTile(c, r)->WriteStream(file, 0))
                return 0;
    return 1;
}

// --- CTextureEntry ---

CTextureEntry::CTextureEntry(CTexturePattern* pattern, CThumbnail* thumbnail, const char* name)
    : m_pattern(pattern), m_thumbnail(thumbnail), m_name{}, m_scale(1), m_invert(0)
{
    SetName(name);
}

CTextureEntry::~CTextureEntry()
{
    delete m_pattern;
    delete m_thumbnail;
}

void CTextureEntry::SetName(const char* name)
{
    std::memset(m_name, 0, sizeof m_name);
    if (name)
        std::strncpy(m_name, name, TEXTURE_ENTRY_NAME_LENGTH);
}

int CTextureEntry::CopyFrom(const CTextureEntry& other)
{
    m_scale = other.m_scale;
    m_invert = other.m_invert;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    delete m_pattern;
    m_pattern = other.m_pattern ? other.m_pattern->Clone() : nullptr;
    delete m_thumbnail;
    m_thumbnail = new CThumbnail;
    if (m_thumbnail && other.m_thumbnail)
        m_thumbnail->CopyFrom(*other.m_thumbnail);
    return 1;
}

CTextureEntry* CTextureEntry::Read(int file)
{
    char name[TEXTURE_ENTRY_NAME_BYTES] = {};
    std::int32_t invert = 0;
    std::int32_t scale = 0;
    if (!FileRead(file, name, TEXTURE_ENTRY_NAME_BYTES) ||
        !FileReadInt32(file, &invert, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &scale, ORDER_LITTLE_ENDIAN))
        return nullptr;
    name[TEXTURE_ENTRY_NAME_LENGTH] = '\0';
    CThumbnail* thumbnail = CThumbnail::Read(file);
    if (!thumbnail || !thumbnail->IsValid())
    {
        delete thumbnail;
        return nullptr;
    }
    CTexturePattern* pattern = CTexturePattern::Read(file);
    if (!pattern || !pattern->IsValid())
    {
        delete pattern;
        delete thumbnail;
        return nullptr;
    }
    auto* entry = new CTextureEntry(pattern, thumbnail, name);
    if (!entry)
    {
        delete pattern;
        delete thumbnail;
        return nullptr;
    }
    entry->m_invert = invert != 0;
    entry->m_scale = scale != 0;
    return entry;
}

int CTextureEntry::Write(int file)
{
    if (!m_thumbnail || !m_pattern)
        return 0;
    if (!FileWrite(file, m_name, TEXTURE_ENTRY_NAME_BYTES) ||
        !FileWriteBool(file, m_invert, ORDER_LITTLE_ENDIAN) ||
        !FileWriteBool(file, m_scale, ORDER_LITTLE_ENDIAN) || !m_thumbnail->Write(file) ||
        !m_pattern->Write(file))
        return 0;
    StepProgress();
    return 1;
}

// --- CTextureSet ---

CTextureSet::CTextureSet() : m_firstVisibleEntry(0), m_current(0), m_modified(0) {}

CTextureSet::~CTextureSet()
{
    if (m_modified && ReadSettingBool(IDS_KEY_SAVE_TEXTURES_ON_EXIT, 1))
        SaveOnExit();
    RemoveAllEntries();
}

void CTextureSet::Load()
{
    const std::string path = TextureFilePath();
    int file = NO_FILE;
    if (FileOpen(&file, path.c_str(), OPEN_READ))
    {
        ReadEntries(file);
        FileClose(file);
    }
    m_modified = 0;
}

int CTextureSet::ReadEntries(int file)
{
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0)
        return 0;
    // Entries read before damage stay; nothing after it is trusted, so a count beyond what the
    // file holds ends at its end.
    for (int i = 0; i < count; ++i)
    {
        char ignored[TEXTURE_ENTRY_NAME_BYTES];
        if (!FileRead(file, ignored, TEXTURE_ENTRY_NAME_BYTES))
            return 0;
        CTextureEntry* entry = CTextureEntry::Read(file);
        if (!entry)
            return 0;
        if (!AppendEntry(entry))
        {
            delete entry;
            return 0;
        }
    }
    return 1;
}

int CTextureSet::WriteEntries(int file)
{
    if (!FileWriteInt32(file, GetCount(), ORDER_LITTLE_ENDIAN))
        return 0;
    BeginProgress(IDS_SAVING_TEXTURE_CHANGES, GetCount(), 0);
    int ok = 1;
    for (int i = 0; i < GetCount() && ok; ++i)
    {
        CTextureEntry* entry = GetEntry(i);
        // The name field is written in full, zero after the name, so that the same set
        // gives the same file.
        ok = entry && FileWrite(file, entry->GetName(), TEXTURE_ENTRY_NAME_BYTES) && entry->Write(file);
    }
    EndProgress();
    return ok;
}

int CTextureSet::SaveOnExit()
{
    const std::string path = TextureFilePath();
    // Through a temporary beside the file: a save that fails keeps the user's textures whole.
    if (!ReplaceFileThrough(path.c_str(), [this](int file) { return WriteEntries(file); }))
    {
        char reason[256];
        GetFileErrorText(reason, sizeof(reason), IDS_FILE_NOT_WRITTEN);
        ReportWriteFailure(path.c_str(), reason);
        return 0;
    }
    SetFileTypeInfo(path.c_str(), FILE_FORMAT_TEXTURES);
    m_modified = 0;
    return 1;
}

int CTextureSet::AppendEntry(CTextureEntry* entry)
{
    m_modified = 1;
    return Append(entry) ? 1 : 0;
}

int CTextureSet::AddFromObject(CObjectLayer* object, const char* name, const CColorTable* colors)
{
    if (IBusyCursor* busy = g_busyCursorService.Get())
        busy->BeginBusy();
    int result = 0;
    CTexturePattern* pattern = CTexturePattern::FromObject(object, colors);
    if (pattern)
    {
        auto* thumbnail = new CThumbnail;
        if (!thumbnail || !pattern->RenderThumbnail(thumbnail))
        {
            delete thumbnail;
            delete pattern;
        }
        else
        {
            auto* entry = new CTextureEntry(pattern, thumbnail, name);
            if (!entry)
            {
                delete thumbnail;
                delete pattern;
            }
            else if (!AppendEntry(entry))
                delete entry;
            else
                result = 1;
        }
    }
    if (IBusyCursor* busy = g_busyCursorService.Get())
        busy->EndBusy();
    return result;
}

void CTextureSet::DuplicateEntry(int i, const char* name)
{
    CTextureEntry* source = GetEntry(i);
    if (!source)
        return;
    auto* copy = new CTextureEntry(nullptr, nullptr, nullptr);
    if (!copy)
        return;
    copy->CopyFrom(*source);
    if (name)
        copy->SetName(name);
    if (!AppendEntry(copy))
        delete copy;
}

void CTextureSet::DeleteEntry(int i)
{
    m_modified = 1;
    if (!RemoveAt(i, true))
        return;
    if (i == m_current && m_current == GetCount())
        m_current = std::max(0, i - 1);
}

void CTextureSet::MoveEntry(int from, int to)
{
    if (from == to)
        return;
    CTextureEntry* entry = GetEntry(from);
    if (!entry)
        return;
    m_modified = 1;
    RemoveAt(from, false);
    // Just after the entry that was at `to`, which moved down one when `from` was before it.
    const int at = std::min(from < to ? to : to + 1, GetCount());
    if (!InsertAt(entry, at))
    {
        // The list could not grow back: keep the entry at the end rather than lose it.
        if (!Append(entry))
            delete entry;
        return;
    }
    m_current = at;
}

void CTextureSet::RenameEntry(int i, const char* name)
{
    m_modified = 1;
    if (CTextureEntry* entry = GetEntry(i))
        entry->SetName(name);
}

void CTextureSet::RemoveAllEntries()
{
    RemoveAll(true);
    m_firstVisibleEntry = 0;
}

int CTextureSet::HasName(const char* name) const
{
    return FindEntryByName(name) != nullptr;
}

CTextureEntry* CTextureSet::GetEntry(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return static_cast<CTextureEntry*>(static_cast<CBaseObject*>(GetAt(i)));
}

const char* CTextureSet::EntryName(int i) const
{
    CTextureEntry* entry = GetEntry(i);
    return entry ? entry->GetName() : nullptr;
}

void CTextureSet::GetEntryName(int i, char* out) const
{
    if (!out)
        return;
    const char* name = EntryName(i);
    std::strcpy(out, name ? name : "");
}

CThumbnail* CTextureSet::GetEntryThumbnail(int i) const
{
    CTextureEntry* entry = GetEntry(i);
    return entry ? entry->GetThumbnail() : nullptr;
}

void CTextureSet::SetFirstVisibleEntry(int i)
{
    m_firstVisibleEntry = std::max(0, std::min(i, GetCount() - 1));
}

int CTextureSet::GetCurrentScale() const
{
    CTextureEntry* entry = GetEntry(m_current);
    return entry ? entry->GetScale() : 0;
}

void CTextureSet::SetCurrentScale(int flag)
{
    m_modified = 1;
    if (CTextureEntry* entry = GetEntry(m_current))
        entry->SetScale(flag);
}

int CTextureSet::GetCurrentInvert() const
{
    CTextureEntry* entry = GetEntry(m_current);
    return entry ? entry->GetInvert() : 0;
}

void CTextureSet::SetCurrentInvert(int flag)
{
    m_modified = 1;
    if (CTextureEntry* entry = GetEntry(m_current))
        entry->SetInvert(flag);
}

TextureSelector CTextureSet::GetSelector(CPointerList* objectTextureNames) const
{
    TextureSelector s = NO_TEXTURE;
    CTextureEntry* entry = GetEntry(m_current);
    if (!entry || !objectTextureNames)
        return s;
    int index = -1;
    if (!objectTextureNames->FindOrAddString(entry->GetName(), &index) || index < 0)
        return s;
    std::uint32_t bits = static_cast<std::uint32_t>(index) & TEXTURE_SELECTOR_INDEX_MASK;
    if (entry->GetScale())
        bits |= TEXTURE_SELECTOR_SCALE;
    if (entry->GetInvert())
        bits |= TEXTURE_SELECTOR_INVERT;
    return static_cast<TextureSelector>(bits);
}

CTextureEntry* CTextureSet::FindEntryByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < GetCount(); ++i)
    {
        CTextureEntry* entry = GetEntry(i);
        if (entry && std::strcmp(entry->GetName(), name) == 0)
            return entry;
    }
    return nullptr;
}

CTexturePattern* CTextureSet::FindPatternByName(const char* name) const
{
    CTextureEntry* entry = FindEntryByName(name);
    return entry ? entry->GetPattern() : nullptr;
}

CTexturePattern* CTextureSet::GetTextureBySelector(const CPointerList* objectTextureNames,
                                                   TextureSelector s) const
{
    if (!objectTextureNames || s == NO_TEXTURE)
        return nullptr;
    auto* item = static_cast<CStringItem*>(
        static_cast<CBaseObject*>(objectTextureNames->GetAt(s & TEXTURE_SELECTOR_INDEX_MASK)));
    if (!item)
        return nullptr;
    return FindPatternByName(item->GetText());
}

CTexturePattern* CTextureSet::GetPatternBySelector(TextureSelector s) const
{
    CTextureEntry* entry = GetEntry(s & 0x03FFFFFF);
    return entry ? entry->GetPattern() : nullptr;
}
