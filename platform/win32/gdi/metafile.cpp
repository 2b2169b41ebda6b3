// Windows metafiles: handles over the bytes of a standard metafile, and playback of their
// records through the GDI functions. Every size and count inside a record is checked against
// the record, and every record against the metafile, so a damaged metafile stops cleanly.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/dib.h"
#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

constexpr size_t HEADER_BYTES = 18;
constexpr size_t RECORD_HEADER_WORDS = 3;
// Metafiles larger than this are refused: clipart is a few hundred kilobytes at most.
constexpr size_t MAX_METAFILE_BYTES = size_t(1) << 28;

using MetafileBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct MetafileTable
{
    std::unordered_map<uintptr_t, MetafileBytes> live;
    uintptr_t next = 0x4D460000;
};

MetafileTable& Metafiles()
{
    static MetafileTable table;
    return table;
}

MetafileBytes FindMetafile(HMETAFILE handle)
{
    auto it = Metafiles().live.find(reinterpret_cast<uintptr_t>(handle));
    return it == Metafiles().live.end() ? nullptr : it->second;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct HeaderFields
{
    size_t headerBytes = 0;
    size_t totalBytes = 0;
    WORD objects = 0;
};

bool ReadHeader(const uint8_t* data, size_t size, HeaderFields* out)
{
    if (!data || size < HEADER_BYTES)
        return false;
    WORD type = Le16(data);
    WORD headerWords = Le16(data + 2);
    uint64_t totalWords = Le32(data + 6);
    if ((type != 1 && type != 2) || headerWords != 9)
        return false;
    uint64_t total = totalWords * 2;
    if (total < HEADER_BYTES || total > size || total > MAX_METAFILE_BYTES)
        return false;
    out->headerBytes = HEADER_BYTES;
    out->totalBytes = static_cast<size_t>(total);
    out->objects = Le16(data + 10);
    return true;
}

// A record as the callback sees it: a copy in host words, aligned for METARECORD.
class RecordBuffer
{
public:
    // False when the record at `offset` does not fit in the metafile.
    bool Load(const std::vector<uint8_t>& bytes, size_t offset, size_t end, size_t* words)
    {
        if (offset + 6 > end)
            return false;
        uint64_t size = Le32(bytes.data() + offset);
        if (size < RECORD_HEADER_WORDS || size * 2 > end - offset)
            return false;
        *words = static_cast<size_t>(size);
        size_t params = *words - RECORD_HEADER_WORDS;
        m_storage.assign((6 + 2 * params) / sizeof(DWORD) + 2, 0);
        METARECORD* r = Record();
        r->rdSize = static_cast<DWORD>(size);
        r->rdFunction = Le16(bytes.data() + offset + 4);
        WORD* parm = r->rdParm;
        for (size_t i = 0; i < params; ++i)
            parm[i] = Le16(bytes.data() + offset + 6 + 2 * i);
        return true;
    }
    METARECORD* Record() { return reinterpret_cast<METARECORD*>(m_storage.data()); }

private:
    std::vector<DWORD> m_storage;
};

// Saved states a playback may push beyond those it found.
constexpr size_t MAX_PLAYBACK_SAVES = 1024;

// The playbacks going on: a record may restore only states its own playback saved, so that a
// damaged metafile cannot unwind the caller's.
struct ActivePlayback
{
    HDC hdc;
    size_t floor; // saved states the DC had when the playback began
};

std::vector<ActivePlayback>& Playbacks()
{
    static std::vector<ActivePlayback> active;
    return active;
}

const ActivePlayback* PlaybackOf(HDC hdc)
{
    std::vector<ActivePlayback>& active = Playbacks();
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if (it->hdc == hdc)
            return &*it;
    return nullptr;
}

size_t SavedDepth(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_saved.size() : 0;
}

BOOL PlaySaveDc(HDC hdc)
{
    const ActivePlayback* playback = PlaybackOf(hdc);
    if (playback && SavedDepth(hdc) >= playback->floor + MAX_PLAYBACK_SAVES)
        return FALSE;
    return SaveDC(hdc) != 0;
}

BOOL PlayRestoreDc(HDC hdc, int saved)
{
    const ActivePlayback* playback = PlaybackOf(hdc);
    if (playback)
    {
        long long depth = static_cast<long long>(SavedDepth(hdc));
        long long index = saved < 0 ? depth + saved : static_cast<long long>(saved) - 1;
        if (index < static_cast<long long>(playback->floor))
            return FALSE;
    }
    return RestoreDC(hdc, saved);
}

// The object table of one playback; what is left in it is deleted at the end, after the
// DC's own objects are selected back.
class PlaybackObjects
{
public:
    PlaybackObjects(HDC hdc, WORD count) : m_hdc(hdc), m_handles(std::max<size_t>(count, 1))
    {
        m_count = count;
        if (hdc)
        {
            m_floor = SavedDepth(hdc);
            Playbacks().push_back(ActivePlayback{hdc, m_floor});
            m_pen = GetCurrentObject(hdc, OBJ_PEN);
            m_brush = GetCurrentObject(hdc, OBJ_BRUSH);
            m_font = GetCurrentObject(hdc, OBJ_FONT);
            m_palette = GetCurrentObject(hdc, OBJ_PAL);
        }
    }
    ~PlaybackObjects()
    {
        if (m_hdc)
        {
            // States the metafile saved and left are taken off again.
            if (SavedDepth(m_hdc) > m_floor)
                RestoreDC(m_hdc, static_cast<int>(m_floor + 1));
            std::vector<ActivePlayback>& active = Playbacks();
            for (auto it = active.rbegin(); it != active.rend(); ++it)
                if (it->hdc == m_hdc)
                {
                    active.erase(std::next(it).base());
                    break;
                }
            for (HGDIOBJ h : m_handles)
            {
                if (!h)
                    continue;
                if (GetCurrentObject(m_hdc, OBJ_PEN) == h)
                    SelectObject(m_hdc, m_pen);
                if (GetCurrentObject(m_hdc, OBJ_BRUSH) == h)
                    SelectObject(m_hdc, m_brush);
                if (GetCurrentObject(m_hdc, OBJ_FONT) == h)
                    SelectObject(m_hdc, m_font);
                if (GetCurrentObject(m_hdc, OBJ_PAL) == h)
                    SelectPalette(m_hdc, static_cast<HPALETTE>(m_palette), TRUE);
            }
        }
        for (HGDIOBJ h : m_handles)
            if (h)
                DeleteObject(h);
    }
    PlaybackObjects(const PlaybackObjects&) = delete;
    PlaybackObjects& operator=(const PlaybackObjects&) = delete;

    HANDLETABLE* Table() { return reinterpret_cast<HANDLETABLE*>(m_handles.data()); }
    UINT Count() const { return m_count; }

private:
    HDC m_hdc;
    std::vector<HGDIOBJ> m_handles;
    UINT m_count = 0;
    HGDIOBJ m_pen = nullptr;
    HGDIOBJ m_brush = nullptr;
    HGDIOBJ m_font = nullptr;
    HGDIOBJ m_palette = nullptr;
    size_t m_floor = 0;
};

// The parameters of one record: 16-bit words, signed where they are coordinates.
struct Params
{
    const WORD* p;
    size_t n;

    bool Has(size_t count) const { return n >= count; }
    short S(size_t i) const { return static_cast<short>(p[i]); }
    WORD W(size_t i) const { return p[i]; }
    DWORD D(size_t i) const { return static_cast<DWORD>(p[i]) | (static_cast<DWORD>(p[i + 1]) << 16); }
    // Bytes from word `first` on, as the file holds them.
    std::vector<uint8_t> Bytes(size_t first, size_t count) const
    {
        std::vector<uint8_t> out;
        out.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            WORD w = p[first + i / 2];
            out.push_back(static_cast<uint8_t>((i & 1) ? (w >> 8) : (w & 0xFF)));
        }
        return out;
    }
};

// A new object in the first free slot; the object is deleted when there is none.
BOOL StoreObject(HANDLETABLE* table, UINT count, HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (table)
    {
        HGDIOBJ* slots = table->objectHandle;
        for (UINT i = 0; i < count; ++i)
        {
            if (!slots[i])
            {
                slots[i] = object;
                return TRUE;
            }
        }
    }
    DeleteObject(object);
    return FALSE;
}

HGDIOBJ SlotObject(HANDLETABLE* table, UINT count, WORD index)
{
    if (!table || index >= count)
        return nullptr;
    return table->objectHandle[index];
}

// A packed DIB inside a record, copied where BITMAPINFO can be read from.
class RecordDib
{
public:
    bool Load(const Params& params, size_t firstWord)
    {
        if (!params.Has(firstWord + 1))
            return false;
        size_t bytes = (params.n - firstWord) * 2;
        std::vector<uint8_t> raw = params.Bytes(firstWord, bytes);
        m_storage.assign(bytes / sizeof(DWORD) + 1, 0);
        std::memcpy(m_storage.data(), raw.data(), bytes);
        DibFormat format;
        if (!ParsePackedDib(m_storage.data(), bytes, &format, &m_bits))
            return false;
        return true;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_storage.data()); }
    const void* Bits() const { return m_bits; }

private:
    std::vector<DWORD> m_storage;
    const uint8_t* m_bits = nullptr;
};

BOOL PlayText(HDC hdc, const Params& a)
{
    if (!a.Has(1) || a.S(0) < 0)
        return FALSE;
    size_t count = static_cast<size_t>(a.S(0));
    size_t words = (count + 1) / 2;
    if (!a.Has(1 + words + 2))
        return FALSE;
    std::vector<uint8_t> text = a.Bytes(1, count);
    int y = a.S(1 + words), x = a.S(2 + words);
    return TextOutA(hdc, x, y, reinterpret_cast<const char*>(text.data()), static_cast<int>(count));
}

BOOL PlayExtText(HDC hdc, const Params& a)
{
    if (!a.Has(4) || a.S(2) < 0)
        return FALSE;
    int y = a.S(0), x = a.S(1);
    size_t count = static_cast<size_t>(a.S(2));
    UINT options = a.W(3);
    size_t at = 4;
    RECT rect{};
    bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect)
    {
        if (!a.Has(at + 4))
            return FALSE;
        rect = RECT{a.S(at), a.S(at + 1), a.S(at + 2), a.S(at + 3)};
        at += 4;
    }
    size_t words = (count + 1) / 2;
    if (!a.Has(at + words))
        return FALSE;
    std::vector<uint8_t> text = a.Bytes(at, count);
    at += words;
    std::vector<INT> dx;
    if (count > 0 && a.Has(at + count))
        for (size_t i = 0; i < count; ++i)
            dx.push_back(a.S(at + i));
    return ExtTextOutA(hdc, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rect : nullptr,
                       reinterpret_cast<const char*>(text.data()), static_cast<UINT>(count),
                       dx.empty() ? nullptr : dx.data());
}

std::vector<POINT> ReadPoints(const Params& a, size_t first, size_t count)
{
    std::vector<POINT> pts(count);
    for (size_t i = 0; i < count; ++i)
        pts[i] = POINT{a.S(first + 2 * i), a.S(first + 2 * i + 1)};
    return pts;
}

BOOL PlayPoly(HDC hdc, const Params& a, bool polygon)
{
    if (!a.Has(1) || a.S(0) < 0)
        return FALSE;
    size_t count = static_cast<size_t>(a.S(0));
    if (!a.Has(1 + 2 * count))
        return FALSE;
    std::vector<POINT> pts = ReadPoints(a, 1, count);
    int n = static_cast<int>(count);
    return polygon ? Polygon(hdc, pts.data(), n) : Polyline(hdc, pts.data(), n);
}

BOOL PlayPolyPolygon(HDC hdc, const Params& a)
{
    if (!a.Has(1))
        return FALSE;
    size_t polygons = a.W(0);
    if (polygons == 0 || !a.Has(1 + polygons))
        return FALSE;
    std::vector<INT> counts(polygons);
    size_t total = 0;
    for (size_t i = 0; i < polygons; ++i)
    {
        counts[i] = a.W(1 + i);
        total += counts[i];
    }
    if (!a.Has(1 + polygons + 2 * total))
        return FALSE;
    std::vector<POINT> pts = ReadPoints(a, 1 + polygons, total);
    return PolyPolygon(hdc, pts.data(), counts.data(), static_cast<int>(polygons));
}

HGDIOBJ MakeFont(const Params& a)
{
    if (!a.Has(9))
        return nullptr;
    LOGFONTA lf{};
    lf.lfHeight = a.S(0);
    lf.lfWidth = a.S(1);
    lf.lfEscapement = a.S(2);
    lf.lfOrientation = a.S(3);
    lf.lfWeight = a.S(4);
    std::vector<uint8_t> b = a.Bytes(5, 8);
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
    size_t nameBytes = std::min<size_t>((a.n - 9) * 2, LF_FACESIZE - 1);
    std::vector<uint8_t> name = a.Bytes(9, nameBytes);
    for (size_t i = 0; i < name.size() && name[i]; ++i)
        lf.lfFaceName[i] = static_cast<char>(name[i]);
    return CreateFontIndirectA(&lf);
}

HGDIOBJ MakePalette(const Params& a)
{
    if (!a.Has(2))
        return nullptr;
    size_t count = a.W(1);
    if (count == 0 || !a.Has(2 + 2 * count))
        return nullptr;
    std::vector<DWORD> storage(1 + count, 0);
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    std::vector<uint8_t> b = a.Bytes(2, 4 * count);
    PALETTEENTRY* entries = palette->palPalEntry;
    for (size_t i = 0; i < count; ++i)
        entries[i] = PALETTEENTRY{b[4 * i], b[4 * i + 1], b[4 * i + 2], b[4 * i + 3]};
    return CreatePalette(palette);
}

HGDIOBJ MakePatternBrush(HDC hdc, const Params& a)
{
    if (!a.Has(2))
        return nullptr;
    RecordDib dib;
    if (a.W(1) != DIB_RGB_COLORS || !dib.Load(a, 2))
        return CreateSolidBrush(RGB(0, 0, 0));
    HDC screen = hdc ? hdc : GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(),
                                    dib.Info(), DIB_RGB_COLORS);
    if (!hdc)
        ReleaseDC(nullptr, screen);
    if (!bitmap)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

void DeleteSlot(HDC hdc, HANDLETABLE* table, UINT count, WORD index)
{
    HGDIOBJ h = SlotObject(table, count, index);
    if (!h)
        return;
    // A selected object gives way to the default one first, so that it really goes.
    if (hdc)
    {
        if (GetCurrentObject(hdc, OBJ_PEN) == h)
            SelectObject(hdc, GetStockObject(BLACK_PEN));
        if (GetCurrentObject(hdc, OBJ_BRUSH) == h)
            SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        if (GetCurrentObject(hdc, OBJ_FONT) == h)
            SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        if (GetCurrentObject(hdc, OBJ_PAL) == h)
            SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    }
    DeleteObject(h);
    table->objectHandle[index] = nullptr;
}

BOOL ScaleExtent(HDC hdc, bool window, const Params& a)
{
    if (!a.Has(4) || a.S(0) == 0 || a.S(2) == 0)
        return FALSE;
    SIZE e{};
    if (!(window ? GetWindowExtEx(hdc, &e) : GetViewportExtEx(hdc, &e)))
        return FALSE;
    long long cx = static_cast<long long>(e.cx) * a.S(3) / a.S(2);
    long long cy = static_cast<long long>(e.cy) * a.S(1) / a.S(0);
    if (cx == 0 || cy == 0 || cx != static_cast<int>(cx) || cy != static_cast<int>(cy))
        return FALSE;
    return window ? SetWindowExtEx(hdc, static_cast<int>(cx), static_cast<int>(cy), nullptr)
                  : SetViewportExtEx(hdc, static_cast<int>(cx), static_cast<int>(cy), nullptr);
}

BOOL PlayRecord(HDC hdc, HANDLETABLE* table, UINT handles, const METARECORD* record)
{
    const Params a{record->rdParm,
                   record->rdSize >= RECORD_HEADER_WORDS ? record->rdSize - RECORD_HEADER_WORDS : 0};
    switch (record->rdFunction)
    {
    case META_EOF:
    case META_ESCAPE:
    case META_SETRELABS:
    case META_SETMAPPERFLAGS:
    case META_SETPALENTRIES:
    case META_BITBLT:
    case META_STRETCHBLT:
        return TRUE;
    case META_SAVEDC:
        return PlaySaveDc(hdc);
    case META_RESTOREDC:
        return a.Has(1) && PlayRestoreDc(hdc, a.S(0));
    case META_SETBKMODE:
        return a.Has(1) && SetBkMode(hdc, a.S(0)) != 0;
    case META_SETMAPMODE:
        return a.Has(1) && SetMapMode(hdc, a.S(0)) != 0;
    case META_SETROP2:
        return a.Has(1) && SetROP2(hdc, a.S(0)) != 0;
    case META_SETPOLYFILLMODE:
        return a.Has(1) && SetPolyFillMode(hdc, a.S(0)) != 0;
    case META_SETSTRETCHBLTMODE:
        return a.Has(1) && SetStretchBltMode(hdc, a.S(0)) != 0;
    case META_SETTEXTCHAREXTRA:
        if (!a.Has(1) || !DcFromHandle(hdc))
            return FALSE;
        DcTextState(DcFromHandle(hdc)).charExtra = a.S(0);
        return TRUE;
    case META_SETTEXTALIGN:
        return a.Has(1) && SetTextAlign(hdc, a.W(0)) != GDI_ERROR;
    case META_SETBKCOLOR:
        return a.Has(2) && SetBkColor(hdc, a.D(0)) != CLR_INVALID;
    case META_SETTEXTCOLOR:
        return a.Has(2) && SetTextColor(hdc, a.D(0)) != CLR_INVALID;
    case META_SETTEXTJUSTIFICATION:
        return a.Has(2) && SetTextJustification(hdc, a.S(1), a.S(0));
    case META_SETWINDOWORG:
        return a.Has(2) && SetWindowOrgEx(hdc, a.S(1), a.S(0), nullptr);
    case META_SETWINDOWEXT:
        return a.Has(2) && SetWindowExtEx(hdc, a.S(1), a.S(0), nullptr);
    case META_SETVIEWPORTORG:
        return a.Has(2) && SetViewportOrgEx(hdc, a.S(1), a.S(0), nullptr);
    case META_SETVIEWPORTEXT:
        return a.Has(2) && SetViewportExtEx(hdc, a.S(1), a.S(0), nullptr);
    case META_OFFSETWINDOWORG:
        return a.Has(2) && OffsetWindowOrgEx(hdc, a.S(1), a.S(0), nullptr);
    case META_OFFSETVIEWPORTORG:
        return a.Has(2) && OffsetViewportOrgEx(hdc, a.S(1), a.S(0), nullptr);
    case META_SCALEWINDOWEXT:
        return ScaleExtent(hdc, true, a);
    case META_SCALEVIEWPORTEXT:
        return ScaleExtent(hdc, false, a);
    case META_LINETO:
        return a.Has(2) && LineTo(hdc, a.S(1), a.S(0));
    case META_MOVETO:
        return a.Has(2) && MoveToEx(hdc, a.S(1), a.S(0), nullptr);
    case META_EXCLUDECLIPRECT:
        return a.Has(4) && ExcludeClipRect(hdc, a.S(3), a.S(2), a.S(1), a.S(0)) != ERROR;
    case META_INTERSECTCLIPRECT:
        return a.Has(4) && IntersectClipRect(hdc, a.S(3), a.S(2), a.S(1), a.S(0)) != ERROR;
    case META_OFFSETCLIPRGN:
        return a.Has(2) && OffsetClipRgn(hdc, a.S(1), a.S(0)) != ERROR;
    case META_ARC:
        return a.Has(8) && Arc(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1),
                               a.S(0));
    case META_PIE:
        return a.Has(8) && Pie(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1),
                               a.S(0));
    case META_CHORD:
        return a.Has(8) && Chord(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(1),
                                 a.S(0));
    case META_ELLIPSE:
        return a.Has(4) && Ellipse(hdc, a.S(3), a.S(2), a.S(1), a.S(0));
    case META_RECTANGLE:
        return a.Has(4) && Rectangle(hdc, a.S(3), a.S(2), a.S(1), a.S(0));
    case META_ROUNDRECT:
        return a.Has(6) && RoundRect(hdc, a.S(5), a.S(4), a.S(3), a.S(2), a.S(1), a.S(0));
    case META_PATBLT:
        return a.Has(6) && PatBlt(hdc, a.S(5), a.S(4), a.S(3), a.S(2), a.D(0));
    case META_SETPIXEL:
        return a.Has(4) && SetPixel(hdc, a.S(3), a.S(2), a.D(0)) != CLR_INVALID;
    case META_FLOODFILL:
        return a.Has(4) && ExtFloodFill(hdc, a.S(3), a.S(2), a.D(0), FLOODFILLBORDER);
    case META_EXTFLOODFILL:
        return a.Has(5) && ExtFloodFill(hdc, a.S(4), a.S(3), a.D(1), a.W(0));
    case META_TEXTOUT:
        return PlayText(hdc, a);
    case META_EXTTEXTOUT:
        return PlayExtText(hdc, a);
    case META_POLYGON:
        return PlayPoly(hdc, a, true);
    case META_POLYLINE:
        return PlayPoly(hdc, a, false);
    case META_POLYPOLYGON:
        return PlayPolyPolygon(hdc, a);
    case META_CREATEPENINDIRECT:
    {
        if (!a.Has(5))
            return FALSE;
        LOGPEN pen{a.W(0), POINT{a.S(1), a.S(2)}, a.D(3)};
        return StoreObject(table, handles, CreatePenIndirect(&pen));
    }
    case META_CREATEBRUSHINDIRECT:
    {
        if (!a.Has(4))
            return FALSE;
        LOGBRUSH brush{a.W(0), a.D(1), a.W(3)};
        // Pattern styles cannot come through this record; they would need a bitmap.
        if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED)
            brush.lbStyle = BS_SOLID;
        return StoreObject(table, handles, CreateBrushIndirect(&brush));
    }
    case META_CREATEFONTINDIRECT:
        return StoreObject(table, handles, MakeFont(a));
    case META_CREATEPALETTE:
        return StoreObject(table, handles, MakePalette(a));
    case META_DIBCREATEPATTERNBRUSH:
        return StoreObject(table, handles, MakePatternBrush(hdc, a));
    case META_CREATEPATTERNBRUSH:
        // The old device-dependent pattern form: its slot is kept with a plain brush.
        return StoreObject(table, handles, CreateSolidBrush(RGB(0, 0, 0)));
    case META_CREATEREGION:
        // Regions of the old scan format are not drawn; the slot is kept so later indices hold.
        return StoreObject(table, handles, CreateRectRgn(0, 0, 0, 0));
    case META_SELECTOBJECT:
    {
        if (!a.Has(1))
            return FALSE;
        HGDIOBJ h = SlotObject(table, handles, a.W(0));
        if (!h)
            return FALSE;
        if (GetObjectType(h) == OBJ_REGION)
            return SelectClipRgn(hdc, static_cast<HRGN>(h)) != ERROR;
        return SelectObject(hdc, h) != nullptr;
    }
    case META_SELECTPALETTE:
    {
        if (!a.Has(1))
            return FALSE;
        HGDIOBJ h = SlotObject(table, handles, a.W(0));
        return h && SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE) != nullptr;
    }
    case META_REALIZEPALETTE:
        RealizePalette(hdc);
        return TRUE;
    case META_DELETEOBJECT:
        if (!a.Has(1) || !SlotObject(table, handles, a.W(0)))
            return FALSE;
        DeleteSlot(hdc, table, handles, a.W(0));
        return TRUE;
    case META_SELECTCLIPREGION:
    {
        if (!a.Has(1))
            return FALSE;
        HGDIOBJ h = SlotObject(table, handles, a.W(0));
        return SelectClipRgn(hdc, h && GetObjectType(h) == OBJ_REGION ? static_cast<HRGN>(h)
                                                                      : nullptr) != ERROR;
    }
    case META_INVERTREGION:
    case META_PAINTREGION:
    {
        if (!a.Has(1))
            return FALSE;
        HGDIOBJ h = SlotObject(table, handles, a.W(0));
        if (!h || GetObjectType(h) != OBJ_REGION)
            return FALSE;
        return record->rdFunction == META_INVERTREGION ? InvertRgn(hdc, static_cast<HRGN>(h))
                                                       : PaintRgn(hdc, static_cast<HRGN>(h));
    }
    case META_FILLREGION:
    case META_FRAMEREGION:
    {
        bool frame = record->rdFunction == META_FRAMEREGION;
        if (!a.Has(frame ? 4 : 2))
            return FALSE;
        HGDIOBJ region = SlotObject(table, handles, a.W(0));
        HGDIOBJ brush = SlotObject(table, handles, a.W(1));
        if (!region || !brush || GetObjectType(region) != OBJ_REGION ||
            GetObjectType(brush) != OBJ_BRUSH)
            return FALSE;
        if (frame)
            return FrameRgn(hdc, static_cast<HRGN>(region), static_cast<HBRUSH>(brush), a.S(3),
                            a.S(2));
        return FillRgn(hdc, static_cast<HRGN>(region), static_cast<HBRUSH>(brush));
    }
    case META_DIBBITBLT:
    {
        if (a.n == 9)
            return PatBlt(hdc, a.S(8), a.S(7), a.S(6), a.S(5), a.D(0));
        RecordDib dib;
        if (!a.Has(8) || !dib.Load(a, 8))
            return FALSE;
        return StretchDIBits(hdc, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(5),
                             a.S(4), dib.Bits(), dib.Info(), DIB_RGB_COLORS, a.D(0)) != 0;
    }
    case META_DIBSTRETCHBLT:
    {
        if (a.n == 11)
            return PatBlt(hdc, a.S(10), a.S(9), a.S(8), a.S(7), a.D(0));
        RecordDib dib;
        if (!a.Has(10) || !dib.Load(a, 10))
            return FALSE;
        return StretchDIBits(hdc, a.S(9), a.S(8), a.S(7), a.S(6), a.S(5), a.S(4), a.S(3),
                             a.S(2), dib.Bits(), dib.Info(), DIB_RGB_COLORS, a.D(0)) != 0;
    }
    case META_STRETCHDIB:
    {
        RecordDib dib;
        if (!a.Has(11) || a.W(2) != DIB_RGB_COLORS || !dib.Load(a, 11))
            return FALSE;
        return StretchDIBits(hdc, a.S(10), a.S(9), a.S(8), a.S(7), a.S(6), a.S(5), a.S(4),
                             a.S(3), dib.Bits(), dib.Info(), DIB_RGB_COLORS, a.D(0)) != 0;
    }
    case META_SETDIBTODEV:
    {
        RecordDib dib;
        if (!a.Has(9) || a.W(0) != DIB_RGB_COLORS || !dib.Load(a, 9))
            return FALSE;
        return SetDIBitsToDevice(hdc, a.S(8), a.S(7), static_cast<DWORD>(std::max<int>(0, a.S(6))),
                                 static_cast<DWORD>(std::max<int>(0, a.S(5))), a.S(4), a.S(3),
                                 a.W(2), a.W(1), dib.Bits(), dib.Info(), DIB_RGB_COLORS) != 0;
    }
    default:
        return FALSE;
    }
}

// Walks the records of a metafile, handing each to `play`; false when a record does not fit
// or `play` asks to stop.
template <class F>
bool WalkRecords(const std::vector<uint8_t>& bytes, F&& play)
{
    HeaderFields header;
    if (!ReadHeader(bytes.data(), bytes.size(), &header))
        return false;
    size_t offset = header.headerBytes;
    RecordBuffer buffer;
    while (offset < header.totalBytes)
    {
        size_t words = 0;
        if (!buffer.Load(bytes, offset, header.totalBytes, &words))
            return false;
        if (buffer.Record()->rdFunction == META_EOF)
            return true;
        if (!play(buffer.Record()))
            return false;
        offset += words * 2;
    }
    return true;
}

WORD ObjectCount(const std::vector<uint8_t>& bytes)
{
    HeaderFields header;
    return ReadHeader(bytes.data(), bytes.size(), &header) ? header.objects : 0;
}

} // namespace

size_t LiveMetafileCount()
{
    return Metafiles().live.size();
}

} // namespace w32

using namespace w32;

HMETAFILE WINAPI SetMetaFileBitsEx(UINT size, const BYTE* data)
{
    HeaderFields header;
    if (!ReadHeader(data, size, &header))
        return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + header.totalBytes);
    MetafileTable& table = Metafiles();
    uintptr_t id = table.next;
    table.next += 4;
    table.live.emplace(id, std::move(bytes));
    return reinterpret_cast<HMETAFILE>(id);
}

UINT WINAPI GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID data)
{
    MetafileBytes bytes = FindMetafile(metafile);
    if (!bytes)
        return 0;
    UINT total = static_cast<UINT>(bytes->size());
    if (!data)
        return total;
    if (size < total)
        return 0;
    std::memcpy(data, bytes->data(), total);
    return total;
}

BOOL WINAPI DeleteMetaFile(HMETAFILE metafile)
{
    return Metafiles().live.erase(reinterpret_cast<uintptr_t>(metafile)) ? TRUE : FALSE;
}

BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    // A copy of the handle's bytes: a record may not pull them away during playback.
    MetafileBytes bytes = FindMetafile(metafile);
    if (!bytes || !DcFromHandle(hdc))
        return FALSE;
    PlaybackObjects objects(hdc, ObjectCount(*bytes));
    return WalkRecords(*bytes,
                       [&](METARECORD* record)
                       {
                           PlayRecord(hdc, objects.Table(), objects.Count(), record);
                           return true;
                       })
               ? TRUE
               : FALSE;
}

BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data)
{
    MetafileBytes bytes = FindMetafile(metafile);
    if (!bytes || !proc || (hdc && !DcFromHandle(hdc)))
        return FALSE;
    PlaybackObjects objects(hdc, ObjectCount(*bytes));
    return WalkRecords(*bytes,
                       [&](METARECORD* record)
                       {
                           return proc(hdc, objects.Table(), record,
                                       static_cast<int>(objects.Count()), data) != 0;
                       })
               ? TRUE
               : FALSE;
}

BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE handles, LPMETARECORD record,
                               UINT handleCount)
{
    if (!record || !DcFromHandle(hdc))
        return FALSE;
    return PlayRecord(hdc, handles, handles ? handleCount : 0, record);
}
