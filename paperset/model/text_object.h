// Text drawables: the field binding base, the laid-out text, and annotations.
#pragma once

#include "drawable.h"

enum TextAlignment {
    TEXT_VALIGN_TOP = 0,
    TEXT_VALIGN_BOTTOM = 1,
    TEXT_VALIGN_CENTER = 2,
    TEXT_HALIGN_LEFT = 0,
    TEXT_HALIGN_RIGHT = 1,
    TEXT_HALIGN_CENTER = 2,
    TEXT_HALIGN_JUSTIFY = 3,
};

enum { TEXT_MAX_LINES = 101 };

class CTextObject : public CDrawable {
    DECLARE_DYNAMIC(CTextObject)
public:
    CTextObject();
    CTextObject(const CTextObject& other);
    ~CTextObject() override;

    void Serialize(CArchive& ar) override;
    void LoadPersonalField(const char* section) override;
    void SavePersonalField(const char* section) override;
    void SetPersonalField(const char* section, const char* fieldName, const char* defaultText) override;

    void ClearBinding();
    const CString& GetFieldName() const { return m_fieldName; }
    const CString& GetDefaultText() const { return m_defaultText; }

    CString m_fieldName;
    CString m_defaultText;
    LONG m_maxLength;
};

// One line of a laid-out text: characters of the text it consumes (a hard break
// counts its two characters) and its width in pixels of the line context.
struct TextLineEntry {
    int consumed;
    int width;
};

// The result of breaking a text into lines (filled by BreakTextLines).
struct TextLineTable {
    int count = 0;
    TextLineEntry lines[TEXT_MAX_LINES];
};

// Breaks `text` into lines no wider than maxWidth, measuring with `measure`
// (width of a run of characters) and reporting each line's width with `lineWidth`.
// Stops at the table's size; a width of 0 or less takes one character per line.
typedef int (*TextMeasureFn)(const char* text, int length, void* argument);
void BreakTextLines(const CString& text, int maxWidth, TextMeasureFn measure, void* measureArg,
                    TextMeasureFn lineWidth, void* lineArg, TextLineTable& table);

class CText : public CTextObject {
    DECLARE_SERIAL(CText)
public:
    CText();
    CText(const CText& other);
    ~CText() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
    void CopyTypeAttributes(const CDrawable* other) override;
    void SetText(const CString& text) override;
    CString GetText() override;
    int GetVerticalAlignment() override;
    int GetHorizontalAlignment() override;
    void SetAlignment(int vertical, int horizontal) override;
    CDrawable* Edit(CModelHost* host, BOOL start) override;
    void Refit(int flag) override;
    void ScaleBy(CDoublePoint factors) override;
    CDoubleRect GetExtent(int hint) override;

    void SetFaceName(const char* name);
    void SetPointSize(int points);
    int GetPointSize() const { return m_basePointSize; }
    void SetBold(BOOL bold);
    void SetItalic(BYTE italic);
    void SetUnderline(BYTE underline);
    void SetStrikeOut(BYTE strikeOut);
    COLORREF GetTextColor() const { return m_fill.m_color1; }
    void SetTextColor(COLORREF colour) { m_fill.m_color1 = colour; }
    BOOL IsBlank() const { return m_blank != 0; }

    // Lays the text out into the content rectangle and draws it.
    void LayOutAndDraw(CDrawContext* context, const CString& text);
    // The line table of the last layout (valid after a draw; for tests and tools).
    static const TextLineTable& GetLastLineTable();

    CString m_text;
    LONG m_vAlign;
    LONG m_hAlign;
    DWORD m_blank;
    LOGFONT m_font;
    LONG m_basePointSize;

protected:
    void OnMarginMap(const CDoublePoint& factors) override;
};

class CAnnotationText : public CText {
    DECLARE_SERIAL(CAnnotationText)
public:
    CAnnotationText();
    CAnnotationText(const CAnnotationText& other);
    ~CAnnotationText() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CDrawable* HitTest(CPoint point) override;

protected:
    BOOL IsAnnotation() const override { return TRUE; }
};
