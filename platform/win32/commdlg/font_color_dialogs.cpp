// The Font and Color dialogs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/commdlg/commdlg_internal.h"

namespace w32
{

namespace
{

// ---------------------------------------------------------------------------------------------
// Font

const DialogItem FONT_ITEMS[] = {
    DlgLText("&Font:", stc1, 7, 7, 98, 9),
    DlgComboBox(cmb1, 7, 16, 98, 76, CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT | WS_GROUP),
    DlgLText("Font st&yle:", stc2, 110, 7, 74, 9),
    DlgComboBox(cmb2, 110, 16, 74, 76, CBS_SIMPLE | CBS_AUTOHSCROLL | WS_GROUP),
    DlgLText("&Size:", stc3, 189, 7, 34, 9),
    DlgComboBox(cmb3, 189, 16, 34, 76, CBS_SIMPLE | CBS_AUTOHSCROLL | WS_GROUP),
    DlgDefPushButton("OK", IDOK, 231, 16, 45, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 231, 32, 45, 14, WS_GROUP),
    DlgPushButton("&Help", pshHelp, 231, 48, 45, 14, WS_GROUP),
    DlgAutoCheckBox("Stri&keout", chx1, 13, 110, 49, 10, WS_TABSTOP),
    DlgAutoCheckBox("&Underline", chx2, 13, 123, 51, 10),
    DlgLText("&Color:", stc4, 13, 136, 30, 9),
    DlgControl("combobox", nullptr, cmb4, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               13, 146, 82, 100),
    DlgCText("AaBbYyZz", stc5, 116, 106, 104, 30, SS_NOPREFIX | SS_CENTERIMAGE),
    // Group boxes last: below the controls they frame, so clicks reach those controls.
    DlgGroupBox("Effects", grp1, 7, 97, 98, 72, WS_GROUP),
    DlgGroupBox("Sample", grp2, 110, 97, 116, 43, WS_GROUP),
};
const DialogTemplate FONT_TEMPLATE{"Font",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK |
                                       DS_CENTER,
                                   0,
                                   0,
                                   283,
                                   176,
                                   "MS Sans Serif",
                                   8,
                                   FONT_ITEMS,
                                   std::size(FONT_ITEMS)};

struct CNamedColor
{
    const char* m_name;
    COLORREF m_color;
};
const CNamedColor FONT_COLORS[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};
const char* const STYLES[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int SIZES[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct CFontDialog
{
    CHOOSEFONTA* m_cf = nullptr;
    HFONT m_sample = nullptr;
    COLORREF m_color = 0;
};

std::map<HWND, CFontDialog*>& FontDialogs()
{
    static std::map<HWND, CFontDialog*> open;
    return open;
}

int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    auto* faces = reinterpret_cast<std::set<std::string>*>(data);
    (void)type;
    faces->insert(lf->lfFaceName);
    return 1;
}

// Heights are for the printer only when its fonts are asked for; otherwise for the screen.
int FontDpi(const CHOOSEFONTA* cf)
{
    if (cf && cf->hDC && (cf->Flags & CF_PRINTERFONTS))
        return GetDeviceCaps(cf->hDC, LOGPIXELSY);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The dialog's choice as a LOGFONT; false (with the reason shown) when the size is not a number.
bool ReadFont(HWND hwnd, CFontDialog* d, LOGFONTA* lf, int* tenths, bool tell)
{
    CHOOSEFONTA* cf = d->m_cf;
    *lf = cf->lpLogFont ? *cf->lpLogFont : LOGFONTA{};
    std::string face = ItemText(hwnd, cmb1);
    std::string style = ItemText(hwnd, cmb2);
    std::string sizeText = ItemText(hwnd, cmb3);
    char* end = nullptr;
    double points = std::strtod(sizeText.c_str(), &end);
    bool numeric = !sizeText.empty() && end && *end == 0 && points > 0 && points <= 1638;
    if (numeric && (cf->Flags & CF_LIMITSIZE) && (points < cf->nSizeMin || points > cf->nSizeMax))
    {
        if (tell)
        {
            std::string text = "Size must be between " + std::to_string(cf->nSizeMin) + " and " +
                               std::to_string(cf->nSizeMax) + " points.";
            MessageBoxA(hwnd, text.c_str(), "Font", MB_OK | MB_ICONINFORMATION);
        }
        return false;
    }
    if (!numeric)
    {
        if (tell)
            MessageBoxA(hwnd, "Size must be a number.", "Font", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (face.empty())
    {
        if (tell)
            MessageBoxA(hwnd, "There is no font with that name.\nChoose a font from the list of fonts.",
                        "Font", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CopyOut(face, lf->lfFaceName, sizeof(lf->lfFaceName));
    bool bold = style.find("Bold") != std::string::npos;
    bool italic = style.find("Italic") != std::string::npos;
    lf->lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = italic ? 1 : 0;
    *tenths = static_cast<int>(std::lround(points * 10));
    lf->lfHeight = -static_cast<LONG>(std::lround(points * FontDpi(cf) / 72.0));
    lf->lfWidth = 0;
    if (cf->Flags & CF_EFFECTS)
    {
        lf->lfStrikeOut = IsDlgButtonChecked(hwnd, chx1) ? 1 : 0;
        lf->lfUnderline = IsDlgButtonChecked(hwnd, chx2) ? 1 : 0;
        LRESULT i = SendDlgItemMessageA(hwnd, cmb4, CB_GETCURSEL, 0, 0);
        if (i >= 0)
            d->m_color = static_cast<COLORREF>(SendDlgItemMessageA(hwnd, cmb4, CB_GETITEMDATA, i, 0));
    }
    return true;
}

void UpdateSample(HWND hwnd, CFontDialog* d)
{
    LOGFONTA lf{};
    int tenths = 0;
    if (!ReadFont(hwnd, d, &lf, &tenths, false))
        return;
    lf.lfHeight = -static_cast<LONG>(std::lround(tenths / 10.0 * FontDpi(nullptr) / 72.0));
    HFONT font = CreateFontIndirectA(&lf);
    SendDlgItemMessageA(hwnd, stc5, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (d->m_sample)
        DeleteObject(d->m_sample);
    d->m_sample = font;
}

void SelectInCombo(HWND hwnd, int id, const std::string& text)
{
    LRESULT i = SendDlgItemMessageA(hwnd, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    if (i >= 0)
        SendDlgItemMessageA(hwnd, id, CB_SETCURSEL, i, 0);
    SetDlgItemTextA(hwnd, id, text.c_str());
}

void InitFont(HWND hwnd, CFontDialog* d)
{
    CHOOSEFONTA* cf = d->m_cf;
    std::set<std::string> faces;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesA(screen, nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(nullptr, screen);
    for (const std::string& f : faces)
        SendDlgItemMessageA(hwnd, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    for (const char* s : STYLES)
        SendDlgItemMessageA(hwnd, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (int s : SIZES)
        if (!(cf->Flags & CF_LIMITSIZE) || (s >= cf->nSizeMin && s <= cf->nSizeMax))
            SendDlgItemMessageA(hwnd, cmb3, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(std::to_string(s).c_str()));
    for (const CNamedColor& c : FONT_COLORS)
    {
        LRESULT i = SendDlgItemMessageA(hwnd, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.m_name));
        SendDlgItemMessageA(hwnd, cmb4, CB_SETITEMDATA, i, c.m_color);
    }
    int colorIndex = 0;
    for (size_t i = 0; i < std::size(FONT_COLORS); ++i)
        if (FONT_COLORS[i].m_color == (cf->rgbColors & 0xFFFFFF))
            colorIndex = static_cast<int>(i);
    SendDlgItemMessageA(hwnd, cmb4, CB_SETCURSEL, colorIndex, 0);
    if (!(cf->Flags & CF_EFFECTS))
        for (int id : {grp1, chx1, chx2, stc4, cmb4})
            ShowWindow(GetDlgItem(hwnd, id), SW_HIDE);
    if (!(cf->Flags & CF_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
    if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont)
    {
        const LOGFONTA& lf = *cf->lpLogFont;
        SelectInCombo(hwnd, cmb1, lf.lfFaceName);
        int style = (lf.lfWeight >= FW_BOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0);
        SelectInCombo(hwnd, cmb2, STYLES[style]);
        int dpi = FontDpi(cf);
        int points = lf.lfHeight == 0
                         ? 10
                         : static_cast<int>(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi));
        SelectInCombo(hwnd, cmb3, std::to_string(points));
        CheckDlgButton(hwnd, chx1, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(hwnd, chx2, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    }
    else
    {
        SelectInCombo(hwnd, cmb2, STYLES[0]);
        SelectInCombo(hwnd, cmb3, "10");
    }
    UpdateSample(hwnd, d);
}

INT_PTR CALLBACK FontProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* d = reinterpret_cast<CFontDialog*>(lParam);
        FontDialogs()[hwnd] = d;
        NoteCommonDialog(hwnd, CommonDialogKind::Font);
        InitFont(hwnd, d);
        if ((d->m_cf->Flags & CF_ENABLEHOOK) && d->m_cf->lpfnHook)
            return static_cast<INT_PTR>(
                d->m_cf->lpfnHook(hwnd, message, wParam, reinterpret_cast<LPARAM>(d->m_cf)));
        return TRUE;
    }
    auto it = FontDialogs().find(hwnd);
    if (it == FontDialogs().end())
        return FALSE;
    CFontDialog* d = it->second;
    if ((d->m_cf->Flags & CF_ENABLEHOOK) && d->m_cf->lpfnHook && message != WM_DESTROY)
        if (UINT_PTR handled = d->m_cf->lpfnHook(hwnd, message, wParam, lParam))
            return static_cast<INT_PTR>(handled);
    if (message == WM_DESTROY)
    {
        SendDlgItemMessageA(hwnd, stc5, WM_SETFONT, 0, FALSE);
        if (d->m_sample)
            DeleteObject(d->m_sample);
        d->m_sample = nullptr;
        ForgetCommonDialog(hwnd);
        FontDialogs().erase(it);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDOK)
    {
        LOGFONTA lf{};
        int tenths = 0;
        if (ReadFont(hwnd, d, &lf, &tenths, true))
        {
            if (d->m_cf->lpLogFont)
                *d->m_cf->lpLogFont = lf;
            d->m_cf->iPointSize = tenths;
            if (d->m_cf->Flags & CF_EFFECTS)
                d->m_cf->rgbColors = d->m_color;
            d->m_cf->nFontType = static_cast<WORD>(
                SCREEN_FONTTYPE | (lf.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                (lf.lfItalic ? ITALIC_FONTTYPE : 0));
            EndDialog(hwnd, IDOK);
        }
    }
    else if (id == IDCANCEL)
        EndDialog(hwnd, IDCANCEL);
    else if ((id == cmb1 || id == cmb2 || id == cmb3 || id == cmb4) &&
             (code == CBN_SELCHANGE || code == CBN_EDITCHANGE))
    {
        if (code == CBN_SELCHANGE && id != cmb4)
        {
            LRESULT i = SendDlgItemMessageA(hwnd, id, CB_GETCURSEL, 0, 0);
            if (i >= 0)
                SetDlgItemTextA(hwnd, id, ComboText(GetDlgItem(hwnd, id), static_cast<int>(i)).c_str());
        }
        UpdateSample(hwnd, d);
    }
    else if ((id == chx1 || id == chx2) && code == BN_CLICKED)
        UpdateSample(hwnd, d);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Colour

constexpr int SWATCH_BASE = 0x2000;   // 48 basic colours
constexpr int CUSTOM_BASE = 0x2100;   // 16 custom colours

const COLORREF BASIC_COLORS[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

std::vector<DialogItem> ColorItems()
{
    std::vector<DialogItem> items;
    items.push_back(DlgLText("&Basic colors:", stc1, 4, 4, 140, 9));
    for (int i = 0; i < 48; ++i)
        items.push_back(DlgControl("static", "", SWATCH_BASE + i,
                                   WS_VISIBLE | SS_NOTIFY | WS_BORDER, 6 + (i % 8) * 18,
                                   15 + (i / 8) * 14, 14, 10));
    items.push_back(DlgLText("&Custom colors:", stc2, 4, 106, 140, 9));
    for (int i = 0; i < 16; ++i)
        items.push_back(DlgControl("static", "", CUSTOM_BASE + i,
                                   WS_VISIBLE | SS_NOTIFY | WS_BORDER, 6 + (i % 8) * 18,
                                   117 + (i / 8) * 14, 14, 10));
    items.push_back(DlgPushButton("&Define Custom Colors >>", COLOR_MIX, 4, 150, 138, 14, WS_GROUP));
    items.push_back(DlgDefPushButton("OK", IDOK, 4, 166, 44, 14, WS_GROUP));
    items.push_back(DlgPushButton("Cancel", IDCANCEL, 52, 166, 44, 14, WS_GROUP));
    items.push_back(DlgPushButton("&Help", pshHelp, 100, 166, 44, 14, WS_GROUP));
    // The part that full open shows.
    items.push_back(DlgControl("static", "", COLOR_RAINBOW, WS_VISIBLE | SS_NOTIFY | WS_BORDER,
                               152, 4, 118, 116));
    items.push_back(DlgControl("static", "", COLOR_CURRENT, WS_VISIBLE | WS_BORDER, 152, 124, 40, 26));
    items.push_back(DlgRText("Hu&e:", stc3, 194, 126, 20, 9));
    items.push_back(DlgEditText(COLOR_HUE, 216, 124, 18, 12, WS_GROUP));
    items.push_back(DlgRText("&Sat:", stc4, 194, 140, 20, 9));
    items.push_back(DlgEditText(COLOR_SAT, 216, 138, 18, 12, WS_GROUP));
    items.push_back(DlgRText("&Lum:", stc5, 194, 154, 20, 9));
    items.push_back(DlgEditText(COLOR_LUM, 216, 152, 18, 12, WS_GROUP));
    items.push_back(DlgRText("&Red:", stc6, 236, 126, 22, 9));
    items.push_back(DlgEditText(COLOR_RED, 258, 124, 18, 12, WS_GROUP));
    items.push_back(DlgRText("&Green:", stc7, 236, 140, 22, 9));
    items.push_back(DlgEditText(COLOR_GREEN, 258, 138, 18, 12, WS_GROUP));
    items.push_back(DlgRText("Bl&ue:", stc8, 236, 154, 22, 9));
    items.push_back(DlgEditText(COLOR_BLUE, 258, 152, 18, 12, WS_GROUP));
    items.push_back(DlgPushButton("&Add to Custom Colors", COLOR_ADD, 152, 166, 124, 14, WS_GROUP));
    return items;
}

const std::vector<DialogItem>& ColorItemList()
{
    static const std::vector<DialogItem> items = ColorItems();
    return items;
}

constexpr short COLOR_NARROW = 148;
constexpr short COLOR_WIDE = 282;

struct CColorDialog
{
    CHOOSECOLORA* m_cc = nullptr;
    COLORREF m_current = 0;
    COLORREF m_custom[16]{};
    int m_customSlot = 0;
    bool m_full = false;
    bool m_updating = false;
    std::map<int, HBRUSH> m_brushes;
};

std::map<HWND, CColorDialog*>& ColorDialogs()
{
    static std::map<HWND, CColorDialog*> open;
    return open;
}

// Windows' colour model for the dialog: hue, saturation and luminosity from 0 to 240.
void RgbToHls(COLORREF c, int* h, int* l, int* s)
{
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double lum = (mx + mn) / 2, sat = 0, hue = 0;
    if (mx != mn)
    {
        double delta = mx - mn;
        sat = lum <= 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
        if (mx == r)
            hue = (g - b) / delta;
        else if (mx == g)
            hue = 2 + (b - r) / delta;
        else
            hue = 4 + (r - g) / delta;
        hue /= 6;
        if (hue < 0)
            hue += 1;
    }
    *h = static_cast<int>(std::lround(hue * 240)) % 240;
    *l = static_cast<int>(std::lround(lum * 240));
    *s = static_cast<int>(std::lround(sat * 240));
}

COLORREF HlsToRgb(int h, int l, int s)
{
    double hue = h / 240.0, lum = l / 240.0, sat = s / 240.0;
    if (sat == 0)
    {
        int v = static_cast<int>(std::lround(lum * 255));
        return RGB(v, v, v);
    }
    double q = lum < 0.5 ? lum * (1 + sat) : lum + sat - lum * sat;
    double p = 2 * lum - q;
    auto channel = [&](double t)
    {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        double v = t < 1.0 / 6 ? p + (q - p) * 6 * t
                   : t < 0.5   ? q
                   : t < 2.0 / 3 ? p + (q - p) * (2.0 / 3 - t) * 6
                                 : p;
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return RGB(channel(hue + 1.0 / 3), channel(hue), channel(hue - 1.0 / 3));
}

HBRUSH BrushFor(CColorDialog* d, int id, COLORREF color)
{
    auto it = d->m_brushes.find(id);
    if (it != d->m_brushes.end())
        DeleteObject(it->second);
    HBRUSH b = CreateSolidBrush(color);
    d->m_brushes[id] = b;
    return b;
}

void ShowCurrent(HWND hwnd, CColorDialog* d, int except = 0)
{
    d->m_updating = true;
    int h, l, s;
    RgbToHls(d->m_current, &h, &l, &s);
    const std::pair<int, int> values[] = {{COLOR_RED, GetRValue(d->m_current)},
                                          {COLOR_GREEN, GetGValue(d->m_current)},
                                          {COLOR_BLUE, GetBValue(d->m_current)},
                                          {COLOR_HUE, h},
                                          {COLOR_SAT, s},
                                          {COLOR_LUM, l}};
    for (const auto& [id, v] : values)
        if (id != except)
            SetDlgItemInt(hwnd, id, static_cast<UINT>(v), FALSE);
    InvalidateRect(GetDlgItem(hwnd, COLOR_CURRENT), nullptr, TRUE);
    d->m_updating = false;
}

void SetFull(HWND hwnd, CColorDialog* d, bool full)
{
    d->m_full = full;
    RECT r{0, 0, full ? COLOR_WIDE : COLOR_NARROW, 184};
    MapDialogRect(hwnd, &r);
    RECT frame{}, client{};
    GetWindowRect(hwnd, &frame);
    GetClientRect(hwnd, &client);
    int extra = (frame.right - frame.left) - client.right;
    SetWindowPos(hwnd, nullptr, 0, 0, r.right + extra, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EnableWindow(GetDlgItem(hwnd, COLOR_MIX), !full && !(d->m_cc->Flags & CC_PREVENTFULLOPEN));
}

void PaintRainbow(HWND hwnd)
{
    HWND rainbow = GetDlgItem(hwnd, COLOR_RAINBOW);
    RECT r{};
    GetClientRect(rainbow, &r);
    int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            COLORREF c = HlsToRgb(x * 239 / std::max(1, w - 1), 120, 240 - y * 240 / std::max(1, h - 1));
            bits[static_cast<size_t>(y) * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(rainbow);
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(rainbow, dc);
}

INT_PTR CALLBACK ColorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* d = reinterpret_cast<CColorDialog*>(lParam);
        ColorDialogs()[hwnd] = d;
        NoteCommonDialog(hwnd, CommonDialogKind::Color);
        CHOOSECOLORA* cc = d->m_cc;
        d->m_current = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0xFFFFFF) : RGB(0, 0, 0);
        for (int i = 0; i < 16; ++i)
            d->m_custom[i] = cc->lpCustColors ? cc->lpCustColors[i] & 0xFFFFFF : RGB(255, 255, 255);
        if (!(cc->Flags & CC_SHOWHELP))
            ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
        SetFull(hwnd, d, (cc->Flags & CC_FULLOPEN) && !(cc->Flags & CC_PREVENTFULLOPEN));
        ShowCurrent(hwnd, d);
        if ((cc->Flags & CC_ENABLEHOOK) && cc->lpfnHook)
            return static_cast<INT_PTR>(cc->lpfnHook(hwnd, message, wParam, reinterpret_cast<LPARAM>(cc)));
        return TRUE;
    }
    auto it = ColorDialogs().find(hwnd);
    if (it == ColorDialogs().end())
        return FALSE;
    CColorDialog* d = it->second;
    CHOOSECOLORA* cc = d->m_cc;
    if ((cc->Flags & CC_ENABLEHOOK) && cc->lpfnHook && message != WM_DESTROY)
        if (UINT_PTR handled = cc->lpfnHook(hwnd, message, wParam, lParam))
            return static_cast<INT_PTR>(handled);
    switch (message)
    {
    case WM_DESTROY:
        for (auto& [id, b] : d->m_brushes)
            DeleteObject(b);
        d->m_brushes.clear();
        ForgetCommonDialog(hwnd);
        ColorDialogs().erase(it);
        return FALSE;
    case WM_CTLCOLORSTATIC:
    {
        int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        COLORREF c;
        if (id >= SWATCH_BASE && id < SWATCH_BASE + 48)
            c = BASIC_COLORS[id - SWATCH_BASE];
        else if (id >= CUSTOM_BASE && id < CUSTOM_BASE + 16)
            c = d->m_custom[id - CUSTOM_BASE];
        else if (id == COLOR_CURRENT)
            c = d->m_current;
        else
            return FALSE;
        SetBkColor(reinterpret_cast<HDC>(wParam), c);
        return reinterpret_cast<INT_PTR>(BrushFor(d, id, c));
    }
    case WM_PAINT:
        if (d->m_full)
            PostMessageA(hwnd, WM_USER + 0x77, 0, 0);
        return FALSE;
    case WM_USER + 0x77:
        PaintRainbow(hwnd);
        return TRUE;
    case WM_COMMAND:
    {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK)
        {
            cc->rgbResult = d->m_current;
            if (cc->lpCustColors)
                std::memcpy(cc->lpCustColors, d->m_custom, sizeof(d->m_custom));
            EndDialog(hwnd, IDOK);
        }
        else if (id == IDCANCEL)
            EndDialog(hwnd, IDCANCEL);
        else if (id == COLOR_MIX && code == BN_CLICKED)
            SetFull(hwnd, d, true);
        else if (id >= SWATCH_BASE && id < SWATCH_BASE + 48 && code == STN_CLICKED)
        {
            d->m_current = BASIC_COLORS[id - SWATCH_BASE];
            ShowCurrent(hwnd, d);
        }
        else if (id >= CUSTOM_BASE && id < CUSTOM_BASE + 16 && code == STN_CLICKED)
        {
            d->m_customSlot = id - CUSTOM_BASE;
            d->m_current = d->m_custom[d->m_customSlot];
            ShowCurrent(hwnd, d);
        }
        else if (id == COLOR_ADD && code == BN_CLICKED)
        {
            d->m_custom[d->m_customSlot] = d->m_current;
            InvalidateRect(GetDlgItem(hwnd, CUSTOM_BASE + d->m_customSlot), nullptr, TRUE);
            d->m_customSlot = (d->m_customSlot + 1) % 16;
        }
        else if (code == EN_CHANGE && !d->m_updating && id >= COLOR_HUE && id <= COLOR_BLUE)
        {
            BOOL ok = FALSE;
            int v = static_cast<int>(GetDlgItemInt(hwnd, id, &ok, FALSE));
            if (!ok)
                return TRUE;
            if (id >= COLOR_RED)
            {
                v = std::min(v, 255);
                int r = GetRValue(d->m_current), g = GetGValue(d->m_current), b = GetBValue(d->m_current);
                (id == COLOR_RED ? r : id == COLOR_GREEN ? g : b) = v;
                d->m_current = RGB(r, g, b);
            }
            else
            {
                int h = static_cast<int>(GetDlgItemInt(hwnd, COLOR_HUE, nullptr, FALSE));
                int s = static_cast<int>(GetDlgItemInt(hwnd, COLOR_SAT, nullptr, FALSE));
                int l = static_cast<int>(GetDlgItemInt(hwnd, COLOR_LUM, nullptr, FALSE));
                d->m_current = HlsToRgb(std::min(h, 239), std::min(l, 240), std::min(s, 240));
            }
            ShowCurrent(hwnd, d, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

} // namespace w32

using namespace w32;

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA cf)
{
    InstallCommonDialogs();
    SetCommDlgError(0);
    if (!cf || cf->lStructSize < sizeof(CHOOSEFONTA))
    {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin)
    {
        SetCommDlgError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook)
    {
        SetCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    const DialogTemplate* t = &FONT_TEMPLATE;
    if (cf->Flags & CF_ENABLETEMPLATE)
        t = FindProgramTemplate(cf->hInstance, cf->lpTemplateName);
    if (!t)
    {
        SetCommDlgError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    CFontDialog d;
    d.m_cf = cf;
    d.m_color = cf->rgbColors;
    INT_PTR r = DialogBoxIndirectParamA(cf->hInstance, t, cf->hwndOwner, FontProc,
                                        reinterpret_cast<LPARAM>(&d));
    if (r == -1)
        SetCommDlgError(CDERR_DIALOGFAILURE);
    return r == IDOK;
}

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc)
{
    InstallCommonDialogs();
    SetCommDlgError(0);
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORA))
    {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cc->lpCustColors)
    {
        SetCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((cc->Flags & CC_ENABLEHOOK) && !cc->lpfnHook)
    {
        SetCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    const std::vector<DialogItem>& items = ColorItemList();
    static const DialogTemplate COLOR_TEMPLATE{"Color",
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                                   DS_3DLOOK | DS_CENTER,
                                               0,
                                               0,
                                               COLOR_WIDE,
                                               184,
                                               "MS Sans Serif",
                                               8,
                                               items.data(),
                                               items.size()};
    CColorDialog d;
    d.m_cc = cc;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(cc->hInstance);
    INT_PTR r = DialogBoxIndirectParamA(instance, &COLOR_TEMPLATE, cc->hwndOwner, ColorProc,
                                        reinterpret_cast<LPARAM>(&d));
    if (r == -1)
        SetCommDlgError(CDERR_DIALOGFAILURE);
    return r == IDOK;
}
