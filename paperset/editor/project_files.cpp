#include "project_files.h"

#include "project_tables.h"

#include "paperset/model/geometry.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/group.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/selection.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

namespace
{

const char* const g_personalFieldKeys[] = {
    "YourName", "Title", "Phone2", "Phone1", "Message", "Fax", "EMail", "CompanyName", "Address",
};

const char* const RECENT_SECTION = "Recent File List";
enum { RECENT_FILE_COUNT = 4 };

BOOL FileExists(const CString& path)
{
    CFileStatus status;
    return !path.IsEmpty() && CFile::GetStatus(path, status);
}

CString Formatted(UINT id, const char* a, const char* b = "", const char* c = "")
{
    CString text;
    text.Format(PapersetString(id).c_str(), a, b, c);
    return text;
}

CString LowerCase(const CString& text)
{
    CString lower(text);
    lower.MakeLower();
    return lower;
}

BOOL IsLogoPath(const CString& path)
{
    return LowerCase(path).Find(CString(".") + GetProjectExtension(RUNTIME_CLASS(CLogoProject))) >= 0;
}

CString UntitledName(const CRuntimeClass* projectClass)
{
    return GetProjectFolder(projectClass) + "\\Untitled." + GetProjectExtension(projectClass);
}

int FindYourNameText(CDrawable* object, void* data)
{
    if (object->IsKindOf(RUNTIME_CLASS(CText)) &&
        static_cast<CText*>(object)->GetFieldName() == "YourName")
    {
        CText** found = static_cast<CText**>(data);
        if (!*found)
            *found = static_cast<CText*>(object);
    }
    return 1;
}

struct CFieldStore {
    const char* section;
};

int StoreFieldText(CDrawable* object, void* data)
{
    if (!object->IsKindOf(RUNTIME_CLASS(CText)))
        return 1;
    CText* text = static_cast<CText*>(object);
    const CString& field = text->GetFieldName();
    if (field.IsEmpty())
        return 1;
    const char* section = static_cast<CFieldStore*>(data)->section;
    if (GetProfileText(section, field, "").IsEmpty())
        WriteProfileText(section, field, text->GetText());
    return 1;
}

int ClearTextBinding(CDrawable* object, void* data)
{
    (void)data;
    if (object->IsKindOf(RUNTIME_CLASS(CTextObject)))
        static_cast<CTextObject*>(object)->ClearBinding();
    return 1;
}

struct CTopLevelSelect {
    CProject* page;
    IProjectFileView* view;
};

// Visible objects directly on the page, no projects and no annotation texts.
int SelectTopLevelObject(CDrawable* object, void* data)
{
    CTopLevelSelect* select = static_cast<CTopLevelSelect*>(data);
    if (object->IsKindOf(RUNTIME_CLASS(CProject)))
        return 1;
    if (object->m_parent == select->page && object->IsVisible() &&
        !object->IsKindOf(RUNTIME_CLASS(CAnnotationText)))
        select->view->SelectObject(object, 4);
    return 1;
}

CString AppProfileString(const char* section, const char* key, const char* defaultText)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, key, defaultText) : CString(defaultText);
}

void AppWriteString(const char* section, const char* key, const char* value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

int AppProfileInt(const char* section, const char* key, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
}

void AppWriteInt(const char* section, const char* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, key, value);
}

} // namespace

CProjectFiles::CProjectFiles(IProjectFileView* view) : m_view(view) {}

void CProjectFiles::ShowFileMessage(UINT id, const char* what, const CString& path)
{
    m_view->ShowMessage(Formatted(id, what, path), MB_ICONEXCLAMATION);
}

void CProjectFiles::TakeProject(CProject* project)
{
    // The snapshot's sources and the selection point into the project being replaced.
    m_view->ClearSelection();
    m_view->EmptyUndoSnapshot();
    m_view->ReplaceProject(project);
}

const CRuntimeClass* CProjectFiles::CurrentProjectClass()
{
    CProject* project = m_view->GetProject();
    return project ? project->GetRuntimeClass() : RUNTIME_CLASS(CPaperProject);
}

int CProjectFiles::AskSaveChanges(BOOL deleteProject, BOOL* declined)
{
    if (declined)
        *declined = FALSE;
    if (!m_view->GetProject())
        return 1;
    if (m_view->IsModified())
    {
        CString title = m_view->GetFileName().GetFileTitle();
        int answer = m_view->ShowMessage(Formatted(IDS_SAVE_CHANGES, title), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        if (answer == IDYES)
        {
            // Going on after a failed or cancelled save would throw the changes away.
            if (!OnFileSave())
                return 0;
        }
        else if (declined)
            *declined = TRUE;
    }
    m_view->ClearModified();
    if (deleteProject)
        TakeProject(nullptr);
    m_view->UpdateFrame();
    return 1;
}

void CProjectFiles::OnFileOpen()
{
    CFileDialogSpec spec;
    spec.m_open = TRUE;
    spec.m_defaultExtension = "*";
    spec.m_filter = "All Files (*.*)|*.*|Paperset Projects (*.ppz)|*.ppz|Advert/Sign Projects "
                    "(*.sgn)|*.sgn|Certificate Projects (*.cer)|*.cer|Logo Projects (*.lgo)|*.lgo||";
    spec.m_title = "Open Project File";
    spec.m_initialFolder = CFilename(GetProjectFolder(CurrentProjectClass())).GetPath();
    CFilename name;
    if (!m_view->PromptForFile(spec, name))
        return;
    OpenFile(name);
    m_view->ZoomFitToWindow();
}

BOOL CProjectFiles::OpenFile(const CFilename& file)
{
    CString path = file.GetPath();
    if (!FileExists(path))
    {
        CString text;
        text.Format((PapersetString(IDS_FILE_MISSING) + "  Try Again.").c_str(), static_cast<const char*>(path));
        m_view->ShowMessage(text, MB_ICONEXCLAMATION);
        return 0;
    }
    if (!IsProjectExtension(path))
    {
        m_view->ShowMessage(Formatted(IDS_NOT_A_FILE_OF_TYPE, path, "Project"), MB_ICONEXCLAMATION);
        return 0;
    }
    BOOL declined = FALSE;
    BOOL hadProject = m_view->GetProject() != nullptr;
    if (!AskSaveChanges(FALSE, &declined))
        return 0;
    BOOL opened = IsLogoPath(path) ? OpenLogoProject(file) : LoadProject(file);
    if (!opened)
    {
        // The project on screen stays; so does its changed mark when the user only declined
        // to save it for the sake of the file that did not open.
        if (declined && hadProject)
            m_view->SetModified();
        m_view->UpdateFrame();
        return 0;
    }
    AfterProjectOpened();
    return opened;
}

void CProjectFiles::AfterProjectOpened()
{
    CProject* project = m_view->GetProject();
    if (!project)
        return;
    if (project->HasPages())
    {
        AppWriteInt("Preference", "ShowNavigatorBar", 1);
        m_view->SwitchBars(4);
    }
    else
        m_view->SwitchBars(5);
    m_view->SwitchBars(7);
    if (project->IsKindOf(RUNTIME_CLASS(CPaperProject)))
        StorePersonalFields(project, "Temp");
}

CObject* CProjectFiles::ReadRootObject(const CFilename& file, const CRuntimeClass* rootClass)
{
    RegisterModelClasses();
    CString path = file.GetPath();
    CString relative = file.GetRelativePath(g_programDir);
    CFile input;
    if (!input.Open(path, CFile::modeRead | CFile::shareExclusive))
    {
        ShowFileMessage(IDS_CANNOT_OPEN, "project", relative);
        return nullptr;
    }
    m_view->BeginWaitCursor();
    CObject* root = nullptr;
    try
    {
        CArchive ar(&input, CArchive::load, 512);
        ar.m_strFileName = path;
        root = ar.ReadObject(rootClass);
        ar.Close();
        input.Close();
        if (!root)
            AfxThrowArchiveException(CArchiveException::badClass, path);
    }
    catch (CException* e)
    {
        e->Delete();
        delete root;
        root = nullptr;
        input.Abort();
    }
    m_view->EndWaitCursor();
    if (!root)
        ShowFileMessage(IDS_CANNOT_OPEN, "project", relative);
    return root;
}

BOOL CProjectFiles::WriteRootObject(const CFilename& file, CObject* root, const char* what)
{
    CString path = file.GetPath();
    m_view->BeginWaitCursor();
    BOOL ok = TRUE;
    try
    {
        mfc::SafeSaveFile output;
        CFileException error;
        if (!output.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path);
        {
            CArchive ar(&output, CArchive::store, 512);
            ar.WriteObject(root);
            ar.Close();
        }
        // Only now does the new file take the old one's place.
        output.Commit();
    }
    catch (CException* e)
    {
        e->Delete();
        ok = FALSE;
    }
    m_view->EndWaitCursor();
    if (!ok)
        ShowFileMessage(IDS_CANNOT_SAVE, what, path);
    return ok;
}

BOOL CProjectFiles::LoadProject(const CFilename& file)
{
    CObject* root = ReadRootObject(file, RUNTIME_CLASS(CProject));
    if (!root)
        return 0;
    TakeProject(static_cast<CProject*>(root));
    m_view->SetFileName(file);
    m_view->AddToRecentFileList(file.GetPath());
    m_view->ClearModified();
    m_view->RedrawAll();
    m_view->UpdateFrame();
    return 1;
}

BOOL CProjectFiles::OnFileSave()
{
    if (!m_view->GetProject())
        return FALSE;
    CFilename name = m_view->GetFileName();
    if (name.GetPath().IsEmpty() || name.GetTitle() == "Untitled")
        return OnFileSaveAs();
    return SaveProject(name);
}

BOOL CProjectFiles::OnFileSaveAs()
{
    CProject* project = m_view->GetProject();
    if (!project)
        return FALSE;
    const CRuntimeClass* projectClass = project->GetRuntimeClass();
    CString extension = GetProjectExtension(projectClass);
    CFileDialogSpec spec;
    spec.m_open = FALSE;
    spec.m_defaultExtension = extension;
    spec.m_filter = GetProjectTypeName(projectClass) + " (*." + extension + ")||";
    spec.m_title = "Save File As";
    spec.m_initialFolder = CFilename(GetProjectFolder(projectClass)).GetPath();
    CFilename name = m_view->GetFileName();
    if (!m_view->PromptForFile(spec, name))
        return FALSE;
    return SaveProject(name);
}

BOOL CProjectFiles::OnUpdateFileSave()
{
    return m_view->IsModified();
}

BOOL CProjectFiles::OnUpdateFileSaveAs()
{
    return TRUE;
}

BOOL CProjectFiles::SaveProject(const CFilename& file)
{
    CProject* project = m_view->GetProject();
    if (!project)
        return 0;
    CString path = file.GetPath();
    const CRuntimeClass* named = GetProjectClass(path);
    const CRuntimeClass* own = project->GetRuntimeClass();
    if (named != own)
    {
        m_view->ShowMessage(Formatted(IDS_WRONG_EXTENSION, GetProjectTypeName(own), GetProjectTypeName(named),
                                      GetProjectExtension(own)),
                            MB_ICONEXCLAMATION);
        return 0;
    }
    // A logo project is stored as its objects; any other project whose own extension the name
    // carries is stored whole, even when ".lgo" appears in the name as well.
    if (own == RUNTIME_CLASS(CLogoProject) && IsLogoPath(path))
        return SaveLogoProject(file);

    // The project is stored showing its first page.
    int page = project->GetCurrentPageIndex();
    project->GoToPage(0, FALSE);
    BOOL saved = WriteRootObject(file, project, "project");
    if (page >= 0)
        project->GoToPage(page, FALSE);
    if (saved)
    {
        m_view->SetFileName(file);
        m_view->AddToRecentFileList(file.GetPath());
        m_view->ClearModified();
        if (project->IsKindOf(RUNTIME_CLASS(CPaperProject)))
            StorePersonalFields(project, "Personal");
    }
    m_view->UpdateFrame();
    return saved;
}

void CProjectFiles::OnFileNew()
{
    BOOL declined = FALSE;
    if (!AskSaveChanges(FALSE, &declined))
        return;
    int showBackground = AppProfileInt("Preference", "ShowBackground", 1);
    AppWriteInt("Preference", "ShowBackground", 1);
    if (ChooseNewProject() != PROJECT_CHOSEN)
    {
        if (!m_view->GetProject())
        {
            m_view->CloseMainWindow();
            return;
        }
        AppWriteInt("Preference", "ShowBackground", showBackground);
        if (declined)
            m_view->SetModified();
        m_view->RedrawAll();
        m_view->UpdateFrame();
        return;
    }
    CProject* project = m_view->GetProject();
    m_view->SwitchBars(7);
    m_view->ClearSelection();
    m_view->UseScreenResolution();
    if (project->HasPages())
    {
        AppWriteInt("Preference", "ShowNavigatorBar", 1);
        m_view->SwitchBars(4);
    }
    else
        m_view->SwitchBars(5);
    m_view->ZoomFitToWindow();
    // A template whose name still reads "Name" has not been filled in yet.
    CText* name = nullptr;
    if (CProject* page = project->GetCurrentPage())
        page->ForEach(FindYourNameText, &name);
    if (name && name->GetText() == "Name")
        m_view->SetModified();
    else
        m_view->ClearModified();
    m_view->RedrawRulers();
    project->Refit(0);
    if (project->IsKindOf(RUNTIME_CLASS(CPaperProject)))
        StorePersonalFields(project, "Temp");
    m_view->RedrawAll();
    m_view->UpdateFrame();
}

int CProjectFiles::ChooseNewProject()
{
    for (;;)
    {
        const CRuntimeClass* projectClass = nullptr;
        if (m_view->RunStartupDialog(projectClass) != IDOK || !projectClass)
            return PROJECT_CHOICE_CANCELLED;
        if (projectClass == RUNTIME_CLASS(CLogoProject))
        {
            if (!AskSaveChanges(FALSE))
                continue;
            CLogoProject* logo = new CLogoProject();
            CPaperStyle style;
            style.SetDefaults(RUNTIME_CLASS(CLogoProject));
            logo->GetCurrentPage()->AttachPaperStyle(&style);
            TakeProject(logo);
            m_view->SetFileName(CFilename(UntitledName(projectClass)));
            return PROJECT_CHOSEN;
        }
        if (ChooseProjectSource(projectClass) == PROJECT_CHOSEN)
            return PROJECT_CHOSEN;
    }
}

int CProjectFiles::ChooseProjectSource(const CRuntimeClass* projectClass)
{
    for (;;)
    {
        CString file;
        if (m_view->RunSelectProjectDialog(projectClass, file) != IDOK)
            return PROJECT_CHOICE_CANCELLED;
        if (!file.IsEmpty() && FileExists(file))
        {
            if (OpenFile(CFilename(file)))
                return PROJECT_CHOSEN;
            continue;
        }
        if (file.IsEmpty() && projectClass != RUNTIME_CLASS(CWebSiteProject) &&
            RunSelectTemplate(projectClass) == PROJECT_CHOSEN)
            return PROJECT_CHOSEN;
    }
}

int CProjectFiles::RunSelectTemplate(const CRuntimeClass* projectClass)
{
    UINT templateId = AppProfileInt("Debug", "VekTemplates", 0) ? 199 : 183;
    CProject* project = nullptr;
    if (m_view->RunSelectTemplateDialog(projectClass, templateId, project) != IDOK || !project)
    {
        delete project;
        return PROJECT_CHOICE_CANCELLED;
    }
    if (!AskSaveChanges(FALSE))
    {
        delete project;
        return PROJECT_CHOICE_CANCELLED;
    }
    TakeProject(project);
    m_view->SetFileName(CFilename(UntitledName(projectClass)));
    project->Refit(0);
    return PROJECT_CHOSEN;
}

void CProjectFiles::OpenFirstProject()
{
    CString current = AppProfileString("Settings", "CurrentFile", "");
    if (!current.IsEmpty())
    {
        m_view->UseScreenResolution();
        if (OpenFile(CFilename(current)))
        {
            m_view->ZoomFitToWindow();
            return;
        }
    }
    // Without a project the view has nothing to show or save: start one.
    OnFileNew();
}

void StorePersonalFields(CProject* project, const char* section)
{
    if (!project)
        return;
    int current = project->GetCurrentPageIndex();
    for (const char* key : g_personalFieldKeys)
        WriteProfileText(section, key, "");
    CFieldStore store{section};
    int count = project->GetPageCount();
    for (int index = 0; index < count; ++index)
    {
        // Only pages that exist: switching to a missing page of a letterhead set would make it.
        if (!project->HasPage(index))
            continue;
        project->GoToPage(index, FALSE);
        if (CProject* page = project->GetCurrentPage())
            page->ForEach(StoreFieldText, &store);
    }
    if (current >= 0)
        project->GoToPage(current, FALSE);
}

void CompactRecentFileList()
{
    int kept = 1;
    for (int n = 1; n <= RECENT_FILE_COUNT; ++n)
    {
        CString key;
        key.Format("File%d", n);
        CString value = AppProfileString(RECENT_SECTION, key, "");
        AppWriteString(RECENT_SECTION, key, "");
        if (!value.IsEmpty() && FileExists(value))
        {
            CString keptKey;
            keptKey.Format("File%d", kept);
            AppWriteString(RECENT_SECTION, keptKey, value);
            ++kept;
        }
    }
}

void CProjectFiles::OpenRecentFile(int index)
{
    CFilename file;
    file.m_path = m_view->GetRecentFile(index);
    if (FileExists(file.GetPath()))
    {
        OpenFile(file);
        m_view->ZoomFitToWindow();
    }
    else
        ReportMissingRecentFile(file.GetPath());
}

void CProjectFiles::ReportMissingRecentFile(const CString& path)
{
    m_view->ShowMessage(Formatted(IDS_RECENT_FILE_MISSING, path), MB_ICONEXCLAMATION);
    CompactRecentFileList();
    m_view->ReloadRecentFileList();
}

// Logo files.

BOOL CProjectFiles::PromptForLogoFile(BOOL open, CFilename& file)
{
    CString extension = GetProjectExtension(RUNTIME_CLASS(CLogoProject));
    CString name = GetProjectTypeName(RUNTIME_CLASS(CLogoProject));
    CFileDialogSpec spec;
    spec.m_open = open;
    spec.m_defaultExtension = extension;
    spec.m_filter = name + " (*." + extension + ")||";
    spec.m_title = open ? "Open Logo" : "Save Logo";
    spec.m_initialFolder = CFilename(GetProjectFolder(RUNTIME_CLASS(CLogoProject))).GetPath();
    return m_view->PromptForFile(spec, file);
}

BOOL CProjectFiles::OnUpdateSaveAsLogo()
{
    CSelection* selection = m_view->GetSelection();
    if (!selection || selection->CountObjects() != 1)
        return FALSE;
    CDrawable* first = selection->GetFirstChild();
    if (!first || !first->IsKindOf(RUNTIME_CLASS(CGroup)))
        return FALSE;
    CProject* project = m_view->GetProject();
    CProject* page = project ? project->GetCurrentPage() : nullptr;
    return !page || !page->IsKindOf(RUNTIME_CLASS(CLogoProject));
}

void CProjectFiles::OnSaveAsLogo()
{
    CFilename file;
    if (PromptForLogoFile(FALSE, file))
        SaveLogo(file);
}

BOOL CProjectFiles::SaveLogo(const CFilename& file)
{
    CSelection* selection = m_view->GetSelection();
    if (!selection)
        return 0;
    // Clones: the objects on the page keep their bindings.
    CSelection copy(*selection);
    CDrawable* group = copy.GetFirstChild();
    if (!group || !group->IsKindOf(RUNTIME_CLASS(CGroup)))
        return 0;
    group->ForEach(ClearTextBinding, nullptr);
    // The clone still names the page as its parent; written, that would carry the whole page
    // into the logo file, and a reader takes a root's parent for a damaged file.
    group->SetParent(nullptr);
    return WriteRootObject(file, group, "logo");
}

void CProjectFiles::OnInsertLogo()
{
    if (!m_view->GetProject())
        return;
    CFilename file;
    if (!PromptForLogoFile(TRUE, file))
        return;
    CString path = file.GetPath();
    if (!FileExists(path))
    {
        CString text;
        text.Format((PapersetString(IDS_FILE_MISSING) + "  Try Again.").c_str(), static_cast<const char*>(path));
        m_view->ShowMessage(text, MB_ICONEXCLAMATION);
        return;
    }
    if (!IsProjectExtension(path))
    {
        m_view->ShowMessage(Formatted(IDS_NOT_A_FILE_OF_TYPE, path, "Logo"), MB_ICONEXCLAMATION);
        return;
    }
    LoadLogo(file);
}

CDrawable* CProjectFiles::PlaceLogo(CProject* page, CGroup* logo)
{
    logo->AlignTo(ALIGN_CENTER, page->GetBounds());
    CDrawable* placed = logo->Clone();
    page->AddTail(placed);
    placed->UpdateOutput();
    return placed;
}

BOOL CProjectFiles::LoadLogo(const CFilename& file)
{
    CProject* project = m_view->GetProject();
    CProject* page = project ? project->GetCurrentPage() : nullptr;
    if (!page)
        return 0;
    CObject* root = ReadRootObject(file, RUNTIME_CLASS(CGroup));
    if (!root)
        return 0;
    CGroup* logo = static_cast<CGroup*>(root);
    CDrawable* placed = PlaceLogo(page, logo);
    delete logo;
    m_view->ClearSelection();
    m_view->RedrawAll();
    m_view->SelectObject(placed, 0);
    m_view->SetMouseMode(FILES_MODE_SELECT);
    return 1;
}

BOOL CProjectFiles::OpenLogoProject(const CFilename& file)
{
    // Read before anything is replaced: a file that does not read keeps the open project.
    CObject* root = ReadRootObject(file, RUNTIME_CLASS(CGroup));
    if (!root)
        return 0;
    CGroup* logo = static_cast<CGroup*>(root);
    CLogoProject* project = new CLogoProject();
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CLogoProject));
    project->GetCurrentPage()->AttachPaperStyle(&style);
    CDrawable* placed = PlaceLogo(project->GetCurrentPage(), logo);
    delete logo;
    TakeProject(project);
    m_view->ClearModified();
    m_view->AddToRecentFileList(file.GetPath());
    m_view->SetFileName(file);
    m_view->RedrawAll();
    m_view->SelectObject(placed, 0);
    m_view->SetMouseMode(FILES_MODE_SELECT);
    m_view->UpdateFrame();
    return 1;
}

BOOL CProjectFiles::SaveLogoProject(const CFilename& file)
{
    CProject* project = m_view->GetProject();
    CProject* page = project ? project->GetCurrentPage() : nullptr;
    if (!page)
        return 0;
    m_view->ClearSelection();
    CTopLevelSelect select{page, m_view};
    page->ForEach(SelectTopLevelObject, &select);
    m_view->HideTrackers();
    m_view->GroupSelection();
    BOOL saved = SaveLogo(file);
    m_view->UngroupSelection();
    // Group and Ungroup left a snapshot of a change the user never made.
    m_view->EmptyUndoSnapshot();
    m_view->ClearSelection();
    if (saved)
    {
        m_view->SetFileName(file);
        m_view->AddToRecentFileList(file.GetPath());
        m_view->ClearModified();
    }
    m_view->UpdateFrame();
    return saved;
}
