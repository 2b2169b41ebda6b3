// A pane is what a window shows: a document, or a palette inside a palette group window. The
// host window forwards input and painting to its current pane.
//
// The virtual operations keep this order (palettes and documents rely on it): destructor,
// Activate, QueryClose, BeforeHostMove, RefreshFromScreen, Toggle, ShowAsFrontTab,
// DisableMenuItems, UpdateMenuItems, GetCursor, OnMouseMove, OnButtonUp, OnButtonDown,
// OnDoubleClick, OnKey, Paint, SetHostWindow.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/ui_shell.h"

class CWindow;

class CPane
{
public:
    CPane() = default;
    CPane(const CPane&) = delete;
    CPane& operator=(const CPane&) = delete;

    virtual ~CPane();
    virtual void Activate(int /*active*/) {}
    virtual int QueryClose() { return 1; }
    virtual void BeforeHostMove() {}
    virtual void RefreshFromScreen() {}
    // Hides the host when the pane shows as its front tab; otherwise shows it as the front tab.
    virtual void Toggle();
    // The pane becomes its host's current tab; the host comes to the top and shows.
    virtual void ShowAsFrontTab();
    virtual void DisableMenuItems() {}
    virtual void UpdateMenuItems() {}
    // Points are in the host's client coordinates. Nonzero when answered.
    virtual int GetCursor(CIntPoint /*point*/, CIntRect* /*rect*/, CursorId* /*cursor*/) { return 0; }
    virtual int OnMouseMove(CIntPoint /*point*/) { return 0; }
    virtual void OnButtonUp(CIntPoint /*point*/) {}
    virtual void OnButtonDown(CIntPoint /*point*/) {}
    virtual void OnDoubleClick(CIntPoint /*point*/) {}
    virtual int OnKey(KeyCode /*key*/, int /*character*/) { return 0; }
    virtual void Paint(const CIntRect& /*update*/) {}
    virtual void SetHostWindow(CWindow* host) { m_host = host; }

    CWindow* GetHostWindow() const { return m_host; }
    void BringHostToTop();
    // The host is visible and the pane is its front tab.
    bool IsShown() const;
    bool IsFrontTab() const;
    // The index in the host's pane list, -1 when not placed.
    int GetTabIndex() const;
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

protected:
    CWindow* m_host = nullptr;
    bool m_enabled = true;
};
