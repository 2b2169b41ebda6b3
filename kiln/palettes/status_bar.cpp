#include "kiln/palettes/status_bar.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

const CIntRect STATUS_SIZE_FIELD(2, 3, 82, 20);
const CIntRect STATUS_ZOOM_FIELD(84, 3, 119, 20);
const CIntRect STATUS_MESSAGE_FIELD(121, 3, 551, 20);
const char* const STATUS_INFO_WINDOW_CLASS = "InfoWin";

namespace
{

constexpr int PALETTE_WIDTH = 700;
constexpr int PALETTE_HEIGHT = 23;
constexpr int READY_STRING = 5003;
constexpr int TEXT_HEIGHT = 9;
constexpr int PROGRESS_WIDTH = 430;
constexpr COLORREF PROGRESS_COLOR = RGB(10, 50, 10);

// The open info window; one at most, while the button pressed in the size field is held.
HWND g_infoWindow = nullptr;

CIntRect Inner(const CIntRect& field)
{
    return CIntRect(field.left + 2, field.top + 2, field.right - 2, field.bottom - 2);
}

std::string LoadString(int id)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(id), text, sizeof(text));
    return text;
}

} // namespace

PalettePlace GetStatusBarPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_STATUS_BAR_PLACE;
    place.window = 8;
    place.visible = true;
    place.front = true;
    place.index = 0;
    place.readsVisible = false;
    return place;
}

CStatusBarPalette::CStatusBarPalette(int commandId)
    : CPlacedPalette(commandId, GetStatusBarPlace(), CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT),
                     g_uiFaceColor)
{
}

CStatusBarPalette::~CStatusBarPalette()
{
    CloseInfoWindow();
}

HWND CStatusBarPalette::GetInfoWindow()
{
    return g_infoWindow;
}

void CStatusBarPalette::DrawFieldText(const CIntRect& field, const char* text)
{
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    const CIntRect inner = Inner(field);
    host->FillRectColor(inner, g_uiFaceColor);
    if (text)
        host->DrawLabelText(text, Inner(inner), RGB(0, 0, 0), DT_LEFT | DT_SINGLELINE, false,
                            false, TEXT_HEIGHT);
}

void CStatusBarPalette::SetMessage(const char* text, bool force)
{
    if (!force && (!GetHostWindow() || m_stepCount > 0 || m_message == (text ? text : "")))
        return;
    if (GetHostWindow())
    {
        std::string shown = text ? std::string(text) : LoadString(READY_STRING);
        DrawFieldText(STATUS_MESSAGE_FIELD, shown.c_str());
    }
    m_message = text ? std::string(text).substr(0, 255) : std::string();
}

void CStatusBarPalette::ShowToolHelp(int keyState)
{
    CToolsPalette* tools = GetPalettes().tools;
    if (!tools)
        return;
    IPaletteApplication* app = g_paletteApplicationService.Get();
    std::string text;
    if (app && app->HasDocumentWindow())
    {
        const int id = tools->GetToolHelpId(keyState);
        if (id >= 0)
            text = LoadString(id);
    }
    if (text.empty())
        text = LoadString(READY_STRING);
    SetMessage(text.c_str(), false);
}

void CStatusBarPalette::ShowReady()
{
    if (!GetPalettes().tools)
        return;
    SetMessage(LoadString(READY_STRING).c_str(), false);
}

void CStatusBarPalette::DrawInfoText(const char* text)
{
    DrawFieldText(STATUS_SIZE_FIELD, text);
}

void CStatusBarPalette::DrawZoomText(const char* text)
{
    DrawFieldText(STATUS_ZOOM_FIELD, text);
}

void CStatusBarPalette::BeginProgress(int steps)
{
    if (CWindow* host = GetHostWindow())
        host->FillRectColor(Inner(STATUS_MESSAGE_FIELD), g_uiFaceColor);
    m_stepCount = 0;
    m_stepWidth = PROGRESS_WIDTH / std::max(steps, 1) + 1;
}

void CStatusBarPalette::StepProgress()
{
    if (CWindow* host = GetHostWindow())
    {
        const CIntRect inner = Inner(STATUS_MESSAGE_FIELD);
        if (m_stepCount == 0)
            host->FillRectColor(inner, g_uiFaceColor);
        const long left = std::min<long>(inner.left + static_cast<long>(m_stepWidth) * m_stepCount,
                                         inner.right);
        const long right = std::min<long>(left + m_stepWidth, inner.right);
        if (right > left)
            host->FillRectColor(CIntRect(static_cast<int>(left), inner.top,
                                         static_cast<int>(right), inner.bottom),
                                PROGRESS_COLOR);
    }
    ++m_stepCount;
}

void CStatusBarPalette::Repaint()
{
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    host->FillRectColor(Inner(STATUS_MESSAGE_FIELD), g_uiFaceColor);
    m_stepCount = 0;
    const std::string message = m_message;
    SetMessage(message.empty() ? nullptr : message.c_str(), true);
    DrawZoomText(nullptr);
}

void CStatusBarPalette::FitToFrame(int width, int height)
{
    if (CWindow* host = GetHostWindow())
        host->SetPosition(CIntPoint(-1, height - 22));
    SetSize(CIntPoint(width, PALETTE_HEIGHT));
}

CIntRect CStatusBarPalette::GetFrameRect() const
{
    CWindow* host = GetHostWindow();
    CIntPoint at = host ? host->GetPosition() : CIntPoint();
    CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    return CIntRect(at.x, at.y, at.x + size.x, at.y + size.y);
}

void CStatusBarPalette::RestorePlace(CPaletteGroupWindow* const* groups, int count)
{
    if (!groups || count < 1)
        return;
    const int key = GetPlace().firstKeyId;
    const int w = LimitWindowIndex(ReadSettingInt(key + PLACE_KEY_WINDOW, GetPlace().window), count);
    CPaletteGroupWindow* group = groups[w];
    const bool front = ReadSettingBool(key + PLACE_KEY_FRONT, GetPlace().front) != 0;
    const int index = ReadSettingInt(key + PLACE_KEY_INDEX, GetPlace().index);
    IPaletteApplication* app = GetPaletteApplication();
    const int clientHeight = app ? app->GetMdiClientHeight() : 0;
    // Always visible and at the bottom of the documents' area, wherever it was left.
    SetSavedPlace(CIntPoint(-1, clientHeight - 22), index, true, front);
    if (group)
        group->AddPalette(this);
    m_message.clear();
}

void CStatusBarPalette::OnControlNotify(int) {}

void CStatusBarPalette::OnButtonDown(CIntPoint point)
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    CComposition* c = document ? document->GetComposition() : nullptr;
    if (!c || !c->GetCompositeImage() || !STATUS_SIZE_FIELD.ContainsPoint(point) || g_infoWindow)
        return;
    CTiledImage* level = c->GetCompositeImage()->GetLevel(0);
    const CIntPoint pixels = level ? level->GetPixelSize() : CIntPoint();
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(c->GetResolution(), c->GetResolutionUnit(), &ppi, &ppcm);

    HWND frame = GetFrameWindow();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconA(instance, "APPICON");
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = STATUS_INFO_WINDOW_CLASS;
    RegisterClassA(&wc);
    RECT client{};
    if (frame)
        GetClientRect(frame, &client);
    const int width = STATUS_SIZE_FIELD.Width() + 2;
    const int y = client.bottom + STATUS_SIZE_FIELD.top - STATUS_SIZE_FIELD.bottom - 50;
    g_infoWindow = CreateWindowExA(WS_EX_TOPMOST, STATUS_INFO_WINDOW_CLASS, "",
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, client.left, y, width,
                                   45, frame, nullptr, instance, nullptr);
    if (!g_infoWindow)
    {
        UnregisterClassA(STATUS_INFO_WINDOW_CLASS, instance);
        return;
    }
    ShowWindow(g_infoWindow, SW_SHOW);
    UpdateWindow(g_infoWindow);
    if (HDC dc = GetDC(g_infoWindow))
    {
        // The face the palettes' labels are drawn in.
        LOGFONTA lf{};
        GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(lf), &lf);
        lf.lfHeight = -TEXT_HEIGHT;
        lf.lfWidth = 0;
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        char line[64];
        int n = std::snprintf(line, sizeof(line), "X:  %d", pixels.x);
        TextOutA(dc, 22, 5, line, n);
        n = std::snprintf(line, sizeof(line), "Y:  %d", pixels.y);
        TextOutA(dc, 20, 17, line, n);
        n = std::snprintf(line, sizeof(line), "DPI:  %g", ppi);
        TextOutA(dc, 10, 29, line, n);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(g_infoWindow, dc);
    }
    if (CWindow* host = GetHostWindow())
    {
        CIntPoint topLeft = host->ClientToScreenPoint(STATUS_SIZE_FIELD.TopLeft());
        CIntPoint bottomRight = host->ClientToScreenPoint(STATUS_SIZE_FIELD.BottomRight());
        RECT confine{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        ClipCursor(&confine);
    }
}

void CStatusBarPalette::CloseInfoWindow()
{
    if (!g_infoWindow)
        return;
    DestroyWindow(g_infoWindow);
    UnregisterClassA(STATUS_INFO_WINDOW_CLASS, GetModuleHandleA(nullptr));
    ClipCursor(nullptr);
    g_infoWindow = nullptr;
}

void CStatusBarPalette::OnButtonUp(CIntPoint)
{
    CloseInfoWindow();
}

void CStatusBarPalette::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !host->BeginDraw())
        return;
    host->PushDC();
    host->IntersectClip(update);
    const CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    host->DrawBevelFrame(CIntRect(0, 0, size.x, size.y), g_uiHighlightColor, g_uiShadowColor);
    for (const CIntRect& field : {STATUS_SIZE_FIELD, STATUS_ZOOM_FIELD, STATUS_MESSAGE_FIELD})
        host->DrawBevelFrame(field, g_uiShadowColor, g_uiHighlightColor);
    const std::string message = m_message;
    SetMessage(message.empty() ? nullptr : message.c_str(), true);
    host->PopDC();
    host->EndDraw();
}

void CStatusBarPalette::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    m_container->SetSize(size);
    if (CWindow* host = GetHostWindow())
        host->SetClientSize(size);
    const std::string message = m_message;
    SetMessage(message.empty() ? nullptr : message.c_str(), true);
}

CStatusBarPalette* CreateStatusBarPalette(int commandId)
{
    auto* palette = new (std::nothrow) CStatusBarPalette(commandId);
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
