// Shaped text: the glyph outlines of a text stretched between two curves.
#pragma once

#include <vector>

#include "text_object.h"

struct CEnvelopePath {
    POINT* points = nullptr;  // owned
    int count = 0;
};

const int BUILT_IN_HEADLINE_SHAPES = 18;
// Writes the built-in shape rows and "Count" into section "Headlines".
void WriteBuiltInHeadlineShapes();
// A built-in row as it is written there ("Head0;kind;values..."); "" past the last one. Read
// without a profile: the build draws each shape's picture from it.
const char* GetBuiltInHeadlineShape(int index);
// The position after the next ';' (or the end of the text).
const char* SkipField(const char* text);

class CHeadline : public CText {
    DECLARE_SERIAL(CHeadline)
public:
    CHeadline();
    CHeadline(const CHeadline& other);
    ~CHeadline() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
    CDoubleRect GetExtent(int hint) override;

    void LoadShape(int index);
    // The shape of a row as it reads in section "Headlines": name, kind, values, margins.
    void LoadShapeRow(const char* row);
    int FindShapeIndex();
    void BuildEnvelope(CDC* dc);
    BOOL WarpText(CDC* dc, const CEnvelopePath& top, const CEnvelopePath& bottom);

    CDoublePoint GetTopLine() const { return m_topLine; }
    void SetTopLine(const CDoublePoint& p) { m_topLine = p; }
    CDoublePoint GetBottomLine() const { return m_bottomLine; }
    void SetBottomLine(const CDoublePoint& p) { m_bottomLine = p; }
    void GetShapeParams(double params[5]) const;
    void SetShapeParams(const double params[5]);
    LONG GetShapeKind() const { return m_shapeKind; }
    void SetShapeKind(LONG kind) { m_shapeKind = kind; }
    void CopyShape(const CHeadline* other);
    CDoublePoint GetTopStart() const;
    CDoublePoint GetTopEnd() const;
    CDoublePoint GetTopMiddle() const;
    CDoublePoint GetBottomStart() const;
    CDoublePoint GetBottomEnd() const;
    CDoublePoint GetBottomMiddle() const;
    BOOL GetOutlineOnly() const { return m_outlineOnly; }
    void SetOutlineOnly(BOOL on) { m_outlineOnly = on; }
    BOOL GetShowGuides() const { return m_showGuides; }
    void SetShowGuides(BOOL on) { m_showGuides = on; }

    CEnvelopePath m_topPath;
    CEnvelopePath m_bottomPath;
    CDoublePoint m_topLine;
    CDoublePoint m_bottomLine;
    double m_param1;
    double m_param2;
    double m_param3;
    double m_param4;
    double m_param5;
    DWORD m_outlineOnly;
    DWORD m_showGuides;
    LONG m_shapeKind;

private:
    CHeadline& operator=(const CHeadline&) = delete;
};

// Samples one curve of an envelope (for tests and the preview).
void SampleEnvelopeCurve(const CDoubleRect& r, int samples, int form, BOOL middleThird, BOOL top,
                         double start, double stop, double param1, double param2, double angle,
                         std::vector<POINT>& out);
// Densifies a sampled path with LineDDA; an empty result when more than 64000 pixels are needed.
void DensifyPath(const std::vector<POINT>& samples, std::vector<POINT>& out);
