// The templates of the file and option dialogs, and the control ids the dialogs share with them.
#pragma once

#include <win32.h>

// The Save Image dialog's child template: the Options button under the standard controls.
constexpr int IDC_SAVE_OPTIONS = 1241;
constexpr int IDC_SAVE_OPTIONS_LABEL = 1242;
// The folder choice's child template: the folder the OK button chooses.
constexpr int IDC_SELECTDIR_LABEL = 1251;
constexpr int IDC_SELECTDIR_FOLDER = 1252;

extern const char* const TIFF_OPTIONS_TEMPLATE;  // "TIFFOPTIONS_DIALOG"
extern const char* const JPEG_OPTIONS_TEMPLATE;  // "JPEGOPTIONS_DIALOG"
extern const char* const PNG_OPTIONS_TEMPLATE;   // "PNGOPTIONS_DIALOG"
extern const char* const EPS_OPTIONS_TEMPLATE;   // "EPSOPTIONS_DIALOG"
extern const char* const PATH_OPTIONS_TEMPLATE;  // "PATHOPTIONS_DIALOG"
extern const char* const SELECT_DIR_TEMPLATE;    // "SELECTDIR_DIALOG"
extern const char* const SAVE_IMAGE_TEMPLATE;    // "SAVEIMAGE_DIALOG"
