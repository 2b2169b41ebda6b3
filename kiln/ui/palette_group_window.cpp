#include "kiln/ui/palette_group_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr int TITLE_BAR_ID = 1;
constexpr int TAB_ID = 4;
constexpr int TAB_CAPTION_HEIGHT = 10;

// A palette's tab: id 4 for most, but a palette whose own controls use 4 gives its tab another
// id, so the tab is the palette's CPaletteTab whatever its id.
CControl* FindTab(CControlContainer* c)
{
    if (!c)
        return nullptr;
    CControl* byId = c->GetControl(TAB_ID);
    if (dynamic_cast<CPaletteTab*>(byId))
        return byId;
    for (int i = 0; i < c->GetCount(); ++i)
        if (auto* tab = dynamic_cast<CPaletteTab*>(c->GetAt(i)))
            return tab;
    return nullptr;
}

std::string& PanelClassName()
{
    static std::string name;
    return name;
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = static_cast<CPaletteGroupWindow*>(CWindow::FromHandle(hwnd));
    if (window)
    {
        switch (message)
        {
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam)
            {
                window->OnScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                 reinterpret_cast<HWND>(lParam));
                return 0;
            }
            break;
        case WM_COMMAND:
            if (lParam && HIWORD(wParam) == EN_CHANGE)
            {
                window->OnEditChange(reinterpret_cast<HWND>(lParam));
                return 0;
            }
            break;
        case WM_ERASEBKGND:
        {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, GetUiFaceBrush());
            return 1;
        }
        default:
            break;
        }
        LRESULT result = 0;
        if (window->HandleMessage(message, wParam, lParam, &result))
            return result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

CPaletteGroupWindow* GroupOf(CControl* control)
{
    return dynamic_cast<CPaletteGroupWindow*>(control->GetHostWindow());
}

// The size a palette has now: its container's, which the size box and the stored size set;
// the palette's GetSize is the natural size the size box zooms back to.
CIntPoint PresentSize(const CPaletteBase* palette)
{
    if (CControlContainer* container = palette->GetContainer())
        return container->GetSize();
    return palette->GetSize();
}

} // namespace

// ---- the group window ----

const char* CPaletteGroupWindow::GetClassName()
{
    if (PanelClassName().empty())
    {
        char title[256] = "";
        LoadResString(IDS_PRODUCT_TITLE, title, sizeof(title));
        PanelClassName() = std::string(title) + ":Panel";
    }
    return PanelClassName().c_str();
}

bool CPaletteGroupWindow::RegisterClass()
{
    WNDCLASSA wc{};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoA(instance, GetClassName(), &wc))
    {
        if (wc.lpfnWndProc == PanelProc)
            return true;
        // A class of that name with another procedure (a stand-in) gives way to the real one.
        if (!UnregisterClassA(GetClassName(), instance))
            return false;
        wc = WNDCLASSA{};
    }
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PanelProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = GetClassName();
    return RegisterClassA(&wc) != 0;
}

CPaletteGroupWindow::CPaletteGroupWindow(const CIntRect& rect, bool withTabs)
    : m_withTabs(withTabs)
{
    if (!RegisterClass())
        return;
    HWND frame = GetFrameWindow();
    DWORD style = (frame ? WS_CHILD : WS_POPUP) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    HWND hwnd = CreateWindowExA(0, GetClassName(), "", style, rect.left, rect.top, rect.Width(),
                                rect.Height(), frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetHandle(hwnd);
}

CPaletteGroupWindow::~CPaletteGroupWindow()
{
    std::vector<CPane*> panes = m_panes;
    for (CPane* pane : panes)
        delete pane;
    HWND hwnd = GetHandle();
    SetHandle(nullptr);
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd);
}

void CPaletteGroupWindow::AddPalette(CPaletteBase* palette)
{
    if (!palette)
        return;
    bool first = m_panes.empty();
    AddPane(palette);
    if (first)
        FitToSize(PresentSize(palette));
    LayoutTabs();
}

CPaletteBase* CPaletteGroupWindow::GetPalette(int index) const
{
    return static_cast<CPaletteBase*>(GetPane(index));
}

CPaletteBase* CPaletteGroupWindow::GetCurrentPalette() const
{
    return static_cast<CPaletteBase*>(GetDocument());
}

CControlContainer* CPaletteGroupWindow::GetCurrentContainer() const
{
    CPaletteBase* palette = GetCurrentPalette();
    return palette ? palette->GetContainer() : nullptr;
}

void CPaletteGroupWindow::SelectTab(int index)
{
    if (index < 0 || index >= GetPaneCount())
        return;
    bool visible = IsVisible();
    if (index != m_currentPane)
    {
        if (CControlContainer* old = GetCurrentContainer())
            old->OnHostShown(false);
        m_currentPane = index;
        if (CControlContainer* now = GetCurrentContainer())
            if (visible && !GetUiShell()->ShowToolOptionsPage(GetCurrentPalette()))
                now->OnHostShown(true);
    }
    FitToSize(PresentSize(GetCurrentPalette()));
    InvalidateAll();
}

CIntPoint CPaletteGroupWindow::GetSize() const
{
    return GetClientBounds().GetSize();
}

void CPaletteGroupWindow::FitToSize(CIntPoint size)
{
    if (GetSize() != size)
        SetClientSize(size);
}

void CPaletteGroupWindow::OnScroll(int code, int thumb, HWND bar)
{
    if (CControlContainer* c = GetCurrentContainer())
        c->OnScroll(code, thumb, bar);
}

void CPaletteGroupWindow::OnEditChange(HWND edit)
{
    if (CControlContainer* c = GetCurrentContainer())
        c->OnEditChange(edit);
}

void CPaletteGroupWindow::OrderTabsFromSettings()
{
    if (m_panes.empty())
        return;
    std::stable_sort(m_panes.begin(), m_panes.end(), [](CPane* a, CPane* b) {
        return static_cast<CPaletteBase*>(a)->GetSavedIndex() <
               static_cast<CPaletteBase*>(b)->GetSavedIndex();
    });
    int front = 0;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPalette(i)->IsSavedFront())
            front = i;
    m_currentPane = front;
    CPaletteBase* palette = GetPalette(front);
    FitToSize(PresentSize(palette));
    LayoutTabs();
    SetPosition(palette->GetSavedPosition());
    if (palette->IsSavedVisible())
        Show();
    InvalidateAll();
}

void CPaletteGroupWindow::LayoutTabs()
{
    int x = 0;
    for (int i = 0; i < GetPaneCount(); ++i)
    {
        CControlContainer* c = GetPalette(i)->GetContainer();
        CControl* tab = FindTab(c);
        if (!tab)
            continue;
        tab->MoveTo(CIntPoint(x, PALETTE_TITLE_HEIGHT));
        tab->SetVisible(m_withTabs);
        x += tab->GetSize().x;
    }
}

void CPaletteGroupWindow::MoveTab(int from, int to)
{
    int n = GetPaneCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    CPane* current = GetDocument();
    CPane* moving = m_panes[from];
    m_panes.erase(m_panes.begin() + from);
    m_panes.insert(m_panes.begin() + to, moving);
    m_currentPane = static_cast<int>(std::find(m_panes.begin(), m_panes.end(), current) - m_panes.begin());
    LayoutTabs();
    InvalidateAll();
}

int CPaletteGroupWindow::GetOrdinal() const
{
    HWND hwnd = GetHandle();
    HWND parent = hwnd ? GetParent(hwnd) : nullptr;
    if (!parent)
        return -1;
    int ordinal = 0;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        if (h == hwnd)
            return ordinal;
        char cls[300];
        if (GetClassNameA(h, cls, sizeof(cls)) > 0 && std::string(cls) == GetClassName())
            if (CWindow* w = FromHandle(h); w && w->IsPaletteWindow())
                ++ordinal;
    }
    return -1;
}

void CPaletteGroupWindow::InvertDropFrame()
{
    CIntRect client = GetClientBounds();
    CIntRect r(client.left, PALETTE_CONTENT_TOP, client.right, client.bottom);
    if (r.Width() < 4 || r.Height() < 4)
    {
        InvertRectAt(r);
        return;
    }
    HDC dc = BeginDraw();
    if (!dc)
        return;
    InvertRectAt(CIntRect(r.left, r.top, r.right, r.top + 2));
    InvertRectAt(CIntRect(r.left, r.bottom - 2, r.right, r.bottom));
    InvertRectAt(CIntRect(r.left, r.top + 2, r.left + 2, r.bottom - 2));
    InvertRectAt(CIntRect(r.right - 2, r.top + 2, r.right, r.bottom - 2));
    EndDraw();
}

int CPaletteGroupWindow::GetCursor(CIntRect* rect, CursorId* cursor)
{
    return CWindow::GetCursor(rect, cursor);
}

int CPaletteGroupWindow::QueryClose()
{
    // The palettes live as long as the program; closing a group hides it.
    Hide();
    GetUiShell()->RefreshMenus();
    return 0;
}

int CPaletteGroupWindow::OnMouseMove(CIntPoint point)
{
    GetUiShell()->OnPointerOverPalette();
    return CWindow::OnMouseMove(point);
}

void CPaletteGroupWindow::OnButtonUp(CIntPoint point)
{
    CWindow::OnButtonUp(point);
}

void CPaletteGroupWindow::OnButtonDown(CIntPoint point)
{
    // The other palettes' tabs are drawn by the group; a press on one selects it.
    if (m_withTabs)
        for (int i = 0; i < GetPaneCount(); ++i)
        {
            if (i == m_currentPane)
                continue;
            CControlContainer* c = GetPalette(i)->GetContainer();
            CControl* tab = FindTab(c);
            if (tab && tab->HitTest(point))
            {
                SelectTab(i);
                return;
            }
        }
    BringToTop();
    CWindow::OnButtonDown(point);
}

void CPaletteGroupWindow::OnDoubleClick(CIntPoint point)
{
    CWindow::OnDoubleClick(point);
}

void CPaletteGroupWindow::OnKey(KeyCode key, int character)
{
    CWindow::OnKey(key, character);
}

int CPaletteGroupWindow::OnPaint(const CIntRect& update)
{
    CPaletteBase* front = GetCurrentPalette();
    if (!front)
    {
        FillRectColor(update, g_uiFaceColor);
        return 1;
    }
    front->Paint(update);
    if (m_withTabs)
        for (int i = 0; i < GetPaneCount(); ++i)
        {
            if (i == m_currentPane)
                continue;
            CControlContainer* c = GetPalette(i)->GetContainer();
            CControl* tab = FindTab(c);
            if (tab && tab->IsVisible() && CIntRect::Intersects(tab->GetBounds(), update))
                tab->Draw();
        }
    return 1;
}

void CPaletteGroupWindow::OnCommand(int commandId)
{
    if (CPaletteBase* front = GetCurrentPalette())
        front->OnMenuCommand(commandId);
}

void CPaletteGroupWindow::OnActivate(int active)
{
    CWindow::OnActivate(active);
}

void CPaletteGroupWindow::Show()
{
    CWindow::Show();
    if (CControlContainer* c = GetCurrentContainer())
        if (!GetUiShell()->ShowToolOptionsPage(GetCurrentPalette()))
            c->OnHostShown(true);
}

void CPaletteGroupWindow::Hide()
{
    if (CControlContainer* c = GetCurrentContainer())
        c->OnHostShown(false);
    CWindow::Hide();
}

// ---- tab ----

CPaletteTab::CPaletteTab(CControlContainer* container, int id, int captionId, CIntPoint position,
                         CIntPoint size, COLORREF face, COLORREF text)
    : CControl(container, id, CIntRect(position.x, position.y, position.x + size.x, position.y + size.y)),
      m_face(face), m_text(text)
{
    SetCaption(captionId);
}

void CPaletteTab::SetCaption(int stringId)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    m_caption = text;
    // A caption wider than the tab (a palette that retitles its tab) widens it, and the tabs
    // after it move along, so that no caption is cut.
    const int needed = CWindow::MeasureLabelText(text, TAB_CAPTION_HEIGHT) + 4;
    if (needed > m_bounds.right - m_bounds.left)
    {
        Resize(CIntPoint(needed, m_bounds.bottom - m_bounds.top));
        if (CPaletteGroupWindow* group = GroupOf(this))
        {
            group->LayoutTabs();
            group->InvalidateRect(CIntRect(0, PALETTE_TITLE_HEIGHT, group->GetSize().x,
                                           PALETTE_CONTENT_TOP));
        }
    }
    Repaint();
}

void CPaletteTab::Draw()
{
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    bool front = m_container->IsFront();
    CIntRect r = m_bounds;
    host->FillRectColor(r, front ? m_face : g_uiShadowColor);
    host->DrawLine(CIntPoint(r.left, r.bottom - 1), CIntPoint(r.left, r.top), g_uiHighlightColor);
    host->DrawLine(CIntPoint(r.left, r.top), CIntPoint(r.right - 2, r.top), g_uiHighlightColor);
    host->DrawLine(CIntPoint(r.right - 1, r.top + 1), CIntPoint(r.right - 1, r.bottom - 1),
                   RGB(0, 0, 0));
    if (!front)
        host->DrawLine(CIntPoint(r.left, r.bottom - 1), CIntPoint(r.right - 1, r.bottom - 1),
                       RGB(0, 0, 0));
    host->DrawLabelText(m_caption.c_str(), CIntRect(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1),
                        m_text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, false, false,
                        TAB_CAPTION_HEIGHT);
}

int CPaletteTab::OnButtonDown(CIntPoint)
{
    CPaletteGroupWindow* group = GroupOf(this);
    CPaletteBase* palette = m_container->GetOwner();
    if (!group || !palette)
        return 0;
    group->SelectTab(palette->GetTabIndex());
    group->BringToTop();
    return 1;
}

// ---- title bar ----

CPaletteTitleBar::CPaletteTitleBar(CControlContainer* container, int id, CIntPoint size,
                                   int commandId, bool withCloseButton, bool withSizeBox)
    : CControl(container, id, CIntRect(0, 0, size.x, size.y)), m_commandId(commandId),
      m_closeButton(withCloseButton), m_sizeBox(withSizeBox)
{
}

void CPaletteTitleBar::SetFoldedRect(const CIntRect& rect)
{
    m_folded = rect;
}

CIntRect CPaletteTitleBar::GetCloseButtonRect() const
{
    int x = m_bounds.right - 11;
    return CIntRect(x, m_bounds.top + 1, x + 9, m_bounds.top + 10);
}

CIntRect CPaletteTitleBar::GetSizeBoxRect() const
{
    int x = m_bounds.right - 23;
    return CIntRect(x, m_bounds.top + 1, x + 9, m_bounds.top + 10);
}

void CPaletteTitleBar::Draw()
{
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    CIntRect r = m_bounds;
    host->FillRectColor(r, g_uiShadowColor);
    // Grip lines across the bar, as title bars of floating palettes have.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2)
        host->DrawLine(CIntPoint(r.left + 2, y), CIntPoint(r.right - (m_sizeBox ? 26 : m_closeButton ? 14 : 3), y),
                       g_uiHighlightColor);
    auto box = [&](const CIntRect& b) {
        host->FillRectColor(b, g_uiFaceColor);
        host->FrameRectBlack(b);
    };
    if (m_closeButton)
    {
        CIntRect b = GetCloseButtonRect();
        box(b);
        host->DrawBlackLine(CIntPoint(b.left + 2, b.top + 2), CIntPoint(b.right - 3, b.bottom - 3));
        host->DrawBlackLine(CIntPoint(b.right - 3, b.top + 2), CIntPoint(b.left + 2, b.bottom - 3));
    }
    if (m_sizeBox)
    {
        CIntRect b = GetSizeBoxRect();
        box(b);
        host->FrameRectBlack(CIntRect(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2));
    }
}

void CPaletteTitleBar::ToggleFold()
{
    CPaletteGroupWindow* group = GroupOf(this);
    CPaletteBase* palette = m_container->GetOwner();
    if (!group || !palette)
        return;
    HWND frame = GetParent(group->GetHandle());
    int frameHeight = 0;
    if (frame)
    {
        RECT fr;
        GetClientRect(frame, &fr);
        frameHeight = fr.bottom - fr.top;
    }
    else
        frameHeight = GetSystemMetrics(SM_CYSCREEN);
    int tallest = frameHeight - 4;
    int natural = palette->GetSize().y;
    int folded = m_folded.Height();
    int height = group->GetSize().y;
    int next = (height == natural || height == tallest) ? folded : natural;
    next = std::max(folded, std::min(next, tallest));
    CIntPoint position = group->GetPosition();
    int limit = frameHeight - GetUiShell()->GetStatusBarHeight();
    bool onEdge = position.y + height == limit;
    if (onEdge || position.y + next > limit)
        position.y = std::max(0, limit - next);
    group->FitToSize(CIntPoint(group->GetSize().x, next));
    group->SetPosition(position);
    group->InvalidateAll();
}

int CPaletteTitleBar::OnButtonDown(CIntPoint point)
{
    CPaletteGroupWindow* group = GroupOf(this);
    if (!group)
        return 0;
    auto inside = [&](const CIntRect& b) {
        return point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom;
    };
    if (m_closeButton && inside(GetCloseButtonRect()))
    {
        if (TrackControlPress(m_container, GetCloseButtonRect()))
        {
            HWND frame = GetFrameWindow();
            SendMessageA(frame ? frame : group->GetHandle(), WM_COMMAND, static_cast<WPARAM>(m_commandId), 0);
        }
        return 1;
    }
    if (m_sizeBox && inside(GetSizeBoxRect()))
    {
        if (TrackControlPress(m_container, GetSizeBoxRect()))
            ToggleFold();
        return 1;
    }
    // A drag moves the group window once the button is released.
    group->BringToTop();
    // From the press itself: reading the cursor now would already see later input.
    CIntPoint pressed = group->ClientToScreenPoint(point);
    POINT start{pressed.x, pressed.y};
    CIntPoint offset;
    group->ConfineCursorToFrame();
    group->DrawMoveFrame(offset);
    while (m_container->IsLeftButtonDown())
    {
        POINT now{};
        GetCursorPos(&now);
        CIntPoint next(now.x - start.x, now.y - start.y);
        if (next != offset)
        {
            group->EraseMoveFrame(offset);
            offset = next;
            group->DrawMoveFrame(offset);
        }
    }
    POINT end{};
    GetCursorPos(&end);
    group->EraseMoveFrame(offset);
    group->ReleaseCursorConfinement();
    group->FlushMouseMessages();
    offset = CIntPoint(end.x - start.x, end.y - start.y);
    if (offset != CIntPoint())
    {
        if (CPaletteBase* palette = m_container->GetOwner())
            palette->BeforeHostMove();
        group->MoveBy(offset);
    }
    return 1;
}
