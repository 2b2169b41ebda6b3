// The MDI engine shared by the client window, DefFrameProcA and DefMDIChildProcA.
#pragma once

#include <string>
#include <vector>

#include <win32.h>

namespace w32
{

// The state of one "MDICLIENT" window.
struct CMdiClient
{
    HWND m_client = nullptr;
    HWND m_frame = nullptr;
    HMENU m_windowMenu = nullptr;
    UINT m_firstChildId = 0;
    HWND m_active = nullptr;
    HWND m_maximized = nullptr;   // the child whose items are in the frame's bar
    HMENU m_mergedInto = nullptr; // the frame menu holding those items
    std::vector<HWND> m_children; // creation order; child i has id m_firstChildId + i
    std::string m_frameTitle;     // the frame's own title while a child is maximised
    bool m_listShown = false;     // the Window menu holds our separator and list
};

// The client of a window that is an MDI client, or whose parent is one (a child).
CMdiClient* MdiClientOf(HWND client);
CMdiClient* MdiClientOfChild(HWND child);
CMdiClient* MdiClientOfFrame(HWND frame);
HWND MdiActiveChildOfFrame(HWND frame);
void EnsureMdiClientClass();

void MdiActivate(CMdiClient* mdi, HWND child);
// A child is going. tellChild: it is still whole and hears of its deactivation.
void MdiChildGone(CMdiClient* mdi, HWND child, bool tellChild);
void MdiChildSized(CMdiClient* mdi, HWND child, WPARAM type);
void MdiRefreshWindowMenu(CMdiClient* mdi);
void MdiUpdateFrameTitle(CMdiClient* mdi);
// The child rectangle (in client coordinates) that hides its caption and frame: maximised.
RECT MdiMaximizedRect(CMdiClient* mdi, HWND child);

// "More Windows...": a modal list of every child; returns the one chosen, null for none.
HWND MdiChooseWindow(CMdiClient* mdi);

} // namespace w32
