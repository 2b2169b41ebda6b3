// The clipboard: formats set by the owner (global memory blocks, bitmaps and palettes that
// belong to the clipboard once set), delayed rendering, CF_DIB and CF_BITMAP standing in for
// each other (with CF_PALETTE from a DIB's colour table), registered formats, and on the x11
// host the exchange of text and pictures with other programs.
#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>

#include "platform/win32/dialogs/clipboard_internal.h"
#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/host/host.h"

namespace w32
{

namespace
{

struct CEntry
{
    UINT m_format = 0;
    HANDLE m_handle = nullptr;
    bool m_synthesized = false; // made by the clipboard from another format
};

struct CClipboard
{
    bool m_open = false;
    HWND m_openBy = nullptr;
    HWND m_owner = nullptr;
    bool m_changed = false;
    std::vector<CEntry> m_entries;
    std::vector<std::pair<std::string, UINT>> m_registered;
    UINT m_nextFormat = 0xC000;
};

CClipboard& Board()
{
    static auto* board = new CClipboard();
    return *board;
}

bool IsGdiFormat(UINT format)
{
    return format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
           (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

void FreeHandle(UINT format, HANDLE handle)
{
    if (!handle)
        return;
    if (IsGdiFormat(format))
        DeleteObject(handle);
    else if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST)
        return; // private data stays the owner's to free
    else
        GlobalFree(handle);
}

CEntry* FindEntry(UINT format)
{
    for (CEntry& e : Board().m_entries)
        if (e.m_format == format)
            return &e;
    return nullptr;
}

void DropSynthesized()
{
    auto& entries = Board().m_entries;
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (it->m_synthesized)
        {
            FreeHandle(it->m_format, it->m_handle);
            it = entries.erase(it);
        }
        else
            ++it;
    }
}

void FreeAll()
{
    for (CEntry& e : Board().m_entries)
        FreeHandle(e.m_format, e.m_handle);
    Board().m_entries.clear();
}

bool HasOwnFormat(UINT format)
{
    CEntry* e = FindEntry(format);
    return e && !e->m_synthesized;
}

bool DibHasColorTable(HANDLE dib)
{
    if (!dib)
        return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    CDibLayout layout;
    bool has = p && ParsePackedDib(p, GlobalSize(dib), &layout) && layout.m_colorCount > 0;
    GlobalUnlock(dib);
    return has;
}

// Which format a missing one can be made from.
UINT SourceFor(UINT format)
{
    switch (format)
    {
    case CF_BITMAP:
        return HasOwnFormat(CF_DIB) ? CF_DIB : 0;
    case CF_DIB:
        return HasOwnFormat(CF_BITMAP) ? CF_BITMAP : 0;
    case CF_PALETTE:
        // Only a DIB with a colour table has a palette to give; a delayed one may.
        if (!HasOwnFormat(CF_DIB))
            return 0;
        return !FindEntry(CF_DIB)->m_handle || DibHasColorTable(FindEntry(CF_DIB)->m_handle)
                   ? CF_DIB
                   : 0;
    case CF_OEMTEXT:
        return HasOwnFormat(CF_TEXT) ? CF_TEXT : 0;
    case CF_TEXT:
        return HasOwnFormat(CF_OEMTEXT) ? CF_OEMTEXT : 0;
    default:
        return 0;
    }
}

HANDLE CopyBlock(HANDLE source)
{
    SIZE_T size = GlobalSize(source);
    const void* from = GlobalLock(source);
    if (!from)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* to = copy ? GlobalLock(copy) : nullptr;
    if (to)
    {
        std::memcpy(to, from, size);
        GlobalUnlock(copy);
    }
    else if (copy)
    {
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(source);
    return copy;
}

HANDLE Synthesize(UINT format, UINT source, HANDLE data)
{
    if (!data)
        return nullptr;
    if (format == CF_OEMTEXT || format == CF_TEXT)
        return CopyBlock(data);
    if (format == CF_BITMAP || format == CF_PALETTE)
    {
        SIZE_T size = GlobalSize(data);
        const BYTE* dib = static_cast<const BYTE*>(GlobalLock(data));
        if (!dib)
            return nullptr;
        HANDLE made = format == CF_BITMAP ? (HANDLE)BitmapFromPackedDib(dib, size)
                                          : (HANDLE)PaletteFromPackedDib(dib, size);
        GlobalUnlock(data);
        return made;
    }
    if (format == CF_DIB && source == CF_BITMAP)
    {
        std::vector<BYTE> dib;
        if (!PackedDibFromBitmap((HBITMAP)data, &dib))
            return nullptr;
        return BlockFromBytes(dib.data(), dib.size());
    }
    return nullptr;
}

std::vector<UINT> AvailableFormats()
{
    std::vector<UINT> formats;
    for (const CEntry& e : Board().m_entries)
        if (!e.m_synthesized)
            formats.push_back(e.m_format);
    for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_BITMAP, CF_DIB, CF_PALETTE})
        if (std::find(formats.begin(), formats.end(), f) == formats.end() && SourceFor(f))
            formats.push_back(f);
    return formats;
}

// Takes what another program holds on the system clipboard into ours, as text and a DIB.
void ImportFromSystem()
{
    std::string text;
    std::vector<BYTE> dib;
    if (!X11ClipboardFetch(&text, &dib))
        return;
    CClipboard& b = Board();
    FreeAll();
    b.m_owner = nullptr;
    if (!text.empty())
    {
        HANDLE h = BlockFromBytes(text.c_str(), text.size() + 1);
        if (h)
            b.m_entries.push_back(CEntry{CF_TEXT, h, false});
    }
    if (!dib.empty())
    {
        HANDLE h = BlockFromBytes(dib.data(), dib.size());
        if (h)
            b.m_entries.push_back(CEntry{CF_DIB, h, false});
    }
}

// Hands our text and picture to the system clipboard of the x11 host.
void ExportToSystem()
{
    std::string text;
    std::vector<BYTE> dib;
    CEntry* t = FindEntry(CF_TEXT);
    if (t && t->m_handle)
    {
        const char* p = static_cast<const char*>(GlobalLock(t->m_handle));
        if (p)
        {
            text.assign(p, strnlen(p, GlobalSize(t->m_handle)));
            GlobalUnlock(t->m_handle);
        }
    }
    HANDLE d = nullptr;
    if (HasOwnFormat(CF_DIB))
        d = FindEntry(CF_DIB)->m_handle;
    if (d)
    {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(d));
        if (p)
        {
            dib.assign(p, p + GlobalSize(d));
            GlobalUnlock(d);
        }
    }
    else if (HasOwnFormat(CF_BITMAP))
        PackedDibFromBitmap((HBITMAP)FindEntry(CF_BITMAP)->m_handle, &dib);
    X11ClipboardOffer(text, dib);
}

} // namespace

HANDLE BlockFromBytes(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block)
        return nullptr;
    void* p = GlobalLock(block);
    if (!p)
    {
        GlobalFree(block);
        return nullptr;
    }
    if (size)
        std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
}

void ClipboardReset()
{
    CClipboard& b = Board();
    FreeAll();
    b.m_open = false;
    b.m_openBy = nullptr;
    b.m_owner = nullptr;
    b.m_changed = false;
}

} // namespace w32

using namespace w32;

BOOL WINAPI OpenClipboard(HWND owner)
{
    CClipboard& b = Board();
    if (owner && !IsWindow(owner))
        return FALSE;
    if (b.m_open)
        return b.m_openBy == owner ? TRUE : FALSE;
    b.m_open = true;
    b.m_openBy = owner;
    b.m_changed = false;
    if (X11ClipboardHasOtherOwner())
        ImportFromSystem();
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    CClipboard& b = Board();
    if (!b.m_open)
        return FALSE;
    b.m_open = false;
    b.m_openBy = nullptr;
    if (b.m_changed)
    {
        b.m_changed = false;
        ExportToSystem();
    }
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    CClipboard& b = Board();
    if (!b.m_open)
        return FALSE;
    HWND old = b.m_owner;
    if (old && old != b.m_openBy && IsWindow(old))
        SendMessageA(old, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll();
    b.m_owner = b.m_openBy;
    b.m_changed = true;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data)
{
    CClipboard& b = Board();
    if (!b.m_open || format == 0)
        return nullptr;
    if (data && !IsGdiFormat(format) && GlobalSize(data) == 0)
        return nullptr;
    DropSynthesized();
    CEntry* e = FindEntry(format);
    if (e)
    {
        if (e->m_handle != data)
            FreeHandle(format, e->m_handle);
        e->m_handle = data;
    }
    else
        b.m_entries.push_back(CEntry{format, data, false});
    b.m_changed = true;
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format)
{
    CClipboard& b = Board();
    if (!b.m_open)
        return nullptr;
    CEntry* e = FindEntry(format);
    if (e && !e->m_handle && !e->m_synthesized && b.m_owner && IsWindow(b.m_owner))
    {
        // Delayed rendering: the owner puts the data there now.
        SendMessageA(b.m_owner, WM_RENDERFORMAT, format, 0);
        e = FindEntry(format);
    }
    if (e)
        return e->m_handle;
    UINT source = SourceFor(format);
    if (!source)
        return nullptr;
    CEntry* from = FindEntry(source);
    if (from && !from->m_handle && b.m_owner && IsWindow(b.m_owner))
    {
        SendMessageA(b.m_owner, WM_RENDERFORMAT, source, 0);
        from = FindEntry(source);
    }
    if (!from || !from->m_handle)
        return nullptr;
    HANDLE made = Synthesize(format, source, from->m_handle);
    if (!made)
        return nullptr;
    b.m_entries.push_back(CEntry{format, made, true});
    return made;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    if (!Board().m_open && X11ClipboardHasOtherOwner())
        ImportFromSystem();
    if (HasOwnFormat(format))
        return TRUE;
    return SourceFor(format) != 0;
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    if (!Board().m_open)
        return 0;
    std::vector<UINT> formats = AvailableFormats();
    if (format == 0)
        return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    if (it == formats.end() || ++it == formats.end())
        return 0;
    return *it;
}

int WINAPI CountClipboardFormats()
{
    return static_cast<int>(AvailableFormats().size());
}

UINT WINAPI RegisterClipboardFormatA(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    CClipboard& b = Board();
    for (const auto& r : b.m_registered)
        if (strcasecmp(r.first.c_str(), name) == 0)
            return r.second;
    if (b.m_nextFormat == 0xFFFF)
        return 0;
    UINT id = b.m_nextFormat++;
    b.m_registered.emplace_back(name, id);
    return id;
}

int WINAPI GetClipboardFormatNameA(UINT format, LPSTR buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    for (const auto& r : Board().m_registered)
    {
        if (r.second != format)
            continue;
        size_t n = std::min(r.first.size(), static_cast<size_t>(bufferSize - 1));
        while (n > 0 && n < r.first.size() &&
               IsUtf8Continuation(static_cast<unsigned char>(r.first[n])))
            --n;
        std::memcpy(buffer, r.first.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    buffer[0] = '\0';
    return 0;
}

HWND WINAPI GetClipboardOwner()
{
    HWND owner = Board().m_owner;
    return owner && IsWindow(owner) ? owner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow()
{
    return Board().m_open ? Board().m_openBy : nullptr;
}
