#include "paperset_view.h"

#include "paperset/dialogs/select_project_dialog.h"
#include "paperset/dialogs/select_template_dialog.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/editor/project_tables.h"
#include "paperset/editor/view_layout.h"
#include "paperset/editor/view_settings.h"
#include "paperset/dialogs/startup_dialog.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/group.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

CPapersetView* g_view = nullptr;

BOOL CPapersetView::s_firstDrawingDone = FALSE;

IMPLEMENT_DYNCREATE(CPapersetView, CScrollView)

BEGIN_MESSAGE_MAP(CPapersetView, CScrollView)
    ON_COMMAND(ID_VIEW_REFRESH_SCREEN, OnViewRefreshScreen)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
    ON_COMMAND(ID_FILE_PRINT_ALIGN, OnFilePrintAlign)
    ON_WM_CTLCOLOR()

    // view_edit.cpp
    ON_COMMAND(ID_SELECTION_DIALOG, OnSelectionDialog)
    ON_COMMAND(ID_ALIGN_DIALOG, OnAlignDialog)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_DIALOG, OnUpdateAlignDialog)
    ON_COMMAND(ID_LAYER_DIALOG, OnLayerDialog)
    ON_UPDATE_COMMAND_UI(ID_LAYER_DIALOG, OnUpdateAlignDialog)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditDelete)
    ON_COMMAND(ID_EDIT_DUPLICATE, OnEditDuplicate)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DUPLICATE, OnUpdateEditDuplicate)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL_TEXT, OnSelectAllText)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL_TEXT, OnUpdateSelectAllText)
    ON_COMMAND(ID_EDIT_SELECT_ALL_OBJECTS, OnSelectAllObjects)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL_OBJECTS, OnUpdateSelectAllObjects)
    ON_COMMAND(ID_OBJECT_EDIT, OnObjectEdit)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_EDIT, OnUpdateObjectEdit)
    ON_COMMAND(ID_HIGHLIGHT, OnHighlight)

    // view_prefs.cpp
    ON_COMMAND(ID_FILE_PREFERENCES, OnFilePreferences)

    // view_input.cpp
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_COMMAND(ID_ADD_GUIDELINES_AT_MARGINS, OnAddGuidelinesAtMargins)
    ON_UPDATE_COMMAND_UI(ID_ADD_GUIDELINES_AT_MARGINS, OnUpdateAddGuidelinesAtMargins)
    ON_COMMAND(ID_REMOVE_ALL_GUIDELINES, OnRemoveAllGuidelines)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_ALL_GUIDELINES, OnUpdateRemoveAllGuidelines)
    ON_COMMAND(ID_REMOVE_GUIDELINE, OnRemoveGuideline)

    // view_objects.cpp
    ON_COMMAND(ID_EDIT_GROUP, OnEditGroup)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GROUP, OnUpdateEditGroup)
    ON_COMMAND(ID_EDIT_UNGROUP, OnEditUngroup)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNGROUP, OnUpdateEditUngroup)
    ON_COMMAND(ID_VIEW_ZOOM_FITTO, OnViewZoomFitTo)
    ON_COMMAND(ID_VIEW_ZOOM_75PCT, OnViewZoom75Pct)
    ON_COMMAND(ID_VIEW_ZOOM_100PCT, OnViewZoom100Pct)
    ON_COMMAND(ID_VIEW_ZOOM_150PCT, OnViewZoom150Pct)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM_FITTO, ID_VIEW_ZOOM_150PCT, OnUpdateViewZoom)
    ON_COMMAND(ID_ZOOM_UP, OnZoomUp)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_UP, OnUpdateZoomUp)
    ON_COMMAND(ID_ZOOM_DOWN, OnZoomDown)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_DOWN, OnUpdateZoomDown)
    ON_COMMAND(ID_INSERT_TEXT, OnInsertText)
    ON_COMMAND(ID_INSERT_SHAPE_TEXT, OnInsertShapeText)
    ON_UPDATE_COMMAND_UI(ID_INSERT_SHAPE_TEXT, OnUpdateInsertShapeText)
    ON_COMMAND(ID_INSERT_CLIPART, OnInsertClipart)
    ON_COMMAND(IDC_BROWSE, OnInsertClipartFile)
    ON_COMMAND(ID_INSERT_CIRCLE, OnInsertCircle)
    ON_COMMAND(ID_INSERT_SQUARE, OnInsertSquare)
    ON_COMMAND(ID_INSERT_TRIANGLE, OnInsertTriangle)
    ON_COMMAND(ID_INSERT_LINE, OnInsertLine)
    ON_COMMAND(ID_INSERT_BLANKS, OnInsertBlanks)
    ON_COMMAND(ID_ADD_PAGE, OnAddPage)
    ON_UPDATE_COMMAND_UI(ID_ADD_PAGE, OnUpdateAddPage)
    ON_COMMAND(ID_REMOVE_PAGE, OnRemovePage)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_PAGE, OnUpdateRemovePage)
    ON_COMMAND(ID_GOTO_PAGE, OnGotoPage)
    ON_UPDATE_COMMAND_UI(ID_GOTO_PAGE, OnUpdateGotoPage)
    ON_COMMAND(ID_FIRST_PAGE, OnFirstPage)
    ON_UPDATE_COMMAND_UI(ID_FIRST_PAGE, OnUpdatePageStep)
    ON_COMMAND(ID_LAST_PAGE, OnLastPage)
    ON_UPDATE_COMMAND_UI(ID_LAST_PAGE, OnUpdatePageStep)
    ON_COMMAND(ID_NEXT_PAGE, OnNextPage)
    ON_UPDATE_COMMAND_UI(ID_NEXT_PAGE, OnUpdatePageStep)
    ON_COMMAND(ID_PREV_PAGE, OnPrevPage)
    ON_UPDATE_COMMAND_UI(ID_PREV_PAGE, OnUpdatePageStep)
    ON_COMMAND(ID_TYPE_LETTERHEAD, OnTypeLetterHead)
    ON_UPDATE_COMMAND_UI(ID_TYPE_LETTERHEAD, OnUpdateTypeCommand)
    ON_COMMAND(ID_TYPE_ENVELOPE, OnTypeEnvelope)
    ON_UPDATE_COMMAND_UI(ID_TYPE_ENVELOPE, OnUpdateTypeCommand)
    ON_COMMAND(ID_TYPE_BUSINESSCARD, OnTypeBusinessCard)
    ON_UPDATE_COMMAND_UI(ID_TYPE_BUSINESSCARD, OnUpdateTypeCommand)
    ON_COMMAND(ID_TYPE_FAX, OnTypeFaxCover)
    ON_UPDATE_COMMAND_UI(ID_TYPE_FAX, OnUpdateTypeCommand)
    ON_COMMAND(ID_ALIGN_LEFT, OnAlignLeft)
    ON_COMMAND(ID_ALIGN_TOP, OnAlignTop)
    ON_COMMAND(ID_ALIGN_RIGHT, OnAlignRight)
    ON_COMMAND(ID_ALIGN_BOTTOM, OnAlignBottom)
    ON_COMMAND(ID_CENTER_PAGE, OnCenterPage)
    ON_COMMAND(ID_CENTER_HORIZONTAL, OnCenterHorizontal)
    ON_COMMAND(ID_CENTER_VERTICAL, OnCenterVertical)
    ON_COMMAND(ID_DRAW_ORDER_BRING_TO_FRONT, OnDrawOrderBringToFront)
    ON_COMMAND(ID_DRAW_ORDER_SEND_TO_BACK, OnDrawOrderSendToBack)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CENTER_PAGE, ID_DRAW_ORDER_SEND_TO_BACK, OnUpdateArrange)
    ON_COMMAND(ID_EDIT_SAVE_AS_LOGO, OnSaveAsLogo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SAVE_AS_LOGO, OnUpdateSaveAsLogo)
    ON_COMMAND(ID_INSERT_LOGO, OnInsertLogo)
    ON_UPDATE_COMMAND_UI(ID_INSERT_LOGO, OnUpdateInsertLogo)

    // view_display.cpp
    ON_COMMAND(ID_TEMPLATE_CHANGER, OnTemplateChanger)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_CHANGER, OnUpdateTemplateChanger)
    ON_COMMAND(ID_CLIPBUT, OnClipBut)
    ON_UPDATE_COMMAND_UI(ID_CLIPBUT, OnUpdateClipBut)
    ON_COMMAND(ID_VIEW_NAVIGATOR_BAR, OnViewNavigatorBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_NAVIGATOR_BAR, OnUpdateViewNavigatorBar)
    ON_COMMAND_RANGE(ID_TEXT_BOLD, ID_TEXT_DROP_SHADOW, OnTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_BOLD, ID_TEXT_DROP_SHADOW, OnUpdateTextStyle)
    ON_CBN_SELCHANGE(IDC_FONT_BOX, OnFontBoxChange)
    ON_CBN_SELCHANGE(IDC_SIZE_BOX, OnSizeBoxChange)
    ON_COMMAND(IDC_COLOR_BUTTON, OnFontColor)
    ON_COMMAND(ID_FORMAT_FONT, OnFormatFont)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT, OnUpdateFormatFont)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, OnUpdateViewRulers)
    ON_COMMAND(ID_VIEW_GUIDELINES, OnViewGuidelines)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GUIDELINES, OnUpdateViewGuidelines)
    ON_COMMAND(ID_VIEW_MARGINS, OnViewMargins)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MARGINS, OnUpdateViewMargins)
    ON_COMMAND(ID_VIEW_GRIDS, OnViewGrids)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRIDS, OnUpdateViewGrids)
    ON_COMMAND(ID_VIEW_OBJECT_OUTLINES, OnViewObjectOutlines)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECT_OUTLINES, OnUpdateViewObjectOutlines)
    ON_COMMAND(ID_VIEW_BACKGROUND, OnViewBackground)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BACKGROUND, OnUpdateViewBackground)
    ON_COMMAND(ID_VIEW_SHOW_FIELD_NAMES, OnViewShowFieldNames)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_FIELD_NAMES, OnUpdateViewShowFieldNames)
    ON_COMMAND(ID_VIEW_INTERNAL_MARGINS, OnViewInternalMargins)
    ON_UPDATE_COMMAND_UI(ID_VIEW_INTERNAL_MARGINS, OnUpdateViewInternalMargins)
    ON_COMMAND(ID_ORDER_PAPER, OnOrderPaper)
    ON_WM_WININICHANGE()
    ON_WM_DEVMODECHANGE()

    // view_developer.cpp
    ON_COMMAND(ID_VEK_REVERT_TO_LETTER, OnDevRevertToLetter)
    ON_UPDATE_COMMAND_UI(ID_VEK_REVERT_TO_LETTER, OnUpdateDevRevertToLetter)
    ON_COMMAND(ID_VEK_FONT_DOWNLOAD_BITMAP, OnDevFontDownloadBitmap)
    ON_COMMAND(ID_VEK_FONT_DOWNLOAD, OnDevFontDownload)
    ON_COMMAND(ID_VEK_FONT_DOWNLOAD_OUTLINE, OnDevFontDownloadOutline)
    ON_COMMAND(ID_VEK_FONT_DOWNLOAD_SUBDEVICE, OnDevFontDownloadSubDevice)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VEK_FONT_DOWNLOAD_BITMAP, ID_VEK_FONT_DOWNLOAD_SUBDEVICE,
                               OnUpdateDevFontDownload)
    ON_COMMAND(ID_VEK_FIX_DATABASES, OnDevFixDatabases)
    ON_UPDATE_COMMAND_UI(ID_VEK_FIX_DATABASES, OnUpdateDevFixDatabases)
    ON_COMMAND(ID_VEK_AUTOTEST, OnDevAutoTest)
    ON_UPDATE_COMMAND_UI(ID_VEK_AUTOTEST, OnUpdateDevAutoTest)
    ON_COMMAND(ID_VEK_MAKE_STAMPS, OnDevMakeStamps)
    ON_UPDATE_COMMAND_UI(ID_VEK_MAKE_STAMPS, OnUpdateDevMakeStamps)
    ON_COMMAND(ID_VEK_ADD_TEMPLATE, OnDevAddTemplate)
    ON_UPDATE_COMMAND_UI(ID_VEK_ADD_TEMPLATE, OnUpdateDevAddTemplate)

    // view_prefs.cpp
    ON_COMMAND(ID_FILE_PERSONAL_INFO, OnFilePersonalInfo)
    ON_UPDATE_COMMAND_UI(ID_FILE_PERSONAL_INFO, OnUpdateFilePersonalInfo)

    // view_paper_style.cpp
    ON_COMMAND(ID_VEK_EDIT_PAPER_STYLE, OnDevEditPaperStyle)
    ON_UPDATE_COMMAND_UI(ID_VEK_EDIT_PAPER_STYLE, OnUpdateDevEditPaperStyle)
    // view_effects.cpp
    ON_COMMAND(ID_FORMAT_TEXT_EFFECTS, OnFormatTextEffects)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_TEXT_EFFECTS, OnUpdateFormatTextEffects)

END_MESSAGE_MAP()

CPapersetView::CPapersetView()
    : m_bModified(FALSE), m_pProject(nullptr), m_pPrintDialog(nullptr), m_zoomLevel(0),
      m_reduction(1.0), m_pageOffset(0, 0), m_units(0), m_snapSize(0.25, 0.25), m_snapOn(FALSE),
      m_templateCount(0), m_paperStyleCount(0), m_pInPlaceEdit(nullptr), m_pPageBitmap(nullptr),
      m_mode(0), m_redrawBusy(0), m_pPendingObject(nullptr), m_fontFace("Arial"), m_fontSize(20),
      m_files(this)
{
    m_printer.m_xPerInch = m_printer.m_yPerInch = 600;
    m_snapMark[0] = m_snapMark[1] = 0;
    m_templates.SetSize(500, 500);
    m_paperStyles.SetSize(500, 500);
    m_selection.m_role = 0;
    m_undoCopy.m_role = 1;
    m_clipboard.m_role = 2;
    m_desktopBrush.CreateSolidBrush(
        COLORREF(ReadProfileInt("Preference", "DesktopColor", int(0x808000))));
    LoadSettings();
}

CPapersetView::~CPapersetView()
{
    SaveSettings();
    delete m_pPendingObject;
    delete m_pInPlaceEdit;
    // Nothing may point into the project once it is gone.
    m_selection.DeselectAll();
    EmptyUndoSnapshot();
    delete m_pProject;
    m_pProject = nullptr;
    if (m_printer.m_pDC)
    {
        m_printer.m_pDC->DeleteDC();
        delete m_printer.m_pDC;
        m_printer.m_pDC = nullptr;
    }
    DeletePrintDialog();
    delete m_pPageBitmap;
    if (g_view == this)
        g_view = nullptr;
    if (GetModelHost() == this)
        SetModelHost(nullptr);
}

void CPapersetView::LoadSettings()
{
    CViewSettings settings;
    settings.Load();
    m_zoomLevel = settings.zoomLevel;
    m_reduction = settings.reduction;
    m_units = settings.units;
    m_snapOn = settings.snapOn;
    m_snapSize = settings.snapSize;
    m_snapMark[0] = m_snapMark[1] = 0;
}

void CPapersetView::SaveSettings()
{
    CViewSettings settings;
    settings.zoomLevel = m_zoomLevel;
    settings.reduction = m_reduction;
    settings.units = m_units;
    settings.snapOn = m_snapOn;
    settings.snapSize = m_snapSize;
    settings.Save(m_fileName.GetPath());
}

void CPapersetView::SetModified()
{
    if (m_bModified)
        return;
    m_bModified = TRUE;
    UpdateFrame();
}

void CPapersetView::ClearModified()
{
    if (!m_bModified)
        return;
    m_bModified = FALSE;
    UpdateFrame();
}

void CPapersetView::UpdateFrame()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->UpdateStatusPanes();
}

BOOL CPapersetView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The desktop colour shows around the page; a class of the view's own keeps it from the
    // other windows.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW),
                                       (HBRUSH)m_desktopBrush.GetSafeHandle());
    return CScrollView::PreCreateWindow(cs);
}

void CPapersetView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    g_view = this;
    SetModelHost(this);
    PreparePrinter();
    SetScaleToFitSize(CSize(500, 500));
}

CProject* CPapersetView::GetCurrentProjectPage()
{
    return m_pProject ? m_pProject->GetCurrentPage() : nullptr;
}

void CPapersetView::OnDraw(CDC* pDC)
{
    if (m_pProject && m_pPageBitmap)
    {
        if (pDC->IsPrinting())
            DrawPrint(pDC);
        else
            DrawScreen(pDC);
        return;
    }
    if (s_firstDrawingDone)
        return;
    s_firstDrawingDone = TRUE;
    // The file of Settings/CurrentFile, else a new project.
    m_files.OpenFirstProject();
    UpdateWindow();
}

void CPapersetView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnPrepareDC(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------------
// Layout

void CPapersetView::ComputePageOffset()
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    CRect client;
    GetClientRect(&client);
    m_pageOffset = ::ComputePageOffset(page->GetPageRect(), client.Size(), GetViewScale());
}

void CPapersetView::ApplyReduction(double reduction)
{
    SetReduction(reduction);
    ComputePageOffset();
    if (CProject* page = GetCurrentProjectPage())
        page->SetScale(CDoublePoint(reduction * m_current.m_xPerInch, reduction * m_current.m_yPerInch));
}

void CPapersetView::RedrawRect(BOOL partial, const CRect& rect)
{
    CRect area = GetRedrawArea(rect);
    if (m_redrawBusy)
        return;
    CProject* page = GetCurrentProjectPage();
    // Without a project there is no page to rebuild.
    if (!page || !m_hWnd)
        return;
    m_redrawBusy = 1;
    CCmdTarget::BeginWaitCursor();
    if (ReadProfileInt("Debug", "AllFit", 0))
        m_pProject->Refit(0);

    CClientDC screen(this);
    m_screen.m_pDC = &screen;
    CRect pagePixels = GetPagePixelRect(page->GetPageRect(), GetViewScale());
    CRect client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, ComputeScrollSize(pagePixels, client));

    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CDrawContext context(&memory, TRUE);
    m_current.m_xPerInch = screen.GetDeviceCaps(LOGPIXELSX);
    m_current.m_yPerInch = screen.GetDeviceCaps(LOGPIXELSY);
    m_screen.m_xPerInch = m_current.m_xPerInch;
    m_screen.m_yPerInch = m_current.m_yPerInch;
    if (m_printer.m_pDC && m_printer.m_pDC->GetSafeHdc())
    {
        m_printer.m_xPerInch = m_printer.m_pDC->GetDeviceCaps(LOGPIXELSX);
        m_printer.m_yPerInch = m_printer.m_pDC->GetDeviceCaps(LOGPIXELSY);
    }

    // A partial redraw before the first full one has no bitmap to patch: it rebuilds it whole.
    BOOL whole = !partial || m_pPageBitmap == nullptr;
    if (whole)
    {
        delete m_pPageBitmap;
        m_pPageBitmap = new CBitmap;
        m_pPageBitmap->CreateCompatibleBitmap(&screen, pagePixels.Width(), pagePixels.Height());
        CBitmap* old = memory.SelectObject(m_pPageBitmap);
        memory.FillSolidRect(0, 0, pagePixels.Width(), pagePixels.Height(), RGB(255, 255, 255));
        page->Print(&context);
        DrawSnapGrid(&memory);
        memory.SelectObject(old);
    }
    else
    {
        CBitmap* old = memory.SelectObject(m_pPageBitmap);
        CDC scratch;
        scratch.CreateCompatibleDC(&screen);
        CBitmap scratchBitmap;
        scratchBitmap.CreateCompatibleBitmap(&screen, pagePixels.Width(), pagePixels.Height());
        CBitmap* oldScratch = scratch.SelectObject(&scratchBitmap);
        scratch.FillSolidRect(0, 0, pagePixels.Width(), pagePixels.Height(), RGB(255, 255, 255));
        context.SetDC(&scratch);
        page->DrawClipped(&context, area);
        DrawSnapGrid(&scratch);
        memory.BitBlt(area.left, area.top, area.Width(), area.Height(), &scratch, area.left,
                      area.top, SRCCOPY);
        scratch.SelectObject(oldScratch);
        memory.SelectObject(old);
    }
    memory.DeleteDC();

    if (whole)
        Invalidate(TRUE);
    else
    {
        CRect window = PageToWindowRect(area, CScrollView::GetScrollPosition(), GetPageOriginPixels());
        InvalidateRect(&window, TRUE);
    }
    m_screen.m_pDC = nullptr;
    CCmdTarget::EndWaitCursor();
    m_redrawBusy = 0;
    UpdateWindow();
}

void CPapersetView::DrawSnapGrid(CDC* dc)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    CRect pagePixels = GetPagePixelRect(page->GetPageRect(), GetViewScale());
    ::DrawSnapGrid(dc, pagePixels, m_snapSize, GetViewScale(), m_snapOn, IsSnapGridShown());
}

void CPapersetView::DrawScreen(CDC* dc)
{
    CProject* page = GetCurrentProjectPage();
    if (!page || !m_pPageBitmap)
        return;
    CRect pagePixels = GetPagePixelRect(page->GetPageRect(), GetViewScale());
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(m_pPageBitmap);
    CPoint origin = GetPageBitmapOrigin(page->GetAbsoluteScale(), m_pageOffset);
    // The copy covers the handles only where this DC paints, and they reach past any area
    // redrawn for an object: they come off the whole window first and go back whole after.
    DrawSelectionTrackers(FALSE);
    DrawPageShadow(dc, origin, pagePixels, m_pageOffset);
    dc->BitBlt(origin.x, origin.y, pagePixels.right, pagePixels.bottom, &memory, 0, 0, SRCCOPY);
    DrawGuidelines(dc);
    memory.SelectObject(old);
    memory.DeleteDC();
    DrawSelectionTrackers(TRUE);
}

void CPapersetView::OnViewRefreshScreen()
{
    RefreshView();
}

void CPapersetView::OnFileNew()
{
    m_files.OnFileNew();
}

void CPapersetView::OnFileOpen()
{
    m_files.OnFileOpen();
}

void CPapersetView::OnFileSave()
{
    m_files.OnFileSave();
}

void CPapersetView::OnFileSaveAs()
{
    m_files.OnFileSaveAs();
}

// ---------------------------------------------------------------------------------------------
// The model's host

CSize CPapersetView::GetScreenResolution()
{
    return CSize(m_current.m_xPerInch, m_current.m_yPerInch);
}

CSize CPapersetView::GetDeviceResolution()
{
    return CSize(m_printer.m_xPerInch, m_printer.m_yPerInch);
}

CDC* CPapersetView::GetOutputDC()
{
    return m_printer.m_pDC;
}

void CPapersetView::SetOutputDevice(CDC* dc, int resolutionX, int resolutionY)
{
    m_printer.m_pDC = dc;
    if (resolutionX != -1)
        m_printer.m_xPerInch = resolutionX;
    if (resolutionY != -1)
        m_printer.m_yPerInch = resolutionY;
}

void CPapersetView::SetScreenResolution(int x, int y)
{
    if (x != -1)
        m_current.m_xPerInch = x;
    if (y != -1)
        m_current.m_yPerInch = y;
}

CPoint CPapersetView::GetPageOriginPixels()
{
    return ::GetPageOriginPixels(m_pageOffset, GetViewScale());
}

CString CPapersetView::GetProgramFolder()
{
    return g_programDir;
}

CString CPapersetView::GetArtworkFolder()
{
    return g_artworkDir;
}

CString CPapersetView::GetMissingPicturePath()
{
    return g_programDir + "/notavail.wmf";
}

void CPapersetView::SetPrinterOrientation(int code)
{
    GetPapersetApp()->SetPrinterOrientation(code);
}

void CPapersetView::SetPrinterPaperSize(int code)
{
    GetPapersetApp()->SetPrinterPaperSize(code);
}

CDrawable* CPapersetView::GetCurrentPage()
{
    return GetCurrentProjectPage();
}

// ---------------------------------------------------------------------------------------------
// The file commands' view

void CPapersetView::ReplaceProject(CProject* project)
{
    // The file commands empty the selection and the undo copy first; the view makes sure.
    m_selection.DeselectAll();
    EmptyUndoSnapshot();
    delete m_pProject;
    m_pProject = project;
    delete m_pPageBitmap;
    m_pPageBitmap = nullptr;
}

void CPapersetView::EmptyUndoSnapshot()
{
    // The copy's clones go; the objects they were taken from belong to the project.
    m_undoCopy.DeleteAll();
    m_undoCopy.m_sources.RemoveAll();
    m_undoCopy.m_action = -1;
}

void CPapersetView::UseScreenResolution()
{
    CClientDC screen(this);
    m_current.m_xPerInch = screen.GetDeviceCaps(LOGPIXELSX);
    m_current.m_yPerInch = screen.GetDeviceCaps(LOGPIXELSY);
}

int CPapersetView::ShowMessage(const CString& text, UINT type)
{
    return AfxMessageBox(text, type);
}

BOOL CPapersetView::PromptForFile(const CFileDialogSpec& spec, CFilename& name)
{
    CString start = name.GetPath();
    CFileDialog dialog(spec.m_open, spec.m_defaultExtension.IsEmpty() ? NULL : (LPCTSTR)spec.m_defaultExtension,
                       start.IsEmpty() ? NULL : (LPCTSTR)start,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, spec.m_filter, this);
    if (!spec.m_title.IsEmpty())
        dialog.m_ofn.lpstrTitle = spec.m_title;
    if (!spec.m_initialFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = spec.m_initialFolder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = CFilename(dialog.GetPathName());
    return TRUE;
}

void CPapersetView::AddToRecentFileList(const char* path)
{
    AfxGetApp()->AddToRecentFileList(path);
}

CString CPapersetView::GetRecentFile(int index)
{
    CRecentFileList* list = AfxGetApp()->m_pRecentFileList;
    if (!list || index < 0 || index >= list->GetSize())
        return CString();
    return (*list)[index];
}

void CPapersetView::ReloadRecentFileList()
{
    if (CRecentFileList* list = AfxGetApp()->m_pRecentFileList)
        list->ReadList();
}

void CPapersetView::CloseMainWindow()
{
    GetPapersetApp()->CloseMainWindow();
}

int CPapersetView::RunStartupDialog(const CRuntimeClass*& projectClass)
{
    // With a page already shown, Exit only closes the chooser: it reads "Close".
    CStartupDlg dialog(NULL, GetCurrentPage() != nullptr);
    int result = int(dialog.DoModal());
    projectClass = result == IDOK ? dialog.m_chosenClass : nullptr;
    return result;
}

// The create-new button answers like an OK without a file: a new project from a template.
int CPapersetView::RunSelectProjectDialog(const CRuntimeClass* projectClass, CString& file)
{
    CSelectProjectDlg dialog(projectClass, GetProjectFolder(projectClass), GetProjectExtension(projectClass),
                             GetProjectTypeName(projectClass), NULL);
    INT_PTR result = dialog.DoModal();
    if (result != IDOK && result != CSelectProjectDlg::ID_CREATE_NEW)
        return IDCANCEL;
    file = result == IDOK ? dialog.m_path : CString();
    return IDOK;
}

// The dialog hands over its copy of the chosen template on the chosen paper; Cancel none.
int CPapersetView::RunSelectTemplateDialog(const CRuntimeClass* projectClass, UINT templateId,
                                           CProject*& project)
{
    CSelectTemplateDlg dialog(projectClass, templateId, NULL);
    INT_PTR result = dialog.DoModal();
    project = result == IDOK ? dialog.m_result : nullptr;
    if (result != IDOK)
        delete dialog.m_result;
    return project ? IDOK : IDCANCEL;
}
