// Controls are drawn by kiln itself inside a palette: each has its rectangle in the palette's
// coordinates (which are the host window's client coordinates), a value, a visible flag and a
// focusable (enabled) flag. A palette's CControlContainer owns its controls, draws them and
// gives them the input that falls on them.
#pragma once

#include <win32.h>

#include <string>
#include <vector>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/ui_shell.h"

class CControlContainer;
class CPaletteBase;
class CWindow;

class CControl
{
public:
    // The container takes ownership of the control (it is added to it here).
    CControl(CControlContainer* container, int id, const CIntRect& bounds);
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;
    virtual ~CControl();

    // Draws the control into the container's drawing context (inside BeginDraw/EndDraw).
    virtual void Draw() {}
    // Input in palette coordinates; nonzero when the control took it. A press may run its own
    // polling loop until the button is released.
    virtual int OnButtonDown(CIntPoint /*point*/) { return 0; }
    virtual int OnDoubleClick(CIntPoint point) { return OnButtonDown(point); }
    virtual int OnMouseMove(CIntPoint /*point*/) { return 0; }
    virtual int OnButtonUp(CIntPoint /*point*/) { return 0; }
    virtual int GetCursor(CIntPoint /*point*/, CursorId* /*cursor*/) { return 0; }
    virtual int OnKey(KeyCode /*key*/, int /*character*/) { return 0; }
    // Notifications of child windows (scroll bars, edit fields); nonzero when they were its own.
    virtual int OnScroll(int /*code*/, int /*thumb*/, HWND /*bar*/) { return 0; }
    virtual int OnEditChange(HWND /*edit*/) { return 0; }
    // The host window was shown or hidden: controls with child windows follow it.
    virtual void OnHostShown(bool /*shown*/) {}
    virtual int GetValue() const { return m_value; }
    virtual void SetValue(int value, bool repaint);
    // Visible and focusable / hidden and not focusable.
    virtual void Show();
    virtual void Hide();
    virtual void MoveTo(CIntPoint topLeft);
    virtual void Resize(CIntPoint size);
    virtual bool HitTest(CIntPoint point) const;

    int GetId() const { return m_id; }
    CIntRect GetBounds() const { return m_bounds; }
    CIntPoint GetPosition() const { return m_bounds.TopLeft(); }
    CIntPoint GetSize() const { return m_bounds.GetSize(); }
    // The enabled flag (1 after construction).
    void SetFocusable(bool focusable);
    bool IsFocusable() const { return m_focusable; }
    // Repaints the bounds when the flag changes.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    void SetHelpFromString(int stringId);
    void SetHelpText(const char* text) { m_help = text ? text : ""; }
    const std::string& GetHelpText() const { return m_help; }

    CControlContainer* GetContainer() const { return m_container; }
    CWindow* GetHostWindow() const;
    // Draws the control now when it is visible and its palette shows.
    void Repaint();
    // Erases the bounds with the palette's background and draws the control again.
    void RepaintBounds();
    // Tells the palette (OnControlNotify with the id).
    void Notify();

protected:
    friend class CControlContainer;
    CControlContainer* m_container;
    int m_id;
    CIntRect m_bounds;
    int m_value = 0;
    bool m_visible = true;
    bool m_focusable = true;
    std::string m_help;
};

class CControlContainer
{
public:
    CControlContainer(CPaletteBase* owner, CIntPoint size, COLORREF background);
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;
    // Deletes every control.
    ~CControlContainer();

    // Takes ownership (controls add themselves when built).
    void Add(CControl* control);
    // Forgets the control without deleting it.
    void Remove(CControl* control);
    CControl* GetControl(int id) const;
    int GetCount() const { return static_cast<int>(m_controls.size()); }
    CControl* GetAt(int index) const;
    // The topmost visible control under the point, or null.
    CControl* ControlAt(CIntPoint point) const;

    CPaletteBase* GetOwner() const { return m_owner; }
    // The group window that shows the palette, null while it has none.
    CWindow* GetHostWindow() const;
    CIntPoint GetSize() const { return m_size; }
    void SetSize(CIntPoint size) { m_size = size; }
    CIntRect GetRect() const { return CIntRect(0, 0, m_size.x, m_size.y); }
    // The palette is its group window's current tab.
    bool IsFront() const;
    COLORREF GetBackground() const { return m_background; }
    void SetBackground(COLORREF color) { m_background = color; }

    void SetFocusControl(CControl* control);
    CControl* GetFocusControl() const { return m_focus; }

    // The host's drawing context clipped to the palette; null (and nothing to end) when the
    // palette has no host. Nested like CWindow::BeginDraw.
    HDC BeginDraw();
    void EndDraw();
    // Background, then every visible control meeting the rectangle.
    void PaintAll(const CIntRect& update);
    // The pointer in palette coordinates and the button's state, for the controls' loops.
    CIntPoint GetMousePosition() const;
    bool IsLeftButtonDown() const;

    // Input for the controls; nonzero when one took it.
    int OnButtonDown(CIntPoint point);
    int OnDoubleClick(CIntPoint point);
    int OnMouseMove(CIntPoint point);
    int OnButtonUp(CIntPoint point);
    int GetCursor(CIntPoint point, CursorId* cursor);
    int OnScroll(int code, int thumb, HWND bar);
    int OnEditChange(HWND edit);
    void OnHostShown(bool shown);
    // OnControlNotify of the palette.
    void Notify(int id);

private:
    CPaletteBase* m_owner;
    CIntPoint m_size;
    COLORREF m_background;
    std::vector<CControl*> m_controls;
    CControl* m_focus = nullptr;
    CControl* m_hover = nullptr;
    int m_drawNesting = 0;
    HDC m_dc = nullptr;
};
