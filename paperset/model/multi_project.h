// Projects of any number of pages, each a project of its own, one shown at a time; web
// sites annotate their pages with the page number and type.
#pragma once

#include "project.h"

class CMultiProject : public CProject {
    DECLARE_SERIAL(CMultiProject)
public:
    CMultiProject();
    CMultiProject(const CMultiProject& source);
    ~CMultiProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void Refit(int flag) override;
    CString GetTypeName() override;
    CProject* GetCurrentPage() override;
    void SetCurrentPage(CProject* page) override;
    void CreateDefaultContents() override;
    void SetPaperStyle(const CPaperStyle* style) override;
    BOOL GoToPage(int index, BOOL redraw) override;
    // Asks first; deletes the page on OK and shows the page that followed it.
    BOOL RemovePage(CProject* page) override;
    // Appends a clone of the page (the caller keeps the page) and shows it.
    BOOL AddPage(CProject* page) override;
    int GetPageCount() override;
    int GetCurrentPageIndex() override;
    BOOL HasPages() override;
    BOOL HasPage(int index) override;
    CProject* GetPage(int index) override;

    LONG m_pageCount;
    CObArray m_pages;

protected:
    BOOL KeepsPages() const override { return TRUE; }
    int IndexOf(const CProject* page) const;
};

class CWebSiteProject : public CMultiProject {
    DECLARE_SERIAL(CWebSiteProject)
public:
    CWebSiteProject() {}
    CWebSiteProject(const CWebSiteProject& source) : CMultiProject(source) {}
    ~CWebSiteProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;

    // Replaces the current page's annotations with its number and its type.
    void AnnotateCurrentPage();
};
