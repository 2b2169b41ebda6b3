// The business card page, designed once at card size, and the card sheet built from it
// for printing.
#pragma once

#include "project.h"

class CBusinessCardProject : public CProject {
    DECLARE_SERIAL(CBusinessCardProject)
public:
    CBusinessCardProject() {}
    CBusinessCardProject(const CBusinessCardProject& other) : CProject(other) {}
    // The card page of a letterhead set made from its letterhead.
    explicit CBusinessCardProject(const CProject& letterhead);
    ~CBusinessCardProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    // The sheet of card copies (owned by the caller); the card itself ends at position
    // (0, 0) and scale (1, 1).
    CProject* CreatePrintProject(const CardGrid& grid) override;
    void CreateDefaultContents() override;
};

// The printed sheet of cards: built for one print run, never stored.
class CBusinessCardPrintPrj : public CProject {
    DECLARE_DYNAMIC(CBusinessCardPrintPrj)
public:
    CBusinessCardPrintPrj() {}
    ~CBusinessCardPrintPrj() override;
};

// The most rows or columns a card sheet is built with.
enum { CARD_GRID_LIMIT = 50 };
