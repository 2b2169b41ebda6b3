// The developer commands of the view: the tools of the people who build the template and paper
// style databases. Each is enabled by its switch in the profile section "Debug" (all 0 for
// ordinary users): rebuilding a page of a letterhead set, the printer's TrueType handling,
// fitting every template's text boxes to long test values, walking every template over every
// vendor's paper styles, and writing thumbnail stamps into the background pictures.
#include "paperset_view.h"

#include "paperset/dialogs/developer_dialogs.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/editor/project_tables.h"
#include "paperset/editor/view_layout.h"
#include "paperset/model/fax_project.h"
#include "paperset/model/geometry.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project_types.h"
#include "paperset/model/template_db.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"

#include <lead.h>

#include <vector>

namespace
{

BOOL IsSwitchOn(const char* key)
{
    return ReadProfileInt("Debug", key, 0) != 0;
}

// The personal information that the longest real entries must fit in.
const char* const TEST_LINE_30 = "123456789 123456789 1234567890";
const char* const TEST_LINE_80 =
    "123456789 123456789 123456789 123456789 123456789 123456789 123456789 1234567890";
const char* const TEST_ADDRESS = "123456789 123456789 123456789\n123456789 123456789 123456789\n"
                                 "123456789 123456789 123456789\n123456789 123456789 1234567890";

const struct {
    const char* key;
    const char* value;
} g_testValues[] = {
    {"Address", TEST_ADDRESS},     {"EMail", TEST_LINE_80},       {"Message", TEST_LINE_80},
    {"CompanyName", TEST_LINE_30}, {"Fax", TEST_LINE_30},         {"Phone1", TEST_LINE_30},
    {"Phone2", TEST_LINE_30},      {"Title", TEST_LINE_30},       {"YourName", TEST_LINE_30},
};

// The fax cover's fixed labels and their marked forms, which are wider, so that a label box
// keeps room around its text.
const struct {
    const char* label;
    const char* marked;
} g_faxLabels[] = {
    {"From:", "mmFrom:mm"},
    {"Phone:", "mmPhone:mm"},
    {"Fax Number:", "mmFax Number:mm"},
    {"FAX", "mmFAXmm"},
    {"Date:", "mmDate:mm"},
    {"Time:", "mmTime:mm"},
    {"Number of Pages:", "mmNumber of Pages:mm"},
    {"(including cover)", "mm(including cover)mm"},
    {"To:", "mmTo:mm"},
    {"Company:", "mmCompany:mm"},
    {"Message:", "mmMessage:mm"},
};

CDoubleRect PageRectOf(const CDrawable* object)
{
    CDoubleRect r = object->GetBounds();
    CDoublePoint offset = object->GetOffset();
    return CDoubleRect(r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y);
}

BOOL SameRect(const CDoubleRect& a, const CDoubleRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The paper kind whose styles a project class is walked over.
int WalkPaperKind(const CRuntimeClass* projectClass)
{
    if (projectClass == RUNTIME_CLASS(CAwardProject))
        return PAPER_KIND_AWARD;
    if (projectClass == RUNTIME_CLASS(CSignProject))
        return PAPER_KIND_SIGN;
    return PAPER_KIND_PAPERSET;
}

enum WalkOutcome { WALK_ON, WALK_CANCELLED, WALK_EDIT };

} // namespace

// ---------------------------------------------------------------------------------------------
// Revert to Letter

void CPapersetView::OnDevRevertToLetter()
{
    CPaperProject* set = dynamic_cast<CPaperProject*>(m_pProject);
    if (!set)
        return;
    // The full refresh takes the in-place edit's text back into its object while that object
    // still exists.
    RefreshView();
    ClearSelection();
    // The page is made anew: an undo copy taken on the old one would restore or delete objects
    // that no longer exist.
    EmptyUndoSnapshot();
    set->RebuildCurrentPage();
    SetModified();
}

void CPapersetView::OnUpdateDevRevertToLetter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSwitchOn("VekTemplates"));
}

// ---------------------------------------------------------------------------------------------
// TrueType download options of the default printer

void CPapersetView::OnDevFontDownloadBitmap()
{
    GetPapersetApp()->SetPrinterTrueTypeOption(DMTT_BITMAP);
}

void CPapersetView::OnDevFontDownload()
{
    GetPapersetApp()->SetPrinterTrueTypeOption(DMTT_DOWNLOAD);
}

void CPapersetView::OnDevFontDownloadOutline()
{
    GetPapersetApp()->SetPrinterTrueTypeOption(DMTT_DOWNLOAD_OUTLINE);
}

void CPapersetView::OnDevFontDownloadSubDevice()
{
    GetPapersetApp()->SetPrinterTrueTypeOption(DMTT_SUBDEV);
}

void CPapersetView::OnUpdateDevFontDownload(CCmdUI* pCmdUI)
{
    int option = 0;
    switch (pCmdUI->m_nID)
    {
    case ID_VEK_FONT_DOWNLOAD_BITMAP:
        option = DMTT_BITMAP;
        break;
    case ID_VEK_FONT_DOWNLOAD:
        option = DMTT_DOWNLOAD;
        break;
    case ID_VEK_FONT_DOWNLOAD_OUTLINE:
        option = DMTT_DOWNLOAD_OUTLINE;
        break;
    case ID_VEK_FONT_DOWNLOAD_SUBDEVICE:
        option = DMTT_SUBDEV;
        break;
    default:
        break;
    }
    pCmdUI->Enable(IsSwitchOn("VekTemplates"));
    pCmdUI->SetCheck(option != 0 && GetPapersetApp()->GetPrinterTrueTypeOption() == option);
}

// ---------------------------------------------------------------------------------------------
// Fix Databases

void CPapersetView::OnDevFixDatabases()
{
    if (!m_pProject)
        return;
    // Texts are measured at 100%.
    m_zoomLevel = ZOOM_100;
    ApplyReduction(1.0);
    RefreshView();
    for (const auto& value : g_testValues)
        WriteProfileText("Personal", value.key, value.value);
    CTemplateDatabase templates;
    CString path = templates.LoadTemplates(m_pProject->GetRuntimeClass());
    // A missing or damaged database has been reported; there is nothing to fit or to write.
    if (path.IsEmpty())
        return;
    FitTemplateTexts(templates.m_templateCount, templates.m_templateArray);
    templates.SaveTemplates(path);
    templates.ClearTemplates();
}

void CPapersetView::OnUpdateDevFixDatabases(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSwitchOn("FixDB12"));
}

void CPapersetView::FitTemplateTexts(int count, CObArray& templates)
{
    static char pageIndent[] = "\t\t";
    static char subPageIndent[] = "\t\t\t\t";
    for (int i = 0; i < count && i < templates.GetSize(); ++i)
    {
        CProject* project = dynamic_cast<CProject*>(templates.GetAt(i));
        if (!project)
            continue;
        project->ForEach(FitTextToTestValues, pageIndent);
        if (!project->HasPages())
            continue;
        for (int page = 0; page < project->GetPageCount(); ++page)
        {
            project->GoToPage(page, FALSE);
            if (CProject* current = project->GetCurrentPage())
                current->ForEach(FitTextToTestValues, subPageIndent);
        }
        project->GoToPage(0, FALSE);
    }
}

int CPapersetView::FitTextToTestValues(CDrawable* object, void* indent)
{
    (void)indent;
    CText* text = dynamic_cast<CText*>(object);
    if (!text)
        return 1;
    if (text->m_fieldName.IsEmpty())
    {
        BOOL matched = FALSE;
        for (const auto& label : g_faxLabels)
            matched = ReplaceTextIf(text, label.label, label.marked) || matched;
        if (!matched)
            return 1;
    }
    CDrawable* fitted = text->Clone();
    fitted->LoadPersonalField("Personal");
    fitted->Refit(0);
    CDoubleRect wanted = PageRectOf(fitted);
    if (!SameRect(PageRectOf(text), wanted))
    {
        text->SetBounds(wanted);
        ::MessageBeep(MB_OK);
    }
    delete fitted;
    // A marked label gets its own text back and keeps the larger box.
    for (const auto& label : g_faxLabels)
        ReplaceTextIf(text, label.marked, label.label);
    return 1;
}

BOOL CPapersetView::ReplaceTextIf(CDrawable* object, const char* oldText, const char* newText)
{
    if (!object || object->GetText() != oldText)
        return FALSE;
    object->SetText(newText);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// AutoTest: every template of the project's type on every paper style of every vendor

void CPapersetView::OnDevAutoTest()
{
    if (!m_pProject)
        return;
    ZoomFitToWindow();
    const CRuntimeClass* projectClass = m_pProject->GetRuntimeClass();
    CTemplateDatabase templates;
    // A missing or damaged database has been reported; there is nothing to walk.
    if (templates.LoadTemplates(projectClass).IsEmpty())
        return;
    ClearSelection();
    CProject* original = m_pProject;

    CTemplateSearchDlg search(this);
    if (search.DoModal() != IDOK)
    {
        templates.ClearTemplates();
        ZoomFitToWindow();
        return;
    }
    CString fragment = search.m_first;
    fragment.MakeLower();
    const int kind = WalkPaperKind(projectClass);
    BOOL prompt = TRUE;
    WalkOutcome outcome = WALK_ON;
    CProject* shown = nullptr;
    // The view shows each template in turn; the page count is the shown project's.
    for (int page = 0; outcome == WALK_ON && page < m_pProject->GetPageCount(); ++page)
    {
        if (search.m_page != 0 && search.m_page != page + 1)
            continue;
        for (int t = 0; outcome == WALK_ON && t < templates.m_templateCount; ++t)
        {
            CProject* candidate = templates.GetTemplate(t);
            if (!candidate)
                continue;
            m_pProject = candidate;
            CString name = candidate->GetName();
            name.MakeLower();
            if (name.Find(fragment) < 0)
                continue;
            shown = candidate;
            BeginWaitCursor();
            for (int vendor = 0; outcome == WALK_ON && vendor < PAPER_SOURCE_COUNT; ++vendor)
            {
                CPaperStyleDatabase styles;
                if (!styles.LoadPaperStyles(GetPaperSourceFileAt(vendor), projectClass))
                    continue;
                for (int s = 0; outcome == WALK_ON && s < styles.m_paperStyleCount; ++s)
                {
                    CPaperStyle* style = styles.FindPaperStyle(s, kind, nullptr);
                    if (!style)
                        continue;
                    shown->SetPaperStyle(style);
                    shown->GoToPage(page, FALSE);
                    if (CProject* current = shown->GetCurrentPage())
                        current->LoadPersonalField("Personal");
                    ApplyReduction(m_reduction);
                    RefreshView();
                    if (!prompt)
                        continue;
                    CAutoTestDlg stop(this);
                    stop.m_auto = prompt;
                    stop.m_text = shown->GetName();
                    if (stop.DoModal() != IDOK)
                        outcome = WALK_CANCELLED;
                    else
                    {
                        prompt = stop.m_auto;
                        if (stop.m_edit)
                            outcome = WALK_EDIT;
                    }
                }
            }
            EndWaitCursor();
        }
    }

    CProject* kept = outcome == WALK_EDIT && shown ? static_cast<CProject*>(shown->Clone()) : nullptr;
    m_pProject = original;
    templates.ClearTemplates();
    // The combination shown becomes the open project, after the question about the changes
    // of the one it replaces. It is no copy of that project's file: saving it asks for a name.
    if (kept && m_files.AskSaveChanges(FALSE))
    {
        ReplaceProject(kept);
        kept = nullptr;
        m_fileName = CFilename();
        m_bModified = TRUE;
        UpdateFrame();
    }
    delete kept;
    ZoomFitToWindow();
}

void CPapersetView::OnUpdateDevAutoTest(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSwitchOn("FixDB"));
}

// ---------------------------------------------------------------------------------------------
// Make Stamps

void CPapersetView::OnDevMakeStamps()
{
    CString folder = g_artworkDir + "\\backgrnd\\";
    // The names first: each save replaces its file, which must not show up in the search again.
    std::vector<CString> names;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(folder + "*.jp*", &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    for (const CString& name : names)
        MakeStamp(folder + name);
    CString text;
    text.Format("Added stamps to %d files", int(names.size()));
    AfxMessageBox(text, MB_OK);
}

void CPapersetView::OnUpdateDevMakeStamps(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSwitchOn("SaveStamp"));
}

BOOL CPapersetView::MakeStamp(const CString& fileName)
{
    std::vector<unsigned char> bitmap(LEAD_BITMAP_HANDLE_SIZE);
    LeadInitBitmap(bitmap.data(), 0, 0, 0);
    LEADFILEINFO info = {};
    int result = LeadFileInfo(fileName, &info);
    if (result == LEAD_SUCCESS)
        result = LeadLoadBitmap(fileName, bitmap.data(), info.bitsPerPixel, LEAD_ORDER_BGR);
    // A picture that did not load is left alone: saving would put an empty one in its place.
    if (result == LEAD_SUCCESS)
        result = LeadSaveWithStamp(bitmap.data(), fileName, LEAD_FORMAT_JPEG, 20, 100, 100, 8,
                                   LEAD_SAVE_STAMP);
    LeadFreeBitmap(bitmap.data());
    CString text;
    text.Format("%s ----> %s with stamp.", static_cast<const char*>(fileName),
                static_cast<const char*>(fileName));
    if (result == LEAD_SUCCESS)
    {
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->SetDocumentTitle(text);
        return TRUE;
    }
    AfxMessageBox(text + "File save failed!!!!!", MB_OK);
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Edit Paper Style and Add Template around their dialogs

CPaperStyle* CPapersetView::BeginPaperStyleEdit(CPaperStyleDatabase& styles, CPaperStyle*& entry,
                                                CString& vendor)
{
    entry = nullptr;
    CProject* page = GetCurrentProjectPage();
    CPaperStyle* pageStyle = page ? page->GetPaperStyle() : nullptr;
    if (!pageStyle)
        return nullptr;
    SwitchBars(7);
    vendor = pageStyle->Source;
    if (!styles.LoadPaperStyles(vendor, m_pProject->GetRuntimeClass()))
        return nullptr;
    for (int i = 0; i < styles.m_paperStyleCount; ++i)
    {
        CPaperStyle* style = styles.GetPaperStyle(i);
        if (style && style->Path1 == pageStyle->Path1 && style->ProjectType == pageStyle->ProjectType)
            entry = style;
    }
    if (!entry)
        return nullptr;
    CPaperStyle* edited = new CPaperStyle(*entry);
    if (m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject)))
    {
        CDoubleRect* margins[] = {&edited->mg1, &edited->mg2, &edited->mg3};
        for (int i = 0; i < m_pProject->GetPageCount() && i < 3; ++i)
            if (m_pProject->HasPage(i))
                *margins[i] = m_pProject->GetPage(i)->GetMargins();
    }
    else
    {
        edited->mg1 = page->GetMargins();
    }
    return edited;
}

void CPapersetView::EndPaperStyleEdit(CPaperStyleDatabase& styles, CPaperStyle* entry,
                                      CPaperStyle* edited, const CString& vendor)
{
    // The database keeps the values as they were edited; the project's pages take their own
    // copies, adjusted for envelope and card, which never reach the database.
    entry->Copy(*edited);
    edited->Source = vendor;
    m_pProject->SetPaperStyle(edited);
    delete edited;
    styles.SavePaperStyles(g_programDir + "\\" + vendor);
    RefreshView();
}

BOOL CPapersetView::AddProjectAsTemplate()
{
    if (!m_pProject)
        return FALSE;
    CProject* copy = static_cast<CProject*>(m_pProject->Clone());
    // A template carries no paper: it takes the user's when it is chosen.
    copy->AttachPaperStyle(nullptr);
    copy->SetMargins(CDoubleRect(0, 0, 0, 0));
    CTemplateDatabase templates;
    // Only a stored template answers for the changes; a refused name or a failed save leaves
    // the project changed, so that closing still asks about it.
    if (!templates.AddTemplate(copy))
        return FALSE;
    ClearModified();
    return TRUE;
}

void CPapersetView::OnDevAddTemplate()
{
    AddProjectAsTemplate();
}

void CPapersetView::OnUpdateDevAddTemplate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanAddTemplate());
}

BOOL CPapersetView::CanAddTemplate()
{
    CProject* page = GetCurrentProjectPage();
    return IsSwitchOn("VekTemplates") && page && !page->IsKindOf(RUNTIME_CLASS(CFaxProject)) &&
           !page->IsKindOf(RUNTIME_CLASS(CEnvelopeProject));
}

BOOL CPapersetView::CanEditPaperStyle()
{
    return CanAddTemplate() && GetCurrentProjectPage()->GetPaperStyle() != nullptr;
}
