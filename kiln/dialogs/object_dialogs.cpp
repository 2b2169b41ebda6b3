#include "kiln/dialogs/object_dialogs.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/size_fields.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"

#include <win32.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace
{

using namespace w32;

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD DROP_LIST = CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr int TEXT_SIZE = 256;
constexpr int UNIT_COUNT = 6;
// New Object and Object Properties offer no Percent.
constexpr int LENGTH_UNIT_COUNT = 5;

// The editor shell, its active document window, that window's document and its composition;
// each is null without the one before.
struct CActiveDocument
{
    IEditorDialogShell* m_shell = nullptr;
    CDocumentWindow* m_window = nullptr;
    CImageDocument* m_document = nullptr;
    CComposition* m_composition = nullptr;
};

CActiveDocument GetActive()
{
    CActiveDocument a;
    a.m_shell = GetEditorDialogShell();
    a.m_window = a.m_shell ? a.m_shell->GetActiveDocumentWindow() : nullptr;
    a.m_document = a.m_window ? a.m_shell->GetWindowDocument(a.m_window) : nullptr;
    a.m_composition = a.m_document ? a.m_document->GetComposition() : nullptr;
    return a;
}

// ---- Resize Object ----

const char* const RESIZEOBJECT_TEMPLATE_NAME = "RESIZEOBJECT_DIALOG";

const DialogItem RESIZEOBJECT_ITEMS[] = {
    DlgLText("New Width:", 20, 8, 10, 46, 8),
    DlgEditText(RESIZEOBJECT_WIDTH, 56, 8, 56, 12, ES_AUTOHSCROLL),
    DlgLText("New Height:", 21, 8, 26, 46, 8),
    DlgEditText(RESIZEOBJECT_HEIGHT, 56, 24, 56, 12, ES_AUTOHSCROLL),
    DlgComboBox(RESIZEOBJECT_UNIT, 118, 16, 56, 90, DROP_LIST),
    DlgAutoCheckBox("Fixed Aspect Ratio", RESIZEOBJECT_FIXED_ASPECT, 8, 44, 90, 10),
    DlgLText("Size:", 22, 8, 60, 46, 8),
    DlgLText("- - -", RESIZEOBJECT_MEMORY, 56, 60, 56, 8),
    DlgDefPushButton("OK", IDOK, 180, 8, 32, 14),
    DlgPushButton("Cancel", IDCANCEL, 180, 26, 32, 14),
};
const DialogTemplate RESIZEOBJECT_TEMPLATE{"Resize Object", MODAL_STYLE, 0, 0, 218, 78,
                                           "MS Sans Serif", 8,           RESIZEOBJECT_ITEMS,
                                           std::size(RESIZEOBJECT_ITEMS)};
bool g_resizeObjectRegistered = false;

struct ResizeObjectState
{
    CDocumentWindow* m_window = nullptr;
    CObjectLayer* m_object = nullptr;
    double m_initialWidth = 1;
    double m_initialHeight = 1;
    double m_aspect = 1;
    double m_resolution = 300;
    int m_resolutionUnit = RES_PER_INCH;
    int m_colorMode = COLOR_MODE_RGB;
    double m_widths[UNIT_COUNT] = {};
    double m_heights[UNIT_COUNT] = {};
    int m_unit = UNIT_PIXELS;
    int m_fixedAspect = 1;
    bool m_opening = false;
    bool m_updating = false;
} g_resizeObject;

double ToPixels(double v, int unit, double initial)
{
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(g_resizeObject.m_resolution, g_resizeObject.m_resolutionUnit, &ppi, &ppcm);
    switch (unit)
    {
    case UNIT_INCHES:
        return v * ppi;
    case UNIT_CENTIMETERS:
        return v * ppcm;
    case UNIT_PICAS:
        return v * ppi / 6.0;
    case UNIT_POINTS:
        return v * ppi / 72.0;
    case UNIT_PERCENT:
        return v / 100.0 * initial;
    default:
        return v;
    }
}

double FromPixels(double pixels, int unit, double initial)
{
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(g_resizeObject.m_resolution, g_resizeObject.m_resolutionUnit, &ppi, &ppcm);
    switch (unit)
    {
    case UNIT_INCHES:
        return pixels / ppi;
    case UNIT_CENTIMETERS:
        return pixels / ppcm;
    case UNIT_PICAS:
        return pixels * 6.0 / ppi;
    case UNIT_POINTS:
        return pixels * 72.0 / ppi;
    case UNIT_PERCENT:
        return initial != 0 ? pixels * 100.0 / initial : 0;
    default:
        return pixels;
    }
}

void SetResizeSize(double* sizes, double v, double initial)
{
    const int u = g_resizeObject.m_unit;
    sizes[u] = v;
    sizes[UNIT_PIXELS] = std::min(ToPixels(v, u, initial), double(RESIZE_OBJECT_MAX_PIXELS));
    for (int i = 0; i < UNIT_COUNT; ++i)
        if (i != u && i != UNIT_PIXELS)
            sizes[i] = FromPixels(sizes[UNIT_PIXELS], i, initial);
}

void SetResizeWidth(double v)
{
    SetResizeSize(g_resizeObject.m_widths, v, g_resizeObject.m_initialWidth);
}

void SetResizeHeight(double v)
{
    SetResizeSize(g_resizeObject.m_heights, v, g_resizeObject.m_initialHeight);
}

// A value below 1 or above the largest pixel size becomes that limit in the current unit; true
// when it was replaced.
bool LimitResizeValue(double* v, double initial)
{
    const int u = g_resizeObject.m_unit;
    const double pixels = ToPixels(*v, u, initial);
    if (pixels < 1.0)
        *v = FromPixels(1.0, u, initial);
    else if (pixels > RESIZE_OBJECT_MAX_PIXELS)
        *v = FromPixels(RESIZE_OBJECT_MAX_PIXELS, u, initial);
    else
        return false;
    return true;
}

void ShowResizeSide(HWND dialog, int id, const double* sizes)
{
    char text[TEXT_SIZE];
    if (g_resizeObject.m_unit == UNIT_PIXELS)
    {
        const int pixels = std::clamp(static_cast<int>(std::trunc(sizes[UNIT_PIXELS])), 1,
                                      RESIZE_OBJECT_MAX_PIXELS);
        std::snprintf(text, sizeof text, "%d", pixels);
    }
    else
        std::snprintf(text, sizeof text, "%.2f", sizes[g_resizeObject.m_unit]);
    DotToDecimal(text);
    const bool was = g_resizeObject.m_updating;
    g_resizeObject.m_updating = true;
    SetDialogItemTextIfChanged(dialog, id, text);
    g_resizeObject.m_updating = was;
}

void ShowResizeWidth(HWND dialog)
{
    ShowResizeSide(dialog, RESIZEOBJECT_WIDTH, g_resizeObject.m_widths);
}

void ShowResizeHeight(HWND dialog)
{
    ShowResizeSide(dialog, RESIZEOBJECT_HEIGHT, g_resizeObject.m_heights);
}

void ShowResizeMemory(HWND dialog)
{
    double w = 0;
    double h = 0;
    char text[TEXT_SIZE] = "- - -";
    if (GetDialogItemDouble(dialog, RESIZEOBJECT_WIDTH, &w) &&
        GetDialogItemDouble(dialog, RESIZEOBJECT_HEIGHT, &h))
    {
        // In 64 bits: 30000 x 30000 pixels of four channels pass 2^31 bytes.
        const std::int64_t bytes = static_cast<std::int64_t>(
            std::trunc(GetModeChannelCount(g_resizeObject.m_colorMode) *
                       g_resizeObject.m_widths[UNIT_PIXELS] *
                       g_resizeObject.m_heights[UNIT_PIXELS]));
        FormatSizeBytes(bytes, 1024.0, IDS_OBJECT_UNIT_KILOBYTES, true, text);
    }
    SetDialogItemTextIfChanged(dialog, RESIZEOBJECT_MEMORY, text);
}

// A side that followed the other keeps at least one pixel and at most the largest size.
void KeepFollowerInRange(double* sizes, double initial)
{
    double v = sizes[g_resizeObject.m_unit];
    const double pixels = ToPixels(v, g_resizeObject.m_unit, initial);
    if (pixels >= 1.0 && pixels <= RESIZE_OBJECT_MAX_PIXELS)
        return;
    LimitResizeValue(&v, initial);
    SetResizeSize(sizes, v, initial);
}

void OnResizeObjectSide(HWND dialog, bool width)
{
    ResizeObjectState& s = g_resizeObject;
    const int id = width ? RESIZEOBJECT_WIDTH : RESIZEOBJECT_HEIGHT;
    double v = 0;
    if (!GetDialogItemDouble(dialog, id, &v))
    {
        SetDialogItemTextIfChanged(dialog, RESIZEOBJECT_MEMORY, "- - -");
        return;
    }
    const double initial = width ? s.m_initialWidth : s.m_initialHeight;
    if (LimitResizeValue(&v, initial))
    {
        width ? SetResizeWidth(v) : SetResizeHeight(v);
        width ? ShowResizeWidth(dialog) : ShowResizeHeight(dialog);
        SelectDialogItemText(dialog, id);
    }
    else
    {
        width ? SetResizeWidth(v) : SetResizeHeight(v);
    }
    if (s.m_fixedAspect)
    {
        const bool was = s.m_updating;
        s.m_updating = true;
        if (s.m_unit == UNIT_PERCENT)
        {
            if (width)
                SetResizeHeight(s.m_widths[UNIT_PERCENT]);
            else
                SetResizeWidth(s.m_heights[UNIT_PERCENT]);
        }
        else if (width)
            SetResizeHeight(s.m_widths[s.m_unit] / s.m_aspect);
        else
            SetResizeWidth(s.m_heights[s.m_unit] * s.m_aspect);
        if (width)
            KeepFollowerInRange(s.m_heights, s.m_initialHeight);
        else
            KeepFollowerInRange(s.m_widths, s.m_initialWidth);
        width ? ShowResizeHeight(dialog) : ShowResizeWidth(dialog);
        s.m_updating = was;
    }
    ShowResizeMemory(dialog);
}

void InitResizeObjectDialog(HWND dialog)
{
    ResizeObjectState& s = g_resizeObject;
    CObjectLayer* object = s.m_object;
    s.m_initialWidth = std::max(1, object->GetLevel0Width());
    s.m_initialHeight = std::max(1, object->GetLevel0Height());
    s.m_aspect = s.m_initialWidth / s.m_initialHeight;
    CImageDocument* document = nullptr;
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        document = shell->GetWindowDocument(s.m_window);
    if (CComposition* c = document ? document->GetComposition() : nullptr)
    {
        s.m_resolution = c->GetResolution();
        s.m_resolutionUnit = c->GetResolutionUnit();
        s.m_colorMode = c->GetColorMode();
    }
    s.m_fixedAspect = ReadSettingBool(IDS_KEY_RESIZE_ASPECT, 1) ? 1 : 0;
    FillSizeUnitList(dialog, RESIZEOBJECT_UNIT, UNIT_COUNT);
    s.m_unit = UNIT_PIXELS;
    SetComboSelection(dialog, RESIZEOBJECT_UNIT, UNIT_PIXELS + 1);
    SetResizeWidth(s.m_initialWidth);
    SetResizeHeight(s.m_initialHeight);
    ShowResizeWidth(dialog);
    ShowResizeHeight(dialog);
    ShowResizeMemory(dialog);
    CheckDlgButton(dialog, RESIZEOBJECT_FIXED_ASPECT, s.m_fixedAspect ? BST_CHECKED : 0);
    CenterWindowOnScreen(dialog);
    SelectDialogItemText(dialog, RESIZEOBJECT_WIDTH);
}

INT_PTR CALLBACK ResizeObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ResizeObjectState& s = g_resizeObject;
    INT_PTR answer = 0;
    if (AnswerSizeDialogOpening(dialog, message, wParam, lParam, &s.m_opening,
                                InitResizeObjectDialog, &answer))
        return answer;
    switch (LOWORD(wParam))
    {
    case RESIZEOBJECT_WIDTH:
    case RESIZEOBJECT_HEIGHT:
        if (!s.m_updating)
            OnResizeObjectSide(dialog, LOWORD(wParam) == RESIZEOBJECT_WIDTH);
        return TRUE;
    case RESIZEOBJECT_UNIT:
    {
        const int unit = GetComboSelection(dialog, RESIZEOBJECT_UNIT) - 1;
        if (unit >= 0 && unit != s.m_unit)
        {
            s.m_unit = unit;
            ShowResizeWidth(dialog);
            ShowResizeHeight(dialog);
            SetFocus(GetDlgItem(dialog, RESIZEOBJECT_WIDTH));
        }
        return TRUE;
    }
    case RESIZEOBJECT_FIXED_ASPECT:
        s.m_fixedAspect = IsDlgButtonChecked(dialog, RESIZEOBJECT_FIXED_ASPECT) == BST_CHECKED;
        return TRUE;
    case IDOK:
    {
        SetFocus(dialog);
        WriteSettingBool(IDS_KEY_RESIZE_ASPECT, s.m_fixedAspect);
        const CIntPoint size(
            std::clamp(static_cast<int>(std::trunc(s.m_widths[UNIT_PIXELS])), 1,
                       RESIZE_OBJECT_MAX_PIXELS),
            std::clamp(static_cast<int>(std::trunc(s.m_heights[UNIT_PIXELS])), 1,
                       RESIZE_OBJECT_MAX_PIXELS));
        if (IEditorDialogShell* shell = GetEditorDialogShell())
            shell->ResizeObjectTo(s.m_window, size, s.m_object);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- New Object ----

const char* const NEWOBJECT_TEMPLATE_NAME = "NEWOBJECT_DIALOG";

const DialogItem NEWOBJECT_ITEMS[] = {
    DlgLText("Width:", 20, 8, 10, 40, 8),
    DlgEditText(NEWOBJECT_WIDTH, 50, 8, 56, 12, ES_AUTOHSCROLL),
    DlgLText("Height:", 21, 8, 26, 40, 8),
    DlgEditText(NEWOBJECT_HEIGHT, 50, 24, 56, 12, ES_AUTOHSCROLL),
    DlgComboBox(NEWOBJECT_UNIT, 112, 16, 56, 80, DROP_LIST),
    DlgAutoCheckBox("Transparency", NEWOBJECT_TRANSPARENCY, 8, 44, 80, 10),
    DlgLText("Size:", 22, 8, 62, 40, 8),
    DlgLText("- - -", NEWOBJECT_MEMORY, 50, 62, 56, 8),
    DlgDefPushButton("OK", IDOK, 176, 8, 32, 14),
    DlgPushButton("Cancel", IDCANCEL, 176, 26, 32, 14),
};
const DialogTemplate NEWOBJECT_TEMPLATE{"New Object",    MODAL_STYLE, 0, 0, 215, 82,
                                        "MS Sans Serif", 8,           NEWOBJECT_ITEMS,
                                        std::size(NEWOBJECT_ITEMS)};
bool g_newObjectRegistered = false;

// Kept from one opening to the next.
struct NewObjectState
{
    int m_colorMode = COLOR_MODE_RGB;
    double m_resolution = 300;
    int m_resolutionUnit = RES_PER_INCH;
    double m_width = 300;
    double m_height = 300;
    int m_unit = UNIT_PIXELS;
    bool m_opening = false;
} g_newObject;

double NewObjectPixels(double v)
{
    return ConvertUnits(g_newObject.m_unit, UNIT_PIXELS, g_newObject.m_resolution,
                        g_newObject.m_resolutionUnit, v);
}

// The shown value becomes the stored one.
void ShowNewObjectSide(HWND dialog, int id, double* value)
{
    char text[TEXT_SIZE];
    const int u = g_newObject.m_unit;
    if (u == UNIT_PIXELS || u == UNIT_POINTS)
    {
        const int whole = static_cast<int>(std::trunc(*value));
        std::snprintf(text, sizeof text, "%d", whole);
        *value = whole;
    }
    else
    {
        std::snprintf(text, sizeof text, "%.2f", *value);
        *value = std::atof(text);
    }
    SetDialogItemTextIfChanged(dialog, id, text);
}

void ShowNewObjectMemory(HWND dialog)
{
    NewObjectState& s = g_newObject;
    double w = s.m_width;
    double h = s.m_height;
    char text[TEXT_SIZE] = "- - -";
    if (ClampPixelSize(&w, &h, s.m_resolution, s.m_unit, s.m_resolutionUnit))
    {
        const std::int64_t bytes = static_cast<std::int64_t>(std::trunc(
            static_cast<double>(GetModeChannelCount(s.m_colorMode)) * NewObjectPixels(w) *
            NewObjectPixels(h)));
        // Kilobytes of a thousand bytes here.
        FormatSizeBytes(bytes, 1000.0, IDS_UNIT_KILOBYTES, false, text);
    }
    SetDialogItemTextIfChanged(dialog, NEWOBJECT_MEMORY, text);
}

int CreateNewObject(double width, double height, int transparency)
{
    NewObjectState& s = g_newObject;
    const CActiveDocument a = GetActive();
    IEditorDialogShell* shell = a.m_shell;
    CDocumentWindow* window = a.m_window;
    CImageDocument* document = a.m_document;
    CComposition* c = a.m_composition;
    if (!c)
        return 0;
    const int pixelWidth = static_cast<int>(NewObjectPixels(width));
    const int pixelHeight = static_cast<int>(NewObjectPixels(height));
    const int channels = GetModeChannelCount(s.m_colorMode) + (transparency ? 1 : 0);
    CColor color;
    shell->GetBackgroundColor(s.m_colorMode, c->GetColorTable(), &color);
    auto* object = new
        CObjectLayer(pixelWidth, pixelHeight, s.m_colorMode, color, channels,
                     shell->GetUndoLevels() + 1, c->IsKilnMode());
    if (!object || !object->IsValid())
    {
        delete object;
        return 0;
    }
    // The check shows its own message.
    if (!CheckSwapForObjectCopy(object))
    {
        delete object;
        return 1;
    }
    object->SetFillSource(1);
    object->SetSelected(1);
    if (transparency)
    {
        const int last = channels - 1;
        if (!object->RecordSetChannelSelected(last, 1) || !object->RecordSetChannelBit0(last, 1) ||
            !object->RecordInts(OP_CHANNEL_FILL, last, 0))
        {
            delete object;
            return 0;
        }
    }
    shell->DrawObjectOutlines(window);
    c->SetAllSelected(0);
    if (!c->AddObject(object, shell->GetRulerOrigin(window)))
    {
        delete object;
        shell->DrawObjectOutlines(window);
        return 0;
    }
    shell->ResetObjectOutlines(window);
    shell->InvalidateAllAndRefresh(window);
    shell->DrawObjectOutlines(window);
    document->RefreshMemorySize();
    c->MarkObjectsModified(1);
    shell->InvalidateObjectsList();
    return 1;
}

void InitNewObjectDialog(HWND dialog)
{
    NewObjectState& s = g_newObject;
    CComposition* c = GetActive().m_composition;
    if (c && c->GetCompositeImage())
    {
        const CIntPoint size = c->GetCompositeImage()->GetLevelSize(0);
        s.m_width = size.x;
        s.m_height = size.y;
        s.m_unit = UNIT_PIXELS;
        CheckDlgButton(dialog, NEWOBJECT_TRANSPARENCY, BST_CHECKED);
    }
    FillSizeUnitList(dialog, NEWOBJECT_UNIT, LENGTH_UNIT_COUNT);
    SetComboSelection(dialog, NEWOBJECT_UNIT, s.m_unit + 1);
    ShowNewObjectSide(dialog, NEWOBJECT_WIDTH, &s.m_width);
    ShowNewObjectSide(dialog, NEWOBJECT_HEIGHT, &s.m_height);
    ShowNewObjectMemory(dialog);
    CenterWindowOnScreen(dialog);
    SelectDialogItemText(dialog, NEWOBJECT_WIDTH);
}

void OnNewObjectOk(HWND dialog)
{
    NewObjectState& s = g_newObject;
    SetFocus(dialog);
    double w = s.m_width;
    double h = s.m_height;
    if (!ClampPixelSize(&w, &h, s.m_resolution, s.m_unit, s.m_resolutionUnit))
    {
        ShowErrorBox(IDS_NUMBER_OUT_OF_RANGE);
        if (w != s.m_width)
        {
            s.m_width = w;
            ShowNewObjectSide(dialog, NEWOBJECT_WIDTH, &s.m_width);
            SelectDialogItemText(dialog, NEWOBJECT_WIDTH);
        }
        if (h != s.m_height)
        {
            s.m_height = h;
            ShowNewObjectSide(dialog, NEWOBJECT_HEIGHT, &s.m_height);
            SelectDialogItemText(dialog, NEWOBJECT_HEIGHT);
        }
        ShowNewObjectMemory(dialog);
        return;
    }
    const int transparency = IsDlgButtonChecked(dialog, NEWOBJECT_TRANSPARENCY) == BST_CHECKED;
    if (!CreateNewObject(s.m_width, s.m_height, transparency))
        ReportSystemError();
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK NewObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    NewObjectState& s = g_newObject;
    INT_PTR answer = 0;
    if (AnswerSizeDialogOpening(dialog, message, wParam, lParam, &s.m_opening,
                                InitNewObjectDialog, &answer))
        return answer;
    switch (LOWORD(wParam))
    {
    case NEWOBJECT_WIDTH:
    case NEWOBJECT_HEIGHT:
    {
        const bool width = LOWORD(wParam) == NEWOBJECT_WIDTH;
        double v = 0;
        if (GetDialogItemDouble(dialog, LOWORD(wParam), &v))
        {
            (width ? s.m_width : s.m_height) = v;
            ShowNewObjectMemory(dialog);
        }
        else
            SetDialogItemTextIfChanged(dialog, NEWOBJECT_MEMORY, "- - -");
        return TRUE;
    }
    case NEWOBJECT_UNIT:
    {
        const int unit = GetComboSelection(dialog, NEWOBJECT_UNIT) - 1;
        if (unit >= 0 && unit != s.m_unit)
        {
            s.m_width = ConvertUnits(s.m_unit, unit, s.m_resolution, s.m_resolutionUnit,
                                     s.m_width);
            s.m_height = ConvertUnits(s.m_unit, unit, s.m_resolution, s.m_resolutionUnit,
                                      s.m_height);
            s.m_unit = unit;
            ShowNewObjectSide(dialog, NEWOBJECT_WIDTH, &s.m_width);
            ShowNewObjectSide(dialog, NEWOBJECT_HEIGHT, &s.m_height);
            ShowNewObjectMemory(dialog);
            SetFocus(GetDlgItem(dialog, NEWOBJECT_WIDTH));
        }
        return TRUE;
    }
    case IDOK:
        OnNewObjectOk(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Object Properties ----

const char* const OBJOPT_TEMPLATE_NAME = "OBJOPT_DIALOG";

const DialogItem OBJOPT_ITEMS[] = {
    DlgLText("Name:", 20, 8, 10, 24, 8),
    DlgEditText(OBJOPT_NAME, 34, 8, 120, 12, ES_AUTOHSCROLL),
    DlgLText("X:", 21, 8, 28, 24, 8),
    DlgEditText(OBJOPT_X, 34, 26, 50, 12, ES_AUTOHSCROLL),
    DlgLText("Y:", 22, 8, 44, 24, 8),
    DlgEditText(OBJOPT_Y, 34, 42, 50, 12, ES_AUTOHSCROLL),
    DlgComboBox(OBJOPT_UNIT, 90, 34, 64, 80, DROP_LIST),
    DlgDefPushButton("OK", IDOK, 162, 8, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 162, 26, 36, 14),
};
const DialogTemplate OBJOPT_TEMPLATE{"Object Properties", MODAL_STYLE, 0, 0, 204, 76,
                                     "MS Sans Serif",     8,           OBJOPT_ITEMS,
                                     std::size(OBJOPT_ITEMS)};
bool g_objectOptionsRegistered = false;

struct ObjectOptionsState
{
    CObjectLayer* m_object = nullptr;
    int m_unit = UNIT_PIXELS;
    bool m_opening = false;
} g_objectOptions;

void ShowPosition(HWND dialog, int id, double value, int unit)
{
    if (unit == UNIT_PIXELS)
        SetDialogItemInt(dialog, id, static_cast<int>(std::trunc(value)));
    else
        SetDialogItemFloat(dialog, id, value);
}

void InitObjectOptionsDialog(HWND dialog)
{
    ObjectOptionsState& s = g_objectOptions;
    const CActiveDocument a = GetActive();
    CComposition* c = a.m_composition;
    FillSizeUnitList(dialog, OBJOPT_UNIT, LENGTH_UNIT_COUNT);
    int unit = c ? c->GetDocumentUnit() : UNIT_PIXELS;
    if (unit < 0 || unit >= LENGTH_UNIT_COUNT)
        unit = UNIT_PIXELS;
    s.m_unit = unit;
    const double resolution = c ? c->GetResolution() : 300.0;
    const int perCm = c ? c->GetResolutionUnit() : RES_PER_INCH;
    const CIntPoint origin = c ? a.m_shell->GetRulerOrigin(a.m_window) : CIntPoint();
    const CIntPoint at = s.m_object->GetPosition() - origin;
    ShowPosition(dialog, OBJOPT_X, ConvertUnits(UNIT_PIXELS, unit, resolution, perCm, at.x), unit);
    ShowPosition(dialog, OBJOPT_Y, ConvertUnits(UNIT_PIXELS, unit, resolution, perCm, at.y), unit);
    SetComboSelection(dialog, OBJOPT_UNIT, unit + 1);
    char name[OBJECT_NAME_CHARS + 1] = "";
    s.m_object->GetName(name);
    SetDlgItemTextA(dialog, OBJOPT_NAME, name);
    CenterWindowOnScreen(dialog);
    SelectDialogItemText(dialog, OBJOPT_NAME);
}

void OnObjectOptionsUnit(HWND dialog)
{
    ObjectOptionsState& s = g_objectOptions;
    const int unit = GetComboSelection(dialog, OBJOPT_UNIT) - 1;
    if (unit < 0 || unit == s.m_unit)
        return;
    const CActiveDocument a = GetActive();
    const double resolution = a.m_composition ? a.m_composition->GetResolution() : 300.0;
    const int perCm = a.m_composition ? a.m_composition->GetResolutionUnit() : RES_PER_INCH;
    const double x = ConvertUnits(s.m_unit, unit, resolution, perCm,
                                  GetDialogItemNumber(dialog, OBJOPT_X));
    const double y = ConvertUnits(s.m_unit, unit, resolution, perCm,
                                  GetDialogItemNumber(dialog, OBJOPT_Y));
    s.m_unit = unit;
    // The document's unit follows the list at once.
    if (a.m_composition)
        a.m_composition->SetDocumentUnit(unit);
    ShowPosition(dialog, OBJOPT_X, x, unit);
    ShowPosition(dialog, OBJOPT_Y, y, unit);
}

void ApplyObjectOptions(HWND dialog)
{
    ObjectOptionsState& s = g_objectOptions;
    const CActiveDocument a = GetActive();
    CComposition* c = a.m_composition;
    if (!c)
        return;
    CObjectLayer* object = s.m_object;
    a.m_document->RecordObjectPositionsUndo();
    char name[OBJECT_NAME_CHARS + 1] = "";
    GetDlgItemTextA(dialog, OBJOPT_NAME, name, sizeof name);
    const double x = GetDialogItemNumber(dialog, OBJOPT_X);
    const double y = GetDialogItemNumber(dialog, OBJOPT_Y);
    const int unit = s.m_unit;
    // Converted first and cut to whole pixels then: 0.5 inches are 150 pixels, not 0.
    const CIntPoint position(
        static_cast<int>(ConvertUnits(unit, UNIT_PIXELS, c->GetResolution(),
                                      c->GetResolutionUnit(), x)),
        static_cast<int>(ConvertUnits(unit, UNIT_PIXELS, c->GetResolution(),
                                      c->GetResolutionUnit(), y)));
    const int level = c->GetViewLevel();
    c->UpdateCompositeForObject(object, 1);
    const CIntRect before = object->GetBoundsAtLevel(level);
    a.m_shell->DrawObjectOutlines(a.m_window);
    object->SetPositionAtLevel(position + a.m_shell->GetRulerOrigin(a.m_window), 0);
    a.m_shell->ResetObjectOutlines(a.m_window);
    a.m_shell->DrawObjectOutlines(a.m_window);
    const CIntRect after = object->GetBoundsAtLevel(level);
    c->UpdateCompositeForObject(object, 1);
    c->SetDocumentUnit(unit);
    object->SetName(name[0] ? name : nullptr);
    a.m_shell->InvalidateImageRect(a.m_window, before);
    a.m_shell->InvalidateImageRect(a.m_window, after);
    c->MarkObjectsModified(1);
    a.m_shell->InvalidateObjectsList();
}

INT_PTR CALLBACK ObjectOptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ObjectOptionsState& s = g_objectOptions;
    INT_PTR answer = 0;
    if (AnswerSizeDialogOpening(dialog, message, wParam, lParam, &s.m_opening,
                                InitObjectOptionsDialog, &answer))
        return answer;
    switch (LOWORD(wParam))
    {
    case OBJOPT_UNIT:
        OnObjectOptionsUnit(dialog);
        return TRUE;
    case IDOK:
        SetFocus(dialog);
        ApplyObjectOptions(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int ShowResizeObjectDialog(CDocumentWindow* window, CObjectLayer* object)
{
    if (!window || !object)
        return 0;
    RegisterSizeDialog(RESIZEOBJECT_TEMPLATE_NAME, &RESIZEOBJECT_TEMPLATE,
                       &g_resizeObjectRegistered);
    g_resizeObject = ResizeObjectState{};
    g_resizeObject.m_window = window;
    g_resizeObject.m_object = object;
    return RunSizeDialog(RESIZEOBJECT_TEMPLATE_NAME, ResizeObjectProc);
}

int ShowNewObjectDialog(int colorMode, double resolution, int resolutionUnit)
{
    RegisterSizeDialog(NEWOBJECT_TEMPLATE_NAME, &NEWOBJECT_TEMPLATE, &g_newObjectRegistered);
    g_newObject.m_colorMode = colorMode;
    g_newObject.m_resolution = resolution;
    g_newObject.m_resolutionUnit = resolutionUnit;
    return RunSizeDialog(NEWOBJECT_TEMPLATE_NAME, NewObjectProc);
}

int ShowObjectOptionsDialog(CObjectLayer* object)
{
    if (!object)
        return 0;
    RegisterSizeDialog(OBJOPT_TEMPLATE_NAME, &OBJOPT_TEMPLATE, &g_objectOptionsRegistered);
    g_objectOptions.m_object = object;
    return RunSizeDialog(OBJOPT_TEMPLATE_NAME, ObjectOptionsProc);
}
