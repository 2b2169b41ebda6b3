// The base of kiln's window objects: each window of the program keeps its object in its first
// window word, and the shared helpers ask the object what kind of window it is.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CWindow
{
public:
    explicit CWindow(HWND hwnd = nullptr) : m_hwnd(hwnd) {}
    virtual ~CWindow() = default;

    HWND GetHandle() const { return m_hwnd; }
    void SetHandle(HWND hwnd) { m_hwnd = hwnd; }

    // The client rectangle of the window.
    virtual CIntRect GetClientBounds() const;
    virtual bool IsDocumentWindow() const { return false; }
    virtual bool IsPaletteWindow() const { return false; }
    virtual bool IsVisible() const;
    // A screen point in the window's client coordinates.
    virtual CIntPoint ScreenToClientPoint(CIntPoint screen) const;

    // The object stored in a window's first word, or null.
    static CWindow* FromHandle(HWND hwnd);

protected:
    HWND m_hwnd;
};
