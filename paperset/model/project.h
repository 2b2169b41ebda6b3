// One project of one type: a page container with its own copy of a paper style, the
// paper's background picture as its attached object, and the operations through which
// the editor asks about pages, printing and default contents.
#pragma once

#include "container.h"
#include "filename.h"

class CPaperStyle;

#ifndef DMPAPER_LETTER
#define DMPAPER_LETTER 1
#endif
#ifndef DMPAPER_ENV_10
#define DMPAPER_ENV_10 20
#endif
#ifndef DMORIENT_PORTRAIT
#define DMORIENT_PORTRAIT 1
#endif
#ifndef DMORIENT_LANDSCAPE
#define DMORIENT_LANDSCAPE 2
#endif

// The card sheet grid handed to CreatePrintProject (only the business card uses it).
struct CardGrid {
    LONG rows = 1;
    LONG columns = 1;
    double horizontalSpacing = 0.0;
    double verticalSpacing = 0.0;
};

class CProject : public CContainer {
    DECLARE_SERIAL(CProject)
public:
    CProject();
    // Children cloned, name copied, the source's style attached anew, the margins kept.
    CProject(const CProject& source);
    ~CProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawClipped(CDrawContext* context, const CRect& clip) override;
    void Draw(CDrawContext* context) override;
    CDoubleRect GetPageRect() override;
    BOOL IsProject() override;
    void UpdateOutput() override;

    virtual CString GetTypeName();
    // A new project, owned by the caller, printed in place of this one.
    virtual CProject* CreatePrintProject(const CardGrid& grid);
    virtual CProject* GetCurrentPage();
    virtual void SetCurrentPage(CProject* page);
    virtual void CreateDefaultContents();
    virtual void SetPaperStyle(const CPaperStyle* style);
    virtual BOOL GoToPage(int index, BOOL redraw);
    virtual int GetPageCount();
    virtual int GetCurrentPageIndex();
    virtual BOOL HasPages();
    virtual BOOL RemovePage(CProject* page);
    virtual BOOL AddPage(CProject* page);
    virtual BOOL HasPage(int index);
    virtual CProject* GetPage(int index);
    virtual BOOL CanChangeTemplate();
    virtual int GetPrinterPaperSize();
    virtual int GetPrinterOrientation();

    // The one place a project takes a paper style (a copy; null removes style and picture).
    void AttachPaperStyle(const CPaperStyle* style);
    CPaperStyle* GetPaperStyle() const { return m_paperStyle; }
    CString GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }

    CString m_name;
    CPaperStyle* m_paperStyle;
    CProject* m_currentPage;

protected:
    // Whether the current page is one of the project's own pages rather than itself.
    virtual BOOL KeepsPages() const { return FALSE; }
    // Takes over a page reference read after the current page: a new page, or the current
    // page read before as a new object. Anything else is a damaged archive.
    void ClaimLoadedPage(CArchive& ar, CObject* page);
    // After the pages were read: the current page read as a new object must be one of them.
    void CheckLoadedCurrentPage(CArchive& ar);

    // The current page while it is read and before a page slot takes it over.
    CObject* m_loadingCurrentPage;
};

// The variant of a background picture for a page class: ".jp1"/".wm1" for envelopes,
// ".jp2"/".wm2" for business cards, the picture itself otherwise; with `check`, a missing
// variant gives the program folder's stand-in picture.
CFilename MakeBackgroundFileName(const CRuntimeClass* pageClass, const char* picture, BOOL check);

// Reads a project file's one object reference; throws CArchiveException or CFileException
// when the file is damaged or its root is not a project. The result belongs to the caller.
CProject* ReadProjectArchive(CArchive& ar);
// Loads a project file; null after message 5010 (with the path relative to the program
// folder) when it cannot be read.
CProject* LoadProjectFile(const char* path);
// Writes a project file through a temporary file renamed over `path`; FALSE after message
// 5011 when it cannot be written (the previous file then stays as it was).
BOOL SaveProjectFile(CProject* project, const char* path);

// Makes sure every persistent class of the document model is registered for loading by name.
void RegisterModelClasses();
