// One pre-printed paper stock: page rectangles, margins, background picture and the
// card grid, with its archive form, its defaults per project class and its one-line
// text form of the ".dat" exchange file.
#pragma once

#include "geometry.h"

enum PaperKind {
    PAPER_KIND_PAPERSET = 0,
    PAPER_KIND_AWARD = 1,
    PAPER_KIND_BUSINESS_CARD = 2,
    PAPER_KIND_SIGN = 3,
};

class CPaperStyle : public CObject {
    DECLARE_SERIAL(CPaperStyle)
public:
    CPaperStyle();
    CPaperStyle(const CPaperStyle& other);
    ~CPaperStyle() override;

    void Copy(const CPaperStyle& other);
    void Serialize(CArchive& ar) override;
    // The geometry of one project class (null: letterhead sets); the strings stay.
    void SetDefaults(const CRuntimeClass* projectClass);

    static CString FormatHeader();
    CString FormatRecord() const;
    // Never reads past the end of the line; the fields a short line lacks read as 0 or "".
    // TRUE when the line held the record's 39 fields, no more and no fewer.
    BOOL ParseRecord(const CString& line);

    CString ShortName;
    CString Path1;
    CDoubleRect ps1;
    CDoubleRect ps2;
    CDoubleRect ps3;
    CDoubleRect bs;
    CDoubleRect mg1;
    CDoubleRect mg2;
    CDoubleRect mg3;
    LONG ProjectType;
    BOOL Landscape;
    BOOL Printable;
    CString Source;
    CPoint RowCol;
    CDoublePoint Spaces;
    LONG CornerType;

private:
    CPaperStyle& operator=(const CPaperStyle&) = delete;
};
