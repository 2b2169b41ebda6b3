#include "select_project_dialog.h"

#include <memory>

#include "paperset/dialogs/file_dialogs.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/project.h"
#include "paperset/model/template_db.h"
#include "paperset/resources/resource_ids.h"

namespace
{

constexpr DWORD HELP_CONTEXT_BASE = 0x20000;

const char* const PROJECT_FILTER = "All Files (*.*)|*.*|Paperset Projects (*.ppz)|*.ppz|"
                                   "Advert/Sign Projects (*.sgn)|*.sgn|Certificate Projects (*.cer)|*.cer|"
                                   "Logo Projects (*.lgo)|*.lgo||";

} // namespace

BEGIN_MESSAGE_MAP(CSelectProjectDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_SELECT_PROJECT_LIST, OnSelchangeProject)
    ON_BN_CLICKED(IDC_SELECT_PROJECT_NEW, OnPicture)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_SELECT_PROJECT_HELP, OnHelp)
END_MESSAGE_MAP()

CSelectProjectDlg::CSelectProjectDlg(const CRuntimeClass* projectClass, const CString& folder,
                                     const CString& extension, const CString& typeName, CWnd* pParent)
    : CDialog(IDD_SELECT_PROJECT, pParent), m_project(nullptr), m_projectClass(projectClass),
      m_folder(folder), m_extension(extension), m_typeName(typeName)
{
}

CSelectProjectDlg::~CSelectProjectDlg()
{
    m_preview.m_object = nullptr;
    delete m_project;
}

void CSelectProjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_PROJECT_PREVIEW_GROUP, m_previewGroup);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDC_SELECT_PROJECT_NEW, m_newButton);
    DDX_Control(pDX, IDC_SELECT_PROJECT_LIST, m_projectList);
    DDX_Control(pDX, IDC_PREVIEW_BUTTON, m_preview);
    DDX_Control(pDX, IDC_SELECT_PROJECT_NEW_GROUP, m_newGroup);
}

BOOL CSelectProjectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_newButton.LoadBitmaps(PAPERSET_BITMAP_NEW_PROJECT_UP, PAPERSET_BITMAP_NEW_PROJECT_DOWN,
                            PAPERSET_BITMAP_NEW_PROJECT_UP, NULL);
    m_newButton.FitToBitmap(this, 0, 0);

    // The button sits centred in its group, a little low to clear the group's caption.
    CRect group;
    CRect button;
    m_newGroup.GetWindowRect(&group);
    m_newButton.GetWindowRect(&button);
    CPoint corner(group.left + (group.Width() - button.Width()) / 2,
                  group.top + (group.Height() - button.Height()) / 2 + 7);
    ScreenToClient(&corner);
    m_newButton.SetWindowPos(NULL, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    FillProjectList();
    SetWindowText("Open " + m_typeName + " Project");
    UpdateData(FALSE);
    return TRUE;
}

int CSelectProjectDlg::FillProjectList()
{
    m_projectList.ResetContent();
    int listed = 0;
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(m_folder + "\\*." + m_extension, &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (m_projectList.AddString(found.cFileName) >= 0)
                ++listed;
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    if (listed > 0)
    {
        m_projectList.SetCurSel(0);
        OnSelchangeProject();
    }
    return listed;
}

void CSelectProjectDlg::OnSelchangeProject()
{
    int selected = m_projectList.GetCurSel();
    if (selected == LB_ERR)
        return;
    CString name;
    m_projectList.GetText(selected, name);
    m_path = CFilename(m_folder + "\\" + name).GetPath();
    LoadPreviewProject(m_path);
    FitPreview();
    InvalidateRect(NULL, FALSE);
    UpdateWindow();
}

BOOL CSelectProjectDlg::LoadPreviewProject(const CString& file)
{
    CFilename name(file);
    CFileException error;
    CFile* input = OpenProjectFile(name.GetPath(), CFile::modeRead | CFile::shareExclusive, &error);
    if (!input)
        return FALSE;
    RegisterModelClasses();
    BeginWaitCursor();
    // Read into a project of its own: a damaged file must leave the preview's project alive.
    CProject* loaded = nullptr;
    BOOL ok = FALSE;
    try
    {
        CArchive ar(input, CArchive::load, 512);
        ar.m_strFileName = name.GetPath();
        loaded = static_cast<CProject*>(ar.ReadObject(RUNTIME_CLASS(CProject)));
        ar.Close();
        input->Close();
        ok = loaded != nullptr;
    }
    catch (CException* e)
    {
        e->Delete();
        delete loaded;
        loaded = nullptr;
        input->Abort();
    }
    delete input;
    EndWaitCursor();
    if (!ok)
    {
        delete loaded;
        CString format;
        format.LoadString(IDS_CANNOT_OPEN);
        CString message;
        message.Format(format, "project", (LPCTSTR)name.GetRelativePath(g_programDir));
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_preview.m_object = nullptr;
    delete m_project;
    m_project = loaded;
    m_preview.m_object = m_project->GetCurrentPage();
    return TRUE;
}

void CSelectProjectDlg::FitPreview()
{
    // The fitting needs a page: without a project the preview keeps its place and shows white.
    PlacePagePreview(*this, m_preview, m_previewGroup, m_projectList,
                     m_project ? m_project->GetCurrentPage() : nullptr);
}

void CSelectProjectDlg::OnPicture()
{
    m_path.Empty();
    EndDialog(ID_CREATE_NEW);
}

void CSelectProjectDlg::OnBrowse()
{
    CFileDialogSpec spec;
    spec.m_open = TRUE;
    spec.m_defaultExtension = "*";
    spec.m_filter = PROJECT_FILTER;
    spec.m_title = "Open Project File";
    spec.m_initialFolder = CFilename(m_folder).GetPath();
    CFilename chosen;
    if (!PromptForFile(spec, chosen))
        return;
    m_path = chosen.GetPath();
    OnOK();
}

void CSelectProjectDlg::OnHelp()
{
    AfxGetApp()->WinHelp(HELP_CONTEXT_BASE + IDD_SELECT_PROJECT, HELP_CONTEXT);
}
