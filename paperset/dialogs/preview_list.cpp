#include "preview_list.h"

#include <cstdio>
#include <cstdlib>

#include "paperset/model/clipart.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"

namespace
{

IPreviewListHost* g_previewListHost = nullptr;

// The system's "no" cursor by its id.
const UINT NO_DROP_CURSOR = (UINT)(ULONG_PTR)IDC_NO;

IPreviewListHost* Host(const char* operation)
{
    if (g_previewListHost == nullptr)
    {
        fprintf(stderr, "paperset picture list: %s called before the editor installed its host\n",
                operation);
        abort();
    }
    return g_previewListHost;
}

HCURSOR LoadDragCursor(UINT id)
{
    if (id == NO_DROP_CURSOR)
        return ::LoadCursorA(NULL, IDC_NO);
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

void ShowCursorById(UINT id)
{
    if (HCURSOR cursor = LoadDragCursor(id))
        ::SetCursor(cursor);
}

} // namespace

void SetPreviewListHost(IPreviewListHost* host)
{
    g_previewListHost = host;
}

IPreviewListHost* GetPreviewListHost()
{
    return g_previewListHost;
}

BEGIN_MESSAGE_MAP(CPreviewList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPreviewList::CPreviewList(int paperStyles, int framed) : m_paperStyles(paperStyles), m_framed(framed) {}

CPreviewList::~CPreviewList() = default;

void CPreviewList::SetOptions(int paperStyles, int framed)
{
    m_paperStyles = paperStyles;
    m_framed = framed;
}

int CPreviewList::FillFromFolder(const CString& folder, const CString& extension)
{
    m_folder = folder;
    ResetContent();
    // Items are kept relative to the folder as the path helpers spell it, whatever separators
    // the caller used.
    CString base = CFilename(folder).GetPath();
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(folder + "\\*." + extension, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int added = 0;
    do
    {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CFilename file(folder + "\\" + found.cFileName);
        if (AddString(file.GetRelativePath(base)) >= 0)
            ++added;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return added;
}

int CPreviewList::FillPaperStyles(int count, int kind)
{
    ResetContent();
    IPreviewListHost* host = Host("FillPaperStyles");
    CString artwork = HostArtworkFolder();
    for (int n = 0; n < count; ++n)
    {
        CPaperStyle* style = host->FindPaperStyleForPage(n, kind);
        if (!style)
            break;
        CString picture = artwork + "\\" + style->Path1;
        // An envelope or business-card page lists the variant of each picture made for it.
        if (picture.Find("NoPath") < 0)
        {
            CDrawable* page = host->GetCurrentPage();
            const CRuntimeClass* pageClass = page ? page->GetRuntimeClass() : nullptr;
            picture = MakeBackgroundFileName(pageClass, picture, FALSE).GetPath();
        }
        CString item;
        item.Format("%s;%d", static_cast<const char*>(picture), n);
        AddString(item);
    }
    return count;
}

CFilename CPreviewList::GetItemFilename(int index)
{
    CString text;
    if (index >= 0 && index < GetCount())
        GetText(index, text);
    int semicolon = text.Find(';');
    if (semicolon >= 0)
        text = text.Left(semicolon);
    CString artwork = HostArtworkFolder();
    // Picture paths of paper styles come lower-cased; the folder is looked for without case.
    CString lowerText = text;
    lowerText.MakeLower();
    CString lowerArtwork = artwork;
    lowerArtwork.MakeLower();
    CString result;
    if (lowerText.Find(lowerArtwork) < 0)
        result = artwork;
    if (!m_folder.IsEmpty())
        result = m_folder + "\\" + text;
    else
        result += text;
    return CFilename(result);
}

void CPreviewList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // About six pictures show at a time whatever the list's height.
    CRect window;
    GetWindowRect(&window);
    lpMeasureItemStruct->itemHeight = UINT(window.Height() / 6);
}

int CPreviewList::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    (void)lpCompareItemStruct;
    return 0;
}

CDoubleRect CPreviewList::PaintItemGround(CDC* dc, const CRect& item, UINT state)
{
    CPen* oldPen = (CPen*)dc->SelectStockObject(NULL_PEN);
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&white);
    // A null pen leaves the right and bottom edges out; the whole item is filled.
    dc->Rectangle(item.left, item.top, item.right + 1, item.bottom + 1);
    if (state != 0)
    {
        CBrush cyan(RGB(0, 255, 255));
        dc->SelectObject(&cyan);
        dc->Rectangle(item.left, item.top, item.right + 1, item.bottom + 1);
        dc->SelectObject(&white);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SetBkMode(TRANSPARENT);
    double margin = item.Width() * 0.05;
    return CDoubleRect(item.left + margin, item.top + 2.0, item.right - margin, item.bottom - 2.0);
}

void CPreviewList::DrawPictureFile(CDC* dc, const CString& path, const CDoubleRect& at, BOOL useStamp)
{
    CClipart clipart(path);
    clipart.SetUseStamp(useStamp);
    clipart.SetOutputRect(at);
    CDrawContext context(dc, FALSE);
    clipart.Draw(&context);
}

void CPreviewList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->itemID == UINT(-1))
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect item(lpDrawItemStruct->rcItem);
    CDoubleRect picture = PaintItemGround(dc, item, lpDrawItemStruct->itemState);
    if (m_framed)
    {
        dc->Rectangle(picture.ToRect());
        double margin = item.Width() * 0.05;
        picture = CDoubleRect(picture.left + margin, picture.top + 2.0, picture.right - margin,
                              picture.bottom - 2.0);
    }

    CString path = GetItemFilename(int(lpDrawItemStruct->itemID)).GetPath();
    if (path.Find("NoPath") >= 0)
        path = CFilename(g_programDir + "\\nopaper.wmf").GetPath();
    // A picture that is not there leaves its item empty: the list says nothing at every paint.
    if (!IsExistingFile(path))
        return;
    DrawPictureFile(dc, path, picture, TRUE);
}

UINT CPreviewList::GetDragCursorId() const
{
    return m_paperStyles ? IDC_DRAG_PAPER : IDC_DRAG_CLIPART;
}

void CPreviewList::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCapture();
    ShowCursorById(GetDragCursorId());
    CListBox::OnLButtonDown(nFlags, point);
}

void CPreviewList::OnMouseMove(UINT nFlags, CPoint point)
{
    if (nFlags != MK_LBUTTON)
    {
        CListBox::OnMouseMove(nFlags, point);
        return;
    }
    // Dragging: over the list the item cannot be dropped.
    CRect client;
    GetClientRect(&client);
    ShowCursorById(client.PtInRect(point) ? NO_DROP_CURSOR : GetDragCursorId());
}

void CPreviewList::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this)
        ::ReleaseCapture();
    CListBox::OnLButtonUp(nFlags, point);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    // Released outside with nothing chosen: there is nothing to apply or drop.
    int index = GetCurSel();
    if (index < 0)
        return;
    if (m_paperStyles)
        Host("SelectPaperStyle")->SelectPaperStyle(index);
    else
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        Host("DropClipart")->DropClipart(GetItemFilename(index).GetPath(), screen);
    }
    if (CModelHost* view = GetModelHost())
        if (HWND window = view->GetHostWindow())
            ::SetFocus(window);
}
