#include "files_support.h"

#include "paperset/editor/command_line.h"
#include "paperset/model/filename.h"
#include "paperset/model/group.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"

#include <filesystem>

namespace files_test
{

namespace
{

// Model messages (page warnings) are answered OK and kept out of the way.
class CQuietModelUi : public CDatabaseUi {
public:
    int ShowMessage(const CString&, UINT) override { return IDOK; }
};
CQuietModelUi g_quietUi;

} // namespace

CFileViewStandIn::CFileViewStandIn()
{
    m_undo.m_role = SELECTION_SNAPSHOT;
}

CFileViewStandIn::~CFileViewStandIn()
{
    m_selection.DeselectAll();
    EmptyUndoSnapshot();
    delete m_project;
}

void CFileViewStandIn::ReplaceProject(CProject* project)
{
    // What the view's own replacement relies on: nothing may still point into the old one.
    EXPECT_EQ(m_selection.CountObjects(), 0);
    EXPECT_TRUE(SnapshotEmpty());
    delete m_project;
    m_project = project;
    if (m_host)
        m_host->m_page = project ? project->GetCurrentPage() : nullptr;
    ++m_replacements;
}

void CFileViewStandIn::SelectObject(CDrawable* object, int flags)
{
    if (!(flags & 4))
        m_selection.DeselectAll();
    m_selection.AddToSelection(object);
}

void CFileViewStandIn::TakeSnapshotOf(CDrawable* object)
{
    CSelection live;
    live.m_children.AddTail(object);
    m_undo.Assign(live);
    live.m_children.RemoveAll();
    m_undo.m_label = "Delete";
    m_undo.m_action = 1;
}

void CFileViewStandIn::EmptyUndoSnapshot()
{
    m_undo.DeleteAll();
    m_undo.m_sources.RemoveAll();
    m_undo.m_action = -1;
    ++m_undoEmptied;
}

void CFileViewStandIn::GroupSelection()
{
    CProject* page = m_project->GetCurrentPage();
    page->UpdateOutput();
    CGroup* group = new CGroup(page);
    m_selection.DeselectAll();
    m_selection.AddToSelection(group);
    m_undo.Assign(m_selection);
    m_undo.m_label = "Group";
    m_undo.m_action = 4;
    m_modified = TRUE;
}

void CFileViewStandIn::UngroupSelection()
{
    CDrawable* first = m_selection.GetFirstChild();
    ASSERT_TRUE(first && first->IsKindOf(RUNTIME_CLASS(CGroup)));
    CGroup* group = static_cast<CGroup*>(first);
    m_selection.DeselectAll();
    CProject* page = m_project->GetCurrentPage();
    CObList children;
    group->ReleaseChildren(children);
    page->Remove(group);
    delete group;
    while (!children.IsEmpty())
    {
        CDrawable* child = static_cast<CDrawable*>(children.RemoveHead());
        page->AddTail(child);
        m_selection.AddToSelection(child);
    }
    m_undo.Assign(m_selection);
    m_undo.m_label = "UnGroup";
    m_undo.m_action = 5;
    m_modified = TRUE;
}

int CFileViewStandIn::ShowMessage(const CString& text, UINT)
{
    m_messages.push_back(static_cast<const char*>(text));
    if (m_answers.empty())
        return IDOK;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

BOOL CFileViewStandIn::PromptForFile(const CFileDialogSpec& spec, CFilename& name)
{
    m_specs.push_back(spec);
    m_promptStartNames.push_back(static_cast<const char*>(name.GetPath()));
    if (m_prompted.empty())
        return FALSE;
    std::string chosen = m_prompted.front();
    m_prompted.pop_front();
    if (chosen.empty())
        return FALSE;
    name.Set(chosen.c_str());
    return TRUE;
}

CString CFileViewStandIn::GetRecentFile(int index)
{
    return index >= 0 && index < int(m_recentList.size()) ? CString(m_recentList[index].c_str())
                                                            : CString();
}

int CFileViewStandIn::RunStartupDialog(const CRuntimeClass*& projectClass)
{
    if (m_startupChoices.empty())
        return IDCANCEL;
    projectClass = m_startupChoices.front();
    m_startupChoices.pop_front();
    return projectClass ? IDOK : IDCANCEL;
}

int CFileViewStandIn::RunSelectProjectDialog(const CRuntimeClass*, CString& file)
{
    if (m_projectChoices.empty())
        return IDCANCEL;
    std::string choice = m_projectChoices.front();
    m_projectChoices.pop_front();
    if (choice == "<cancel>")
        return IDCANCEL;
    file = choice.c_str();
    return IDOK;
}

int CFileViewStandIn::RunSelectTemplateDialog(const CRuntimeClass*, UINT templateId, CProject*& project)
{
    m_templateIds.push_back(templateId);
    if (m_templateChoices.empty())
        return IDCANCEL;
    project = m_templateChoices.front();
    m_templateChoices.pop_front();
    return project ? IDOK : IDCANCEL;
}

void FilesTest::SetUp()
{
    editor_test::EditorTest::SetUp();
    ASSERT_FALSE(m_folder.Path().empty());
    m_app = AfxGetApp();
    ASSERT_NE(m_app, nullptr);
    for (const char* folder : {"Projects/Ppsetry", "Projects/Buscards", "Projects/Signs",
                               "Projects/Certifs", "Projects/Logos", "art"})
        std::filesystem::create_directories(Path(folder));
    m_savedProgramDir = g_programDir;
    g_programDir = m_folder.Path().c_str();
    SetCurrentDirectoryA(g_programDir);
    m_view.m_host = &m_host;
    SetModelUi(&g_quietUi);
}

void FilesTest::TearDown()
{
    m_view.m_selection.DeselectAll();
    m_view.EmptyUndoSnapshot();
    delete m_view.m_project;
    m_view.m_project = nullptr;
    SetModelUi(nullptr);
    g_programDir = m_savedProgramDir;
    editor_test::EditorTest::TearDown();
}

CDrawable* MakeBox(double left, double top, double right, double bottom)
{
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(left, top, right, bottom));
    return box;
}

CDrawable* MakeField(const char* field, const char* text)
{
    CText* object = new CText();
    object->SetBounds(CDoubleRect(0, 0, 2, 0.5));
    object->m_fieldName = field;
    object->m_defaultText = text;
    object->SetText(text);
    return object;
}

CProject* MakeProject(const CRuntimeClass* projectClass)
{
    CProject* project = static_cast<CProject*>(const_cast<CRuntimeClass*>(projectClass)->CreateObject());
    CPaperStyle style;
    style.SetDefaults(projectClass);
    project->GetCurrentPage()->AttachPaperStyle(&style);
    project->GetCurrentPage()->AddTail(MakeBox(1, 1, 2, 2));
    return project;
}

} // namespace files_test
