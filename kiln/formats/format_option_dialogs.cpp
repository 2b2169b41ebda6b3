// The option dialogs of the formats. Each one works on a copy of its values and gives them back
// only on OK, so Cancel leaves the caller's record as it was.
#include "kiln/formats/format_option_dialogs.h"

#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/format_dialog_templates.h"
#include "kiln/formats/image_rows.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"

#include <cstdio>
#include <cstdlib>

namespace
{

const char* const COMPRESSION_NAMES[] = {"None", "LZW", "PackBits", "Deflate"};
const char* const RENDER_LEVEL_NAMES[RENDER_LEVEL_COUNT] = {"1 : 1",  "1 : 2",  "1 : 4", "1 : 8",
                                                            "1 : 16", "1 : 32", "1 : 64"};
const char* const RESOLUTION_UNIT_NAMES[] = {"pixels/inch", "pixels/cm"};

enum class COptionKind
{
    Tiff,
    RenderLevel,
    Jpeg,
    Png,
    Eps,
    Path
};

struct COptionValues
{
    COptionKind m_kind = COptionKind::Tiff;
    int m_compression = TIFF_PACK_LZW;
    int m_renderLevel = 0;
    int m_quality = 75;
    int m_progressive = 0;
    int m_interlace = 0;
    int m_binary = 1;
    int m_preview = 1;
    int m_clip = 1;
    int m_hasClip = 0;
    int m_dcs = 0;
    double m_resolution = 72.0;
    int m_unit = 0;
};

template <std::size_t N>
void FillCombo(HWND dialog, int id, const char* const (&names)[N], int selected)
{
    for (const char* name : names)
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (selected < 0 || selected >= static_cast<int>(N))
        selected = 0;
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int ComboIndex(HWND dialog, int id)
{
    LRESULT i = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return i < 0 ? 0 : static_cast<int>(i);
}

void RefuseItem(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    SendMessageA(item, EM_SETSEL, 0, -1);
}

void Init(HWND dialog, const COptionValues& v)
{
    switch (v.m_kind)
    {
    case COptionKind::Tiff:
    case COptionKind::RenderLevel:
        FillCombo(dialog, IDC_TIFF_COMPRESSION, COMPRESSION_NAMES, v.m_compression);
        FillCombo(dialog, IDC_RENDER_LEVEL, RENDER_LEVEL_NAMES, v.m_renderLevel);
        if (v.m_kind == COptionKind::RenderLevel)
        {
            ShowWindow(GetDlgItem(dialog, IDC_TIFF_COMPRESSION_LABEL), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_TIFF_COMPRESSION), SW_HIDE);
        }
        break;
    case COptionKind::Jpeg:
        SetDlgItemInt(dialog, IDC_JPEG_QUALITY, static_cast<UINT>(v.m_quality), FALSE);
        CheckDlgButton(dialog, IDC_JPEG_PROGRESSIVE, v.m_progressive ? BST_CHECKED : BST_UNCHECKED);
        break;
    case COptionKind::Png:
        CheckDlgButton(dialog, IDC_PNG_INTERLACE, v.m_interlace ? BST_CHECKED : BST_UNCHECKED);
        break;
    case COptionKind::Eps:
        if (v.m_dcs)
            SetWindowTextA(dialog, "DCS Options");
        CheckRadioButton(dialog, IDC_EPS_BINARY, IDC_EPS_ASCII,
                         v.m_binary ? IDC_EPS_BINARY : IDC_EPS_ASCII);
        CheckDlgButton(dialog, IDC_EPS_PREVIEW, v.m_preview ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_EPS_CLIP, v.m_hasClip && v.m_clip ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_EPS_CLIP), v.m_hasClip ? TRUE : FALSE);
        break;
    case COptionKind::Path:
    {
        char text[64];
        std::snprintf(text, sizeof text, "%g", v.m_resolution);
        DotToDecimal(text);
        SetDlgItemTextA(dialog, IDC_PATH_RESOLUTION, text);
        FillCombo(dialog, IDC_PATH_UNIT, RESOLUTION_UNIT_NAMES, v.m_unit);
        break;
    }
    }
}

// Reads the controls back; false (after the message) while a number is not acceptable.
bool Accept(HWND dialog, COptionValues* v)
{
    switch (v->m_kind)
    {
    case COptionKind::Tiff:
        v->m_compression = ComboIndex(dialog, IDC_TIFF_COMPRESSION);
        v->m_renderLevel = ComboIndex(dialog, IDC_RENDER_LEVEL);
        return true;
    case COptionKind::RenderLevel:
        v->m_renderLevel = ComboIndex(dialog, IDC_RENDER_LEVEL);
        return true;
    case COptionKind::Jpeg:
    {
        char text[NUMBER_TEXT_LENGTH + 1] = "";
        GetDlgItemTextA(dialog, IDC_JPEG_QUALITY, text, sizeof text);
        if (!IsIntInRange(text, JPEG_QUALITY_MIN, JPEG_QUALITY_MAX))
        {
            ShowErrorBox(IDS_INTEGER_BETWEEN, JPEG_QUALITY_MIN, JPEG_QUALITY_MAX);
            RefuseItem(dialog, IDC_JPEG_QUALITY);
            return false;
        }
        v->m_quality = std::atoi(text);
        v->m_progressive = IsDlgButtonChecked(dialog, IDC_JPEG_PROGRESSIVE) == BST_CHECKED;
        return true;
    }
    case COptionKind::Png:
        v->m_interlace = IsDlgButtonChecked(dialog, IDC_PNG_INTERLACE) == BST_CHECKED;
        return true;
    case COptionKind::Eps:
        v->m_binary = IsDlgButtonChecked(dialog, IDC_EPS_BINARY) == BST_CHECKED;
        v->m_preview = IsDlgButtonChecked(dialog, IDC_EPS_PREVIEW) == BST_CHECKED;
        if (v->m_hasClip)
            v->m_clip = IsDlgButtonChecked(dialog, IDC_EPS_CLIP) == BST_CHECKED;
        return true;
    case COptionKind::Path:
    {
        char text[NUMBER_TEXT_LENGTH + 1] = "";
        GetDlgItemTextA(dialog, IDC_PATH_RESOLUTION, text, sizeof text);
        DecimalToDot(text);
        double value = IsDecimalText(text) ? std::atof(text) : 0.0;
        if (!(value > 0.0))
        {
            ShowErrorBox(IDS_INVALID_NUMBER);
            RefuseItem(dialog, IDC_PATH_RESOLUTION);
            return false;
        }
        v->m_resolution = value;
        v->m_unit = ComboIndex(dialog, IDC_PATH_UNIT);
        return true;
    }
    }
    return true;
}

INT_PTR CALLBACK OptionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Init(dialog, *reinterpret_cast<COptionValues*>(lParam));
        return TRUE;
    }
    auto* v = reinterpret_cast<COptionValues*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message != WM_COMMAND || !v)
        return FALSE;
    if (LOWORD(wParam) == IDOK)
    {
        if (Accept(dialog, v))
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL)
    {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

int Run(HWND owner, const char* templateName, COptionValues* v)
{
    RegisterFormatDialogTemplates();
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(NULL), templateName, owner, OptionProc,
                                     reinterpret_cast<LPARAM>(v));
    return result == IDOK ? 1 : 0;
}

} // namespace

int ShowTiffOptionsDialog(HWND owner, int* compression, int* renderLevel)
{
    if (!renderLevel)
        return 0;
    COptionValues v;
    v.m_kind = compression ? COptionKind::Tiff : COptionKind::RenderLevel;
    v.m_compression = compression ? *compression : TIFF_PACK_LZW;
    v.m_renderLevel = *renderLevel;
    if (!Run(owner, TIFF_OPTIONS_TEMPLATE, &v))
        return 0;
    if (compression)
        *compression = v.m_compression;
    *renderLevel = v.m_renderLevel;
    return 1;
}

int ShowRenderLevelDialog(HWND owner, int* renderLevel)
{
    return ShowTiffOptionsDialog(owner, nullptr, renderLevel);
}

int ShowJpegOptionsDialog(HWND owner, int* quality, int* progressive)
{
    if (!quality || !progressive)
        return 0;
    COptionValues v;
    v.m_kind = COptionKind::Jpeg;
    v.m_quality = *quality;
    v.m_progressive = *progressive;
    if (!Run(owner, JPEG_OPTIONS_TEMPLATE, &v))
        return 0;
    *quality = v.m_quality;
    *progressive = v.m_progressive;
    return 1;
}

int ShowPngOptionsDialog(HWND owner, int* interlace)
{
    if (!interlace)
        return 0;
    COptionValues v;
    v.m_kind = COptionKind::Png;
    v.m_interlace = *interlace;
    if (!Run(owner, PNG_OPTIONS_TEMPLATE, &v))
        return 0;
    *interlace = v.m_interlace;
    return 1;
}

int ShowEpsOptionsDialog(HWND owner, int dcs, int hasClipPath, int* binary, int* preview,
                         int* clip)
{
    if (!binary || !preview || !clip)
        return 0;
    COptionValues v;
    v.m_kind = COptionKind::Eps;
    v.m_dcs = dcs ? 1 : 0;
    v.m_hasClip = hasClipPath ? 1 : 0;
    v.m_binary = *binary ? 1 : 0;
    v.m_preview = *preview ? 1 : 0;
    v.m_clip = *clip ? 1 : 0;
    if (!Run(owner, EPS_OPTIONS_TEMPLATE, &v))
        return 0;
    *binary = v.m_binary;
    *preview = v.m_preview;
    if (v.m_hasClip)
        *clip = v.m_clip;
    return 1;
}

int ShowPathOptionsDialog(double* resolution, int* resolutionUnit)
{
    if (!resolution || !resolutionUnit)
        return 0;
    COptionValues v;
    v.m_kind = COptionKind::Path;
    v.m_resolution = *resolution;
    v.m_unit = *resolutionUnit == RES_PER_CM ? RES_PER_CM : RES_PER_INCH;
    if (!Run(GetActiveWindow(), PATH_OPTIONS_TEMPLATE, &v))
        return 0;
    *resolution = v.m_resolution;
    *resolutionUnit = v.m_unit;
    return 1;
}
