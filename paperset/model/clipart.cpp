#include "clipart.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <lead.h>

#include "model_host.h"

IMPLEMENT_SERIAL(CClipart, CDrawable, VERSIONABLE_SCHEMA | 1001)

// Clipart files larger than this are not pictures anyone drew for a letterhead.
static const ULONGLONG MAX_METAFILE_BYTES = 64u * 1024 * 1024;

CClipart::CClipart() : m_kind(CLIPART_NONE), m_useStamp(0) {}

CClipart::CClipart(const CClipart& o) : CDrawable(o), m_path(o.m_path), m_kind(o.m_kind), m_useStamp(o.m_useStamp) {}

CClipart::CClipart(const char* path) : m_path(path), m_kind(CLIPART_NONE), m_useStamp(0)
{
    ResolvePath();
    m_kind = KindFromName(m_path);
}

CClipart::~CClipart() = default;

CDrawable* CClipart::Clone() const { return new CClipart(*this); }

void CClipart::Serialize(CArchive& ar)
{
    CDrawable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_path << (DWORD)m_kind;
    } else {
        DWORD kind = 0;
        ar >> m_path >> kind;
        m_kind = (LONG)kind;
        m_useStamp = 0;
    }
}

CClipart* CClipart::Assign(const CClipart* other)
{
    if (other == nullptr || other == this)
        return this;
    CopyFrom(other);
    m_path = other->m_path;
    m_kind = other->m_kind;
    m_useStamp = other->m_useStamp;
    return this;
}

void CClipart::SetFileName(const char* path)
{
    m_path = path;
    ResolvePath();
    m_kind = KindFromName(m_path);
}

CDrawable* CClipart::Edit(CModelHost* host, BOOL start)
{
    if (!start)
        return this;
    if (host == nullptr)
        host = GetModelHost();
    if (host != nullptr)
        host->EditClipart(this);
    return nullptr;
}

CString CClipart::FullPathOf(const CString& path)
{
    if (!path.IsEmpty() && path[0] == '.')
        return HostArtworkFolder() + path.Mid(1);
    return path;
}

CString CClipart::GetFullPath()
{
    return FullPathOf(m_path);
}

static void WarnMissingPicture(const CString& path)
{
    if (GetProfileValue("Preference", "WarnMissingClipart", 1) == 0)
        return;
    CString text;
    text.Format(5010, "clipart", (const char*)path);
    if (text.IsEmpty())
        text.Format("Could not open %s file: %s.", "clipart", (const char*)path);
    CModelHost* host = GetModelHost();
    MessageBoxA(host != nullptr ? host->GetHostWindow() : nullptr, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

// The file test runs inside the artwork folder so that relative paths are found there.
static BOOL FileExists(const CString& path, const CString& folder)
{
    char previous[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(sizeof(previous), previous);
    BOOL moved = !folder.IsEmpty() && SetCurrentDirectoryA(folder);
    BOOL exists = IsExistingFile(path);
    if (moved && n > 0 && n < sizeof(previous))
        SetCurrentDirectoryA(previous);
    return exists;
}

void CClipart::ResolvePath()
{
    if (IsWin4Look())
        m_path.MakeLower();
    CString folder = HostArtworkFolder();
    if (!FileExists(m_path, folder)) {
        WarnMissingPicture(m_path);
        m_path = HostMissingPicturePath();
    }
    // Inside the artwork folder the path is kept relative, so projects survive a move.
    CString lowerPath = m_path;
    lowerPath.MakeLower();
    CString lowerFolder = folder;
    lowerFolder.MakeLower();
    if (!lowerFolder.IsEmpty()) {
        int at = lowerPath.Find(lowerFolder);
        if (at >= 0)
            m_path = m_path.Left(at) + "." + m_path.Mid(at + lowerFolder.GetLength());
    }
}

LONG CClipart::KindFromName(const CString& path)
{
    CString lower = path;
    lower.MakeLower();
    if (lower.Find(".wm") >= 0)
        return CLIPART_METAFILE;
    m_flags |= DRAWABLE_NO_ROTATE;
    return CLIPART_RASTER;
}

CClipart* CreateClipart(const char* path, const CDoubleRect& bounds, const CDoublePoint& position)
{
    CClipart made(path);
    made.m_bounds = bounds;
    made.m_offset = position;
    return new CClipart(made);
}

void CClipart::DrawShape(CDrawContext* context)
{
    CString path = GetFullPath();
    if (m_kind == CLIPART_RASTER)
        PaintRaster(context, path);
    else if (m_kind == CLIPART_METAFILE)
        DrawMetafile(context, path);
}

// ---------------------------------------------------------------------------------------------
// Placeable metafiles

static WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
static DWORD Dword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

enum {
    PLACEABLE_HEADER_SIZE = 22,
    METAFILE_HEADER_SIZE = 18,
};

int ReadPlaceableMetafile(const BYTE* data, size_t size, PlaceableMetafile& out)
{
    out = PlaceableMetafile();
    if (data == nullptr || size < PLACEABLE_HEADER_SIZE + METAFILE_HEADER_SIZE)
        return -4;
    out.left = (short)Word(data + 6);
    out.top = (short)Word(data + 8);
    out.right = (short)Word(data + 10);
    out.bottom = (short)Word(data + 12);
    const BYTE* header = data + PLACEABLE_HEADER_SIZE;
    WORD type = Word(header);
    WORD headerWords = Word(header + 2);
    if ((type != 1 && type != 2) || headerWords != METAFILE_HEADER_SIZE / 2)
        return -4;
    const unsigned long long words = Dword(header + 6);
    const unsigned long long bytes = words * 2;
    // The declared size must lie inside the file: it says how much we read.
    if (bytes < METAFILE_HEADER_SIZE || bytes > size - PLACEABLE_HEADER_SIZE)
        return -5;
    // Every record must fit what is left of the metafile.
    size_t at = METAFILE_HEADER_SIZE;
    for (;;) {
        if (at + 6 > bytes)
            return -5;
        const unsigned long long recordWords = Dword(header + at);
        const WORD function = Word(header + at + 4);
        if (recordWords < 3 || recordWords * 2 > bytes - at)
            return -5;
        at += (size_t)(recordWords * 2);
        if (function == META_EOF)
            break;
    }
    out.bits.assign(header, header + (size_t)bytes);
    return 0;
}

namespace {

struct PlayContext {
    CPoint centre;
    double angle;
    double sx;
};

int CALLBACK PlayRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data)
{
    const PlayContext* play = reinterpret_cast<const PlayContext*>(data);
    const DWORD words = record->rdSize;
    const short* p = reinterpret_cast<const short*>(record->rdParm);
    const DWORD params = words >= 3 ? words - 3 : 0;
    switch (record->rdFunction) {
    case META_SETMAPMODE:
        if (params >= 1)
            SetMapMode(hdc, p[0]);
        return 1;
    case META_SETWINDOWORG:
        if (params >= 2)
            SetWindowOrgEx(hdc, p[1], p[0], nullptr);
        return 1;
    case META_SETWINDOWEXT:
        if (params >= 2)
            SetWindowExtEx(hdc, p[1], p[0], nullptr);
        return 1;
    case META_SETVIEWPORTORG:
        if (params >= 2)
            SetViewportOrgEx(hdc, p[1], p[0], nullptr);
        return 1;
    case META_SETVIEWPORTEXT:
        if (params >= 2)
            SetViewportExtEx(hdc, p[1], p[0], nullptr);
        return 1;
    case META_POLYGON:
    case META_POLYLINE: {
        // A count that does not fit its record is skipped, never followed.
        if (params < 1)
            return 1;
        const int count = p[0];
        if (count < 0 || 1 + 2 * (DWORD)count > params)
            return 1;
        if (play->angle != 0.0) {
            short* points = reinterpret_cast<short*>(record->rdParm) + 1;
            for (int i = 0; i < count; ++i) {
                CPoint q = RotatePointScaled(CPoint(points[2 * i], points[2 * i + 1]), play->angle, play->centre, play->sx);
                points[2 * i] = (short)q.x;
                points[2 * i + 1] = (short)q.y;
            }
        }
        break;
    }
    default: break;
    }
    PlayMetaFileRecord(hdc, table, record, (UINT)objects);
    return 1;
}

}  // namespace

void PlayPlaceableMetafile(CDC* dc, const PlaceableMetafile& mf, const CRect& content, double angle)
{
    const double bw = mf.right - mf.left;
    const double bh = mf.bottom - mf.top;
    const double vw = (double)content.right - content.left;
    const double vh = (double)content.bottom - content.top;
    // An empty box or an empty target has no mapping: nothing to draw.
    if (bw == 0 || bh == 0 || vw == 0 || vh == 0 || mf.bits.empty())
        return;
    HMETAFILE metafile = SetMetaFileBitsEx((UINT)mf.bits.size(), mf.bits.data());
    if (metafile == nullptr)
        return;
    HDC hdc = dc->GetSafeHdc();
    SaveDC(hdc);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, (int)bw, (int)bh, nullptr);
    SetWindowOrgEx(hdc, mf.left, mf.top, nullptr);
    SetViewportExtEx(hdc, TruncToInt(vw), TruncToInt(vh), nullptr);
    SetViewportOrgEx(hdc, content.left, content.top, nullptr);
    PlayContext play;
    play.sx = (vw / vh) * (bh / bw);
    play.centre = CPoint(TruncToInt(play.sx * (mf.left + mf.right) / 2.0), TruncToInt((mf.top + mf.bottom) / 2.0));
    play.angle = angle;
    EnumMetaFile(hdc, metafile, PlayRecord, reinterpret_cast<LPARAM>(&play));
    DeleteMetaFile(metafile);
    SetMapMode(hdc, MM_TEXT);
    RestoreDC(hdc, -1);
}

void CClipart::DrawMetafile(CDrawContext* context, const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        WarnMissingPicture(path);
        return;
    }
    ULONGLONG length = file.GetLength();
    if (length > MAX_METAFILE_BYTES)
        return;
    std::vector<BYTE> bytes((size_t)length);
    if (length > 0 && file.Read(bytes.data(), (UINT)length) != (UINT)length)
        return;
    file.Close();
    PlaceableMetafile mf;
    if (ReadPlaceableMetafile(bytes.data(), bytes.size(), mf) != 0)
        return;
    PlayPlaceableMetafile(context->GetDC(), mf, GetContentRect().ToRect(), m_angle);
}

// ---------------------------------------------------------------------------------------------
// Raster pictures

void CClipart::PaintRaster(CDrawContext* context, const CString& path)
{
    std::unique_ptr<BYTE[]> handle(new BYTE[LEAD_BITMAP_HANDLE_SIZE]());
    LeadInitBitmap(handle.get(), 0, 0, 0);
    int result;
    if (m_useStamp) {
        result = LeadLoadStamp(path, handle.get());
    } else {
        LEADFILEINFO info = {};
        result = LeadFileInfo(path, &info);
        if (result == LEAD_SUCCESS)
            result = LeadLoadBitmap(path, handle.get(), info.bitsPerPixel, 1);
    }
    if (result == LEAD_SUCCESS) {
        HDC hdc = context->GetDC()->GetSafeHdc();
        HPALETTE palette = LeadCreatePaintPalette(hdc, handle.get());
        HPALETTE previous = nullptr;
        if (palette != nullptr) {
            previous = SelectPalette(hdc, palette, FALSE);
            RealizePalette(hdc);
        }
        CRect dst = GetContentRect().ToRect();
        LeadPaintDC(hdc, handle.get(), nullptr, nullptr, &dst, nullptr, SRCCOPY);
        if (palette != nullptr) {
            if (previous != nullptr)
                SelectPalette(hdc, previous, FALSE);
            DeleteObject(palette);
        }
    }
    LeadFreeBitmap(handle.get());
}

int GetPictureColorDepth(const char* fileName)
{
    if (!IsExistingFile(fileName))
        return 0;
    CString lower(fileName);
    lower.MakeLower();
    int dot = lower.ReverseFind('.');
    if (dot >= 0 && lower.Mid(dot + 1) == "wmf")
        return 0;
    LEADFILEINFO info = {};
    if (LeadFileInfo(fileName, &info) != LEAD_SUCCESS)
        return 0;
    return info.bitsPerPixel;
}

BOOL IsLoadablePicture(const char* fileName)
{
    if (!IsExistingFile(fileName))
        return FALSE;
    CString lower(fileName);
    lower.MakeLower();
    int dot = lower.ReverseFind('.');
    if (dot >= 0 && lower.Mid(dot + 1) == "wmf")
        return TRUE;
    LEADFILEINFO info = {};
    if (LeadFileInfo(fileName, &info) != LEAD_SUCCESS)
        return FALSE;
    std::unique_ptr<BYTE[]> handle(new BYTE[LEAD_BITMAP_HANDLE_SIZE]());
    LeadInitBitmap(handle.get(), 0, 0, 0);
    int result = LeadLoadBitmap(fileName, handle.get(), info.bitsPerPixel, 1);
    LeadFreeBitmap(handle.get());
    return result == LEAD_SUCCESS;
}
