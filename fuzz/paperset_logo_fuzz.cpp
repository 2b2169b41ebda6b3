// Opens a fuzzed logo file the way File > Open does (a new logo project built from its group)
// and inserts it into that page the way Insert > Logo does, through a view that shows and asks
// nothing. A refused file is the expected outcome of damaged input; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "paperset_fuzz_support.h"
#include "support/fuzz_scratch.h"

#include "paperset/editor/project_files.h"
#include "paperset/model/selection.h"

namespace
{
constexpr size_t LARGEST_INPUT = 1 << 16;

class CQuietView : public IProjectFileView {
public:
    ~CQuietView() override
    {
        m_selection.DeselectAll();
        delete m_project;
    }
    CProject* GetProject() override { return m_project; }
    void ReplaceProject(CProject* project) override
    {
        delete m_project;
        m_project = project;
    }
    CFilename GetFileName() override { return m_name; }
    void SetFileName(const CFilename& name) override { m_name = name; }
    BOOL IsModified() override { return FALSE; }
    void SetModified() override {}
    void ClearModified() override {}
    CSelection* GetSelection() override { return &m_selection; }
    void ClearSelection() override { m_selection.DeselectAll(); }
    void SelectObject(CDrawable* object, int flags) override
    {
        if (!(flags & 4))
            m_selection.DeselectAll();
        m_selection.AddToSelection(object);
    }
    void SetMouseMode(int) override {}
    void HideTrackers() override {}
    void GroupSelection() override {}
    void UngroupSelection() override {}
    void EmptyUndoSnapshot() override {}
    void RedrawAll() override {}
    void UpdateFrame() override {}
    void UseScreenResolution() override {}
    void ZoomFitToWindow() override {}
    void SwitchBars(int) override {}
    void RedrawRulers() override {}
    int ShowMessage(const CString&, UINT) override { return IDOK; }
    BOOL PromptForFile(const CFileDialogSpec&, CFilename& name) override
    {
        name = m_name;
        return TRUE;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void AddToRecentFileList(const char*) override {}
    CString GetRecentFile(int) override { return CString(); }
    void ReloadRecentFileList() override {}
    void CloseMainWindow() override {}
    int RunStartupDialog(const CRuntimeClass*&) override { return IDCANCEL; }
    int RunSelectProjectDialog(const CRuntimeClass*, CString&) override { return IDCANCEL; }
    int RunSelectTemplateDialog(const CRuntimeClass*, UINT, CProject*&) override { return IDCANCEL; }

    CProject* m_project = nullptr;
    CFilename m_name;
    CSelection m_selection;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    paperset_fuzz::InstallQuietModel();
    std::string path = fuzz::WriteScratchFile("input.lgo", data, size);
    {
        CQuietView view;
        CProjectFiles files(&view);
        CFilename name;
        name.m_path = path.c_str();
        if (files.OpenFile(name) && view.m_project)
        {
            view.m_name = name;
            files.OnInsertLogo();
            (void)view.m_project->CountObjects();
        }
    }
    remove(path.c_str());
    return 0;
}
