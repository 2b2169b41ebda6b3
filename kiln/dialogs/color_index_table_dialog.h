// The Color Index Table dialog: the modeless editor of an indexed document's 256 colour table
// entries, its matte and void indexes and the colour table files (".ctb"), on a working copy that
// OK writes back (with an undo record) and Cancel drops.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CColorTable;
class CImageDocument;

// Control ids of INDEX_DIALOG.
constexpr int INDEX_LOAD = 3;
constexpr int INDEX_SAVE = 4;
constexpr int INDEX_RED_LABEL = 5;
constexpr int INDEX_GREEN_LABEL = 6;
constexpr int INDEX_BLUE_LABEL = 7;
constexpr int INDEX_RED = 8;
constexpr int INDEX_GREEN = 9;
constexpr int INDEX_BLUE = 10;
constexpr int INDEX_TABLE_TOP_LEFT = 11;
constexpr int INDEX_SET_MATTE = 13;
constexpr int INDEX_SET_VOID = 14;
constexpr int INDEX_MATTE_TOP_LEFT = 15;
constexpr int INDEX_VOID_TOP_LEFT = 16;
constexpr int INDEX_CLEAR_MATTE = 17;
constexpr int INDEX_TABLE_RIGHT = 18;
constexpr int INDEX_MATTE_BOTTOM_RIGHT = 19;
constexpr int INDEX_VOID_BOTTOM_RIGHT = 20;

// Opens the dialog over the frame window on the document and makes it the message loop's
// modeless dialog: 1, or 0 when the document is not indexed or the dialog is open already or
// cannot be made (nothing happens then).
int ShowColorIndexTableDialog(CImageDocument* document);
INT_PTR CALLBACK ColorIndexTableDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam);
void RegisterColorIndexTableDialog();

// A colour table file read into a temporary table and copied into `table` only when the whole
// record was read and its indexes are in range (void 0..255, matte -1..255); 0 leaves `table`
// as it was.
int ReadColorTableFile(const char* path, CColorTable* table);
// 0 when the file cannot be made or written in full.
int WriteColorTableFile(const char* path, const CColorTable& table);

// What the open dialog shows, for its tests; null or false when it is not open.
HWND GetColorIndexTableWindow();
const CColorTable* GetColorIndexWorkingTable();
int GetColorIndexSelection();
// The cell's rectangle in the dialog's client area (right and bottom included).
bool GetColorIndexCellRect(int index, CIntRect* rect);
bool GetColorIndexSwatchRects(CIntRect* matte, CIntRect* voidSwatch);
// The colour the matte swatch shows, as RGB.
COLORREF GetColorIndexMatteShown();
COLORREF GetColorIndexVoidShown();
