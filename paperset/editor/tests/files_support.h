// Shared set-up of the file command tests: a view standing in for CPapersetView behind
// IProjectFileView (scripted answers, recorded calls) and a scratch program folder.
#pragma once

#include "editor_test_support.h"

#include "paperset/editor/project_files.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/selection.h"

#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace files_test
{

// The view: owns the project and the live selection; answers the questions from queues.
class CFileViewStandIn : public IProjectFileView {
public:
    CFileViewStandIn();
    ~CFileViewStandIn() override;

    CProject* GetProject() override { return m_project; }
    void ReplaceProject(CProject* project) override;
    CFilename GetFileName() override { return m_fileName; }
    void SetFileName(const CFilename& name) override { m_fileName = name; }
    BOOL IsModified() override { return m_modified; }
    void SetModified() override { m_modified = TRUE; }
    void ClearModified() override { m_modified = FALSE; }

    CSelection* GetSelection() override { return &m_selection; }
    void ClearSelection() override { m_selection.DeselectAll(); }
    void SelectObject(CDrawable* object, int flags) override;
    void SetMouseMode(int mode) override { m_mode = mode; }
    void HideTrackers() override {}
    void GroupSelection() override;
    void UngroupSelection() override;
    void EmptyUndoSnapshot() override;

    void RedrawAll() override { ++m_redraws; }
    void UpdateFrame() override { ++m_frameUpdates; }
    void UseScreenResolution() override {}
    void ZoomFitToWindow() override { ++m_zoomFits; }
    void SwitchBars(int code) override { m_barSwitches.push_back(code); }
    void RedrawRulers() override {}

    int ShowMessage(const CString& text, UINT type) override;
    BOOL PromptForFile(const CFileDialogSpec& spec, CFilename& name) override;
    void BeginWaitCursor() override { ++m_waitDepth; }
    void EndWaitCursor() override { --m_waitDepth; }

    void AddToRecentFileList(const char* path) override { m_recent.push_back(path); }
    CString GetRecentFile(int index) override;
    void ReloadRecentFileList() override { ++m_recentReloads; }
    void CloseMainWindow() override { ++m_closeRequests; }

    int RunStartupDialog(const CRuntimeClass*& projectClass) override;
    int RunSelectProjectDialog(const CRuntimeClass* projectClass, CString& file) override;
    int RunSelectTemplateDialog(const CRuntimeClass* projectClass, UINT templateId,
                                CProject*& project) override;

    // Puts a snapshot that refers to `object` in place, as an undoable edit would.
    void TakeSnapshotOf(CDrawable* object);
    BOOL SnapshotEmpty() { return m_undo.CountObjects() == 0 && m_undo.m_sources.IsEmpty(); }

    CProject* m_project = nullptr;
    CFilename m_fileName;
    BOOL m_modified = FALSE;
    CSelection m_selection;
    CSelection m_undo;
    int m_mode = 0;

    std::vector<std::string> m_messages;
    std::deque<int> m_answers;
    // Each prompt takes the front; an empty name cancels.
    std::deque<std::string> m_prompted;
    std::vector<CFileDialogSpec> m_specs;
    std::vector<std::string> m_promptStartNames;

    std::deque<const CRuntimeClass*> m_startupChoices;      // null cancels
    std::deque<std::string> m_projectChoices;               // "<cancel>" cancels
    std::deque<CProject*> m_templateChoices;                // null cancels
    std::vector<UINT> m_templateIds;

    std::vector<std::string> m_recent;
    std::vector<std::string> m_recentList;
    std::vector<int> m_barSwitches;
    int m_redraws = 0;
    int m_frameUpdates = 0;
    int m_zoomFits = 0;
    int m_waitDepth = 0;
    int m_recentReloads = 0;
    int m_closeRequests = 0;
    int m_replacements = 0;
    int m_undoEmptied = 0;
    // Told the page of each new project, as the view's host is.
    editor_test::CTestHost* m_host = nullptr;
};

// A scratch program folder with the project folders, the editor tests' profile and host, and
// the view.
class FilesTest : public editor_test::EditorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return m_folder.File(name); }

    w32test::CScratchFolder m_folder{"files"};
    CWinApp* m_app = nullptr;
    CString m_savedProgramDir;
    CFileViewStandIn m_view;
    CProjectFiles m_files{&m_view};
};

// A rectangle of the given bounds.
CDrawable* MakeBox(double left, double top, double right, double bottom);
// A text bound to a personal field.
CDrawable* MakeField(const char* field, const char* text);
// A project of the class on its default paper style, with one box.
CProject* MakeProject(const CRuntimeClass* projectClass);

} // namespace files_test
