#include "kiln/palettes/preview_box.h"

#include <algorithm>
#include <new>

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/busy_scope.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/level_display.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int PALETTE_WIDTH = 210;
constexpr int PALETTE_HEIGHT = 154;
constexpr int TITLE_HEIGHT = 13;
constexpr int PREVIEW_UNDO_DEPTH = 2;
constexpr CursorId CURSOR_HAND_POINT = 39;
constexpr CursorId CURSOR_HAND_GRAB = 40;

void ShowHost(CPane* pane)
{
    if (CWindow* host = pane->GetHostWindow())
        host->Show();
}

} // namespace

PalettePlace GetPreviewBoxPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_PREVIEW_BOX_PLACE;
    place.window = 9;
    place.visible = false;
    place.front = true;
    place.index = 0;
    place.size = CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT);
    return place;
}

CPreviewBox::CPreviewBox()
    : CPlacedPalette(0, GetPreviewBoxPlace(), CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT),
                     g_uiFaceColor)
{
    if (!m_container)
        return;
    CControlContainer* c = m_container.get();
    new CPaletteTitleBar(c, PREVIEW_TITLE_BAR, CIntPoint(PALETTE_WIDTH, TITLE_HEIGHT), -1, false,
                         false);
    m_picture = new CPictureControl(c, PREVIEW_PICTURE, CIntPoint(0, PREVIEW_PICTURE_TOP),
                                    CIntPoint(PREVIEW_PICTURE_WIDTH, PREVIEW_PICTURE_HEIGHT));
    CRgbaBitmap* bitmap = m_picture->GetBitmap();
    if (!bitmap)
        return;
    bitmap->Fill(255, 255, 255);
    const CIntPoint size = bitmap->GetSize();
    m_preview = new CObjectLayer(size.x, size.y, COLOR_MODE_RGB, MakeBlackColor(COLOR_MODE_RGB),
                     GetModeChannelCount(COLOR_MODE_RGB), PREVIEW_UNDO_DEPTH, 0);
    if (m_preview && !m_preview->IsValid())
    {
        delete m_preview;
        m_preview = nullptr;
    }
}

CPreviewBox::~CPreviewBox()
{
    delete m_preview;
}

bool CPreviewBox::RenderIntoPicture()
{
    CRgbaBitmap* bitmap = m_picture ? m_picture->GetBitmap() : nullptr;
    if (!m_preview || !bitmap)
        return false;
    int cancelled = 0;
    if (!m_preview->UpdateLevel(0, 0, &cancelled))
        return false;
    m_preview->ReleaseAll();
    return m_preview->GetLevel0()->CopyToBitmap(bitmap) != 0;
}

void CPreviewBox::GrabAndRender(bool fromScreen)
{
    CBusyScope busy;
    CRgbaBitmap* bitmap = m_picture ? m_picture->GetBitmap() : nullptr;
    bool ok = bitmap && GrabScreenUnderPreview(bitmap, bitmap->GetBounds());
    ok = ok && m_preview && m_preview->GetLevel0()->CopyFromBitmap(bitmap);
    ok = ok && m_preview->RecordCheckpoint(0);
    if (m_callback && m_preview)
        m_callback(m_preview);
    if (ok)
        RenderIntoPicture();
    if (fromScreen)
        if (IPaletteApplication* app = GetPaletteApplication())
            app->SetPreviewRefreshPending(0);
    ShowHost(this);
    if (m_picture)
        m_picture->RepaintBounds();
}

void CPreviewBox::BeginPreview(PreviewRenderCallback callback)
{
    m_callback = callback;
    GrabAndRender(false);
}

void CPreviewBox::Refresh()
{
    // Back to the picture as grabbed, so the settings apply to it and not to the last result.
    bool ok = m_preview && m_preview->Undo();
    CBusyScope busy;
    ok = ok && m_preview->RecordCheckpoint(0);
    if (m_callback && ok)
        m_callback(m_preview);
    if (ok)
        RenderIntoPicture();
    ShowHost(this);
    if (m_picture)
        m_picture->RepaintBounds();
}

void CPreviewBox::EndPreview()
{
    m_callback = nullptr;
    if (CWindow* host = GetHostWindow())
        host->Hide();
}

void CPreviewBox::InvalidatePicture()
{
    if (CWindow* host = GetHostWindow())
    {
        const CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
        host->InvalidateRect(CIntRect(0, 14, size.x, size.y));
    }
}

void CPreviewBox::InvalidateRect(const CIntRect& rect)
{
    if (CWindow* host = GetHostWindow())
        host->InvalidateRect(rect);
}

void CPreviewBox::BeforeHostMove()
{
    if (IPaletteApplication* app = GetPaletteApplication())
        app->SetPreviewRefreshPending(1);
    if (CWindow* host = GetHostWindow())
        host->Hide();
}

void CPreviewBox::RefreshFromScreen()
{
    GrabAndRender(true);
}

void CPreviewBox::RestorePlace(CPaletteGroupWindow* const* groups, int count)
{
    if (!groups || count < 1)
        return;
    const PalettePlace& place = GetPlace();
    const int key = place.firstKeyId;
    const int w = LimitWindowIndex(ReadSettingInt(key + PLACE_KEY_WINDOW, place.window), count);
    CPaletteGroupWindow* group = groups[w];
    // The Visible key is read and overruled: the palette shows only while a dialog previews.
    ReadSettingBool(key + PLACE_KEY_VISIBLE, place.visible);
    const CIntPoint position(static_cast<int>(ReadSettingLong(key + PLACE_KEY_X, 100)),
                             static_cast<int>(ReadSettingLong(key + PLACE_KEY_Y, 100)));
    const bool front = ReadSettingBool(key + PLACE_KEY_FRONT, place.front) != 0;
    const int index = ReadSettingInt(key + PLACE_KEY_INDEX, place.index);
    SetSavedPlace(position, index, false, front);
    if (group)
        group->AddPalette(this);
    const int height = static_cast<int>(ReadSettingLong(key + PLACE_KEY_SIZE_Y, place.size.y));
    const int width = static_cast<int>(ReadSettingLong(key + PLACE_KEY_SIZE_X, place.size.x));
    SetSize(CIntPoint(width, height));
}

void CPreviewBox::OnControlNotify(int) {}

int CPreviewBox::GetCursor(CIntPoint, CIntRect* rect, CursorId* cursor)
{
    if (!GetHostWindow())
        return 0;
    if (rect && m_container)
        *rect = m_container->GetRect();
    if (cursor)
        *cursor = m_dragging ? CURSOR_HAND_GRAB : CURSOR_HAND_POINT;
    return 1;
}

void CPreviewBox::OnButtonDown(CIntPoint point)
{
    // The title bar drags the group window as on every palette.
    if (CControl* title = GetControl(PREVIEW_TITLE_BAR))
        if (title->IsVisible() && title->HitTest(point) && point.y < PREVIEW_PICTURE_TOP)
        {
            CPlacedPalette::OnButtonDown(point);
            return;
        }
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    m_pressPoint = point;
    m_dragOffset = CIntPoint();
    host->DrawMoveFrame(m_dragOffset);
    host->ConfineCursorToFrame();
    host->CaptureMouse();
    m_dragging = true;
}

int CPreviewBox::OnMouseMove(CIntPoint point)
{
    if (!m_dragging)
        return 0;
    CWindow* host = GetHostWindow();
    const CIntPoint offset(point.x - m_pressPoint.x, point.y - m_pressPoint.y);
    if (host && !(offset == m_dragOffset))
    {
        host->EraseMoveFrame(m_dragOffset);
        host->DrawMoveFrame(offset);
    }
    m_dragOffset = offset;
    return 1;
}

void CPreviewBox::OnButtonUp(CIntPoint point)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    CWindow* host = GetHostWindow();
    if (host)
        host->EraseMoveFrame(m_dragOffset);
    m_dragOffset = CIntPoint(point.x - m_pressPoint.x, point.y - m_pressPoint.y);
    BeforeHostMove();
    if (host)
    {
        host->ReleaseMouse();
        host->MoveBy(m_dragOffset);
        host->ReleaseCursorConfinement();
    }
}

void CPreviewBox::Paint(const CIntRect& update)
{
    // The controls paint their own areas; the palette draws nothing of its own.
    CPlacedPalette::Paint(update);
}

void CPreviewBox::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    m_container->SetSize(size);
    if (CWindow* host = GetHostWindow())
        host->SetClientSize(size);
    if (CControl* title = GetControl(PREVIEW_TITLE_BAR))
        title->Resize(CIntPoint(size.x, TITLE_HEIGHT));
}

CIntPoint CPreviewBox::GetSize() const
{
    return CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT);
}

void CPreviewBox::SaveFurtherKeys()
{
    // The container's size, not the natural one the size box knows.
    if (!m_container)
        return;
    const CIntPoint size = m_container->GetSize();
    WriteSettingLong(GetPlace().firstKeyId + PLACE_KEY_SIZE_X, size.x);
    WriteSettingLong(GetPlace().firstKeyId + PLACE_KEY_SIZE_Y, size.y);
}

bool GrabScreenUnderPreview(CRgbaBitmap* bitmap, const CIntRect& rect)
{
    if (!bitmap)
        return false;
    HDC desktop = GetDC(nullptr);
    bool result = true;
    const CIntRect r = CIntRect::Intersect(rect, bitmap->GetBounds());
    if (bitmap->Lock())
    {
        bitmap->Fill(255, 255, 255);
        CPreviewBox* box = GetPalettes().preview;
        CWindow* host = box ? box->GetHostWindow() : nullptr;
        if (r.Width() > 0 && r.Height() > 0 && desktop)
        {
            const int w = r.Width();
            const int rowBytes = ((3 * w - 1) / 4) * 4 + 4;
            const int bandRows = DISPLAY_BUFFER_BYTES / rowBytes;
            const CIntPoint origin = host ? host->ClientToScreenPoint(CIntPoint()) : CIntPoint();
            int sourceY = origin.y + PREVIEW_PICTURE_TOP + r.top;
            const int sourceX = origin.x + r.left;
            int destinationY = r.top;
            int remaining = r.Height();
            while (remaining > 0)
            {
                const int n = std::min(bandRows, remaining);
                BITMAPINFO info{};
                info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                info.bmiHeader.biWidth = w;
                info.bmiHeader.biHeight = n;
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 24;
                info.bmiHeader.biCompression = BI_RGB;
                HDC memory = CreateCompatibleDC(desktop);
                HBITMAP band = CreateDIBitmap(desktop, &info.bmiHeader, 0, nullptr, nullptr, 0);
                bool copied = false;
                if (memory && band && g_displayBuffer)
                {
                    HGDIOBJ old = SelectObject(memory, band);
                    BitBlt(memory, 0, 0, w, n, desktop, sourceX, sourceY, SRCCOPY);
                    SelectObject(memory, old);
                    copied = GetDIBits(memory, band, 0, static_cast<UINT>(n), g_displayBuffer,
                                       &info, DIB_RGB_COLORS) == n;
                }
                if (band)
                    DeleteObject(band);
                if (memory)
                    DeleteDC(memory);
                if (!copied || !bitmap->PutDibRows(g_displayBuffer, rowBytes, CIntPoint(w, n),
                                                   CIntPoint(r.left, destinationY)))
                {
                    result = false;
                    break;
                }
                sourceY += n;
                destinationY += n;
                remaining -= n;
            }
        }
        bitmap->Unlock();
    }
    if (desktop)
        ReleaseDC(nullptr, desktop);
    return result;
}

CPreviewBox* CreatePreviewBox(int)
{
    auto* palette = new (std::nothrow) CPreviewBox();
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
