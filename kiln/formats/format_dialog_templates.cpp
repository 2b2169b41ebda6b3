// The dialog templates of the file formats, in dialog units of 8-point "MS Sans Serif", laid out
// on the usual 7-unit margins with OK and Cancel at the bottom right.
#include "kiln/formats/format_dialog_templates.h"

#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/format_option_dialogs.h"

#include <iterator>

const char* const TIFF_OPTIONS_TEMPLATE = "TIFFOPTIONS_DIALOG";
const char* const JPEG_OPTIONS_TEMPLATE = "JPEGOPTIONS_DIALOG";
const char* const PNG_OPTIONS_TEMPLATE = "PNGOPTIONS_DIALOG";
const char* const EPS_OPTIONS_TEMPLATE = "EPSOPTIONS_DIALOG";
const char* const PATH_OPTIONS_TEMPLATE = "PATHOPTIONS_DIALOG";
const char* const SELECT_DIR_TEMPLATE = "SELECTDIR_DIALOG";
const char* const SAVE_IMAGE_TEMPLATE = "SAVEIMAGE_DIALOG";

namespace
{

using namespace w32;

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD CHILD_STYLE = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK;
constexpr DWORD DROP_LIST = CBS_DROPDOWNLIST;

const DialogItem TIFF_ITEMS[] = {
    DlgLText("&Compression:", IDC_TIFF_COMPRESSION_LABEL, 7, 9, 58, 8),
    DlgComboBox(IDC_TIFF_COMPRESSION, 68, 7, 85, 60, DROP_LIST),
    DlgLText("&Render Level:", IDC_RENDER_LEVEL_LABEL, 7, 27, 58, 8),
    DlgComboBox(IDC_RENDER_LEVEL, 68, 25, 85, 80, DROP_LIST),
    DlgDefPushButton("OK", IDOK, 46, 47, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 103, 47, 50, 14),
};
const DialogTemplate TIFF_TEMPLATE{"TIFF Options", MODAL_STYLE,  0, 0, 160, 68, "MS Sans Serif", 8,
                                   TIFF_ITEMS,     std::size(TIFF_ITEMS)};

const DialogItem JPEG_ITEMS[] = {
    DlgLText("&Quality (1-100):", -1, 7, 9, 60, 8),
    DlgEditText(IDC_JPEG_QUALITY, 70, 7, 30, 12, ES_AUTOHSCROLL),
    DlgAutoCheckBox("&Progressive", IDC_JPEG_PROGRESSIVE, 7, 26, 100, 10),
    DlgDefPushButton("OK", IDOK, 46, 45, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 103, 45, 50, 14),
};
const DialogTemplate JPEG_TEMPLATE{"JPEG Options", MODAL_STYLE,  0, 0, 160, 66, "MS Sans Serif", 8,
                                   JPEG_ITEMS,     std::size(JPEG_ITEMS)};

const DialogItem PNG_ITEMS[] = {
    DlgAutoCheckBox("&Interlaced (Adam7)", IDC_PNG_INTERLACE, 7, 9, 100, 10),
    DlgDefPushButton("OK", IDOK, 46, 28, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 103, 28, 50, 14),
};
const DialogTemplate PNG_TEMPLATE{"PNG Options", MODAL_STYLE, 0, 0, 160, 49, "MS Sans Serif", 8,
                                  PNG_ITEMS,     std::size(PNG_ITEMS)};

const DialogItem EPS_ITEMS[] = {
    DlgGroupBox("Image data", -1, 7, 4, 146, 38),
    DlgAutoRadioButton("&Binary", IDC_EPS_BINARY, 14, 15, 120, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("&ASCII hex", IDC_EPS_ASCII, 14, 28, 120, 10),
    DlgAutoCheckBox("TIFF &preview", IDC_EPS_PREVIEW, 7, 48, 146, 10),
    DlgAutoCheckBox("&Clip with the path", IDC_EPS_CLIP, 7, 62, 146, 10),
    DlgDefPushButton("OK", IDOK, 46, 81, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 103, 81, 50, 14),
};
const DialogTemplate EPS_TEMPLATE{"EPS Options", MODAL_STYLE, 0, 0, 160, 102, "MS Sans Serif", 8,
                                  EPS_ITEMS,     std::size(EPS_ITEMS)};

const DialogItem PATH_ITEMS[] = {
    DlgLText("&Resolution:", -1, 7, 9, 42, 8),
    DlgEditText(IDC_PATH_RESOLUTION, 52, 7, 46, 12, ES_AUTOHSCROLL),
    DlgComboBox(IDC_PATH_UNIT, 104, 7, 63, 40, DROP_LIST),
    DlgDefPushButton("OK", IDOK, 60, 28, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 117, 28, 50, 14),
};
const DialogTemplate PATH_TEMPLATE{"Path Options", MODAL_STYLE,  0, 0, 174, 49, "MS Sans Serif", 8,
                                   PATH_ITEMS,     std::size(PATH_ITEMS)};

// Under the Open dialog's standard controls, in its 280-unit width.
const DialogItem SELECT_DIR_ITEMS[] = {
    DlgLText("Folder:", IDC_SELECTDIR_LABEL, 7, 2, 40, 8),
    DlgLText("", IDC_SELECTDIR_FOLDER, 52, 2, 221, 8, SS_NOPREFIX),
};
const DialogTemplate SELECT_DIR_TEMPLATE_DATA{"", CHILD_STYLE, 0, 0, 280, 14, "MS Sans Serif", 8,
                                              SELECT_DIR_ITEMS, std::size(SELECT_DIR_ITEMS)};

const DialogItem SAVE_IMAGE_ITEMS[] = {
    DlgLText("Format options:", IDC_SAVE_OPTIONS_LABEL, 7, 4, 60, 8),
    DlgPushButton("O&ptions...", IDC_SAVE_OPTIONS, 220, 1, 53, 14),
};
const DialogTemplate SAVE_IMAGE_TEMPLATE_DATA{"", CHILD_STYLE, 0, 0, 280, 19, "MS Sans Serif", 8,
                                              SAVE_IMAGE_ITEMS, std::size(SAVE_IMAGE_ITEMS)};

bool g_registered = false;

} // namespace

void RegisterFormatDialogTemplates()
{
    if (g_registered)
        return;
    g_registered = true;
    HINSTANCE module = GetModuleHandleA(NULL);
    RegisterDialogTemplate(module, TIFF_OPTIONS_TEMPLATE, &TIFF_TEMPLATE);
    RegisterDialogTemplate(module, JPEG_OPTIONS_TEMPLATE, &JPEG_TEMPLATE);
    RegisterDialogTemplate(module, PNG_OPTIONS_TEMPLATE, &PNG_TEMPLATE);
    RegisterDialogTemplate(module, EPS_OPTIONS_TEMPLATE, &EPS_TEMPLATE);
    RegisterDialogTemplate(module, PATH_OPTIONS_TEMPLATE, &PATH_TEMPLATE);
    RegisterDialogTemplate(module, SELECT_DIR_TEMPLATE, &SELECT_DIR_TEMPLATE_DATA);
    RegisterDialogTemplate(module, SAVE_IMAGE_TEMPLATE, &SAVE_IMAGE_TEMPLATE_DATA);
}
