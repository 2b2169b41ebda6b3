// The view's object commands: Group and Ungroup, the zoom, new objects and clipart drops, the
// Text Effects copy, the pages of multi-page projects and letterhead sets, paper styles for the
// current page, the arrange commands and the logo commands; and the view's full redraw.
#include "paperset_view.h"

#include <algorithm>

#include "paperset/dialogs/file_dialogs.h"
#include "paperset/dialogs/page_dialogs.h"
#include "paperset/editor/arrange.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/view_layout.h"
#include "paperset/editor/view_mouse.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/clipart.h"
#include "paperset/model/fax_project.h"
#include "paperset/model/group.h"
#include "paperset/model/headline.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

namespace
{

// Undo actions of the commands here.
constexpr LONG UNDO_GROUP = 4;
constexpr LONG UNDO_UNGROUP = 5;
constexpr LONG UNDO_CHANGE = 6;

// The side bar state while it shows the paper bar.
constexpr int SIDE_BAR_PAPER = 2;

const char CLIPART_FILTER[] =
    "All Files (*.*)|*.*|Windows Metafile (*.wmf)|*.wmf|Windows Bitmap (*.bmp)|*.bmp|GEM Image "
    "(*.img)|*.img|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|Macintosh PICTURE "
    "(*.pct)|*.pct|MacPaint (*.mac)|*.mac|Microsoft Paint (*.msp)|*.msp|PCX (*.pcx)|*.pcx|PostScript "
    "Raster (*.eps)|*.eps|SUN Raster (*.ras)|*.ras|TGA (*.tga)|*.tga|TIF (*.tif)|*.tif||";

CRect Unite(const CRect& a, const CRect& b)
{
    CRect united;
    UnionRect(&united, &a, &b);
    return united;
}

CDoubleRect ToInches(const CRect& pixels, CDoublePoint origin)
{
    return CDoubleRect(ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.left - origin.x),
                       ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.top - origin.y),
                       ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.right - origin.x),
                       ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.bottom - origin.y));
}

// The letterhead set's pages by type command.
struct TypeCommand {
    UINT id;
    int page;
    const CRuntimeClass* pageClass;
};

const TypeCommand* FindTypeCommand(UINT id)
{
    static const TypeCommand commands[] = {
        {ID_TYPE_LETTERHEAD, PAPER_PAGE_LETTERHEAD, RUNTIME_CLASS(CLetterProject)},
        {ID_TYPE_ENVELOPE, PAPER_PAGE_ENVELOPE, RUNTIME_CLASS(CEnvelopeProject)},
        {ID_TYPE_BUSINESSCARD, PAPER_PAGE_BUSINESS_CARD, RUNTIME_CLASS(CBusinessCardProject)},
        {ID_TYPE_FAX, PAPER_PAGE_FAX, RUNTIME_CLASS(CFaxProject)},
    };
    for (const TypeCommand& command : commands)
    {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

BOOL IsEnvelopeOrCardClass(const CRuntimeClass* pageClass)
{
    return pageClass != nullptr &&
           (pageClass == RUNTIME_CLASS(CEnvelopeProject) || pageClass == RUNTIME_CLASS(CBusinessCardProject));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The full redraw

void CPapersetView::RefreshView()
{
    if (!m_pProject)
        return;
    // What was typed goes to its text before the page is drawn again.
    HideInPlaceEdit();
    ClearSelection();
    ApplyZoom();
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
    UpdateFrame();
    RedrawRulers();
}

// ---------------------------------------------------------------------------------------------
// Group and Ungroup

void CPapersetView::OnEditGroup()
{
    CProject* page = GetCurrentProjectPage();
    if (!page || m_selection.CountObjects() == 0)
        return;
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_label = "Group";
    m_undoCopy.m_action = UNDO_GROUP;
    // The group takes the pixel rectangle of its children: their output must be current.
    page->UpdateOutput();
    CGroup* group = new CGroup(page);
    SelectObject(group, 0);
    m_mode = MODE_SELECT;
    SetModified();
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
}

void CPapersetView::OnUpdateEditGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() > 1);
}

void CPapersetView::OnEditUngroup()
{
    CDrawable* first = m_selection.GetFirstChild();
    if (!first || !first->IsKindOf(RUNTIME_CLASS(CGroup)))
        return;
    CGroup* group = static_cast<CGroup*>(first);
    CContainer* parent = dynamic_cast<CContainer*>(group->m_parent);
    if (!parent)
        return;
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_label = "UnGroup";
    m_undoCopy.m_action = UNDO_UNGROUP;
    CObList children;
    group->ReleaseChildren(children);
    ClearSelection();
    parent->Remove(group);
    CRect area = group->GetPixelRect();
    delete group;
    // The former children come last, in front of everything else, in their order in the group.
    for (POSITION pos = children.GetHeadPosition(); pos;)
        parent->AddTail(static_cast<CDrawable*>(children.GetNext(pos)));
    if (CProject* page = GetCurrentProjectPage())
        page->UpdateOutput();
    RedrawRect(TRUE, area);
    for (POSITION pos = children.GetHeadPosition(); pos;)
        SelectObject(static_cast<CDrawable*>(children.GetNext(pos)), MK_SHIFT);
    m_mode = MODE_SELECT;
    SetModified();
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
}

void CPapersetView::OnUpdateEditUngroup(CCmdUI* pCmdUI)
{
    CDrawable* first = m_selection.GetFirstChild();
    pCmdUI->Enable(m_selection.CountObjects() == 1 && first && first->IsKindOf(RUNTIME_CLASS(CGroup)));
}

void CPapersetView::GroupSelection()
{
    OnEditGroup();
}

void CPapersetView::UngroupSelection()
{
    OnEditUngroup();
}

// ---------------------------------------------------------------------------------------------
// Zoom

void CPapersetView::SetZoomLevel(int level)
{
    m_zoomLevel = level;
    RefreshView();
}

void CPapersetView::OnViewZoomFitTo()
{
    SetZoomLevel(ZOOM_FIT);
}

void CPapersetView::OnViewZoom75Pct()
{
    SetZoomLevel(ZOOM_75);
}

void CPapersetView::OnViewZoom100Pct()
{
    SetZoomLevel(ZOOM_100);
}

void CPapersetView::OnViewZoom150Pct()
{
    SetZoomLevel(ZOOM_150);
}

void CPapersetView::OnUpdateViewZoom(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_zoomLevel == int(pCmdUI->m_nID - ID_VIEW_ZOOM_FITTO) ? 1 : 0);
}

void CPapersetView::OnZoomUp()
{
    SetZoomLevel(GetNextZoomLevel());
}

void CPapersetView::OnUpdateZoomUp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetNextZoomLevel() != m_zoomLevel);
}

void CPapersetView::OnZoomDown()
{
    SetZoomLevel(GetPrevZoomLevel());
}

void CPapersetView::OnUpdateZoomDown(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPrevZoomLevel() != m_zoomLevel);
}

void CPapersetView::ApplyZoom()
{
    if (m_zoomLevel == ZOOM_FIT)
    {
        // Nothing scrolls; the fit is measured once the scroll bars are gone.
        CRect client;
        GetClientRect(&client);
        SetScrollSizes(MM_TEXT, client.Size());
        ApplyReduction(GetFitReduction());
        return;
    }
    double reduction = 1.0;
    if (GetZoomReduction(m_zoomLevel, 1.0, &reduction))
        ApplyReduction(reduction);
}

double CPapersetView::GetFitReduction()
{
    CProject* page = GetCurrentProjectPage();
    CRect client;
    GetClientRect(&client);
    CDoubleRect pageRect;
    if (page)
        pageRect = page->GetPageRect();
    return ::GetFitReduction(page ? &pageRect : nullptr, client.Size(), m_current.m_yPerInch);
}

int CPapersetView::GetNextZoomLevel()
{
    return ::GetNextZoomLevel(m_zoomLevel, GetFitReduction());
}

int CPapersetView::GetPrevZoomLevel()
{
    return ::GetPrevZoomLevel(m_zoomLevel, GetFitReduction());
}

void CPapersetView::ZoomFitToWindow()
{
    m_zoomLevel = ZOOM_FIT;
    ApplyZoom();
    RedrawAll();
    // The rulers' scale and zoom label follow the new zoom and page.
    RedrawRulers();
}

// ---------------------------------------------------------------------------------------------
// New objects

void CPapersetView::OnInsertText()
{
    CText prototype;
    prototype.SetText(" Text ");
    prototype.SetFaceName(m_fontFace);
    prototype.SetPointSize(m_fontSize);
    // The colour the text style bar's colour button shows.
    prototype.SetTextColor(GetFontColor());
    InsertPrototype(prototype, 0);
}

void CPapersetView::OnInsertShapeText()
{
    CHeadline prototype;
    prototype.SetText(" Shape Text ");
    prototype.SetFaceName(m_fontFace);
    // The colour the text style bar's colour button shows.
    prototype.SetTextColor(GetFontColor());
    prototype.LoadShape(0);
    InsertPrototype(prototype, 0);
}

void CPapersetView::OnUpdateInsertShapeText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsWin4Look());
}

void CPapersetView::OnInsertClipart()
{
    OnInsertClipartFile();
}

void CPapersetView::OnInsertClipartFile()
{
    CFileDialogSpec spec;
    spec.m_open = TRUE;
    // The dialog appends the default extension to a name typed without one.
    spec.m_defaultExtension = "wmf";
    spec.m_filter = CLIPART_FILTER;
    spec.m_title = "Insert Clipart";
    spec.m_initialFolder = g_artworkDir + "\\clipart";
    CFilename file;
    if (!PromptForClipartFile(spec, file))
        return;
    InsertClipartFile(file);
}

void CPapersetView::InsertClipartFile(const CFilename& file)
{
    CString path = file.GetPath();
    CClipart prototype(path);
    InsertPrototype(prototype, 0);
    CClientDC dc(this);
    if (dc.GetDeviceCaps(BITSPIXEL) < 9 && GetPictureColorDepth(path) >= 8)
        AfxMessageBox((PapersetString(IDS_MANY_COLORS_WARNING) + PapersetString(IDS_MANY_COLORS_ADVICE)).c_str(),
                      MB_ICONINFORMATION);
}

void CPapersetView::OnInsertCircle()
{
    InsertPrototype(CCircle(), 0);
}

void CPapersetView::OnInsertSquare()
{
    InsertPrototype(CRectangle(), 0);
}

void CPapersetView::OnInsertTriangle()
{
    InsertPrototype(CTriangle(), 0);
}

void CPapersetView::OnInsertLine()
{
    InsertPrototype(CLine(), 0);
}

void CPapersetView::OnInsertBlanks()
{
    CBlanks prototype;
    prototype.m_lineCount = 4;
    InsertPrototype(prototype, 0);
}

void CPapersetView::InsertPrototype(const CDrawable& prototype, int flag)
{
    (void)flag;
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    if (ReadProfileInt("Debug", "LqzInserts", 0))
    {
        // The mouse drags the new object's rectangle; PlacePendingObject puts it on the page.
        ClearSelection();
        delete m_pPendingObject;
        m_pPendingObject = prototype.Clone();
        m_mode = MODE_INSERT_ARMED;
        return;
    }
    CDoubleRect bounds = page->GetBounds();
    double d = 2.0 / 9.0 * bounds.Height();
    double width = prototype.IsKindOf(RUNTIME_CLASS(CHeadline)) ? 2.0 * d : d;
    double left = (bounds.left + bounds.right) / 2.0 - width / 2.0;
    double top = (bounds.top + bounds.bottom) / 2.0 - d / 2.0;
    CDrawable* object = prototype.Clone();
    object->SetBounds(CDoubleRect(left, top, left + width, top + d));
    object->Refit(0);
    page->AddTail(object);
    object->UpdateOutput();
    RedrawRect(TRUE, object->GetPixelRect());
    SelectObject(object, 0);
    m_mode = MODE_SELECT;
    SetModified();
}

void CPapersetView::PlacePendingObject(const CRect& rect)
{
    CProject* page = GetCurrentProjectPage();
    if (!m_pPendingObject || !page)
        return;
    CDrawable* object = m_pPendingObject;
    object->SetBounds(ToInches(rect, page->GetMarginOrigin()));
    page->AddTail(object);
    // The page owns the object now.
    m_pPendingObject = nullptr;
    object->UpdateOutput();
    RedrawRect(TRUE, object->GetPixelRect());
    SelectObject(object, 0);
    m_mode = MODE_SELECT;
    SetModified();
}

void CPapersetView::DropClipart(const CString& file, CPoint screenPoint)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    // Page pixels as the mouse code has them, so a scrolled view drops where the pointer is.
    CPoint client = screenPoint;
    ScreenToClient(&client);
    CPoint pixels = ClientToPagePixels(client, GetScrollPosition(), GetPageOriginPixels());
    CDoublePoint at(ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.x),
                    ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, pixels.y));
    double d = 2.0 / 9.0 * page->GetBounds().Height();
    CClipart* clipart = CreateClipart(file, CDoubleRect(0, 0, d, d), at);
    if (!clipart)
        return;
    page->AddTail(clipart);
    clipart->UpdateOutput();
    RedrawRect(TRUE, clipart->GetPixelRect());
    SelectObject(clipart, 0);
    m_mode = MODE_SELECT;
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Text Effects

CDrawable* CPapersetView::MakeEffectsCopy()
{
    CDrawable* first = m_selection.GetFirstChild();
    if (!first)
        return nullptr;
    CDrawable* copy = first->Clone();
    // The pages preview it upright and centred.
    copy->SetAlignment(TEXT_VALIGN_CENTER, copy->GetHorizontalAlignment());
    copy->SetAngle(0);
    return copy;
}

void CPapersetView::CopyEffects(CDrawable* object, void* data)
{
    CDrawable* effects = static_cast<CDrawable*>(data);
    object->SetBorder(effects->GetBorder());
    object->SetFill(effects->GetFill());
    object->SetMargins(effects->GetMargins());
    object->SetBackground(effects->GetBackground());
    object->SetShadow(effects->GetShadow());
    if (IsWin4Look() && object->IsKindOf(RUNTIME_CLASS(CHeadline)) && effects->IsKindOf(RUNTIME_CLASS(CHeadline)))
    {
        CHeadline* headline = static_cast<CHeadline*>(effects);
        headline->SetShowGuides(FALSE);
        static_cast<CHeadline*>(object)->CopyShape(headline);
    }
}

void CPapersetView::ApplyTextEffects(CDrawable* effects)
{
    CProject* page = GetCurrentProjectPage();
    if (!effects || !page || m_selection.CountObjects() == 0)
        return;
    CPoint scroll = GetScrollPosition();
    CRect before = m_selection.GetInvalidRect(scroll.x, scroll.y);
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_label = "Change";
    m_undoCopy.m_action = UNDO_CHANGE;
    HideTrackers();
    m_selection.ForEachSelected(CopyEffects, effects);
    if (m_selection.CountObjects() == 1)
    {
        page->UpdateOutput();
        SyncTrackerCallback(m_selection.GetFirstChild(), nullptr);
    }
    CRect after = m_selection.GetInvalidRect(scroll.x, scroll.y);
    // The handles come back with the redraw.
    RedrawRect(TRUE, Unite(before, after));
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Pages

void CPapersetView::ChangePage(int index)
{
    if (!m_pProject)
        return;
    if (m_pProject->GetPageCount() < 2)
    {
        MessageBeep(MB_OK);
        return;
    }
    CProject* old = GetCurrentProjectPage();
    const CRuntimeClass* oldClass = old ? old->GetRuntimeClass() : nullptr;
    if (!m_pProject->GoToPage(index, FALSE))
        return;
    SetZoomLevel(ZOOM_FIT);
    CProject* now = GetCurrentProjectPage();
    SyncPaperBar(oldClass, now ? now->GetRuntimeClass() : nullptr);
    EmptyUndoSnapshot();
}

void CPapersetView::SyncPaperBar(const CRuntimeClass* oldClass, const CRuntimeClass* newClass)
{
    if (!m_pProject || !m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)))
        return;
    if (!m_pSideBarSync || m_pSideBarSync->GetSideBarState() != SIDE_BAR_PAPER)
        return;
    BOOL differs = IsEnvelopeOrCardClass(oldClass) || IsEnvelopeOrCardClass(newClass);
    CProject* page = GetCurrentProjectPage();
    CPaperStyle* style = page ? page->GetPaperStyle() : nullptr;
    if (!style)
        return;
    if (!differs)
        differs = m_pSideBarSync->IsDifferentVendor(style->Source);
    if (differs)
        m_pSideBarSync->RefreshPaperList(style->Source, style->ProjectType);
}

void CPapersetView::OnFirstPage()
{
    ChangePage(0);
}

void CPapersetView::OnLastPage()
{
    if (m_pProject)
        ChangePage(m_pProject->GetPageCount() - 1);
}

void CPapersetView::OnNextPage()
{
    if (!m_pProject)
        return;
    int count = m_pProject->GetPageCount();
    ChangePage(count > 0 ? (m_pProject->GetCurrentPageIndex() + 1) % count : 0);
}

void CPapersetView::OnPrevPage()
{
    if (!m_pProject)
        return;
    int index = m_pProject->GetCurrentPageIndex() - 1;
    if (index < 0)
        index = m_pProject->GetPageCount() - 1;
    ChangePage(index);
}

void CPapersetView::OnUpdatePageStep(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pProject && m_pProject->HasPages());
}

void CPapersetView::OnGotoPage()
{
    if (!m_pProject)
        return;
    CGotoPageDlg dialog;
    dialog.m_maxPage = m_pProject->GetPageCount() - 1;
    if (dialog.DoModal() == IDOK)
        ChangePage(dialog.m_page);
}

void CPapersetView::OnUpdateGotoPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pProject && m_pProject->HasPages() && m_pProject->GetPageCount() >= 2 &&
                   !m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)));
}

void CPapersetView::OnTypeLetterHead()
{
    OnTypeCommand(ID_TYPE_LETTERHEAD);
}

void CPapersetView::OnTypeEnvelope()
{
    OnTypeCommand(ID_TYPE_ENVELOPE);
}

void CPapersetView::OnTypeBusinessCard()
{
    OnTypeCommand(ID_TYPE_BUSINESSCARD);
}

void CPapersetView::OnTypeFaxCover()
{
    OnTypeCommand(ID_TYPE_FAX);
}

void CPapersetView::OnTypeCommand(UINT id)
{
    const TypeCommand* command = FindTypeCommand(id);
    if (!command)
        return;
    ChangePage(command->page);
    WriteProfileInt("Preference", "ShowNavigatorBar", 1);
}

void CPapersetView::OnUpdateTypeCommand(CCmdUI* pCmdUI)
{
    const TypeCommand* command = FindTypeCommand(pCmdUI->m_nID);
    CProject* page = GetCurrentProjectPage();
    BOOL enabled = command && m_pProject && m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)) && page &&
                   !page->IsKindOf(command->pageClass);
    pCmdUI->Enable(enabled);
    pCmdUI->SetCheck(enabled ? 0 : 1);
}

void CPapersetView::OnAddPage()
{
    if (!m_pProject)
        return;
    CNewPageDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    AddPage(dialog.m_copyCurrent, dialog.m_width, dialog.m_height);
}

void CPapersetView::AddPage(BOOL copyCurrent, double width, double height)
{
    if (!m_pProject)
        return;
    // A page with no area has nothing to draw on: refused as the other page commands refuse.
    if (!(width > 0.0) || !(height > 0.0))
    {
        MessageBeep(MB_OK);
        return;
    }
    CProject* current = GetCurrentProjectPage();
    CImagemapProject* blank = nullptr;
    CProject* source = current;
    if (!copyCurrent || !source)
        source = blank = new CImagemapProject();
    // The page shown changes: the selection's objects stay behind.
    ClearSelection();
    if (m_pProject->AddPage(source->GetCurrentPage()))
    {
        CPaperStyle style;
        style.SetDefaults(source->GetRuntimeClass());
        style.ps1 = CDoubleRect(0, 0, width, height);
        if (CProject* added = GetCurrentProjectPage())
            added->AttachPaperStyle(&style);
        if (m_pProject->IsKindOf(RUNTIME_CLASS(CWebSiteProject)))
            static_cast<CWebSiteProject*>(m_pProject)->AnnotateCurrentPage();
        RefreshView();
        SetModified();
    }
    delete blank;
    EmptyUndoSnapshot();
}

void CPapersetView::OnUpdateAddPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pProject && m_pProject->HasPages() && !m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)));
}

void CPapersetView::OnRemovePage()
{
    if (!m_pProject || m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)))
        return;
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    // The page may be deleted: nothing may keep pointing into it.
    ClearSelection();
    EmptyUndoSnapshot();
    if (m_pProject->RemovePage(page))
        SetModified();
}

void CPapersetView::OnUpdateRemovePage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pProject && m_pProject->HasPages() && m_pProject->GetPageCount() > 1);
}

// ---------------------------------------------------------------------------------------------
// Paper styles

CPaperStyle* CPapersetView::FindPaperStyleForPage(int n, int kind)
{
    if (n < 0)
        return nullptr;
    CProject* page = GetCurrentProjectPage();
    const CRuntimeClass* pageClass = page ? page->GetRuntimeClass() : nullptr;
    // Envelopes and cards show a letterhead style only when its picture has their variant.
    BOOL variantsOnly = kind == PAPER_KIND_PAPERSET && IsEnvelopeOrCardClass(pageClass);
    int count = std::min<int>(m_paperStyleCount, int(m_paperStyles.GetSize()));
    for (int i = 0; i < count; ++i)
    {
        CPaperStyle* style = static_cast<CPaperStyle*>(m_paperStyles.GetAt(i));
        if (!style || style->ProjectType != kind)
            continue;
        if (variantsOnly && style->Path1.Find("NoPath") < 0)
        {
            CFileStatus status;
            if (!CFile::GetStatus(MakeBackgroundFileName(pageClass, style->Path1, FALSE).GetPath(), status))
                continue;
        }
        if (n == 0)
            return style;
        --n;
    }
    return nullptr;
}

void CPapersetView::SelectPaperStyle(int n)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    n = std::max(0, std::min(n, m_paperStyleCount));
    const CRuntimeClass* pageClass = page->GetRuntimeClass();
    int kind = pageClass == RUNTIME_CLASS(CAwardProject)  ? PAPER_KIND_AWARD
               : pageClass == RUNTIME_CLASS(CSignProject) ? PAPER_KIND_SIGN
                                                          : PAPER_KIND_PAPERSET;
    CPaperStyle* style = FindPaperStyleForPage(n, kind);
    if (!style)
    {
        // Nothing usable at that place: the page keeps the style it has.
        MessageBeep(MB_OK);
        return;
    }
    SetModified();
    ApplyPaperStyle(style);
    WriteProfileInt("Preference", "ShowBackground", 1);
    if (CProject* current = GetCurrentProjectPage())
        current->Refit(0);
    RefreshView();
    UpdateFrame();
}

void CPapersetView::ApplyPaperStyle(const CPaperStyle* style)
{
    if (!style || !m_pProject)
        return;
    if (ReadProfileInt("Debug", "VekTemplates", 0))
    {
        m_pProject->SetPaperStyle(style);
        return;
    }
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    // The adjustments go to a copy: the style is the vendor's list entry, which other pages
    // take as it was read.
    CPaperStyle copy(*style);
    if (page->IsKindOf(RUNTIME_CLASS(CEnvelopeProject)))
    {
        copy.ps1 = copy.ps2;
        copy.mg1 = copy.mg2;
        copy.bs = copy.ps1;
        copy.Landscape = TRUE;
    }
    else if (page->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)))
    {
        copy.ps1 = copy.ps3;
        copy.mg1 = copy.mg3;
        copy.bs = copy.ps1;
    }
    page->AttachPaperStyle(&copy);
}

// ---------------------------------------------------------------------------------------------
// Arrange

void CPapersetView::AlignSelectionCommand(int kind)
{
    if (m_selection.CountObjects() == 0)
        return;
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
    HideTrackers();
    CRect area = ::AlignSelectionEdge(m_selection, m_undoCopy, GetCurrentProjectPage(), kind, GetScrollPosition());
    m_mode = MODE_SELECT;
    RedrawRect(TRUE, area);
    SetModified();
}

void CPapersetView::CenterSelectionCommand(int kind)
{
    if (m_selection.CountObjects() == 0)
        return;
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
    HideTrackers();
    CRect area = ::CenterSelection(m_selection, m_undoCopy, GetCurrentProjectPage(), kind, GetScrollPosition());
    m_mode = MODE_SELECT;
    RedrawRect(TRUE, area);
    SetModified();
}

void CPapersetView::ReorderSelectionCommand(BOOL toFront)
{
    if (m_selection.CountObjects() == 0)
        return;
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
    HideTrackers();
    CPoint scroll = GetScrollPosition();
    CRect area = toFront ? BringSelectionToFront(m_selection, m_undoCopy, scroll)
                         : SendSelectionToBack(m_selection, m_undoCopy, scroll);
    RedrawRect(TRUE, area);
    SetModified();
}

void CPapersetView::OnAlignLeft()
{
    AlignSelectionCommand(ALIGN_LEFT);
}

void CPapersetView::OnAlignTop()
{
    AlignSelectionCommand(ALIGN_TOP);
}

void CPapersetView::OnAlignRight()
{
    AlignSelectionCommand(ALIGN_RIGHT);
}

void CPapersetView::OnAlignBottom()
{
    AlignSelectionCommand(ALIGN_BOTTOM);
}

void CPapersetView::OnCenterPage()
{
    CenterSelectionCommand(ALIGN_CENTER);
}

void CPapersetView::OnCenterHorizontal()
{
    CenterSelectionCommand(ALIGN_CENTER_HORZ);
}

void CPapersetView::OnCenterVertical()
{
    CenterSelectionCommand(ALIGN_CENTER_VERT);
}

void CPapersetView::OnDrawOrderBringToFront()
{
    ReorderSelectionCommand(TRUE);
}

void CPapersetView::OnDrawOrderSendToBack()
{
    ReorderSelectionCommand(FALSE);
}

void CPapersetView::OnUpdateArrange(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanArrangeSelection(m_selection));
}

// ---------------------------------------------------------------------------------------------
// Logo files

void CPapersetView::OnSaveAsLogo()
{
    m_files.OnSaveAsLogo();
}

void CPapersetView::OnUpdateSaveAsLogo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_files.OnUpdateSaveAsLogo());
}

void CPapersetView::OnInsertLogo()
{
    m_files.OnInsertLogo();
}

void CPapersetView::OnUpdateInsertLogo(CCmdUI* pCmdUI)
{
    // A logo goes on the current page; without a project there is none.
    pCmdUI->Enable(GetCurrentProjectPage() != nullptr);
}
