// kiln's string table: every text the program shows, its settings-key names, file and folder
// names, found by id through LoadStringA.
#pragma once

#include <win32.h>

#include <cstddef>

// Ids the foundation code names directly; other texts are looked up by their plain number.
constexpr UINT IDS_KILN_ERROR = 1001;
constexpr UINT IDS_CANNOT_OPEN = 1006;
constexpr UINT IDS_RENDER_NEEDS_SWAP = 1033;
constexpr UINT IDS_FILE_NEEDS_VOLUME = 1034;
constexpr UINT IDS_NUMBER_OUT_OF_RANGE = 1041;
constexpr UINT IDS_INTEGER_RANGE = 1042;
constexpr UINT IDS_NUMBER_RANGE = 1043;
constexpr UINT IDS_INVALID_NUMBER = 1044;
constexpr UINT IDS_SETTINGS_SECTION = 2000; // plus the section index
constexpr UINT IDS_SETTINGS_FILE = 2010;
constexpr UINT IDS_SAVE_CHANGES = 3083;
constexpr UINT IDS_SAVE_CHANGES_CAPTION = 3084;
constexpr UINT IDS_UNIT_PIXELS = 3110;
constexpr UINT IDS_UNIT_INCHES = 3111;
constexpr UINT IDS_UNIT_CENTIMETERS = 3112;
constexpr UINT IDS_UNIT_PICAS = 3115;
constexpr UINT IDS_UNIT_POINTS = 3116;
constexpr UINT IDS_UNIT_PERCENT = 3117;
constexpr UINT IDS_COPY_SUFFIX = 3452;
constexpr UINT IDS_BITMAPS_FOLDER = 4002;
constexpr UINT IDS_FONTS_FOLDER = 4003;
constexpr UINT IDS_KCB_FOLDER = 4004;
constexpr UINT IDS_RESOURCE_FOLDER = 4005;
constexpr UINT IDS_TEXTURE_FOLDER = 4006;
constexpr UINT IDS_BRUSHES_FOLDER = 4007;
constexpr UINT IDS_GRADIENT_FOLDER = 4008;
constexpr UINT IDS_COLORS_FOLDER = 4009;
constexpr UINT IDS_HELP_TEXT_FILE = 4050;

// Hands the table to the platform layer for the program's own module. Only the first call
// registers; LoadResString makes it before its first look-up, since a static initialiser in a
// static library may never be linked in.
void RegisterKilnStrings();

// The rows as registered, for checks of the table itself.
const w32::StringResource* GetKilnStringTable(std::size_t* count);
