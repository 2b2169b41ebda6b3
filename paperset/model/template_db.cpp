#include "template_db.h"

#include "business_card_project.h"
#include "paper_project.h"
#include "project_types.h"
#include "paperset/resources/string_table.h"

#include <memory>

CString GetTemplateFileName(const CRuntimeClass* projectClass)
{
    const char* word = "WebSites";
    if (projectClass == RUNTIME_CLASS(CPaperProject))
        word = "Ppsetry";
    else if (projectClass == RUNTIME_CLASS(CBusinessCardProject))
        word = "Buscards";
    else if (projectClass == RUNTIME_CLASS(CSignProject))
        word = "Signs";
    else if (projectClass == RUNTIME_CLASS(CAwardProject))
        word = "Certifs";
    else if (projectClass == RUNTIME_CLASS(CLogoProject))
        word = "Logos";
    return CString(word) + ".tpl";
}

CFile* OpenProjectFile(const char* fileName, UINT openFlags, CFileException* error)
{
    CFile* file = new CFile();
    if (!file->Open(fileName, openFlags, error))
    {
        delete file;
        return nullptr;
    }
    return file;
}

void RestoreArrowCursor()
{
    SetCursor(LoadCursorA(NULL, IDC_ARROW));
}

namespace
{

CString FormatFileMessage(UINT id, const CString& path)
{
    CString text;
    text.Format(PapersetString(id).c_str(), "template database", static_cast<const char*>(path));
    return text;
}

} // namespace

CTemplateDatabase::CTemplateDatabase(CDatabaseUi* ui) : m_templateCount(0), m_ui(ui)
{
    m_templateArray.SetSize(DATABASE_SLOT_COUNT, DATABASE_SLOT_COUNT);
}

CTemplateDatabase::~CTemplateDatabase()
{
    for (int i = 0; i < m_templateCount; ++i)
        delete m_templateArray.GetAt(i);
}

CString CTemplateDatabase::LoadTemplates(const CRuntimeClass* projectClass)
{
    RegisterModelClasses();
    ClearTemplates();
    CString path = g_programDir + "\\" + GetTemplateFileName(projectClass);
    if (!IsExistingFile(path))
    {
        CString text;
        text.Format("Template file: %s not found --> Quiting!!!!", static_cast<const char*>(path));
        Ui()->ShowMessage(text, MB_ICONINFORMATION);
        Ui()->CloseMainWindow();
        return CString();
    }
    Ui()->BeginWaitCursor();
    std::vector<CObject*> templates;
    if (!LoadDatabaseFile(path, RUNTIME_CLASS(CProject), templates))
    {
        Ui()->EndWaitCursor();
        Ui()->ShowMessage(FormatFileMessage(5010, path), MB_ICONEXCLAMATION);
        return CString();
    }
    for (std::size_t i = 0; i < templates.size(); ++i)
        m_templateArray.SetAt(int(i), templates[i]);
    m_templateCount = int(templates.size());
    Ui()->EndWaitCursor();
    return path;
}

BOOL CTemplateDatabase::SaveTemplates(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    std::vector<CObject*> templates;
    for (int i = 0; i < m_templateCount; ++i)
        templates.push_back(m_templateArray.GetAt(i));
    for (int i = m_templateCount; i < m_templateArray.GetSize(); ++i)
        m_templateArray.SetAt(i, nullptr);
    Ui()->BeginWaitCursor();
    BOOL ok = TRUE;
    try
    {
        SaveDatabaseFile(path, templates);
    }
    catch (CException* e)
    {
        e->Delete();
        ok = FALSE;
    }
    Ui()->EndWaitCursor();
    if (!ok)
        Ui()->ShowMessage(FormatFileMessage(5011, path), MB_ICONEXCLAMATION);
    return ok;
}

void CTemplateDatabase::ClearTemplates()
{
    SetCursor(LoadCursorA(NULL, IDC_WAIT));
    for (int i = 0; i < m_templateCount; ++i)
    {
        delete m_templateArray.GetAt(i);
        m_templateArray.SetAt(i, nullptr);
    }
    m_templateCount = 0;
    RestoreArrowCursor();
}

CProject* CTemplateDatabase::GetTemplate(int index) const
{
    if (index < 0 || index >= m_templateCount)
        return nullptr;
    return static_cast<CProject*>(m_templateArray.GetAt(index));
}

BOOL CTemplateDatabase::AddTemplate(CProject* project)
{
    std::unique_ptr<CProject> owned(project);
    if (!project)
        return FALSE;
    CString name = project->GetName();
    if (!Ui()->AskTemplateName(name))
        return FALSE;
    CString path = LoadTemplates(project->GetRuntimeClass());
    if (path.IsEmpty())
        return FALSE; // nothing read, so nothing may be written over the database
    int position = m_templateCount;
    for (int i = 0; i < m_templateCount; ++i)
    {
        CProject* existing = GetTemplate(i);
        if (!existing || existing->GetName() != name)
            continue;
        CString question;
        question.Format("Replacing Name: %s", static_cast<const char*>(name));
        if (Ui()->ShowMessage(question, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        {
            ClearTemplates();
            return FALSE;
        }
        position = i;
        break;
    }
    if (position == m_templateCount && m_templateCount >= DATABASE_SLOT_COUNT)
    {
        ClearTemplates();
        return FALSE;
    }
    project->SetName(name);
    // A template stands alone in its file; a parent it was copied with would be stored with
    // it, and such a file is refused when read.
    project->SetParent(nullptr);
    if (position < m_templateCount)
        delete m_templateArray.GetAt(position);
    m_templateArray.SetAtGrow(position, owned.release());
    if (position == m_templateCount)
        ++m_templateCount;
    BOOL saved = SaveTemplates(path);
    ClearTemplates();
    return saved;
}
