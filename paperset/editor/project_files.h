// The project file commands of the view: new, open, save and save as, the save question, the
// start-up, project and template choices, the personal fields of a letterhead set, the recent
// files, and the logo files. The view owns a CProjectFiles and forwards its file commands to
// it; the unit reaches the view only through IProjectFileView.
#pragma once

#include "paperset/model/filename.h"
#include "paperset/model/project.h"

class CDrawable;
class CGroup;
class CSelection;

// The view as the file commands see it.
class IProjectFileView {
public:
    virtual ~IProjectFileView() = default;

    // The open project, null when there is none.
    virtual CProject* GetProject() = 0;
    // Makes `project` (owned from now on; may be null) the open project and deletes the
    // previous one. The caller has emptied the selection and the undo snapshot before.
    virtual void ReplaceProject(CProject* project) = 0;
    virtual CFilename GetFileName() = 0;
    virtual void SetFileName(const CFilename& name) = 0;
    virtual BOOL IsModified() = 0;
    virtual void SetModified() = 0;
    virtual void ClearModified() = 0;

    // The live selection and what the view does with it.
    virtual CSelection* GetSelection() = 0;
    virtual void ClearSelection() = 0;
    // `flags` as the view's SelectObject takes them (4 adds to the selection).
    virtual void SelectObject(CDrawable* object, int flags) = 0;
    virtual void SetMouseMode(int mode) = 0;
    // Takes the selection's handles off the screen.
    virtual void HideTrackers() = 0;
    // The Group and Ungroup commands on the selection.
    virtual void GroupSelection() = 0;
    virtual void UngroupSelection() = 0;
    // Drops the one-level undo snapshot (its clones refer to the objects of the project).
    virtual void EmptyUndoSnapshot() = 0;

    // A full redraw of the page; the frame's title and status panes; the screen resolution
    // made current; the zoom that fits the page to the window; the frame's bars by code
    // (4 floating navigator, 5 navigator docked and hidden, 7 clipart bar); both rulers.
    virtual void RedrawAll() = 0;
    virtual void UpdateFrame() = 0;
    virtual void UseScreenResolution() = 0;
    virtual void ZoomFitToWindow() = 0;
    virtual void SwitchBars(int code) = 0;
    virtual void RedrawRulers() = 0;

    virtual int ShowMessage(const CString& text, UINT type) = 0;
    // TRUE when the user chose a file; `name` then holds its full path.
    virtual BOOL PromptForFile(const CFileDialogSpec& spec, CFilename& name) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The framework's recent-file list: add a path, entry `index` (0-3; "" when none), and
    // reloading the list from the profile.
    virtual void AddToRecentFileList(const char* path) = 0;
    virtual CString GetRecentFile(int index) = 0;
    virtual void ReloadRecentFileList() = 0;
    // Ends the program (the very first project choice was cancelled).
    virtual void CloseMainWindow() = 0;

    // The start-up, project and template dialogs. Each answers IDOK or IDCANCEL. The start-up
    // dialog gives a project class; the project dialog an existing file, or "" for a new
    // project from a template; the template dialog the project it made (owned by the caller).
    virtual int RunStartupDialog(const CRuntimeClass*& projectClass) = 0;
    virtual int RunSelectProjectDialog(const CRuntimeClass* projectClass, CString& file) = 0;
    virtual int RunSelectTemplateDialog(const CRuntimeClass* projectClass, UINT templateId,
                                        CProject*& project) = 0;
};

enum ProjectChoice {
    PROJECT_CHOSEN = 1,
    PROJECT_CHOICE_CANCELLED = 2,
};

// The view's mouse mode with objects selected.
enum { FILES_MODE_SELECT = 3 };

class CProjectFiles {
public:
    explicit CProjectFiles(IProjectFileView* view);

    // File > New Project, File > Open Project, File > Save, File > Save As. The save commands
    // answer whether the project was saved.
    void OnFileNew();
    void OnFileOpen();
    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    BOOL OnUpdateFileSave();
    BOOL OnUpdateFileSaveAs();

    // The first drawing: the file of Settings/CurrentFile, else (or when it cannot be
    // opened) a new project.
    void OpenFirstProject();
    // Opens a project or logo file; a failed open keeps the open project.
    BOOL OpenFile(const CFilename& file);
    // Reads the project file and makes it the open project; 0 after message 5010 (the open
    // project then stays).
    BOOL LoadProject(const CFilename& file);
    // Writes the project (or, for a logo file, its objects) through a temporary file renamed
    // over the target; 0 after its message (the previous file then stays as it was).
    BOOL SaveProject(const CFilename& file);
    // 0 when the user cancelled, or answered Yes and the project was not saved; 1 otherwise,
    // with the project deleted when `deleteProject` is set. `declined` tells whether the user
    // answered No, so a caller whose replacement then fails can give the changed mark back.
    int AskSaveChanges(BOOL deleteProject, BOOL* declined = nullptr);

    int ChooseNewProject();
    int ChooseProjectSource(const CRuntimeClass* projectClass);
    int RunSelectTemplate(const CRuntimeClass* projectClass);

    // The recent-file commands 1-4 (index 0-3) and the report of a missing one.
    void OpenRecentFile(int index);
    void ReportMissingRecentFile(const CString& path);

    // Edit > Save As Logo and its update rule, Insert > Logo, and the logo files.
    void OnSaveAsLogo();
    BOOL OnUpdateSaveAsLogo();
    void OnInsertLogo();
    BOOL SaveLogo(const CFilename& file);
    BOOL LoadLogo(const CFilename& file);
    BOOL OpenLogoProject(const CFilename& file);
    BOOL SaveLogoProject(const CFilename& file);
    BOOL PromptForLogoFile(BOOL open, CFilename& file);

private:
    // Empties the selection and the undo snapshot, then hands the project to the view.
    void TakeProject(CProject* project);
    // The open project's type, the letterhead set's when there is none.
    const CRuntimeClass* CurrentProjectClass();
    // Reads a file's one object reference of `rootClass`; null after message 5010.
    CObject* ReadRootObject(const CFilename& file, const CRuntimeClass* rootClass);
    // Writes one object reference through a temporary file; FALSE after message 5011.
    BOOL WriteRootObject(const CFilename& file, CObject* root, const char* what);
    // Centres a clone of the logo group on `page` and appends it; the clone.
    CDrawable* PlaceLogo(CProject* page, CGroup* logo);
    void ShowFileMessage(UINT id, const char* what, const CString& path);
    void AfterProjectOpened();

    IProjectFileView* m_view;
};

// Copies the personal field texts of a letterhead set into a profile section; where several
// pages carry a field, the first page's text is kept.
void StorePersonalFields(CProject* project, const char* section);
// Keeps the recent files that still exist, in their order, as the first keys of the profile
// section "Recent File List"; the keys after them are emptied.
void CompactRecentFileList();
