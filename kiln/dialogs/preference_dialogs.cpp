#include "kiln/dialogs/preference_dialogs.h"

#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/swap_folders.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

#include <win32.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace w32;

namespace
{

constexpr int STATIC_LINE = -1;

// ---- templates -------------------------------------------------------------------------------

enum GeneralItem
{
    GENERAL_RULER_UNIT = 4,
    GENERAL_GRAY_PRIMARY = 5,
    GENERAL_ATM_FONTS = 6,
    GENERAL_BILINEAR = 7,
    GENERAL_SUPPORT_PLUGINS = 8,
    GENERAL_LOCK_IMAGE = 9,
    GENERAL_SAVE_BRUSHES = 10,
    GENERAL_SAVE_TEXTURES = 11,
    GENERAL_PREVIEW_BOX = 12,
};

const DialogItem GENERAL_ITEMS[] = {
    DlgDefPushButton("OK", IDOK, 135, 11, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 135, 32, 36, 14),
    DlgRText("Ruler Units:", STATIC_LINE, 2, 12, 48, 8),
    DlgComboBox(GENERAL_RULER_UNIT, 53, 11, 55, 89, CBS_DROPDOWNLIST | WS_TABSTOP),
    DlgAutoCheckBox("Single Channels in Gray", GENERAL_GRAY_PRIMARY, 10, 33, 106, 12),
    DlgAutoCheckBox("Bilinear Interpolation", GENERAL_BILINEAR, 10, 44, 106, 12),
    DlgAutoCheckBox("Objects Initially Locked", GENERAL_LOCK_IMAGE, 10, 55, 106, 12),
    DlgAutoCheckBox("Support Plug-ins", GENERAL_SUPPORT_PLUGINS, 10, 66, 106, 12),
    DlgAutoCheckBox("Use ATM (TM) Fonts Only", GENERAL_ATM_FONTS, 10, 77, 106, 12),
    DlgAutoCheckBox("Save Textures on Exit", GENERAL_SAVE_TEXTURES, 10, 88, 106, 12),
    DlgAutoCheckBox("Save Brushes on Exit", GENERAL_SAVE_BRUSHES, 10, 99, 106, 12),
    DlgAutoCheckBox("Use Preview Box", GENERAL_PREVIEW_BOX, 10, 110, 106, 12),
    DlgControl("static", "", STATIC_LINE, WS_VISIBLE | SS_BLACKRECT, 120, 11, 1, 109),
};
const DialogTemplate GENERAL_TEMPLATE{"General Preferences",
                                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      0,
                                      0,
                                      183,
                                      126,
                                      "Helv",
                                      8,
                                      GENERAL_ITEMS,
                                      std::size(GENERAL_ITEMS)};

enum MemoryItem
{
    MEMORY_PRIMARY = 4,
    MEMORY_SECONDARY = 6,
    MEMORY_UNDO_LEVELS = 8,
};

const DialogItem MEMORY_ITEMS[] = {
    DlgLText("Primary Swap Disk:", STATIC_LINE, 2, 10, 84, 8, SS_LEFTNOWORDWRAP),
    DlgComboBox(MEMORY_PRIMARY, 87, 9, 85, 51, CBS_DROPDOWNLIST | WS_TABSTOP),
    DlgLText("Secondary Swap Disk:", STATIC_LINE, 2, 31, 84, 8, SS_LEFTNOWORDWRAP),
    DlgComboBox(MEMORY_SECONDARY, 87, 30, 85, 51, CBS_DROPDOWNLIST | WS_TABSTOP),
    DlgLText("Undo Levels:", STATIC_LINE, 2, 54, 84, 9, SS_LEFTNOWORDWRAP),
    DlgEditText(MEMORY_UNDO_LEVELS, 87, 52, 20, 13, ES_AUTOHSCROLL),
    DlgControl("static", "", STATIC_LINE, WS_VISIBLE | SS_BLACKRECT, 187, 9, 1, 55),
    DlgDefPushButton("OK", IDOK, 202, 9, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 202, 29, 36, 14),
};
const DialogTemplate MEMORY_TEMPLATE{"Memory Preferences",
                                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                     0,
                                     0,
                                     252,
                                     75,
                                     "Helv",
                                     8,
                                     MEMORY_ITEMS,
                                     std::size(MEMORY_ITEMS)};

enum TabletItem
{
    TABLET_LABEL = 3,
    TABLET_PRESSURE = 4,
};

const DialogItem TABLET_ITEMS[] = {
    DlgLText("Tablet Pressure:", TABLET_LABEL, 6, 18, 76, 10, SS_LEFTNOWORDWRAP),
    DlgEditText(TABLET_PRESSURE, 84, 17, 17, 12, ES_AUTOHSCROLL),
    DlgControl("static", "", STATIC_LINE, WS_VISIBLE | SS_BLACKRECT, 114, 10, 1, 35),
    DlgDefPushButton("OK", IDOK, 129, 10, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 129, 30, 40, 14),
};
const DialogTemplate TABLET_TEMPLATE{"Minimum Tablet Pressure",
                                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                     0,
                                     0,
                                     179,
                                     53,
                                     "MS Sans Serif",
                                     8,
                                     TABLET_ITEMS,
                                     std::size(TABLET_ITEMS)};

void RegisterPreferenceDialogs()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "GENPREF_DIALOG", &GENERAL_TEMPLATE);
    RegisterDialogTemplate(module, "MEMPREF_DIALOG", &MEMORY_TEMPLATE);
    RegisterDialogTemplate(module, "TABLET_DIALOG", &TABLET_TEMPLATE);
}

bool RunDialog(const char* name, DLGPROC procedure)
{
    RegisterPreferenceDialogs();
    return RunColorDialog(name, procedure) != 0;
}

int Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

void Check(HWND dialog, int id, int flag)
{
    CheckDlgButton(dialog, id, flag ? BST_CHECKED : BST_UNCHECKED);
}

// ---- General Preferences ---------------------------------------------------------------------

bool g_generalInitialising = false;

// The preview box only means something on a screen of true colour.
void EnablePreviewBox(HWND dialog, IEditorDialogShell* shell)
{
    EnableDialogItem(dialog, GENERAL_PREVIEW_BOX, shell->GetScreenBitsPerPixel() > 23);
}

void FillGeneralPreferences(HWND dialog, IEditorDialogShell* shell)
{
    for (int unit = UNIT_PIXELS; unit <= UNIT_CENTIMETERS; ++unit)
    {
        char name[256] = "";
        GetUnitName(unit, name);
        AddComboString(dialog, GENERAL_RULER_UNIT, name);
    }
    int unit = ReadSettingInt(IDS_KEY_RULER_UNIT, UNIT_PIXELS);
    // A stored unit the list does not hold shows as pixels.
    if (unit < UNIT_PIXELS || unit > UNIT_CENTIMETERS)
        unit = UNIT_PIXELS;
    SetComboSelection(dialog, GENERAL_RULER_UNIT, unit + 1);
    Check(dialog, GENERAL_GRAY_PRIMARY, ReadSettingBool(IDS_KEY_GRAY_PRIMARY, 1));
    Check(dialog, GENERAL_BILINEAR, ReadSettingBool(IDS_KEY_BILINEAR, 1));
    // With the application's own default, so that the box shows what new images get and OK
    // with no change keeps it.
    Check(dialog, GENERAL_LOCK_IMAGE, ReadSettingBool(IDS_KEY_LOCK_IMAGE, 1));
    Check(dialog, GENERAL_SUPPORT_PLUGINS, ReadSettingBool(IDS_KEY_SUPPORT_PLUGINS, 1));
    Check(dialog, GENERAL_ATM_FONTS, ReadSettingBool(IDS_KEY_ATM_FONTS_ONLY, 0));
    Check(dialog, GENERAL_SAVE_BRUSHES, ReadSettingBool(IDS_KEY_SAVE_BRUSHES_ON_EXIT, 1));
    Check(dialog, GENERAL_SAVE_TEXTURES, ReadSettingBool(IDS_KEY_SAVE_TEXTURES_ON_EXIT, 1));
    const int deep = shell->GetScreenBitsPerPixel() > 23;
    Check(dialog, GENERAL_PREVIEW_BOX, deep && shell->IsLivePreviewEnabled());
    EnablePreviewBox(dialog, shell);
}

void ApplyGeneralPreferences(HWND dialog, IEditorDialogShell* shell)
{
    const int unit = GetComboSelection(dialog, GENERAL_RULER_UNIT) - 1;
    const int rulerUnit = unit < 0 ? UNIT_PIXELS : unit;
    shell->SetBilinear(Checked(dialog, GENERAL_BILINEAR));
    shell->SetLockImage(Checked(dialog, GENERAL_LOCK_IMAGE));
    shell->SetAtmFontsOnly(Checked(dialog, GENERAL_ATM_FONTS));
    shell->SetRulerUnit(rulerUnit);
    const int gray = Checked(dialog, GENERAL_GRAY_PRIMARY);
    if (gray != GetGrayPrimary())
        SetGrayPrimary(gray);
    // The grey switch and the ruler unit show at once.
    shell->RecompositeDocumentWindows();
    shell->UpdateMenus();
    WriteSettingBool(IDS_KEY_GRAY_PRIMARY, gray);
    WriteSettingBool(IDS_KEY_BILINEAR, Checked(dialog, GENERAL_BILINEAR));
    WriteSettingBool(IDS_KEY_LOCK_IMAGE, Checked(dialog, GENERAL_LOCK_IMAGE));
    WriteSettingBool(IDS_KEY_SUPPORT_PLUGINS, Checked(dialog, GENERAL_SUPPORT_PLUGINS));
    WriteSettingInt(IDS_KEY_RULER_UNIT, rulerUnit);
    WriteSettingBool(IDS_KEY_ATM_FONTS_ONLY, Checked(dialog, GENERAL_ATM_FONTS));
    WriteSettingBool(IDS_KEY_SAVE_BRUSHES_ON_EXIT, Checked(dialog, GENERAL_SAVE_BRUSHES));
    WriteSettingBool(IDS_KEY_SAVE_TEXTURES_ON_EXIT, Checked(dialog, GENERAL_SAVE_TEXTURES));
    // A box disabled on a shallow screen was shown clear, and clears the preference.
    shell->SetUsePreviewBox(Checked(dialog, GENERAL_PREVIEW_BOX));
}

INT_PTR CALLBACK GeneralPreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        g_generalInitialising = true;
        if (IEditorDialogShell* shell = GetEditorDialogShell())
            FillGeneralPreferences(dialog, shell);
        CenterWindowOnScreen(dialog);
        g_generalInitialising = false;
        return FALSE;
    }
    case WM_DISPLAYCHANGE:
        if (IEditorDialogShell* shell = GetEditorDialogShell())
            EnablePreviewBox(dialog, shell);
        return TRUE;
    default:
        return HandleSliderBoxesMessage(dialog, message, wParam, lParam, {}, {},
                                        g_generalInitialising, [](HWND d) {
                                            if (IEditorDialogShell* shell = GetEditorDialogShell())
                                                ApplyGeneralPreferences(d, shell);
                                            return true;
                                        }, nullptr);
    }
}

// ---- Memory Preferences ----------------------------------------------------------------------

struct CMemoryState
{
    bool initialising = false;
    // The folders both lists show, in their order.
    std::vector<std::string> folders;
    int primaryAtOpening = -1;
    int secondaryAtOpening = -1;
};
CMemoryState g_memory;

std::string FreeSpaceText(std::uint64_t bytes)
{
    char format[64] = "";
    char text[64] = "";
    constexpr std::uint64_t GIGABYTE = 1ULL << 30;
    if (bytes >= GIGABYTE)
    {
        LoadResString(IDS_FREE_GIGABYTES, format, sizeof format);
        std::snprintf(text, sizeof text, format, static_cast<double>(bytes) / GIGABYTE);
    }
    else
    {
        LoadResString(IDS_FREE_MEGABYTES, format, sizeof format);
        std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(bytes >> 20));
    }
    return text;
}

std::string EntryText(const CSwapFolder& folder)
{
    if (!folder.m_freeKnown)
        return folder.m_folder;
    char format[64] = "";
    LoadResString(IDS_SWAP_FOLDER_ENTRY, format, sizeof format);
    std::vector<char> text(folder.m_folder.size() + 128);
    std::snprintf(text.data(), text.size(), format, folder.m_folder.c_str(),
                  FreeSpaceText(folder.m_freeBytes).c_str());
    return text.data();
}

// The stored folder of a key, as the lists write it; the temporary folder when none is stored.
std::string StoredSwapFolder(int keyId, bool* stored)
{
    char value[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(keyId, value);
    *stored = value[0] != '\0';
    return SwapFolderText(*stored ? value : GetTemporarySwapFolder());
}

int IndexOfFolder(const std::vector<CSwapFolder>& folders, const std::string& folder)
{
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i].m_folder == folder)
            return static_cast<int>(i);
    return -1;
}

// The dropped lists are as wide as their longest entry: the folders with their free space
// are wider than the boxes.
void WidenDroppedList(HWND dialog, int id, const std::vector<std::string>& entries)
{
    HWND list = GetDlgItem(dialog, id);
    HDC dc = list ? GetDC(list) : nullptr;
    if (!dc)
        return;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT box{};
    GetWindowRect(list, &box);
    int width = box.right - box.left;
    for (const std::string& entry : entries)
    {
        SIZE extent{};
        if (GetTextExtentPoint32A(dc, entry.c_str(), static_cast<int>(entry.size()), &extent))
            width = std::max(width, static_cast<int>(extent.cx) + 12);
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(list, dc);
    SendMessageA(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void FillMemoryPreferences(HWND dialog)
{
    CMemoryState& s = g_memory;
    SetDialogItemInt(dialog, MEMORY_UNDO_LEVELS, ReadSettingInt(IDS_KEY_UNDO_LEVELS, 1));
    SelectDialogItemText(dialog, MEMORY_UNDO_LEVELS);
    std::vector<CSwapFolder> folders = ListSystemSwapFolders();
    bool primaryStored = false, secondaryStored = false;
    const std::string primary = StoredSwapFolder(IDS_KEY_SWAP_PRIMARY, &primaryStored);
    const std::string secondary = StoredSwapFolder(IDS_KEY_SWAP_SECONDARY, &secondaryStored);
    // A stored folder that is not offered is listed all the same, so that OK keeps it.
    for (const auto& [folder, isStored] : {std::pair{primary, primaryStored},
                                           std::pair{secondary, secondaryStored}})
        if (isStored && IndexOfFolder(folders, folder) < 0)
        {
            CSwapFolder kept;
            kept.m_folder = folder;
            kept.m_freeKnown = GetFolderFreeBytes(folder, &kept.m_freeBytes);
            folders.push_back(kept);
        }
    s.folders.clear();
    std::vector<std::string> texts;
    for (const CSwapFolder& folder : folders)
    {
        s.folders.push_back(folder.m_folder);
        texts.push_back(EntryText(folder));
        AddComboString(dialog, MEMORY_PRIMARY, texts.back().c_str());
        AddComboString(dialog, MEMORY_SECONDARY, texts.back().c_str());
    }
    WidenDroppedList(dialog, MEMORY_PRIMARY, texts);
    WidenDroppedList(dialog, MEMORY_SECONDARY, texts);
    // With nothing stored, the swap's default is chosen: the temporary folder, else the first.
    const int first = folders.empty() ? -1 : 0;
    const int p = IndexOfFolder(folders, primary);
    const int q = IndexOfFolder(folders, secondary);
    s.primaryAtOpening = p < 0 ? first : p;
    s.secondaryAtOpening = q < 0 ? first : q;
    SetComboSelection(dialog, MEMORY_PRIMARY, s.primaryAtOpening + 1);
    SetComboSelection(dialog, MEMORY_SECONDARY, s.secondaryAtOpening + 1);
}

// True when the dialog may close.
bool ApplyMemoryPreferences(HWND dialog)
{
    CMemoryState& s = g_memory;
    int levels = 0;
    if (!GetDialogIntInRange(dialog, MEMORY_UNDO_LEVELS, &levels, MIN_UNDO_LEVELS,
                             MAX_UNDO_LEVELS))
    {
        ShowErrorBox(IDS_INTEGER_BETWEEN, MIN_UNDO_LEVELS, MAX_UNDO_LEVELS);
        SelectDialogItemText(dialog, MEMORY_UNDO_LEVELS);
        return false;
    }
    const int primary = GetComboSelection(dialog, MEMORY_PRIMARY) - 1;
    const int secondary = GetComboSelection(dialog, MEMORY_SECONDARY) - 1;
    const int count = static_cast<int>(s.folders.size());
    // Both folders are checked before either is written, so that staying open stores nothing.
    if (primary < 0 || primary >= count || secondary < 0 || secondary >= count ||
        s.folders[primary].empty() || s.folders[secondary].empty())
        return false;
    WriteSettingString(IDS_KEY_SWAP_PRIMARY, s.folders[primary].c_str());
    WriteSettingString(IDS_KEY_SWAP_SECONDARY, s.folders[secondary].c_str());
    if (primary != s.primaryAtOpening || secondary != s.secondaryAtOpening)
        ShowErrorBox(IDS_NEW_SWAP_FOLDER);
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        shell->SetUndoLevels(levels);
    WriteSettingInt(IDS_KEY_UNDO_LEVELS, levels);
    return true;
}

INT_PTR CALLBACK MemoryPreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMemoryState& s = g_memory;
    switch (message)
    {
    case WM_INITDIALOG:
        s.initialising = true;
        FillMemoryPreferences(dialog);
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    default:
        return HandleSliderBoxesMessage(dialog, message, wParam, lParam, {}, {}, s.initialising,
                                        ApplyMemoryPreferences, nullptr);
    }
}

// ---- Minimum Tablet Pressure -----------------------------------------------------------------

struct CTabletState
{
    bool initialising = false;
    std::unique_ptr<CDialogSlider> slider;
};
CTabletState g_tablet;

INT_PTR CALLBACK TabletPressureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTabletState& s = g_tablet;
    switch (message)
    {
    case WM_INITDIALOG:
    {
        s.initialising = true;
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, TABLET_LABEL, TABLET_PRESSURE, &x, &y, &width);
        s.slider.reset(new CDialogSlider(dialog, x, y, width, 1, 255,
                                         IDS_KEY_MIN_TABLET_PRESSURE, TABLET_PRESSURE, 0, 1));
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    }
    case WM_PAINT:
    {
        CDialogSlider* const sliders[] = {s.slider.get()};
        PaintDialogSliders(dialog, sliders);
        return TRUE;
    }
    default:
    {
        CDialogSlider* const sliders[] = {s.slider.get()};
        const int boxes[] = {TABLET_PRESSURE};
        return HandleSliderBoxesMessage(
            dialog, message, wParam, lParam, sliders, boxes, s.initialising,
            [](HWND) {
                if (g_tablet.slider)
                    g_tablet.slider->SaveSetting();
                return true;
            },
            [] { g_tablet.slider.reset(); });
    }
    }
}

} // namespace

bool ShowGeneralPreferencesDialog()
{
    return RunDialog("GENPREF_DIALOG", GeneralPreferencesProc);
}

bool ShowMemoryPreferencesDialog()
{
    return RunDialog("MEMPREF_DIALOG", MemoryPreferencesProc);
}

bool ShowTabletPressureDialog()
{
    const bool shown = RunDialog("TABLET_DIALOG", TabletPressureProc);
    // A dialog that ended without OK or Cancel leaves no slider behind.
    g_tablet.slider.reset();
    return shown;
}
