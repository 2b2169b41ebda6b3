#include "frame_helpers.h"

#include "editor_profile.h"
#include "project_tables.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{
// One field as atoi reads it, saturated at the integer range.
int ReadField(const char*& p)
{
    while (*p && std::isspace((unsigned char)*p))
        ++p;
    if (!*p)
        return 0;
    const char* start = p;
    while (*p && !std::isspace((unsigned char)*p))
        ++p;
    std::string token(start, p);
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 10);
    if (end == token.c_str())
        return 0;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}
} // namespace

BOOL ParseWindowRect(const char* text, CRect& rect)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    const char* p = text;
    int left = ReadField(p);
    int top = ReadField(p);
    int right = ReadField(p);
    int bottom = ReadField(p);
    rect = CRect(left, top, right, bottom);
    return TRUE;
}

CString FormatWindowRect(const RECT& rect)
{
    CString text;
    text.Format("%04d %04d %04d %04d", (int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom);
    return text;
}

CRect DefaultWindowRect(CSize fullScreen)
{
    return CRect(TruncToInt(0.1 * fullScreen.cx), TruncToInt(0.1 * fullScreen.cy), TruncToInt(0.9 * fullScreen.cx),
                 TruncToInt(0.9 * fullScreen.cy));
}

CFramePlacement::CFramePlacement()
    : m_placementSection("Window Size"), m_rectKey("Rect"), m_iconKey("icon"), m_maxKey("max"), m_toolKey("tool"),
      m_statusKey("status")
{
}

void CFramePlacement::Read(CSize fullScreen, CSize border, WINDOWPLACEMENT& placement, int& showCommand,
                           int& statusShow) const
{
    CString stored = ReadProfileString(m_placementSection, m_rectKey, "");
    CRect normal;
    if (!ParseWindowRect(stored, normal))
        normal = DefaultWindowRect(fullScreen);
    int icon = ReadProfileInt(m_placementSection, m_iconKey, 0);
    int max = ReadProfileInt(m_placementSection, m_maxKey, 1);
    UINT flags = 0;
    if (icon)
    {
        showCommand = SW_SHOWMINNOACTIVE;
        flags = max ? WPF_RESTORETOMAXIMIZED : 0;
    }
    else if (max)
    {
        showCommand = SW_SHOWMAXIMIZED;
        flags = WPF_RESTORETOMAXIMIZED;
    }
    else
    {
        showCommand = SW_SHOWNORMAL;
    }
    placement = WINDOWPLACEMENT{};
    placement.length = 44;
    placement.flags = flags;
    placement.showCmd = (UINT)showCommand;
    placement.ptMinPosition = {0, 0};
    placement.ptMaxPosition = {-border.cx, -border.cy};
    placement.rcNormalPosition = normal;
    statusShow = ReadProfileInt(m_placementSection, m_statusKey, 1);
}

void CFramePlacement::Write(const WINDOWPLACEMENT& placement, BOOL rulersShown, int toolVisible,
                            int statusVisible) const
{
    WriteProfileInt("Settings", "RulerOn", rulersShown);
    BOOL maximized = placement.showCmd == SW_SHOWMAXIMIZED;
    WriteProfileString(m_placementSection, m_rectKey, FormatWindowRect(placement.rcNormalPosition));
    WriteProfileInt(m_placementSection, m_iconKey, 0);
    WriteProfileInt(m_placementSection, m_maxKey, maximized ? 1 : 0);
    if (toolVisible != -1)
        WriteProfileInt(m_placementSection, m_toolKey, toolVisible ? 1 : 0);
    if (statusVisible != -1)
        WriteProfileInt(m_placementSection, m_statusKey, statusVisible ? 1 : 0);
}

void ApplyMinimumTrackSize(MINMAXINFO* info)
{
    if (info == nullptr)
        return;
    info->ptMinTrackSize.x = FRAME_MIN_TRACK_WIDTH;
    info->ptMinTrackSize.y = FRAME_MIN_TRACK_HEIGHT;
}

CPoint ComputeRulerOrigin(CPoint pageOrigin, CPoint scroll, int toolsBarWidth, int vertRulerWidth)
{
    return CPoint(pageOrigin.x - scroll.x + toolsBarWidth + vertRulerWidth, pageOrigin.y - scroll.y);
}

int GetMarkerSize(int horzRulerHeight)
{
    return horzRulerHeight / 3;
}

CPoint GetExtentOffset(BOOL horizontal, CPoint pageOrigin, CPoint scroll, int toolsBarWidth, int vertRulerWidth)
{
    CPoint offset(scroll.x + pageOrigin.x, scroll.y + pageOrigin.y);
    if (horizontal)
        offset.x += toolsBarWidth + vertRulerWidth;
    return offset;
}

BOOL IsDifferentVendor(const char* chosenVendorFile, const char* vendorFile)
{
    CString a(chosenVendorFile);
    CString b(vendorFile);
    a.MakeLower();
    b.MakeLower();
    return a != b;
}

const int g_textStyleBarSizes[21] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 44, 48, 56, 64, 72};

CPoint GetFirstNavigatorPosition(const CRect& statusBarWindow, int navigatorHeight)
{
    return CPoint(statusBarWindow.left + 30, statusBarWindow.top - (navigatorHeight + 60));
}

CRect GetHiddenNavigatorPosition(const CRect& navigatorWindow)
{
    CRect r = navigatorWindow;
    r.OffsetRect(-3, -15);
    return r;
}

int ToggleSideBarState(LONG& sideBarState, BOOL* show)
{
    LONG s = sideBarState;
    sideBarState = -s;
    if (show)
        *show = sideBarState > 0;
    return (s == 1 || s == -1) ? 1 : 2;
}

namespace
{
CString TrimSpaces(CString text)
{
    text.TrimLeft(' ');
    text.TrimRight(' ');
    return text;
}
} // namespace

CString GetPaperItemName(const CString& shortName, const CRuntimeClass* pageClass)
{
    int separators = 0;
    for (int i = 0; i < shortName.GetLength(); ++i)
        if (shortName[i] == ';')
            ++separators;
    if (separators == 3)
    {
        CString fields[4];
        int field = 0;
        for (int i = 0; i < shortName.GetLength(); ++i)
        {
            if (shortName[i] == ';')
                ++field;
            else
                fields[field] += shortName[i];
        }
        int pick = 1;
        if (pageClass == RUNTIME_CLASS(CEnvelopeProject))
            pick = 2;
        else if (pageClass == RUNTIME_CLASS(CBusinessCardProject))
            pick = 3;
        return TrimSpaces(fields[0]) + " " + TrimSpaces(fields[pick]);
    }
    if (separators > 0)
    {
        int at = shortName.Find(';');
        return TrimSpaces(shortName.Left(at)) + " " + TrimSpaces(shortName.Mid(at + 1));
    }
    return shortName;
}

CString FormatDocumentTitle(const CFilename& file, BOOL modified)
{
    CString title = file.GetTitle() + "." + file.GetExtension();
    if (modified)
        title += " * ";
    return title;
}

CStatusPaneTexts ComputeStatusPaneTexts(CProject* project, const CFilename& file, BOOL modified)
{
    CStatusPaneTexts texts;
    texts.project = "Project: ";
    texts.paper = "Paper: ";
    texts.item = "Item: ";
    texts.title = FormatDocumentTitle(file, modified);
    if (project == nullptr)
        return texts;
    texts.project += project->GetTypeName();
    CProject* page = project->GetCurrentPage();
    const CPaperStyle* style = page ? page->GetPaperStyle() : nullptr;
    if (style != nullptr)
    {
        if (style->ShortName != "No Paper Style")
            texts.paper += GetPaperSourceName(style->Source, 1);
        else
            texts.paper += "No Paper";
        texts.item += GetPaperItemName(style->ShortName, page->GetRuntimeClass());
    }
    return texts;
}

CString PadStatusPaneText(const char* text)
{
    return CString(" ") + CString(text) + " ";
}

int MeasureStatusPaneWidth(CDC* dc, const CString& paddedText)
{
    if (dc == nullptr)
        return 0;
    return dc->GetTextExtent(paddedText).cx;
}
