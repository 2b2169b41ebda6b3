// Ellipse, rectangle, triangle, line and blank-line drawables.
#pragma once

#include "drawable.h"

class CShape : public CDrawable {
    DECLARE_DYNAMIC(CShape)
public:
    CShape() = default;
    CShape(const CShape& other) : CDrawable(other) {}
    ~CShape() override = default;

    void Serialize(CArchive& ar) override;
    CDrawable* Edit(CModelHost* host, BOOL start) override;
    virtual CShape* Assign(const CShape* other);

protected:
    // The rounded content rectangle and its centre (floor of the halves).
    void GetShapeFrame(CRect& r, CPoint& centre);
};

class CCircle : public CShape {
    DECLARE_SERIAL(CCircle)
public:
    CCircle() = default;
    CCircle(const CCircle& other) : CShape(other) {}
    ~CCircle() override = default;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
};

class CRectangle : public CShape {
    DECLARE_SERIAL(CRectangle)
public:
    CRectangle() = default;
    CRectangle(const CRectangle& other) : CShape(other) {}
    ~CRectangle() override = default;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
};

class CTriangle : public CShape {
    DECLARE_SERIAL(CTriangle)
public:
    CTriangle() = default;
    CTriangle(const CTriangle& other) : CShape(other) {}
    ~CTriangle() override = default;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
};

class CLine : public CShape {
    DECLARE_SERIAL(CLine)
public:
    CLine() = default;
    CLine(const CLine& other) : CShape(other) {}
    ~CLine() override = default;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
    CDrawable* HitTest(CPoint point) override;
    CDoubleRect GetExtent(int hint) override;
};

class CBlanks : public CShape {
    DECLARE_SERIAL(CBlanks)
public:
    CBlanks() = default;
    CBlanks(const CBlanks& other) : CShape(other), m_lineCount(other.m_lineCount) {}
    ~CBlanks() override = default;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;

    LONG m_lineCount = 1;
};
