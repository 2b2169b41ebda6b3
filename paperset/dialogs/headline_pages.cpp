#include "headline_pages.h"

#include <cmath>

#include "paperset/model/headline.h"
#include "paperset/resources/resource_ids.h"

const char HEADLINE_SHAPES_SECTION[] = "Headlines";
const char HEADLINE_SHAPES_COUNT[] = "Count";

namespace
{

// The curve pairs of the type list, by shape type.
const char* const SHAPE_TYPE_NAMES[] = {
    "Line-Line", "Sin-Line", "Cos-Line",   "Line-Sin",  "Line-Cos",  "Sin-Sin",
    "Sin-Cos",   "Cos-Cos",  "Cos-Sin",    "Power-Line", "Power-Sin", "Power-Cos",
    "Line-Power", "Sin-Power", "Cos-Power", "Power-Power",
};

CString RowKey(int index)
{
    CString key;
    key.Format("%d", index);
    return key;
}

int RoundedPosition(double value)
{
    return int(std::floor(value * 100.0 + 0.5));
}

// Cut to a whole step; a value a position gave back (0.57 is 56.99999... hundredths) keeps that
// position, or the arrows could never pass it.
int TruncatedPosition(double value, double steps)
{
    return int(std::floor(value * steps + 1e-6));
}

void SetPosition(CScrollBar& bar, int position)
{
    if (bar.GetSafeHwnd())
        bar.SetScrollPos(position, TRUE);
}

int Position(const CScrollBar& bar)
{
    return bar.GetSafeHwnd() ? bar.GetScrollPos() : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shape Text

IMPLEMENT_DYNCREATE(CHeadlinePage, CEditPage)

BEGIN_MESSAGE_MAP(CHeadlinePage, CEditPage)
    ON_BN_CLICKED(IDC_HEADLINE_OUTLINE_ONLY, OnOutlineOnly)
    ON_BN_CLICKED(IDC_HEADLINE_GUIDELINES, OnGuidelines)
    ON_LBN_SELCHANGE(IDC_HEADLINE_SHAPE_LIST, OnSelchangeShape)
END_MESSAGE_MAP()

CHeadlinePage::CHeadlinePage()
    : CEditPage(IDD_SHAPE_TEXT), m_outlineOnly(0), m_guidelines(0), m_headline(nullptr)
{
}

CHeadlinePage::CHeadlinePage(CDrawable* object) : CHeadlinePage()
{
    m_headlinePreview.m_object = object;
}

CHeadlinePage::~CHeadlinePage() = default;

void CHeadlinePage::DoDataExchange(CDataExchange* pDX)
{
    // The page's own preview stands in for the base's.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HEADLINE_SHAPE_LIST, m_shapeList);
    DDX_Control(pDX, IDC_HEADLINE_GUIDELINES, m_guidelinesBox);
    DDX_Control(pDX, IDC_HEADLINE_PREVIEW, m_headlinePreview);
    DDX_Check(pDX, IDC_HEADLINE_OUTLINE_ONLY, m_outlineOnly);
    if (m_headline != nullptr)
    {
        m_headline->SetOutlineOnly(m_outlineOnly);
        m_headline->SetShowGuides(m_guidelines);
    }
}

BOOL CHeadlinePage::OnInitDialog()
{
    CEditPage::OnInitDialog();
    m_headline = AsHeadline(m_headlinePreview.m_object);
    if (m_headline != nullptr)
    {
        m_outlineOnly = m_headline->GetOutlineOnly() ? 1 : 0;
        m_guidelines = m_headline->GetShowGuides() ? 1 : 0;
    }
    m_guidelinesBox.ShowWindow(SW_HIDE);

    CWinApp* app = AfxGetApp();
    int count = int(app->GetProfileInt(HEADLINE_SHAPES_SECTION, HEADLINE_SHAPES_COUNT, 0));
    for (int i = 0; i < count; ++i)
    {
        CString row = app->GetProfileString(HEADLINE_SHAPES_SECTION, RowKey(i), "");
        // A row without fields has no name either.
        int semicolon = row.Find(';');
        row = semicolon >= 0 ? row.Left(semicolon) : CString();
        m_shapeList.AddString(row + ".bmp");
    }
    if (m_headline != nullptr && m_shapeList.GetCount() > 0)
        m_shapeList.SetCurSel(m_headline->FindShapeIndex());

    UpdateData(FALSE);
    return TRUE;
}

void CHeadlinePage::OnOutlineOnly()
{
    UpdateData(TRUE);
    m_headlinePreview.Invalidate(TRUE);
}

void CHeadlinePage::OnGuidelines()
{
    UpdateData(TRUE);
    m_headlinePreview.Invalidate(TRUE);
}

void CHeadlinePage::OnSelchangeShape()
{
    UpdateData(TRUE);
    int row = m_shapeList.GetCurSel();
    if (row < 0 || m_headline == nullptr)
        return;
    m_headline->LoadShape(row);
    m_headlinePreview.Invalidate(FALSE);
    m_headlinePreview.UpdateWindow();
}

// ---------------------------------------------------------------------------------------------
// Headline Parameters

IMPLEMENT_DYNCREATE(CHeadParamPage, CEditPage)

BEGIN_MESSAGE_MAP(CHeadParamPage, CEditPage)
    ON_CBN_SELCHANGE(IDC_HEADPARAM_TYPE, OnSelchangeShape)
    ON_BN_CLICKED(IDC_HEADPARAM_RESET, OnReset)
    ON_BN_CLICKED(IDC_HEADPARAM_SAVE, OnSave)
    ON_BN_CLICKED(IDC_HEADPARAM_UP_FRAME, OnUpFrame)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CHeadParamPage::CHeadParamPage()
    : CEditPage(IDD_HEADLINE_PARAMS), m_headline(nullptr), m_bottomStart(0), m_bottomStop(0),
      m_param1(0), m_param2(0), m_param3(0), m_topStart(0), m_topStop(0)
{
}

CHeadParamPage::~CHeadParamPage() = default;

void CHeadParamPage::ApplyScrollPositions()
{
    m_headline->SetBottomLine(
        CDoublePoint(Position(m_bottomStartBar) * 0.01, Position(m_bottomStopBar) * 0.01));
    m_headline->SetTopLine(
        CDoublePoint(Position(m_topStartBar) * 0.01, Position(m_topStopBar) * 0.01));
    double p = Position(m_param3Bar) * 0.01;
    double params[5] = {Position(m_param1Bar) * 0.04, Position(m_param2Bar) * 0.01, p, p, p};
    m_headline->SetShapeParams(params);

    m_topStart = m_headline->GetTopLine().x;
    m_topStop = m_headline->GetTopLine().y;
    m_bottomStart = m_headline->GetBottomLine().x;
    m_bottomStop = m_headline->GetBottomLine().y;
    m_param1 = params[0];
    m_param2 = params[1];
    m_param3 = params[2];
}

void CHeadParamPage::DoDataExchange(CDataExchange* pDX)
{
    if (m_headline != nullptr)
        ApplyScrollPositions();
    // The page's own preview stands in for the base's.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HEADPARAM_TOP_STOP_BAR, m_topStopBar);
    DDX_Control(pDX, IDC_HEADPARAM_TOP_START_BAR, m_topStartBar);
    DDX_Control(pDX, IDC_HEADPARAM_PARAM3_BAR, m_param3Bar);
    DDX_Control(pDX, IDC_HEADPARAM_PARAM2_BAR, m_param2Bar);
    DDX_Control(pDX, IDC_HEADPARAM_PARAM1_BAR, m_param1Bar);
    DDX_Control(pDX, IDC_HEADPARAM_BOTTOM_STOP_BAR, m_bottomStopBar);
    DDX_Control(pDX, IDC_HEADPARAM_BOTTOM_START_BAR, m_bottomStartBar);
    DDX_Control(pDX, IDC_HEADPARAM_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_HEADLINE_PREVIEW, m_headlinePreview);
    DDX_Text(pDX, IDC_HEADPARAM_BOTTOM_START, m_bottomStart);
    DDX_Text(pDX, IDC_HEADPARAM_BOTTOM_STOP, m_bottomStop);
    DDX_Text(pDX, IDC_HEADPARAM_PARAM1, m_param1);
    DDX_Text(pDX, IDC_HEADPARAM_PARAM2, m_param2);
    DDX_Text(pDX, IDC_HEADPARAM_PARAM3, m_param3);
    DDX_Text(pDX, IDC_HEADPARAM_TOP_START, m_topStart);
    DDX_Text(pDX, IDC_HEADPARAM_TOP_STOP, m_topStop);
    DDX_Text(pDX, IDC_HEADPARAM_NAME, m_name);
    if (m_headline != nullptr)
        LoadScrollPositions();
}

void CHeadParamPage::LoadScrollPositions()
{
    if (m_headline == nullptr)
        return;
    CDoublePoint top = m_headline->GetTopLine();
    CDoublePoint bottom = m_headline->GetBottomLine();
    double params[5];
    m_headline->GetShapeParams(params);
    SetPosition(m_topStartBar, RoundedPosition(top.x));
    SetPosition(m_topStopBar, RoundedPosition(top.y));
    SetPosition(m_bottomStartBar, RoundedPosition(bottom.x));
    SetPosition(m_bottomStopBar, RoundedPosition(bottom.y));
    SetPosition(m_param1Bar, TruncatedPosition(params[0], 25.0));
    SetPosition(m_param2Bar, TruncatedPosition(params[1], 100.0));
    SetPosition(m_param3Bar, TruncatedPosition(params[2], 100.0));
}

BOOL CHeadParamPage::OnInitDialog()
{
    CEditPage::OnInitDialog();
    m_headline = AsHeadline(m_headlinePreview.m_object);
    for (CScrollBar* bar : {&m_topStopBar, &m_topStartBar, &m_param3Bar, &m_param2Bar,
                            &m_param1Bar, &m_bottomStopBar, &m_bottomStartBar})
        bar->SetScrollRange(0, POSITION_MAX, FALSE);
    // The template's list of curve pairs.
    m_typeCombo.ResetContent();
    for (const char* name : SHAPE_TYPE_NAMES)
        m_typeCombo.AddString(name);
    LoadScrollPositions();
    if (m_headline != nullptr)
        m_typeCombo.SetCurSel(int(m_headline->GetShapeKind()));
    UpdateData(FALSE);
    return TRUE;
}

void CHeadParamPage::OnSelchangeShape()
{
    int type = m_typeCombo.GetCurSel();
    if (type < 0 || m_headline == nullptr)
        return;
    m_headline->SetShapeKind(type);
    m_headlinePreview.Invalidate(TRUE);
}

void CHeadParamPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    UpdateData(TRUE);
    for (CScrollBar* bar : {&m_topStopBar, &m_topStartBar, &m_param3Bar, &m_param2Bar,
                            &m_param1Bar, &m_bottomStopBar, &m_bottomStartBar})
    {
        if (pScrollBar == nullptr || bar->GetSafeHwnd() != pScrollBar->GetSafeHwnd())
            continue;
        // The arrow at the top raises the value.
        if (nSBCode == SB_LINEUP)
            bar->SetScrollPos(bar->GetScrollPos() + 1, TRUE);
        else if (nSBCode == SB_LINEDOWN)
            bar->SetScrollPos(bar->GetScrollPos() - 1, TRUE);
    }
    UpdateData(FALSE);
    m_headlinePreview.Invalidate(TRUE);
    CEditPage::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CHeadParamPage::OnReset()
{
    SetPosition(m_topStartBar, 10);
    SetPosition(m_topStopBar, 10);
    SetPosition(m_bottomStartBar, 10);
    SetPosition(m_bottomStopBar, 10);
    SetPosition(m_param1Bar, 200);
    SetPosition(m_param2Bar, 50);
    SetPosition(m_param3Bar, 0);
    m_name.Empty();
    UpdateData(FALSE);
    m_headlinePreview.Invalidate(TRUE);
}

void CHeadParamPage::OnUpFrame()
{
    LoadScrollPositions();
    UpdateData(FALSE);
}

void CHeadParamPage::OnSave()
{
    if (!UpdateData(TRUE) || m_headline == nullptr)
        return;
    if (m_name.IsEmpty())
    {
        AfxMessageBox("Must specify a name", MB_OK);
        return;
    }
    // The fields of a row are cut at every ';': such a name would shift every value after it
    // and the shape could never be read back.
    if (m_name.Find(';') >= 0)
    {
        AfxMessageBox("A shape name cannot contain ';'", MB_OK);
        return;
    }
    CDoublePoint top = m_headline->GetTopLine();
    CDoublePoint bottom = m_headline->GetBottomLine();
    double p[5];
    m_headline->GetShapeParams(p);
    CDoubleRect margins = m_headline->GetMargins();
    CString values;
    values.Format("%d;%f;%f;%f;%f;%f;%f;%f;%f;%f;%f;%f;%f;%f", int(m_headline->GetShapeKind()),
                  top.x, top.y, bottom.x, bottom.y, p[0], p[1], p[2], p[3], p[4], margins.left,
                  margins.top, margins.right, margins.bottom);
    CString row = m_name + ";" + values;

    CWinApp* app = AfxGetApp();
    int count = int(app->GetProfileInt(HEADLINE_SHAPES_SECTION, HEADLINE_SHAPES_COUNT, 0));
    app->WriteProfileInt(HEADLINE_SHAPES_SECTION, HEADLINE_SHAPES_COUNT, count + 1);
    app->WriteProfileString(HEADLINE_SHAPES_SECTION, RowKey(count), row);
}
