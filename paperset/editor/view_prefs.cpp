// What the view does around the Preferences and Personal Information dialogs: the Preferences
// dialog writes the section "Preference" and the view takes its desktop colour, snap grid and
// units from there; the Personal Information dialog writes the section "Temp" and the view
// refills and places the nine personal fields of the current page from it.
#include "paperset_view.h"

#include "paperset/dialogs/preferences_dialog.h"
#include "paperset/dialogs/personal_dialogs.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/model/field.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project.h"

namespace
{

// The personal fields in the order they are placed.
const char* const g_personalFields[] = {"YourName", "Title",       "Phone2",
                                        "Phone1",   "Message",     "Fax",
                                        "EMail",    "CompanyName", "Address"};

// A sixteenth of an inch: the unit of the snap grid's profile values.
constexpr double SNAP_UNIT = 0.0625;

} // namespace

void CPapersetView::OnFilePreferences()
{
    DrawSelectionTrackers(FALSE);
    // The desktop colour's picker offers the run's colour table.
    CPreferencesDlg dialog(this, GetPickerColorSource());
    if (dialog.DoModal() == IDOK)
        ApplyPreferences();
    DrawSelectionTrackers(TRUE);
}

void CPapersetView::ApplyPreferences()
{
    // The window class keeps the brush's handle: the new one takes its place before the old
    // one goes.
    HGDIOBJ previous = m_desktopBrush.Detach();
    m_desktopBrush.CreateSolidBrush(COLORREF(ReadProfileInt("Preference", "DesktopColor", int(0x808000))));
    if (m_hWnd)
        ::SetClassLongA(m_hWnd, GCL_HBRBACKGROUND, (LONG_PTR)m_desktopBrush.GetSafeHandle());
    if (previous)
        ::DeleteObject(previous);

    BOOL wasSnapping = m_snapOn;
    m_snapOn = ReadProfileInt("Preference", "SnapTo", 0);
    m_snapSize = CDoublePoint(ReadProfileInt("Preference", "SnapWidth", 4) * SNAP_UNIT,
                              ReadProfileInt("Preference", "SnapHeight", 4) * SNAP_UNIT);
    // The mouse code's snapping starts afresh on a grid just switched on.
    if (!wasSnapping && m_snapOn)
        m_snapMark[0] = m_snapMark[1] = 0;
    m_units = ReadProfileInt("Preference", "Units", 0);
    RedrawRulers();
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}

void CPapersetView::OnFilePersonalInfo()
{
    // A text being typed in place goes to its object first, so that the refill below is not
    // overwritten by it afterwards.
    HideInPlaceEdit();
    CPersonalInfoDlg dialog("Temp");
    if (dialog.DoModal() != IDOK)
        return;
    ApplyPersonalInfo();
}

void CPapersetView::OnUpdateFilePersonalInfo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pProject && m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)));
}

void CPapersetView::ApplyPersonalInfo()
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    page->LoadPersonalField("Temp");
    // New fields go from the centre of the page downwards.
    CDoubleRect bounds = page->GetBounds();
    double cx = (bounds.left + bounds.right) / 2;
    double cy = (bounds.top + bounds.bottom) / 2;
    CDoubleRect next(cx, cy, cx, cy);
    for (const char* field : g_personalFields)
    {
        CDoubleRect placed = PlacePersonalField(page, field, next);
        next = CDoubleRect(placed.left, placed.bottom, placed.right, placed.bottom);
    }
    SetModified();
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}

CDoubleRect CPapersetView::PlacePersonalField(CProject* page, const char* name, const CDoubleRect& start)
{
    CDrawable* text = page->FindFirst(MatchFieldName, const_cast<char*>(name), TRUE);
    CString value = GetProfileText("Temp", name, "");
    if (text)
    {
        // An emptied field keeps its object, showing the field's name.
        if (value.IsEmpty())
            text->SetText(CString("<<") + name + ">>");
        text->Refit(0);
        return GetPageRectOf(text);
    }
    if (value.IsEmpty())
        return start;
    CFieldSpec spec;
    spec.SetAll("Temp", name, value, CDoublePoint(start.left, start.top), 0, 0.0, 12);
    return AddField(page, spec);
}
