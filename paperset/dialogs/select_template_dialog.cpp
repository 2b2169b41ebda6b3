#include "select_template_dialog.h"

#include "paperset/dialogs/file_dialogs.h"
#include "paperset/dialogs/paper_style_dialog.h"
#include "paperset/dialogs/personal_dialogs.h"
#include "paperset/model/clipart.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resource_ids.h"

CSelectTemplateDlg* g_currentSelectTemplateDlg = nullptr;

namespace
{

// Help contexts of the dialogs are their template ids above this base; both templates share
// the user's.
constexpr DWORD HELP_CONTEXT_BASE = 0x20000;

const char* const NO_PAPER_STYLE = "No Paper Style";
const char* const EXCHANGE_FILTER = "*.dat||";

CString FormatString(UINT id, const char* argument)
{
    CString format;
    format.LoadString(id);
    CString text;
    text.Format(format, argument);
    return text;
}

CString FormatFileMessage(UINT id, const char* what, const CString& path)
{
    CString format;
    format.LoadString(id);
    CString text;
    text.Format(format, what, static_cast<const char*>(path));
    return text;
}

} // namespace

void CTemplatePreview::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    DrawFilledRect(dc, CRect(lpDIS->rcItem), face, face, 0);
    if (g_currentSelectTemplateDlg)
        g_currentSelectTemplateDlg->DeferredInit();
}

BEGIN_MESSAGE_MAP(CSelectTemplateDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_TEMPLATE_LIST, OnSelchangeTemplate)
    ON_LBN_SELCHANGE(IDC_PAPER_LIST, OnSelchangePaper)
    ON_BN_CLICKED(IDC_SOURCE_BEAVER, OnSourceBeaver)
    ON_BN_CLICKED(IDC_SOURCE_LARCHMERE, OnSourceLarchmere)
    ON_BN_CLICKED(IDC_SOURCE_SOUTHWORTH, OnSourceSouthworth)
    ON_BN_CLICKED(IDC_SOURCE_PEACETREE, OnSourcePeacetree)
    ON_BN_CLICKED(IDC_SOURCE_PRINTABLE, OnSourcePrintable)
    ON_BN_CLICKED(IDC_TEMPLATE_PERSONALIZE, OnPersonalize)
    ON_BN_CLICKED(IDC_TEMPLATE_HELP, OnHelp)
    ON_BN_CLICKED(IDC_DEV_ADD_PAPER, OnDevAddPaper)
    ON_BN_CLICKED(IDC_DEV_EDIT_PAPER, OnDevEditPaper)
    ON_BN_CLICKED(IDC_DEV_DELETE_TEMPLATE, OnDevDeleteTemplate)
    ON_BN_CLICKED(IDC_DEV_DELETE_PAPER, OnDevDeletePaper)
    ON_BN_CLICKED(IDC_DEV_NEW, OnDevNew)
    ON_BN_CLICKED(IDC_DEV_IMPORT, OnDevImport)
    ON_BN_CLICKED(IDC_DEV_EXPORT, OnDevExport)
END_MESSAGE_MAP()

CSelectTemplateDlg::CSelectTemplateDlg(const CRuntimeClass* projectClass, UINT templateId, CWnd* pParent)
    : CDialog(templateId, pParent), m_projectClass(projectClass), m_paperKind(PAPER_KIND_PAPERSET),
      m_template(nullptr), m_loaded(FALSE), m_templateIndex(0), m_result(nullptr), m_vendor(0)
{
}

CSelectTemplateDlg::~CSelectTemplateDlg()
{
    m_preview.m_object = nullptr;
    if (g_currentSelectTemplateDlg == this)
        g_currentSelectTemplateDlg = nullptr;
}

void CSelectTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_PERSONALIZE, m_personalize);
    DDX_Control(pDX, IDC_TEMPLATE_LOADING, m_loading);
    DDX_Control(pDX, IDC_TEMPLATE_SENTINEL, m_sentinel);
    DDX_Control(pDX, IDC_TEMPLATE_PREVIEW_GROUP, m_previewGroup);
    DDX_Control(pDX, IDC_PAPER_LIST, m_paperList);
    DDX_Control(pDX, IDC_PREVIEW_BUTTON, m_preview);
    DDX_Control(pDX, IDC_TEMPLATE_LIST, m_templateList);
    DDX_LBIndex(pDX, IDC_TEMPLATE_LIST, m_templateIndex);
    DDX_Radio(pDX, IDC_SOURCE_BEAVER, m_vendor);
}

BOOL CSelectTemplateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_currentSelectTemplateDlg = this;
    if (m_projectClass != RUNTIME_CLASS(CPaperProject))
        GetDlgItem(IDC_TEMPLATE_PERSONALIZE)->ShowWindow(SW_HIDE);
    // Nothing is loaded yet: nothing to hand over.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    m_vendor = int(AfxGetApp()->GetProfileInt("Settings", "LastPaperSource", 0));
    UpdateData(FALSE);
    return TRUE;
}

void CSelectTemplateDlg::DeferredInit()
{
    if (m_loaded)
        return;
    m_loaded = TRUE;
    m_templates.ClearTemplates();
    m_templatePath = m_templates.LoadTemplates(m_projectClass);
    m_templateList.ResetContent();
    for (int i = 0; i < m_templates.m_templateCount; ++i)
        if (CProject* project = m_templates.GetTemplate(i))
            m_templateList.AddString(project->GetName());
    m_templateList.SetCurSel(0);
    m_templateIndex = 0;
    m_template = m_templates.GetTemplate(0);
    FillPersonalFields(m_template);

    if (m_projectClass == RUNTIME_CLASS(CAwardProject))
        m_paperKind = PAPER_KIND_AWARD;
    else if (m_projectClass == RUNTIME_CLASS(CSignProject))
        m_paperKind = PAPER_KIND_SIGN;
    else
        m_paperKind = PAPER_KIND_PAPERSET;

    // The dialog repaints the text's place at once: the preview, which paints itself as soon
    // as it has a paper, would otherwise be painted over by that later repaint.
    m_loading.ShowWindow(SW_HIDE);
    UpdateWindow();
    m_preview.m_object = m_template ? m_template->GetCurrentPage() : nullptr;
    m_preview.ShowWindow(SW_SHOW);

    m_vendor = int(AfxGetApp()->GetProfileInt("Settings", "LastPaperSource", 0));
    if (m_vendor >= 0 && m_vendor < PAPER_SOURCE_COUNT)
        SelectVendor(m_vendor);
    else
        LayoutPreview();
    UpdateData(FALSE);
    UpdateOkButton();
}

void CSelectTemplateDlg::SelectVendor(int index)
{
    if (index < 0 || index >= PAPER_SOURCE_COUNT)
        return;
    m_vendor = index;
    AfxGetApp()->WriteProfileInt("Settings", "LastPaperSource", index);
    m_styles.ClearPaperStyles();
    m_vendorFile = g_paperSourceFiles[index];
    m_styles.LoadPaperStyles(m_vendorFile, m_projectClass);
    ShowPaperStyle(FillPaperList(0));
    UpdateOkButton();
}

CPaperStyle* CSelectTemplateDlg::FillPaperList(int selection)
{
    m_paperList.ResetContent();
    for (int i = 0; i < m_styles.m_paperStyleCount; ++i)
    {
        CPaperStyle* style = m_styles.GetPaperStyle(i);
        if (!style || style->ProjectType != m_paperKind)
            continue;
        CString name = style->ShortName;
        int cut = name.Find(';');
        m_paperList.AddString(cut >= 0 ? name.Left(cut) : name);
    }
    if (selection == -1)
        return nullptr;
    m_paperList.SetCurSel(selection);
    return m_styles.FindPaperStyle(selection, m_paperKind, nullptr);
}

void CSelectTemplateDlg::ShowPaperStyle(CPaperStyle* style)
{
    if (style && m_template)
    {
        style->Source = m_vendorFile;
        m_template->SetPaperStyle(style);
    }
    LayoutPreview();
    if (m_template)
        m_template->Refit(0);
    RedrawPreview();
}

void CSelectTemplateDlg::LayoutPreview()
{
    PlacePagePreview(*this, m_preview, m_previewGroup, m_templateList,
                     m_template ? m_template->GetCurrentPage() : nullptr);
}

void CSelectTemplateDlg::UpdateOkButton()
{
    int paper = m_paperList.GetCurSel();
    BOOL ready = m_loaded && m_templates.GetTemplate(m_templateList.GetCurSel()) != nullptr &&
                 paper != LB_ERR && m_styles.FindPaperStyle(paper, m_paperKind, nullptr) != nullptr;
    GetDlgItem(IDOK)->EnableWindow(ready);
}

void CSelectTemplateDlg::RedrawPreview()
{
    m_preview.Invalidate(TRUE);
    m_preview.UpdateWindow();
}

void CSelectTemplateDlg::FillPersonalFields(CProject* project)
{
    if (!project)
        return;
    // Each page is filled where it lies: switching pages would store the open project's
    // fields in "Temp" and make the pages a letterhead set does not have yet.
    if (project->HasPages())
    {
        for (int i = 0; i < project->GetPageCount(); ++i)
            if (project->HasPage(i))
                project->GetPage(i)->LoadPersonalField("Personal");
        return;
    }
    project->LoadPersonalField("Personal");
}

void CSelectTemplateDlg::ShowTemplate(CProject* project)
{
    m_template = project;
    FillPersonalFields(project);
    m_preview.m_object = project ? project->GetCurrentPage() : nullptr;
    int paper = m_paperList.GetCurSel();
    ShowPaperStyle(paper == LB_ERR ? nullptr : m_styles.FindPaperStyle(paper, m_paperKind, nullptr));
}

void CSelectTemplateDlg::OnSelchangeTemplate()
{
    CProject* project = m_templates.GetTemplate(m_templateList.GetCurSel());
    if (project && project != m_template)
        ShowTemplate(project);
    UpdateOkButton();
}

void CSelectTemplateDlg::OnSelchangePaper()
{
    int paper = m_paperList.GetCurSel();
    if (paper != LB_ERR)
        ShowPaperStyle(m_styles.FindPaperStyle(paper, m_paperKind, nullptr));
    UpdateOkButton();
}

void CSelectTemplateDlg::OnSourceBeaver()
{
    SelectVendor(0);
}

void CSelectTemplateDlg::OnSourceLarchmere()
{
    SelectVendor(1);
}

void CSelectTemplateDlg::OnSourceSouthworth()
{
    SelectVendor(2);
}

void CSelectTemplateDlg::OnSourcePeacetree()
{
    SelectVendor(3);
}

void CSelectTemplateDlg::OnSourcePrintable()
{
    SelectVendor(4);
}

void CSelectTemplateDlg::OnPersonalize()
{
    CPersonalInfoDlg dialog("Personal", this);
    if (dialog.DoModal() != IDOK)
        return;
    FillPersonalFields(m_template);
    if (m_template)
        m_template->Refit(0);
    RedrawPreview();
}

void CSelectTemplateDlg::OnHelp()
{
    AfxGetApp()->WinHelp(HELP_CONTEXT_BASE + IDD_SELECT_TEMPLATE, HELP_CONTEXT);
}

void CSelectTemplateDlg::OnOK()
{
    UpdateData(TRUE);
    CProject* chosen = m_templates.GetTemplate(m_templateIndex);
    int paper = m_paperList.GetCurSel();
    // Enter reaches OK even while it is greyed; without a template and a paper there is
    // nothing to hand over.
    if (!chosen || paper == LB_ERR || !m_styles.FindPaperStyle(paper, m_paperKind, nullptr))
    {
        ::MessageBeep(MB_OK);
        return;
    }
    m_result = static_cast<CProject*>(chosen->Clone());
    CloseDatabases();
    EndDialog(IDOK);
}

void CSelectTemplateDlg::OnCancel()
{
    m_result = nullptr;
    CloseDatabases();
    EndDialog(IDCANCEL);
}

void CSelectTemplateDlg::CloseDatabases()
{
    m_preview.m_object = nullptr;
    m_template = nullptr;
    m_templates.ClearTemplates();
    m_styles.ClearPaperStyles();
}

void CSelectTemplateDlg::OnDevDeleteTemplate()
{
    if (m_templates.m_templateCount == 1)
    {
        CString text;
        text.LoadString(IDS_CANNOT_DELETE_TEMPLATE);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return;
    }
    int selected = m_templateList.GetCurSel();
    CProject* doomed = m_templates.GetTemplate(selected);
    if (!doomed)
        return;
    if (AfxMessageBox(FormatString(IDS_DELETE_TEMPLATE, doomed->GetName()), MB_ICONQUESTION | MB_OKCANCEL) !=
        IDOK)
        return;
    // Nothing may show the template while it goes.
    m_preview.m_object = nullptr;
    m_template = nullptr;
    delete doomed;
    CObArray& slots = m_templates.m_templateArray;
    int& count = m_templates.m_templateCount;
    for (int i = selected; i + 1 < count; ++i)
        slots.SetAt(i, slots.GetAt(i + 1));
    --count;
    slots.SetAt(count, nullptr);
    m_templateList.ResetContent();
    for (int i = 0; i < count; ++i)
        m_templateList.AddString(m_templates.GetTemplate(i)->GetName());
    m_templates.SaveTemplates(m_templatePath);
    int shown = selected < count ? selected : count - 1;
    m_templateList.SetCurSel(shown);
    m_templateIndex = shown;
    // The template now shown takes the paper chosen, as a choice in the list gives it.
    ShowTemplate(m_templates.GetTemplate(shown));
    UpdateOkButton();
}

void CSelectTemplateDlg::OnDevDeletePaper()
{
    int selected = m_paperList.GetCurSel();
    if (selected == LB_ERR || m_vendorFile.IsEmpty())
        return;
    UINT index = 0;
    CPaperStyle* style = m_styles.FindPaperStyle(selected, m_paperKind, &index);
    if (!style)
        return;
    if (style->ShortName == NO_PAPER_STYLE)
    {
        CString text;
        text.LoadString(IDS_CANNOT_DELETE_PAPER);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(FormatString(IDS_DELETE_PAPER, style->ShortName), MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    delete style;
    CObArray& slots = m_styles.m_paperStyleArray;
    int& count = m_styles.m_paperStyleCount;
    for (int i = int(index); i + 1 < count; ++i)
        slots.SetAt(i, slots.GetAt(i + 1));
    --count;
    slots.SetAt(count, nullptr);
    FillPaperList(-1);
    m_styles.SavePaperStyles(g_programDir + "\\" + m_vendorFile);
    int listed = m_paperList.GetCount();
    if (listed > 0)
    {
        int shown = selected < listed ? selected : listed - 1;
        m_paperList.SetCurSel(shown);
        ShowPaperStyle(m_styles.FindPaperStyle(shown, m_paperKind, nullptr));
    }
    UpdateOkButton();
}

BOOL CSelectTemplateDlg::AppendPaperStyle(CPaperStyle* style)
{
    if (!style)
        return FALSE;
    if (m_vendorFile.IsEmpty() || m_styles.m_paperStyleCount >= DATABASE_SLOT_COUNT)
    {
        delete style;
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    ShowPaperStyle(style);
    m_styles.AddPaperStyle(style);
    FillPaperList(-1);
    m_styles.SavePaperStyles(g_programDir + "\\" + m_vendorFile);
    m_paperList.SetCurSel(m_paperList.GetCount() - 1);
    UpdateOkButton();
    return TRUE;
}

BOOL CSelectTemplateDlg::StoreEditedPaperStyle(int selection, const CPaperStyle& edited)
{
    CPaperStyle* style = m_styles.FindPaperStyle(selection, m_paperKind, nullptr);
    if (!style || m_vendorFile.IsEmpty())
        return FALSE;
    style->Copy(edited);
    ShowPaperStyle(style);
    FillPaperList(selection);
    m_styles.SavePaperStyles(g_programDir + "\\" + m_vendorFile);
    UpdateOkButton();
    return TRUE;
}

void CSelectTemplateDlg::OnDevAddPaper()
{
    CPaperStyle* style = new CPaperStyle;
    style->SetDefaults(m_projectClass);
    for (;;)
    {
        CEditPaperStyleDlg editor(m_projectClass, style, this);
        if (editor.DoModal() != IDOK)
        {
            delete style;
            return;
        }
        if (IsExistingFile(CClipart::FullPathOf(style->Path1)))
            break;
        AfxMessageBox(FormatFileMessage(IDS_CANNOT_OPEN, "paper", style->Path1), MB_ICONEXCLAMATION);
    }
    AppendPaperStyle(style);
}

void CSelectTemplateDlg::OnDevEditPaper()
{
    int selected = m_paperList.GetCurSel();
    if (selected == LB_ERR)
        return;
    CPaperStyle* style = m_styles.FindPaperStyle(selected, m_paperKind, nullptr);
    if (!style)
        return;
    CPaperStyle copy(*style);
    CEditPaperStyleDlg editor(m_projectClass, &copy, this);
    if (editor.DoModal() == IDOK)
        StoreEditedPaperStyle(selected, copy);
}

void CSelectTemplateDlg::OnDevNew()
{
    AfxMessageBox("Sorry not implemented", MB_OK);
}

void CSelectTemplateDlg::OnDevExport()
{
    if (m_vendorFile.IsEmpty())
        return;
    CFileDialogSpec spec;
    spec.m_open = FALSE;
    spec.m_defaultExtension = "dat";
    spec.m_filter = EXCHANGE_FILTER;
    spec.m_title = "Export Paper Style Database";
    spec.m_initialFolder = g_programDir;
    CFilename name;
    if (!PromptForFile(spec, name))
        return;
    if (!m_styles.ExportPaperStyles(name.GetPath()))
        AfxMessageBox(FormatFileMessage(IDS_CANNOT_SAVE, "paper style exchange", name.GetPath()),
                      MB_ICONEXCLAMATION);
}

void CSelectTemplateDlg::OnDevImport()
{
    if (m_vendorFile.IsEmpty())
        return;
    CFileDialogSpec spec;
    spec.m_open = TRUE;
    spec.m_defaultExtension = "dat";
    spec.m_filter = EXCHANGE_FILTER;
    spec.m_title = "Import Paper Style Database";
    spec.m_initialFolder = g_programDir;
    CFilename name;
    if (!PromptForFile(spec, name))
        return;
    if (AfxMessageBox("Are you sure you want to replace all\npaper records in the current paper file with these\n"
                      "imported records?",
                      MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    // The database changes only when the whole file was read; a refused file is reported.
    if (m_styles.ImportPaperStyles(name.GetPath(), g_programDir + "\\" + m_vendorFile, m_projectClass) <= 0)
    {
        AfxMessageBox(FormatFileMessage(IDS_CANNOT_OPEN, "paper style exchange", name.GetPath()),
                      MB_ICONEXCLAMATION);
        return;
    }
    // The styles listed before are gone: the list and the preview show the imported ones.
    ShowPaperStyle(FillPaperList(0));
    UpdateOkButton();
}
