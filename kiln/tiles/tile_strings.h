// String-table ids of the tiled image memory: its messages, settings keys and file names.
#pragma once

constexpr unsigned IDS_NO_FREE_TILES = 1003;
constexpr unsigned IDS_CANNOT_READ_CONTRAST = 1040;
constexpr unsigned IDS_NO_PRIMARY_SWAP_FILE = 1045;
constexpr unsigned IDS_NO_SECONDARY_SWAP_FILE = 1046;
constexpr unsigned IDS_SWAP_SHORT_MB = 1047;
constexpr unsigned IDS_SWAP_SHORT_KB = 1048;
// The open failures of the swap files with their path and reason, and the reasons a private
// swap folder cannot be used (each with the folder's name and the system's text).
constexpr unsigned IDS_PRIMARY_SWAP_FILE_FAILED = 1050;
constexpr unsigned IDS_SECONDARY_SWAP_FILE_FAILED = 1052;
constexpr unsigned IDS_SWAP_FOLDER_NOT_OURS = 1063;
constexpr unsigned IDS_SWAP_FOLDER_NOT_FOLDER = 1064;
constexpr unsigned IDS_SWAP_FOLDER_IS_LINK = 1065;
constexpr unsigned IDS_SWAP_FOLDER_NOT_PRIVATE = 1066;
constexpr unsigned IDS_SWAP_FOLDER_NOT_MADE = 1067;
constexpr unsigned IDS_CONTRAST_TABLE_FILE = 2008;
constexpr unsigned IDS_KEY_RED_GAMMA = 2350;
constexpr unsigned IDS_KEY_GREEN_GAMMA = 2351;
constexpr unsigned IDS_KEY_BLUE_GAMMA = 2352;
constexpr unsigned IDS_KEY_USE_GAMMA = 2353;
constexpr unsigned IDS_KEY_SELECTION_COLOR0 = 2950; // 2950..2953 for the four channels
constexpr unsigned IDS_KEY_SELECTION_COLOR_MODEL = 2954;
constexpr unsigned IDS_KEY_SELECTION_COLOR_OPACITY = 2955;
constexpr unsigned IDS_KEY_GRAY_PRIMARY = 2956;
constexpr unsigned IDS_KEY_SWAP_PRIMARY = 2993;
constexpr unsigned IDS_KEY_SWAP_SECONDARY = 2994;
constexpr unsigned IDS_SWAP_FILE_NAME = 4001;
