#include "guidelines.h"

#include "editor_profile.h"

#include "paperset/model/drawable.h"

#include <cmath>

CGuidelineSet::CGuidelineSet()
    : m_shown(1), m_dragPos(-1), m_horzCount(0), m_vertCount(0), m_dragHorizontal(-1), m_menuIndex(-1)
{
    m_horz.SetSize(10);
    m_vert.SetSize(10);
}

BOOL CGuidelineSet::Add(double inches, BOOL horizontal)
{
    double units = inches * 10000.0;
    if (!(units >= 0.0) || units >= 4294967296.0)
        return FALSE;
    DWORD value = (DWORD)units;
    if (horizontal)
        m_horz.SetAtGrow(int(m_horzCount++), value);
    else
        m_vert.SetAtGrow(int(m_vertCount++), value);
    return TRUE;
}

BOOL CGuidelineSet::AddAtPixel(int pixels, const CViewScale& scale)
{
    return Add(scale.In(pixels), m_dragHorizontal != 0);
}

void CGuidelineSet::Remove(BOOL horizontal, int index)
{
    CDWordArray& list = horizontal ? m_horz : m_vert;
    DWORD& count = horizontal ? m_horzCount : m_vertCount;
    if (index < 0 || DWORD(index) >= count)
        return;
    for (int i = index; DWORD(i + 1) < count; ++i)
        list[i] = list[i + 1];
    --count;
}

void CGuidelineSet::RemoveAll()
{
    m_horzCount = 0;
    m_vertCount = 0;
}

DWORD CGuidelineSet::GetValue(BOOL horizontal, int index) const
{
    if (index < 0 || index >= GetCount(horizontal))
        return 0;
    return horizontal ? m_horz.GetAt(index) : m_vert.GetAt(index);
}

int CGuidelineSet::HitTest(CPoint point, int* index, BOOL snap, double snapTolerance,
                           const CViewScale& scale) const
{
    if (!m_shown)
        return GUIDE_HIT_NONE;
    double tolerance = snap ? snapTolerance : GUIDE_HIT_TOLERANCE;
    double y = scale.In(point.y);
    double x = scale.In(point.x);
    for (int i = 0; i < GetCount(TRUE); ++i)
    {
        if (std::fabs(GetInches(TRUE, i) - y) < tolerance)
        {
            if (index)
                *index = i;
            return GUIDE_HIT_HORIZONTAL;
        }
    }
    for (int i = 0; i < GetCount(FALSE); ++i)
    {
        if (std::fabs(GetInches(FALSE, i) - x) < tolerance)
        {
            if (index)
                *index = i;
            return GUIDE_HIT_VERTICAL;
        }
    }
    return GUIDE_HIT_NONE;
}

void CGuidelineSet::Draw(CDC* dc, const CRect& client, const CDoublePoint& pageOffset, CPoint scroll,
                         const CViewScale& scale) const
{
    if (!m_shown || dc == nullptr)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_DOT, 1, RGB(0, 0, 255)))
        return;
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i < GetCount(TRUE); ++i)
    {
        int y = scale.PxTrunc(pageOffset.y + GetInches(TRUE, i)) - scroll.y;
        dc->MoveTo(client.left, y);
        dc->LineTo(client.right, y);
    }
    for (int i = 0; i < GetCount(FALSE); ++i)
    {
        int x = scale.PxTrunc(pageOffset.x + GetInches(FALSE, i)) - scroll.x;
        dc->MoveTo(x, client.top);
        dc->LineTo(x, client.bottom);
    }
    dc->SelectObject(old);
}

void CGuidelineSet::DrawFeedback(CDC* dc, const CRect& client, CPoint origin) const
{
    if (m_dragPos == -1 || dc == nullptr)
        return;
    if (m_dragHorizontal != 0)
    {
        dc->MoveTo(client.left, m_dragPos + origin.y);
        dc->LineTo(client.right, m_dragPos + origin.y);
    }
    else
    {
        dc->MoveTo(m_dragPos + origin.x, client.top);
        dc->LineTo(m_dragPos + origin.x, client.bottom);
    }
}

int CGuidelineSet::BeginDrag(BOOL horizontal)
{
    m_shown = 1;
    m_dragHorizontal = horizontal ? 1 : 0;
    return horizontal ? HOVER_HORZ_GUIDE : HOVER_VERT_GUIDE;
}

BOOL CGuidelineSet::IsOnPage(int position, CSize pagePixels) const
{
    int limit = m_dragHorizontal != 0 ? pagePixels.cy : pagePixels.cx;
    return position >= 0 && position < limit;
}

double GetGuideSnapTolerance()
{
    return ReadProfileInt("Preference", "GuideSnap", GUIDE_SNAP_DEFAULT) * 0.00001;
}

void AddGuidelinesAtMargins(CGuidelineSet& guides, CDrawable* page)
{
    if (page == nullptr)
        return;
    WriteProfileInt("Settings", "AddedMarginGuides", 1);
    CDoubleRect p = page->GetPageRect();
    CDoubleRect m = page->GetMargins();
    guides.Add(p.left + m.left, FALSE);
    guides.Add(p.right - m.right, FALSE);
    guides.Add(p.top + m.top, TRUE);
    guides.Add(p.bottom - m.bottom, TRUE);
}

BOOL CanAddGuidelinesAtMargins()
{
    return ReadProfileInt("Settings", "AddedMarginGuides", 0) == 0;
}

void RemoveAllGuidelines(CGuidelineSet& guides)
{
    guides.RemoveAll();
    WriteProfileInt("Settings", "AddedMarginGuides", 0);
}

BOOL CanRemoveAllGuidelines(const CGuidelineSet& guides)
{
    return guides.HasAny();
}

void RemoveMenuGuideline(CGuidelineSet& guides)
{
    if (guides.m_menuIndex != -1)
        guides.Remove(guides.m_dragHorizontal != 0, guides.m_menuIndex);
    guides.m_menuIndex = -1;
}
