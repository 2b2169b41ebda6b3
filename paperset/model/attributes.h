// Border, shadow and shading records every drawable carries by value.
#pragma once

#include "geometry.h"

enum {
    EDGE_STYLE_NONE = 255,
    BORDER_COLOR_COUNT = 17,
    EDGE_STYLE_COUNT = 11,
};

// Index into the border colour table -> colour.
COLORREF GetBorderColor(int index);
// Width in points of an edge style (0 for none or an unknown style).
double GetEdgeStyleWidth(int style);
BOOL IsSolidEdgeStyle(int style);   // 0-5
BOOL IsDoubleEdgeStyle(int style);  // 6-8

class CBorder : public CObject {
    DECLARE_SERIAL(CBorder)
public:
    CBorder();
    CBorder(const CBorder& o);
    CBorder& operator=(const CBorder& o);
    bool operator==(const CBorder& o) const;

    void SetEdgeStyles(BYTE left, BYTE top, BYTE right, BYTE bottom);
    void SetEdgeColors(BYTE left, BYTE top, BYTE right, BYTE bottom);
    void GetEdgeStyles(BYTE& left, BYTE& top, BYTE& right, BYTE& bottom) const;
    void GetEdgeColors(BYTE& left, BYTE& top, BYTE& right, BYTE& bottom) const;

    void Serialize(CArchive& ar) override;

    DWORD m_edgeStyles;   // bits 24-31 left, 16-23 top, 8-15 right, 0-7 bottom
    DWORD m_edgeColors;
    DWORD m_reserved1;
    DWORD m_dropEdge;
    DWORD m_reserved2;
};

class CShadow : public CObject {
    DECLARE_SERIAL(CShadow)
public:
    CShadow();
    CShadow(const CShadow& o);
    CShadow& operator=(const CShadow& o);
    bool operator==(const CShadow& o) const;

    void SetDefaults();
    void Serialize(CArchive& ar) override;

    DWORD m_on;
    DWORD m_steps;
    CDoublePoint m_offset;
    double m_scale;
    DWORD m_nearColor;
    DWORD m_farColor;
};

enum ShadingKind {
    SHADING_NONE = 0,
    SHADING_SOLID = 1,
    SHADING_VERTICAL = 2,
    SHADING_RADIAL = 3,
    SHADING_CONICAL = 4,
};

class CShading : public CObject {
    DECLARE_SERIAL(CShading)
public:
    // Archive-created shadings take the fill defaults.
    CShading();
    // background true: kind 0, colour1 silver, colour2 black; false: the fill defaults.
    explicit CShading(BOOL background);
    CShading(const CShading& o);
    CShading& operator=(const CShading& o);
    bool operator==(const CShading& o) const;

    void Serialize(CArchive& ar) override;

    DWORD m_kind;
    DWORD m_color1;
    DWORD m_color2;
    double m_steps;
    BYTE m_pattern[8];
};

// Draws one edge sample of the given style (the Border page's style list).
void DrawBorderEdge(CDC* dc, int style, int colorIndex, int x1, int y1, int x2, int y2,
                    BOOL horizontal, double factor);
