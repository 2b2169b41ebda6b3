#include "text_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model_host.h"

IMPLEMENT_DYNAMIC(CTextObject, CDrawable)
IMPLEMENT_SERIAL(CText, CTextObject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CAnnotationText, CText, VERSIONABLE_SCHEMA | 1001)

// Font sizes come from files; a font taller than this is no text anyone can print.
static LONG ClampFontHeight(double pixels)
{
    return std::clamp(TruncToInt(pixels), -16384, 16384);
}

// ---------------------------------------------------------------------------------------------
// Field binding

CTextObject::CTextObject() : m_maxLength(-1) {}

CTextObject::CTextObject(const CTextObject& o)
    : CDrawable(o), m_fieldName(o.m_fieldName), m_defaultText(o.m_defaultText), m_maxLength(o.m_maxLength)
{
}

CTextObject::~CTextObject() = default;

void CTextObject::Serialize(CArchive& ar)
{
    CDrawable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fieldName << m_defaultText;
        return;
    }
    ar >> m_fieldName >> m_defaultText;
    // Older files called the message field "Slogon".
    if (m_fieldName == "Slogon")
        m_fieldName = "Message";
    if (m_fieldName == "Message" && m_defaultText == "Slogon")
        m_defaultText = "Message";
    m_maxLength = m_fieldName.IsEmpty() ? -1 : 30;
    if (m_fieldName == "Message" || m_fieldName == "EMail")
        m_maxLength = 80;
    else if (m_fieldName == "Address")
        m_maxLength = 120;
}

void CTextObject::LoadPersonalField(const char* section)
{
    if (!m_fieldName.IsEmpty())
        SetText(GetProfileText(section, m_fieldName, m_defaultText));
}

void CTextObject::SavePersonalField(const char* section)
{
    if (!m_fieldName.IsEmpty())
        WriteProfileText(section, m_fieldName, GetText());
}

void CTextObject::SetPersonalField(const char* section, const char* fieldName, const char* defaultText)
{
    m_fieldName = fieldName;
    m_defaultText = defaultText;
    LoadPersonalField(section);
}

void CTextObject::ClearBinding()
{
    m_fieldName.Empty();
    m_defaultText.Empty();
    m_maxLength = -1;
}

// ---------------------------------------------------------------------------------------------
// Line breaking

// Length in bytes of the character at `pos` (a whole UTF-8 sequence when the bytes form one).
static int NextCharLength(const CString& text, int pos)
{
    const unsigned char* s = (const unsigned char*)(const char*)text;
    int n = text.GetLength();
    int need = s[pos] >= 0xF0 ? 3 : s[pos] >= 0xE0 ? 2 : s[pos] >= 0xC0 ? 1 : 0;
    if (need == 0 || pos + need >= n)
        return 1;
    for (int i = 1; i <= need; ++i)
        if ((s[pos + i] & 0xC0) != 0x80)
            return 1;
    return need + 1;
}

// Length in bytes of the character that ends just before `end` (end > start).
static int PrevCharLength(const CString& text, int start, int end)
{
    const unsigned char* s = (const unsigned char*)(const char*)text;
    int i = end - 1;
    while (i > start && (s[i] & 0xC0) == 0x80 && end - i < 4)
        --i;
    if (i < end - 1 && NextCharLength(text, i) == end - i)
        return end - i;
    return 1;
}

void BreakTextLines(const CString& text, int maxWidth, TextMeasureFn measure, void* measureArg,
                    TextMeasureFn lineWidth, void* lineArg, TextLineTable& table)
{
    table.count = 0;
    const char* s = text;
    const int n = text.GetLength();
    int consumed = 0;  // start of the line being built
    int length = 0;    // bytes of the line being built
    auto add = [&](int bytes, int widthBytes) {
        table.lines[table.count].consumed = bytes;
        table.lines[table.count].width = lineWidth(s + consumed, widthBytes, lineArg);
        ++table.count;
        consumed += bytes;
        length = 0;
    };
    while (consumed + length < n && table.count < TEXT_MAX_LINES) {
        const int restAt = consumed + length;
        if (s[restAt] == '\r') {
            add(std::min(length + 2, n - consumed), length);
            continue;
        }
        int width = measure(s + consumed, length, measureArg);
        if (width < maxWidth) {
            length += NextCharLength(text, restAt);
            if (consumed + length >= n && measure(s + consumed, length, measureArg) > maxWidth) {
                length -= PrevCharLength(text, consumed, consumed + length);
                maxWidth = width;
            }
            continue;
        }
        if (length == 0) {
            // Nothing fits a box this narrow: one character per line keeps the layout moving.
            add(NextCharLength(text, restAt), NextCharLength(text, restAt));
            continue;
        }
        length -= PrevCharLength(text, consumed, consumed + length);
        while (consumed + length < n && s[consumed + length] == ' ')
            ++length;
        int lastSpace = -1;
        for (int i = length - 1; i >= 0; --i) {
            if (s[consumed + i] == ' ') {
                lastSpace = i;
                break;
            }
        }
        if (lastSpace >= 0) {
            add(lastSpace + 1, lastSpace + 1);
        } else {
            // One word wider than the box ends the text there.
            add(length, length);
            return;
        }
    }
    if (length > 0 && table.count < TEXT_MAX_LINES)
        add(length, length);
}

// ---------------------------------------------------------------------------------------------
// CText

static BOOL IsBlankText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ')
            return FALSE;
    return TRUE;
}

static void CopyFaceName(LOGFONT& font, const char* name)
{
    memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    if (name != nullptr)
        strncpy(font.lfFaceName, name, 31);
}

CText::CText() : m_vAlign(TEXT_VALIGN_CENTER), m_hAlign(TEXT_HALIGN_CENTER), m_blank(1), m_basePointSize(20)
{
    memset(&m_font, 0, sizeof(m_font));
    m_font.lfHeight = 20;
    m_font.lfWeight = 400;
    m_font.lfOutPrecision = 3;
    m_font.lfClipPrecision = 2;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 2;
    CopyFaceName(m_font, "Arial");
}

CText::CText(const CText& o)
    : CTextObject(o), m_text(o.m_text), m_vAlign(o.m_vAlign), m_hAlign(o.m_hAlign), m_blank(o.m_blank),
      m_font(o.m_font), m_basePointSize(o.m_basePointSize)
{
}

CText::~CText() = default;

CDrawable* CText::Clone() const { return new CText(*this); }

void CText::Serialize(CArchive& ar)
{
    CTextObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_text;
        ar << (DWORD)m_vAlign << (DWORD)m_hAlign;
        ar << (BYTE)0 << (BYTE)0 << (BYTE)m_blank;
        ar << (DWORD)m_font.lfEscapement << (DWORD)m_font.lfOrientation << (DWORD)m_font.lfWeight;
        ar << (BYTE)m_font.lfItalic << (BYTE)m_font.lfPitchAndFamily;
        ar << CString(m_font.lfFaceName);
        ar << (DWORD)m_font.lfHeight << (DWORD)m_font.lfWidth;
        ar << (BYTE)m_font.lfUnderline << (BYTE)m_font.lfStrikeOut << (BYTE)m_font.lfCharSet;
        ar << (BYTE)m_font.lfOutPrecision << (BYTE)m_font.lfClipPrecision << (BYTE)m_font.lfQuality;
        ar << (DWORD)m_basePointSize;
        return;
    }
    DWORD v = 0, h = 0, escapement = 0, orientation = 0, weight = 0, height = 0, width = 0, base = 0;
    BYTE zero1 = 0, zero2 = 0, blank = 0, italic = 0, pitch = 0;
    BYTE underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0, clipPrecision = 0, quality = 0;
    CString face;
    ar >> m_text;
    ar >> v >> h;
    ar >> zero1 >> zero2 >> blank;
    ar >> escapement >> orientation >> weight;
    ar >> italic >> pitch;
    ar >> face;
    ar >> height >> width;
    ar >> underline >> strikeOut >> charSet >> outPrecision >> clipPrecision >> quality;
    ar >> base;
    m_vAlign = (LONG)v;
    m_hAlign = (LONG)h;
    m_blank = blank;
    m_font.lfEscapement = (LONG)escapement;
    m_font.lfOrientation = (LONG)orientation;
    m_font.lfWeight = (LONG)weight;
    m_font.lfItalic = italic;
    m_font.lfPitchAndFamily = pitch;
    CopyFaceName(m_font, face);
    m_font.lfHeight = (LONG)height;
    m_font.lfWidth = (LONG)width;
    m_font.lfUnderline = underline;
    m_font.lfStrikeOut = strikeOut;
    m_font.lfCharSet = charSet;
    m_font.lfOutPrecision = outPrecision;
    m_font.lfClipPrecision = clipPrecision;
    m_font.lfQuality = quality;
    m_basePointSize = (LONG)base;
    if (m_fieldName == "Message" && m_text == "Slogon")
        m_text = "Message";
}

void CText::SetText(const CString& text)
{
    m_text = text;
    m_blank = IsBlankText(m_text) ? 1 : 0;
}

CString CText::GetText() { return m_text; }
int CText::GetVerticalAlignment() { return m_vAlign; }
int CText::GetHorizontalAlignment() { return m_hAlign; }

void CText::SetAlignment(int vertical, int horizontal)
{
    m_vAlign = vertical;
    m_hAlign = horizontal;
}

void CText::SetFaceName(const char* name) { CopyFaceName(m_font, name); }

void CText::SetPointSize(int points)
{
    m_basePointSize = points;
    m_font.lfHeight = points;
}

void CText::SetBold(BOOL bold) { m_font.lfWeight = bold ? 700 : 400; }
void CText::SetItalic(BYTE italic) { m_font.lfItalic = italic; }
void CText::SetUnderline(BYTE underline) { m_font.lfUnderline = underline; }
void CText::SetStrikeOut(BYTE strikeOut) { m_font.lfStrikeOut = strikeOut; }

void CText::CopyTypeAttributes(const CDrawable* other)
{
    if (other == nullptr || other == this || !other->IsKindOf(RUNTIME_CLASS(CText)))
        return;
    CText* o = const_cast<CText*>(static_cast<const CText*>(other));
    m_fill.m_color1 = o->m_fill.m_color1;
    SetAlignment(o->GetVerticalAlignment(), o->GetHorizontalAlignment());
    const LOGFONT& f = o->m_font;
    m_font.lfEscapement = f.lfEscapement;
    m_font.lfOrientation = f.lfOrientation;
    m_font.lfWeight = f.lfWeight;
    m_font.lfItalic = f.lfItalic;
    m_font.lfUnderline = f.lfUnderline;
    m_font.lfStrikeOut = f.lfStrikeOut;
    m_font.lfPitchAndFamily = f.lfPitchAndFamily;
    CopyFaceName(m_font, f.lfFaceName);
    m_font.lfHeight = f.lfHeight;
    m_font.lfWidth = f.lfWidth;
    m_font.lfCharSet = f.lfCharSet;
    m_font.lfOutPrecision = f.lfOutPrecision;
    m_font.lfClipPrecision = f.lfClipPrecision;
    m_font.lfQuality = f.lfQuality;
}

void CText::ScaleBy(CDoublePoint factors)
{
    CDrawable::ScaleBy(factors);
    m_font.lfHeight = std::max(4, RoundHalfUp(m_basePointSize * factors.y));
}

void CText::OnMarginMap(const CDoublePoint& factors)
{
    m_font.lfHeight = (LONG)TruncToInt(m_basePointSize * factors.y);
}

CDrawable* CText::Edit(CModelHost* host, BOOL start)
{
    if (!start)
        return this;
    if (host == nullptr)
        host = GetModelHost();
    if (host != nullptr)
        host->EditText(this);
    return nullptr;
}

static BOOL IsWideAddress(const CString& fieldName, const CDoubleRect& bounds)
{
    return fieldName == "Address"
        && bounds.Width() > GetProfileValue("Debug", "AddressWidth", 35) / 10.0;
}

CDoubleRect CText::GetExtent(int hint)
{
    (void)hint;
    if (m_blank)
        return m_bounds;
    if (IsWideAddress(m_fieldName, m_bounds))
        return m_bounds;
    if (GetProfileValue("Debug", "VekFitTo", 0) != 0)
        MessageBeep(0);
    m_vAlign = TEXT_VALIGN_TOP;
    CDrawable* project = GetProject();
    CDoublePoint s(1.0, 1.0);
    CDoubleRect page;
    if (project != nullptr) {
        s = project->GetMarginScale();
        page = project->GetPageRect();
    }
    if (page.Width() == 0.0 || page.Height() == 0.0)
        page = CDoubleRect(0, 0, 8.5, 11.0);  // no paper: a letter page limits the width
    double z = HostReduction();
    int ppi = HostScreenResolution().cy;
    HFONT font = CreateFontA(-ClampFontHeight(m_basePointSize * ppi * z / 72.0 * s.y + 0.5),
                             std::clamp<LONG>(m_font.lfWidth, -16384, 16384), 0, 0,
                             m_font.lfWeight, m_font.lfItalic, m_font.lfUnderline, m_font.lfStrikeOut,
                             m_font.lfCharSet, m_font.lfOutPrecision, m_font.lfClipPrecision, m_font.lfQuality,
                             m_font.lfPitchAndFamily, m_font.lfFaceName);
    double limitW = ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, page.Width() * s.x);
    double limitH = ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, page.Height() * s.y);
    RECT limit = {0, 0, (LONG)TruncToInt(limitW), (LONG)TruncToInt(limitH)};
    CModelHost* host = GetModelHost();
    HWND window = host != nullptr ? host->GetHostWindow() : nullptr;
    HDC hdc = window != nullptr ? GetDC(window) : CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    DrawTextA(hdc, m_text, -1, &limit, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    DeleteObject(font);
    if (window != nullptr)
        ReleaseDC(window, hdc);
    else
        DeleteDC(hdc);
    double w = (limit.right - limit.left) / s.x * 1.1;
    double h = (limit.bottom - limit.top) / s.y * 1.1;
    return CDoubleRect(0, 0, ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, w),
                       ConvertLength(MEASURE_SCREEN_PIXELS, MEASURE_DOC_INCHES, h));
}

void CText::Refit(int flag)
{
    CDoublePoint p = m_offset;
    CDoubleRect r = GetExtent(flag);
    double grow = r.Width() - m_bounds.Width();
    double d = 0.0;
    if (m_hAlign == TEXT_HALIGN_RIGHT)
        d = grow;
    else if (m_hAlign == TEXT_HALIGN_CENTER || m_hAlign == TEXT_HALIGN_JUSTIFY)
        d = grow / 2;
    p.x -= d;
    SetBounds(CDoubleRect(p.x, p.y, p.x + r.Width(), p.y + r.Height()));
}

void CText::DrawShape(CDrawContext* context)
{
    if (m_blank)
        return;
    CString shown = m_text;
    if (!m_fieldName.IsEmpty() && GetProfileValue("Settings", "ShowFieldNames", 0) != 0) {
        shown = "<<" + m_fieldName;
        if (m_fieldName == "EMail")
            shown += "/Internet";
        shown += ">>";
    }
    if (IsWideAddress(m_fieldName, m_bounds)) {
        for (int i = 0; i < shown.GetLength(); ++i)
            if (shown[i] == '\r' || shown[i] == '\n')
                shown.SetAt(i, ' ');
    }
    if (!shown.IsEmpty() && !m_blank)
        LayOutAndDraw(context, shown);
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing

namespace {

// One text object is laid out at a time; BreakLines fills this and DrawLines reads it.
struct LayoutState {
    HDC measureDC = nullptr;
    HDC lineDC = nullptr;
    CDoubleRect layout;
    int maxWidth = 0;
    int linesFit = 0;
    LOGFONT font = {};
    TEXTMETRICA metrics = {};
    HFONT outputFont = nullptr;
    HGDIOBJ displacedFont = nullptr;
    TextLineTable table;
    double cosA = 1.0, sinA = 0.0, dx = 0.0, dy = 0.0;
};

LayoutState g_layout;

int MeasureRun(const char* text, int length, void* dc)
{
    SIZE size = {0, 0};
    if (length > 0)
        GetTextExtentPoint32A((HDC)dc, text, length, &size);
    return size.cx;
}

}  // namespace

const TextLineTable& CText::GetLastLineTable() { return g_layout.table; }

static void BreakLines(const CString& text, HDC dc, BOOL printing)
{
    LayoutState& L = g_layout;
    HFONT measureFont = CreateFontIndirectA(&L.font);
    HGDIOBJ previous = SelectObject(L.measureDC, measureFont);
    GetTextMetricsA(L.measureDC, &L.metrics);
    if (printing) {
        L.lineDC = L.measureDC;
    } else {
        L.lineDC = dc;
        double screenY = HostScreenResolution().cy;
        double deviceY = HostDeviceResolution().cy;
        L.font.lfHeight = -ClampFontHeight(std::floor((L.metrics.tmHeight - L.metrics.tmInternalLeading) * screenY
                                                      / deviceY * HostReduction()));
        L.outputFont = CreateFontIndirectA(&L.font);
        L.displacedFont = SelectObject(dc, L.outputFont);
    }
    L.maxWidth = TruncToInt(L.layout.Width() - 1.0);
    L.linesFit = L.metrics.tmHeight > 0 ? TruncToInt(L.layout.Height() / L.metrics.tmHeight) : 0;
    BreakTextLines(text, L.maxWidth, MeasureRun, L.measureDC, MeasureRun, L.lineDC, L.table);
    SelectObject(L.measureDC, previous);
    DeleteObject(measureFont);
}

static void DrawLines(HDC dc, const CString& text, const CDoubleRect& R, int vAlign, int hAlign)
{
    LayoutState& L = g_layout;
    const double lineHeight = L.metrics.tmHeight;
    const double total = std::trunc(L.table.count * lineHeight);
    double y;
    if (total > R.Height() || vAlign == TEXT_VALIGN_TOP)
        y = R.top;
    else if (vAlign == TEXT_VALIGN_BOTTOM)
        y = R.bottom - total;
    else if (vAlign == TEXT_VALIGN_CENTER)
        y = R.CenterPoint().y - total / 2;
    else
        y = R.top;
    int pos = 0;
    for (int i = 0; i < L.table.count; ++i) {
        const TextLineEntry& entry = L.table.lines[i];
        CString line = text.Mid(pos, entry.consumed);
        pos += entry.consumed;
        line.TrimRight(' ');
        int cr = line.Find('\r');
        if (cr >= 0)
            line = line.Left(cr);
        if (i == 0 || (y + lineHeight <= R.bottom && i <= L.linesFit)) {
            if (hAlign == TEXT_HALIGN_JUSTIFY) {
                int spaces = 0;
                for (int k = 0; k < line.GetLength(); ++k)
                    if (line[k] == ' ')
                        ++spaces;
                SetTextJustification(dc, TruncToInt(R.Width() - entry.width), spaces > 0 ? spaces : 1);
            }
            double x;
            if (hAlign == TEXT_HALIGN_RIGHT)
                x = R.right - entry.width;
            else if (hAlign == TEXT_HALIGN_CENTER)
                x = R.CenterPoint().x - entry.width / 2.0;
            else
                x = R.left;
            double xr = x * L.cosA + y * L.sinA + L.dx;
            double yr = -x * L.sinA + y * L.cosA + L.dy;
            TextOutA(dc, RoundHalfUp(xr), RoundHalfUp(yr), line, line.GetLength());
        }
        y += lineHeight;
    }
    SetTextJustification(dc, 0, 0);
}

void CText::LayOutAndDraw(CDrawContext* context, const CString& text)
{
    LayoutState& L = g_layout;
    CDC* cdc = context->GetDC();
    HDC dc = cdc->GetSafeHdc();
    const CDoubleRect R = GetContentRect();
    CDC* output = cdc->IsPrinting() ? nullptr : HostOutputDC();
    // Without an output device the layout is measured on the target itself.
    const BOOL printing = cdc->IsPrinting() || output == nullptr;
    const double deviceY = output == nullptr && !cdc->IsPrinting() ? GetDeviceCaps(dc, LOGPIXELSY)
                                                                   : HostDeviceResolution().cy;
    if (printing) {
        L.measureDC = dc;
        L.layout = R;
    } else {
        L.measureDC = output->GetSafeHdc();
        double z = HostReduction();
        CSize device = HostDeviceResolution();
        CSize screen = HostScreenResolution();
        double fx = (double)device.cx / screen.cx / z;
        double fy = (double)device.cy / screen.cy / z;
        L.layout = CDoubleRect(std::trunc(R.left * fx), std::trunc(R.top * fy), std::trunc(R.right * fx),
                               std::trunc(R.bottom * fy));
    }
    L.font = m_font;
    L.font.lfWidth = ClampFontHeight(m_font.lfWidth);
    L.font.lfEscapement = 0;
    L.font.lfOrientation = 0;
    L.font.lfHeight = -ClampFontHeight(std::floor(m_font.lfHeight * deviceY / 72.0));
    L.outputFont = nullptr;
    L.displacedFont = nullptr;
    BreakLines(text, dc, printing);

    const double a = std::trunc(m_angle) * 3.14159265358979323846 / 180.0;
    const CDoublePoint c = R.CenterPoint();
    L.cosA = std::cos(a);
    L.sinA = std::sin(a);
    L.dx = c.x - c.x * L.cosA - c.y * L.sinA;
    L.dy = c.y + c.x * L.sinA - c.y * L.cosA;

    if (!printing && L.outputFont != nullptr) {
        SelectObject(dc, L.displacedFont);
        DeleteObject(L.outputFont);
    }
    L.font.lfEscapement = (LONG)TruncToInt(m_angle * 10);
    L.font.lfOrientation = L.font.lfEscapement;
    L.outputFont = CreateFontIndirectA(&L.font);
    L.displacedFont = SelectObject(dc, L.outputFont);
    GetTextMetricsA(dc, &L.metrics);
    ::SetTextColor(dc, m_fill.m_color1);
    SetTextAlign(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    DrawLines(dc, text, R, m_vAlign, m_hAlign);
    SelectObject(dc, L.displacedFont);
    DeleteObject(L.outputFont);
    L.outputFont = nullptr;
    L.displacedFont = nullptr;
}

// ---------------------------------------------------------------------------------------------
// CAnnotationText

CAnnotationText::CAnnotationText()
{
    m_fill.m_color1 = RGB(128, 128, 128);
    SetPointSize(10);
    m_font.lfItalic = 1;
}

CAnnotationText::CAnnotationText(const CAnnotationText& o) : CText(o) {}
CAnnotationText::~CAnnotationText() = default;
void CAnnotationText::Serialize(CArchive& ar) { CText::Serialize(ar); }
CDrawable* CAnnotationText::Clone() const { return new CAnnotationText(*this); }

CDrawable* CAnnotationText::HitTest(CPoint point)
{
    (void)point;
    return nullptr;
}
