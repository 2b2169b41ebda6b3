// String-table ids of the tiled image memory: its messages, settings keys and file names.
#pragma once

#include <win32.h>

constexpr UINT IDS_NO_FREE_TILES = 1003;
constexpr UINT IDS_CANNOT_READ_CONTRAST = 1040;
constexpr UINT IDS_NO_PRIMARY_SWAP_FILE = 1045;
constexpr UINT IDS_NO_SECONDARY_SWAP_FILE = 1046;
constexpr UINT IDS_SWAP_SHORT_MB = 1047;
constexpr UINT IDS_SWAP_SHORT_KB = 1048;
constexpr UINT IDS_CONTRAST_TABLE_FILE = 2008;
constexpr UINT IDS_KEY_RED_GAMMA = 2350;
constexpr UINT IDS_KEY_GREEN_GAMMA = 2351;
constexpr UINT IDS_KEY_BLUE_GAMMA = 2352;
constexpr UINT IDS_KEY_USE_GAMMA = 2353;
constexpr UINT IDS_KEY_SELECTION_COLOR0 = 2950; // 2950..2953 for the four channels
constexpr UINT IDS_KEY_SELECTION_COLOR_MODEL = 2954;
constexpr UINT IDS_KEY_SELECTION_COLOR_OPACITY = 2955;
constexpr UINT IDS_KEY_GRAY_PRIMARY = 2956;
constexpr UINT IDS_KEY_SWAP_PRIMARY = 2993;
constexpr UINT IDS_KEY_SWAP_SECONDARY = 2994;
constexpr UINT IDS_SWAP_FILE_NAME = 4001;
