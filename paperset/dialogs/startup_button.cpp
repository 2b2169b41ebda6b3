#include "startup_button.h"

#include "startup_dialog.h"

#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"

namespace
{

// The face strips along the left and top edges, and the room the frame takes.
constexpr int FACE_STRIP = 6;
constexpr int FRAME_ROOM = 3;

} // namespace

CStartupButton::CStartupButton() = default;

CStartupButton::~CStartupButton() = default;

void CStartupButton::SetPicture(const char* path)
{
    m_picturePath = path;
}

void CStartupButton::FitToBitmap(CWnd* pParent, int width, int height)
{
    CRect r;
    GetWindowRect(&r);
    CWnd* parent = pParent != nullptr ? pParent : GetParent();
    if (parent != nullptr)
        parent->ScreenToClient(&r);
    MoveWindow(r.left, r.top, width, height, TRUE);
}

void CStartupButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    if (dc == nullptr)
        return;
    CRect r(lpDIS->rcItem);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(r.left, r.top, FACE_STRIP, r.Height(), face);
    dc->FillSolidRect(r.left, r.top, r.Width(), FACE_STRIP, face);
    if (lpDIS->itemState & ODS_SELECTED)
    {
        Draw3dFrame(dc, 2, r);
        r.InflateRect(-1, -1);
    }
    else
    {
        Draw3dFrame(dc, 1, r);
    }
    r.InflateRect(-FRAME_ROOM, -FRAME_ROOM);
    // Without its picture the button still reads as a button: a plain face inside the frame,
    // with its caption, so the user can still tell the choices apart.
    if (!PaintPictureFile(dc, r, CFilename(m_picturePath)))
    {
        dc->FillSolidRect(&r, face);
        CString caption;
        GetWindowText(caption);
        int oldMode = dc->SetBkMode(TRANSPARENT);
        COLORREF oldColor = dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc->DrawText(caption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
    }
}
