#include "kiln/dialogs/image_size_dialogs.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/image_size_model.h"
#include "kiln/dialogs/size_fields.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"

#include <win32.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>

namespace
{

using namespace w32;

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD DROP_LIST = CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr DWORD NUMBER_EDIT = ES_AUTOHSCROLL;

void AddStringEntry(HWND dialog, int id, UINT stringId)
{
    char text[256] = "";
    LoadResString(stringId, text, sizeof text);
    AddComboString(dialog, id, text);
}

void FillResolutionUnitList(HWND dialog, int id)
{
    AddStringEntry(dialog, id, IDS_RES_PER_INCH);
    AddStringEntry(dialog, id, IDS_RES_PER_CM);
    EndComboFill(dialog, id);
}

// ---- Palette Options ----

const char* const PALETTE_TEMPLATE_NAME = "PALETTE_DIALOG";

const DialogItem PALETTE_ITEMS[] = {
    DlgAutoRadioButton("Adaptive", PALETTE_ADAPTIVE, 12, 10, 90, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("Uniform 8-8-4", PALETTE_UNIFORM_884, 12, 24, 90, 10),
    DlgAutoRadioButton("Uniform 6-6-6", PALETTE_UNIFORM_666, 12, 38, 90, 10),
    DlgAutoRadioButton("Custom", PALETTE_CUSTOM, 12, 52, 90, 10),
    DlgDefPushButton("OK", IDOK, 110, 8, 50, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 110, 26, 50, 14),
};
const DialogTemplate PALETTE_TEMPLATE{"Palette Options", MODAL_STYLE,  0, 0, 170, 70,
                                      "MS Sans Serif",   8,            PALETTE_ITEMS,
                                      std::size(PALETTE_ITEMS)};
bool g_paletteRegistered = false;

struct PaletteOptionsState
{
    int m_choice = 0;
    int m_grayscale = 0;
} g_palette;

INT_PTR CALLBACK PaletteOptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        CenterWindowOnScreen(dialog);
        if (g_palette.m_grayscale)
            SetWindowTextFromString(GetDlgItem(dialog, PALETTE_ADAPTIVE), IDS_MODE_GRAY);
        CheckRadioButton(dialog, PALETTE_ADAPTIVE, PALETTE_CUSTOM,
                         PALETTE_ADAPTIVE + g_palette.m_choice);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return SizeDialogOtherMessage(message, wParam, lParam);
    const int id = LOWORD(wParam);
    if (id >= PALETTE_ADAPTIVE && id <= PALETTE_CUSTOM)
    {
        g_palette.m_choice = id - PALETTE_ADAPTIVE;
        return TRUE;
    }
    if (id == IDOK || id == IDCANCEL)
    {
        EndDialog(dialog, id == IDOK ? 1 : 0);
        return TRUE;
    }
    return FALSE;
}

// ---- New Image ----

const char* const NEWIMAGE_TEMPLATE_NAME = "NEWIMAGE_DIALOG";

const DialogItem NEWIMAGE_ITEMS[] = {
    DlgLText("Width:", 20, 10, 12, 44, 8),
    DlgEditText(NEWIMAGE_WIDTH, 56, 10, 60, 12, NUMBER_EDIT),
    DlgLText("Height:", 21, 10, 28, 44, 8),
    DlgEditText(NEWIMAGE_HEIGHT, 56, 26, 60, 12, NUMBER_EDIT),
    DlgComboBox(NEWIMAGE_UNIT, 122, 18, 70, 80, DROP_LIST),
    DlgLText("Resolution:", 22, 10, 46, 44, 8),
    DlgEditText(NEWIMAGE_RESOLUTION, 56, 44, 60, 12, NUMBER_EDIT),
    DlgComboBox(NEWIMAGE_RESOLUTION_UNIT, 122, 44, 70, 60, DROP_LIST),
    DlgLText("Mode:", 23, 10, 64, 44, 8),
    DlgComboBox(NEWIMAGE_COLOR_MODE, 56, 62, 60, 70, DROP_LIST),
    DlgComboBox(NEWIMAGE_WORK_MODE, 122, 62, 70, 50, DROP_LIST),
    DlgLText("Image Size:", 24, 10, 82, 44, 8),
    DlgLText("- - -", NEWIMAGE_MEMORY, 56, 82, 60, 8),
    DlgDefPushButton("OK", IDOK, 206, 8, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 206, 26, 50, 14),
};
const DialogTemplate NEWIMAGE_TEMPLATE{"New Image",     MODAL_STYLE, 0, 0, 264, 100,
                                       "MS Sans Serif", 8,           NEWIMAGE_ITEMS,
                                       std::size(NEWIMAGE_ITEMS)};
bool g_newImageRegistered = false;

constexpr int NEW_IMAGE_UNIT_COUNT = 5;
constexpr int NEW_IMAGE_MODE_COUNT = 4;
// The colour-mode list's entries, by list position.
const int NEW_IMAGE_MODES[NEW_IMAGE_MODE_COUNT] = {COLOR_MODE_RGB, COLOR_MODE_CMYK,
                                                   COLOR_MODE_GRAY, COLOR_MODE_INDEXED};
const UINT NEW_IMAGE_MODE_NAMES[NEW_IMAGE_MODE_COUNT] = {IDS_MODE_RGB, IDS_MODE_CMYK,
                                                         IDS_MODE_GRAY, IDS_MODE_INDEXED};

struct NewImageParams
{
    double m_width = 300.0;
    double m_height = 400.0;
    int m_unit = UNIT_PIXELS;
    double m_resolution = 300.0;
    int m_resolutionUnit = RES_PER_INCH;
    // A ColorMode once read from the dialog; the list position as loaded from the settings.
    int m_colorMode = 0;
    int m_kilnMode = 0;
};

struct NewImageState
{
    NewImageParams m_params;
    int m_lastColorMode = COLOR_MODE_RGB;
    bool m_opening = false;
} g_newImage;

int ModePosition(int colorMode)
{
    for (int i = 0; i < NEW_IMAGE_MODE_COUNT; ++i)
        if (NEW_IMAGE_MODES[i] == colorMode)
            return i;
    return 0;
}

// Stored values outside their lists count as the first entry.
NewImageParams LoadNewImageParams()
{
    NewImageParams p;
    p.m_width = ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, 300.0);
    p.m_height = ReadSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, 400.0);
    p.m_unit = ReadSettingInt(IDS_KEY_NEW_IMAGE_UNITS, 0);
    if (p.m_unit < 0 || p.m_unit >= NEW_IMAGE_UNIT_COUNT)
        p.m_unit = UNIT_PIXELS;
    p.m_resolution = ReadSettingDouble(IDS_KEY_NEW_IMAGE_RESOLUTION, 300.0);
    p.m_resolutionUnit = ReadSettingInt(IDS_KEY_NEW_IMAGE_RES_UNITS, 0) == RES_PER_CM ? RES_PER_CM
                                                                                       : RES_PER_INCH;
    p.m_colorMode = ReadSettingInt(IDS_KEY_NEW_IMAGE_MODE, 0);
    if (p.m_colorMode < 0 || p.m_colorMode >= NEW_IMAGE_MODE_COUNT)
        p.m_colorMode = 0;
    p.m_kilnMode = ReadSettingBool(IDS_KEY_NEW_IMAGE_WORK_MODE, 0) ? 1 : 0;
    return p;
}

void SaveNewImageParams(const NewImageParams& p)
{
    WriteSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, p.m_width);
    WriteSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, p.m_height);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_UNITS, p.m_unit);
    WriteSettingDouble(IDS_KEY_NEW_IMAGE_RESOLUTION, p.m_resolution);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_RES_UNITS, p.m_resolutionUnit);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_MODE, ModePosition(p.m_colorMode));
    WriteSettingBool(IDS_KEY_NEW_IMAGE_WORK_MODE, p.m_kilnMode);
}

int ReadColorMode(HWND dialog)
{
    const int entry = GetComboSelection(dialog, NEWIMAGE_COLOR_MODE);
    return entry >= 1 && entry <= NEW_IMAGE_MODE_COUNT ? NEW_IMAGE_MODES[entry - 1]
                                                       : COLOR_MODE_RGB;
}

NewImageParams ReadNewImageDialog(HWND dialog)
{
    NewImageParams p;
    p.m_width = GetDialogItemNumber(dialog, NEWIMAGE_WIDTH);
    p.m_height = GetDialogItemNumber(dialog, NEWIMAGE_HEIGHT);
    p.m_resolution = GetDialogItemNumber(dialog, NEWIMAGE_RESOLUTION);
    p.m_unit = GetComboSelection(dialog, NEWIMAGE_UNIT) - 1;
    if (p.m_unit < 0)
        p.m_unit = UNIT_PIXELS;
    p.m_resolutionUnit =
        GetComboSelection(dialog, NEWIMAGE_RESOLUTION_UNIT) == 2 ? RES_PER_CM : RES_PER_INCH;
    p.m_colorMode = ReadColorMode(dialog);
    p.m_kilnMode = GetComboSelection(dialog, NEWIMAGE_WORK_MODE) == 2 ? 1 : 0;
    return p;
}

// Both bounds are strict.
bool IsSideValid(const NewImageParams& p, double side)
{
    const double pixels = ConvertUnits(p.m_unit, UNIT_PIXELS, p.m_resolution, p.m_resolutionUnit,
                                       side);
    return pixels > 1 && pixels < SIZE_MAX_PIXELS;
}

bool IsResolutionValid(const NewImageParams& p)
{
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(p.m_resolution, p.m_resolutionUnit, &ppi, &ppcm);
    return ppi > 1 && ppi < SIZE_MAX_PIXELS;
}

bool IsNewImageValid(const NewImageParams& p)
{
    return IsSideValid(p, p.m_width) && IsSideValid(p, p.m_height) && IsResolutionValid(p);
}

void FormatNumber(double value, bool whole, char* text)
{
    if (whole)
        std::snprintf(text, SIZE_TEXT_SIZE, "%d", static_cast<int>(std::trunc(value)));
    else
        std::snprintf(text, SIZE_TEXT_SIZE, "%5.3f", value);
    TrimNumberText(text);
}

void ShowNewImageNumber(HWND dialog, int id, double value, bool whole)
{
    char text[SIZE_TEXT_SIZE];
    FormatNumber(value, whole, text);
    SetDialogItemTextIfChanged(dialog, id, text);
}

// Computed in 64 bits: 30000 x 30000 pixels of four channels are more than 2^31 bytes.
void FormatNewImageMemory(const NewImageParams& p, char* text)
{
    if (!IsNewImageValid(p))
    {
        std::snprintf(text, SIZE_TEXT_SIZE, "- - -");
        return;
    }
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(p.m_resolution, p.m_resolutionUnit, &ppi, &ppcm);
    const double w = p.m_width;
    const double h = p.m_height;
    double area = w * h;
    switch (p.m_unit)
    {
    case UNIT_INCHES:
        area = w * h * ppi * ppi;
        break;
    case UNIT_CENTIMETERS:
        area = w * h * ppcm * ppcm;
        break;
    case UNIT_PICAS:
        area = w * h * ppi * ppi / 36.0;
        break;
    case UNIT_POINTS:
        area = w * h * ppi * ppi / 5184.0;
        break;
    default:
        break;
    }
    const int perPixel =
        p.m_colorMode == COLOR_MODE_RGB ? 3 : (p.m_colorMode == COLOR_MODE_CMYK ? 4 : 1);
    const std::int64_t bytes = static_cast<std::int64_t>(area * perPixel);
    FormatSizeBytes(bytes, 1024.0, IDS_UNIT_KILOBYTES, true, text);
}

void ShowNewImageMemory(HWND dialog)
{
    char text[SIZE_TEXT_SIZE];
    FormatNewImageMemory(ReadNewImageDialog(dialog), text);
    SetDialogItemTextIfChanged(dialog, NEWIMAGE_MEMORY, text);
}

// Indexed 256 is a Direct-mode image only.
void ApplyWorkModeRule(HWND dialog)
{
    const bool kiln = GetComboSelection(dialog, NEWIMAGE_WORK_MODE) == 2;
    const int count =
        static_cast<int>(SendDlgItemMessageA(dialog, NEWIMAGE_COLOR_MODE, CB_GETCOUNT, 0, 0));
    if (kiln && count >= NEW_IMAGE_MODE_COUNT)
    {
        if (GetComboSelection(dialog, NEWIMAGE_COLOR_MODE) == NEW_IMAGE_MODE_COUNT)
            SetComboSelection(dialog, NEWIMAGE_COLOR_MODE, 1);
        SendDlgItemMessageA(dialog, NEWIMAGE_COLOR_MODE, CB_DELETESTRING,
                            NEW_IMAGE_MODE_COUNT - 1, 0);
    }
    else if (!kiln && count < NEW_IMAGE_MODE_COUNT)
        AddStringEntry(dialog, NEWIMAGE_COLOR_MODE, IDS_MODE_INDEXED);
}

void InitNewImageDialog(HWND dialog)
{
    FillResolutionUnitList(dialog, NEWIMAGE_RESOLUTION_UNIT);
    g_newImage.m_params = LoadNewImageParams();
    const NewImageParams& p = g_newImage.m_params;
    FillSizeUnitList(dialog, NEWIMAGE_UNIT, NEW_IMAGE_UNIT_COUNT);
    for (UINT name : NEW_IMAGE_MODE_NAMES)
        AddStringEntry(dialog, NEWIMAGE_COLOR_MODE, name);
    EndComboFill(dialog, NEWIMAGE_COLOR_MODE);
    AddStringEntry(dialog, NEWIMAGE_WORK_MODE, IDS_DIRECT_WORK_MODE);
    AddStringEntry(dialog, NEWIMAGE_WORK_MODE, IDS_KILN_WORK_MODE);
    EndComboFill(dialog, NEWIMAGE_WORK_MODE);

    SetComboSelection(dialog, NEWIMAGE_UNIT, p.m_unit + 1);
    SetComboSelection(dialog, NEWIMAGE_RESOLUTION_UNIT, p.m_resolutionUnit + 1);
    SetComboSelection(dialog, NEWIMAGE_COLOR_MODE, p.m_colorMode + 1);
    SetComboSelection(dialog, NEWIMAGE_WORK_MODE, p.m_kilnMode ? 2 : 1);
    ApplyWorkModeRule(dialog);

    const bool whole = p.m_unit == UNIT_PIXELS;
    ShowNewImageNumber(dialog, NEWIMAGE_WIDTH, p.m_width, whole);
    ShowNewImageNumber(dialog, NEWIMAGE_HEIGHT, p.m_height, whole);
    ShowNewImageNumber(dialog, NEWIMAGE_RESOLUTION, p.m_resolution, false);
    // From here on the record holds what the dialog shows.
    g_newImage.m_params = ReadNewImageDialog(dialog);
    g_newImage.m_lastColorMode = g_newImage.m_params.m_colorMode;
    ShowNewImageMemory(dialog);
    CenterWindowOnScreen(dialog);
    SelectDialogItemText(dialog, NEWIMAGE_WIDTH);
}

void OnNewImageUnit(HWND dialog)
{
    const NewImageParams shown = ReadNewImageDialog(dialog);
    NewImageParams& record = g_newImage.m_params;
    if (shown.m_unit == record.m_unit)
        return;
    const bool whole = shown.m_unit == UNIT_PIXELS;
    const double width = ConvertUnits(record.m_unit, shown.m_unit, shown.m_resolution,
                                      shown.m_resolutionUnit, shown.m_width);
    if (IsSideValid(shown, width))
        ShowNewImageNumber(dialog, NEWIMAGE_WIDTH, width, whole);
    const double height = ConvertUnits(record.m_unit, shown.m_unit, shown.m_resolution,
                                       shown.m_resolutionUnit, shown.m_height);
    if (IsSideValid(shown, height))
        ShowNewImageNumber(dialog, NEWIMAGE_HEIGHT, height, whole);
    ShowNewImageMemory(dialog);
    record = ReadNewImageDialog(dialog);
    SelectDialogItemText(dialog, NEWIMAGE_WIDTH);
}

void OnNewImageResolutionUnit(HWND dialog)
{
    const NewImageParams shown = ReadNewImageDialog(dialog);
    NewImageParams& record = g_newImage.m_params;
    if (shown.m_resolutionUnit == record.m_resolutionUnit)
        return;
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(shown.m_resolution, record.m_resolutionUnit, &ppi, &ppcm);
    ShowNewImageNumber(dialog, NEWIMAGE_RESOLUTION,
                       shown.m_resolutionUnit == RES_PER_CM ? ppcm : ppi, false);
    record = ReadNewImageDialog(dialog);
    SelectDialogItemText(dialog, NEWIMAGE_RESOLUTION);
}

// The colour table of a new Indexed 256 image, or null (nothing to make, or refused).
int MakeNewImageColorTable(CColorTable** made)
{
    *made = nullptr;
    int kind = 0;
    if (!ShowPaletteOptionsDialog(&kind, 1))
        return 0;
    auto* table = new CColorTable;
    if (!table)
        return 0;
    switch (kind)
    {
    case 1:
        table->SetUniform884();
        break;
    case 2:
        table->SetCube666();
        break;
    case 3:
    {
        IEditorDialogShell* shell = GetEditorDialogShell();
        if (!shell || !shell->BuildSwatchesColorTable(table))
        {
            delete table;
            ReportSystemError();
            return 0;
        }
        break;
    }
    default:
        table->SetGrayRamp();
        break;
    }
    *made = table;
    return 1;
}

// The OK handler's work; 1 closes the dialog.
int CreateNewImageDocument(HWND dialog)
{
    SetFocus(dialog);
    const NewImageParams p = ReadNewImageDialog(dialog);
    if (!IsNewImageValid(p))
        return 0;
    IEditorDialogShell* shell = GetEditorDialogShell();
    if (!shell)
        return 1;
    CColorTable* table = nullptr;
    if (p.m_colorMode == COLOR_MODE_INDEXED && !MakeNewImageColorTable(&table))
        return 0;
    const int width = static_cast<int>(
        ConvertUnits(p.m_unit, UNIT_PIXELS, p.m_resolution, p.m_resolutionUnit, p.m_width));
    const int height = static_cast<int>(
        ConvertUnits(p.m_unit, UNIT_PIXELS, p.m_resolution, p.m_resolutionUnit, p.m_height));
    CColor fill;
    shell->GetBackgroundColor(p.m_colorMode, table, &fill);
    auto* object = new
        CObjectLayer(width, height, p.m_colorMode, fill, GetModeChannelCount(p.m_colorMode),
                     shell->GetUndoLevels() + 1, p.m_kilnMode);
    if (!object || !object->IsValid())
    {
        delete object;
        delete table;
        ReportSystemError();
        return 1;
    }
    object->SetFillSource(1);
    object->SetSelected(1);
    object->SetLocked(shell->GetLockImage());
    auto* composition = new (std::nothrow)
        CComposition(width, height, UNIT_PIXELS, p.m_resolution, p.m_resolutionUnit,
                     p.m_colorMode, MakeZeroColor(p.m_colorMode), p.m_kilnMode, table);
    if (!composition)
    {
        delete object;
        delete table;
        ReportSystemError();
        return 1;
    }
    if (!composition->GetCompositeImage() || !composition->AddObject(object, CIntPoint(0, 0)))
    {
        delete object;
        delete composition;
        ReportSystemError();
        return 1;
    }
    // The check shows its own message.
    if (!CheckSwapForComposition(composition))
    {
        delete composition;
        return 1;
    }
    if (shell->OpenNewDocument(composition))
        SaveNewImageParams(p);
    return 1;
}

INT_PTR CALLBACK NewImageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR answer = 0;
    if (AnswerSizeDialogOpening(dialog, message, wParam, lParam, &g_newImage.m_opening,
                                InitNewImageDialog, &answer))
        return answer;
    switch (LOWORD(wParam))
    {
    case IDOK:
        if (CreateNewImageDocument(dialog))
            EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case NEWIMAGE_WIDTH:
    case NEWIMAGE_HEIGHT:
    case NEWIMAGE_RESOLUTION:
        ShowNewImageMemory(dialog);
        return TRUE;
    case NEWIMAGE_UNIT:
        OnNewImageUnit(dialog);
        return TRUE;
    case NEWIMAGE_RESOLUTION_UNIT:
        OnNewImageResolutionUnit(dialog);
        return TRUE;
    case NEWIMAGE_COLOR_MODE:
    {
        const int mode = ReadColorMode(dialog);
        if (mode != g_newImage.m_lastColorMode)
        {
            g_newImage.m_lastColorMode = mode;
            ShowNewImageMemory(dialog);
        }
        return TRUE;
    }
    case NEWIMAGE_WORK_MODE:
        ApplyWorkModeRule(dialog);
        // The rule may have put RGB in the place of Indexed 256.
        g_newImage.m_lastColorMode = ReadColorMode(dialog);
        ShowNewImageMemory(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Resize Image ----

const char* const RESIZEIMAGE_TEMPLATE_NAME = "RESIZEIMAGE_DIALOG";

const DialogItem RESIZEIMAGE_ITEMS[] = {
    DlgLText("New Width:", 30, 10, 12, 50, 8),
    DlgEditText(RESIZEIMAGE_WIDTH, 62, 10, 60, 12, NUMBER_EDIT),
    DlgLText("New Height:", 31, 10, 28, 50, 8),
    DlgEditText(RESIZEIMAGE_HEIGHT, 62, 26, 60, 12, NUMBER_EDIT),
    DlgComboBox(RESIZEIMAGE_UNIT, 128, 18, 70, 90, DROP_LIST),
    DlgLText("Resolution:", 32, 10, 46, 50, 8),
    DlgEditText(RESIZEIMAGE_RESOLUTION, 62, 44, 60, 12, NUMBER_EDIT),
    DlgComboBox(RESIZEIMAGE_RESOLUTION_UNIT, 128, 44, 70, 60, DROP_LIST),
    DlgLText("Image Size:", 33, 10, 62, 50, 8),
    DlgLText("- - -", RESIZEIMAGE_MEMORY, 62, 62, 60, 8),
    DlgAutoCheckBox("Fixed Aspect Ratio", RESIZEIMAGE_FIXED_ASPECT, 10, 78, 90, 10),
    DlgAutoCheckBox("Resize Objects", RESIZEIMAGE_RESIZE_OBJECTS, 10, 92, 90, 10),
    DlgAutoCheckBox("Maintain Size", RESIZEIMAGE_MAINTAIN_SIZE, 110, 78, 90, 10),
    DlgDefPushButton("OK", IDOK, 210, 8, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 210, 26, 50, 14),
};
const DialogTemplate RESIZEIMAGE_TEMPLATE{"Resize Document", MODAL_STYLE, 0, 0, 268, 110,
                                          "MS Sans Serif",   8,           RESIZEIMAGE_ITEMS,
                                          std::size(RESIZEIMAGE_ITEMS)};
bool g_resizeImageRegistered = false;

struct ResizeImageState
{
    CImageDocument* m_document = nullptr;
    CImageSizeModel* m_model = nullptr;
    bool m_opening = false;
    bool m_updating = false;
} g_resize;

void SetResizeText(HWND dialog, int id, void (CImageSizeModel::*format)(char*) const,
                   bool guarded)
{
    char text[SIZE_TEXT_SIZE];
    (g_resize.m_model->*format)(text);
    const bool was = g_resize.m_updating;
    if (guarded)
        g_resize.m_updating = true;
    SetDlgItemTextA(dialog, id, text);
    g_resize.m_updating = was;
}

void ShowResizeMemory(HWND dialog)
{
    SetResizeText(dialog, RESIZEIMAGE_MEMORY, &CImageSizeModel::FormatMemorySize, false);
}

void InitResizeImageDialog(HWND dialog)
{
    FillSizeUnitList(dialog, RESIZEIMAGE_UNIT, SIZE_UNIT_COUNT);
    FillResolutionUnitList(dialog, RESIZEIMAGE_RESOLUTION_UNIT);
    CComposition* c = g_resize.m_document->GetComposition();
    const CIntPoint size = c->GetCompositeImage()->GetLevelSize(0);
    g_resize.m_model = new (std::nothrow)
        CImageSizeModel(size.x, size.y, UNIT_PIXELS, c->GetResolution(), c->GetResolutionUnit(),
                        c->GetColorMode());
    CenterWindowOnScreen(dialog);
    if (!g_resize.m_model)
        return;
    CImageSizeModel* m = g_resize.m_model;
    ShowResizeMemory(dialog);
    SetResizeText(dialog, RESIZEIMAGE_WIDTH, &CImageSizeModel::FormatWidth, true);
    SetResizeText(dialog, RESIZEIMAGE_HEIGHT, &CImageSizeModel::FormatHeight, true);
    SetComboSelection(dialog, RESIZEIMAGE_UNIT, m->GetUnit() + 1);
    SetResizeText(dialog, RESIZEIMAGE_RESOLUTION, &CImageSizeModel::FormatResolution, true);
    SetComboSelection(dialog, RESIZEIMAGE_RESOLUTION_UNIT, m->GetResolutionUnit() + 1);
    CheckDlgButton(dialog, RESIZEIMAGE_FIXED_ASPECT, m->GetFixedAspect() ? BST_CHECKED : 0);
    CheckDlgButton(dialog, RESIZEIMAGE_RESIZE_OBJECTS, m->GetResizeObjects() ? BST_CHECKED : 0);
    CheckDlgButton(dialog, RESIZEIMAGE_MAINTAIN_SIZE, BST_UNCHECKED);
    SelectDialogItemText(dialog, RESIZEIMAGE_WIDTH);
}

void OnResizeSide(HWND dialog, bool width)
{
    CImageSizeModel* m = g_resize.m_model;
    char text[SIZE_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, width ? RESIZEIMAGE_WIDTH : RESIZEIMAGE_HEIGHT, text, sizeof text);
    const int changed = width ? m->EnterWidthText(text) : m->EnterHeightText(text);
    if (!changed)
        return;
    if (m->GetFixedAspect() && m->IsValid())
    {
        if (width)
            SetResizeText(dialog, RESIZEIMAGE_HEIGHT, &CImageSizeModel::FormatHeight, true);
        else
            SetResizeText(dialog, RESIZEIMAGE_WIDTH, &CImageSizeModel::FormatWidth, true);
    }
    ShowResizeMemory(dialog);
}

// Both sides rewritten without the guard, so that their handlers take the new texts.
void RewriteResizeSides(HWND dialog)
{
    SetResizeText(dialog, RESIZEIMAGE_HEIGHT, &CImageSizeModel::FormatHeight, false);
    SetResizeText(dialog, RESIZEIMAGE_WIDTH, &CImageSizeModel::FormatWidth, false);
}

void ApplyResizeModel(HWND dialog)
{
    CImageSizeModel* m = g_resize.m_model;
    CImageDocument* document = g_resize.m_document;
    const CIntPoint size(static_cast<int>(std::trunc(m->GetPixelWidth())),
                         static_cast<int>(std::trunc(m->GetPixelHeight())));
    if (!document->ResizeImage(size, m->GetResizeObjects()))
        return;
    CComposition* c = document->GetComposition();
    c->SetResolution(m->GetResolution());
    c->SetResolutionUnit(m->GetResolutionUnit());
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        if (document->GetView())
            shell->DrawRulers(document->GetView());
    c->MarkObjectsModified(1);
    (void)dialog;
}

INT_PTR CALLBACK ResizeImageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_resize.m_opening = true;
        InitResizeImageDialog(dialog);
        g_resize.m_opening = false;
        // Without a model there is nothing to edit.
        if (!g_resize.m_model)
            EndDialog(dialog, IDCANCEL);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return SizeDialogOtherMessage(message, wParam, lParam);
    if (g_resize.m_opening || !g_resize.m_model)
        return TRUE;
    CImageSizeModel* m = g_resize.m_model;
    switch (LOWORD(wParam))
    {
    case RESIZEIMAGE_WIDTH:
    case RESIZEIMAGE_HEIGHT:
        if (!g_resize.m_updating)
            OnResizeSide(dialog, LOWORD(wParam) == RESIZEIMAGE_WIDTH);
        return TRUE;
    case RESIZEIMAGE_UNIT:
        if (m->IsValid())
        {
            m->SetUnit(GetComboSelection(dialog, RESIZEIMAGE_UNIT) - 1);
            SetResizeText(dialog, RESIZEIMAGE_WIDTH, &CImageSizeModel::FormatWidth, true);
            SetResizeText(dialog, RESIZEIMAGE_HEIGHT, &CImageSizeModel::FormatHeight, true);
        }
        return TRUE;
    case RESIZEIMAGE_RESOLUTION:
    {
        if (g_resize.m_updating)
            return TRUE;
        char text[SIZE_TEXT_SIZE] = "";
        GetDlgItemTextA(dialog, RESIZEIMAGE_RESOLUTION, text, sizeof text);
        if (m->EnterResolutionText(text) == 1 && m->IsValid())
            RewriteResizeSides(dialog);
        ShowResizeMemory(dialog);
        return TRUE;
    }
    case RESIZEIMAGE_RESOLUTION_UNIT:
    {
        const int unit = GetComboSelection(dialog, RESIZEIMAGE_RESOLUTION_UNIT) - 1;
        if (unit >= 0 && unit != m->GetResolutionUnit())
        {
            m->ChangeResolutionUnit(unit);
            SetResizeText(dialog, RESIZEIMAGE_RESOLUTION, &CImageSizeModel::FormatResolution,
                          true);
        }
        return TRUE;
    }
    case RESIZEIMAGE_FIXED_ASPECT:
        m->SetFixedAspect(IsDlgButtonChecked(dialog, RESIZEIMAGE_FIXED_ASPECT) == BST_CHECKED);
        return TRUE;
    case RESIZEIMAGE_RESIZE_OBJECTS:
        m->SetResizeObjects(IsDlgButtonChecked(dialog, RESIZEIMAGE_RESIZE_OBJECTS) ==
                            BST_CHECKED);
        return TRUE;
    case RESIZEIMAGE_MAINTAIN_SIZE:
        if (IsDlgButtonChecked(dialog, RESIZEIMAGE_MAINTAIN_SIZE) == BST_CHECKED)
        {
            CheckDlgButton(dialog, RESIZEIMAGE_FIXED_ASPECT, BST_CHECKED);
            m->SetFixedAspect(1);
            CheckDlgButton(dialog, RESIZEIMAGE_MAINTAIN_SIZE, BST_CHECKED);
            m->SetMaintainSize(1);
            if (m->IsValid())
            {
                RewriteResizeSides(dialog);
                SetResizeText(dialog, RESIZEIMAGE_RESOLUTION, &CImageSizeModel::FormatResolution,
                              true);
            }
            ShowResizeMemory(dialog);
        }
        else
        {
            CheckDlgButton(dialog, RESIZEIMAGE_MAINTAIN_SIZE, BST_UNCHECKED);
            m->SetMaintainSize(0);
        }
        return TRUE;
    case IDOK:
        SetFocus(dialog);
        // A refused value (a side or the resolution set to 0 by it) is never applied.
        if (!m->CanApply())
        {
            MessageBeep(0);
            return TRUE;
        }
        m->SaveSettings(0);
        ApplyResizeModel(dialog);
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

int ShowPaletteOptionsDialog(int* kind, int grayscale)
{
    RegisterSizeDialog(PALETTE_TEMPLATE_NAME, &PALETTE_TEMPLATE, &g_paletteRegistered);
    int stored = ReadSettingInt(IDS_KEY_INDEX256_MODE, 0);
    if (stored < 0 || stored > 3)
        stored = 0;
    g_palette.m_choice = stored;
    g_palette.m_grayscale = grayscale;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(NULL), PALETTE_TEMPLATE_NAME,
                                           SizeDialogOwner(), PaletteOptionsProc, 0);
    if (result != 1)
    {
        if (kind)
            *kind = stored;
        return 0;
    }
    WriteSettingInt(IDS_KEY_INDEX256_MODE, g_palette.m_choice);
    if (kind)
        *kind = g_palette.m_choice;
    return 1;
}

int ShowNewImageDialog()
{
    RegisterSizeDialog(NEWIMAGE_TEMPLATE_NAME, &NEWIMAGE_TEMPLATE, &g_newImageRegistered);
    return RunSizeDialog(NEWIMAGE_TEMPLATE_NAME, NewImageProc);
}

int ShowResizeImageDialog(CImageDocument* document)
{
    if (!document || !document->GetComposition() ||
        !document->GetComposition()->GetCompositeImage())
        return 0;
    RegisterSizeDialog(RESIZEIMAGE_TEMPLATE_NAME, &RESIZEIMAGE_TEMPLATE, &g_resizeImageRegistered);
    g_resize = ResizeImageState{};
    g_resize.m_document = document;
    const int shown = RunSizeDialog(RESIZEIMAGE_TEMPLATE_NAME, ResizeImageProc);
    delete g_resize.m_model;
    g_resize = ResizeImageState{};
    return shown;
}
