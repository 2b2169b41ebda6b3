// The template databases: one file of template projects per project type in the program
// folder, read into a 500-slot array while in use, saved behind a backup copy.
#pragma once

#include "paper_style_db.h"
#include "project.h"

// The database file of a project class ("Ppsetry.tpl" ... "WebSites.tpl").
CString GetTemplateFileName(const CRuntimeClass* projectClass);

// A new file object opened with the flags, owned by the caller; null when it cannot be opened
// (the reason then in *error when given).
CFile* OpenProjectFile(const char* fileName, UINT openFlags, CFileException* error);

void RestoreArrowCursor();

class CTemplateDatabase {
public:
    explicit CTemplateDatabase(CDatabaseUi* ui = nullptr);
    ~CTemplateDatabase();

    // Empties the array, then reads the class's database; its full path, or "" when it is
    // missing (after its message and the request to close the main window) or damaged
    // (after message 5010, the array left empty).
    CString LoadTemplates(const CRuntimeClass* projectClass);
    // FALSE after message 5011 when the file could not be written.
    BOOL SaveTemplates(const CString& path);
    void ClearTemplates();
    // Takes ownership of the project: stored under the name the user confirms in its class's
    // database (replacing a template of that name when the user agrees), or freed. TRUE when
    // the database was saved with it.
    BOOL AddTemplate(CProject* project);
    CProject* GetTemplate(int index) const;

    CObArray m_templateArray;
    int m_templateCount;

private:
    CDatabaseUi* Ui() const { return m_ui ? m_ui : GetModelUi(); }

    CDatabaseUi* m_ui;
};
