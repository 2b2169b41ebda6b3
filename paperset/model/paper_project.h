// The letterhead set: letterhead, envelope, business card and fax cover sharing one paper
// style, one shown at a time, the personal fields carried between them through "Temp".
#pragma once

#include "project.h"

class CBusinessCardProject;
class CFaxProject;

class CLetterProject : public CProject {
    DECLARE_SERIAL(CLetterProject)
public:
    CLetterProject() {}
    CLetterProject(const CLetterProject& other) : CProject(other) {}
    ~CLetterProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
};

class CEnvelopeProject : public CProject {
    DECLARE_SERIAL(CEnvelopeProject)
public:
    CEnvelopeProject() {}
    CEnvelopeProject(const CEnvelopeProject& other) : CProject(other) {}
    // The envelope page made from a letterhead.
    explicit CEnvelopeProject(const CProject& letterhead);
    ~CEnvelopeProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    int GetPrinterPaperSize() override;
    int GetPrinterOrientation() override;
};

enum PaperSetPage {
    PAPER_PAGE_LETTERHEAD = 0,
    PAPER_PAGE_ENVELOPE = 1,
    PAPER_PAGE_BUSINESS_CARD = 2,
    PAPER_PAGE_FAX = 3,
};

class CPaperProject : public CProject {
    DECLARE_SERIAL(CPaperProject)
public:
    CPaperProject();
    CPaperProject(const CPaperProject& source);
    ~CPaperProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void Refit(int flag) override;
    CString GetTypeName() override;
    CProject* GetCurrentPage() override;
    void SetCurrentPage(CProject* page) override;
    void CreateDefaultContents() override;
    void SetPaperStyle(const CPaperStyle* style) override;
    BOOL GoToPage(int index, BOOL redraw) override;
    int GetPageCount() override;
    int GetCurrentPageIndex() override;
    BOOL HasPages() override;
    BOOL AddPage(CProject* page) override;
    BOOL HasPage(int index) override;
    CProject* GetPage(int index) override;

    // Makes the current page (the business card for the letterhead) anew from the letterhead.
    void RebuildCurrentPage();
    // Takes ownership of the letterhead (the set's first page; made current).
    void SetLetterhead(CLetterProject* letterhead);

    CLetterProject* m_letterhead;
    CFaxProject* m_fax;
    CEnvelopeProject* m_envelope;
    CBusinessCardProject* m_businessCard;

protected:
    BOOL KeepsPages() const override { return TRUE; }
};

// Centres every object of the page but the page itself on `rect` (groups and their contents
// included).
void CenterObjectsOnPage(CProject* page, const CDoubleRect& rect);
