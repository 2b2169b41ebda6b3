// The text tool: TEXT_DIALOG, where the user types a text and picks its font, size, margin,
// style and alignment, and the text object made of what the dialog accepted.
#pragma once

#include "kiln/document/text_block.h"

#include <win32.h>

class CColor;
class CComposition;
class CObjectLayer;
class CTextLines;

// Dialog items.
constexpr int TEXT_ITEM_FONT = 4;
constexpr int TEXT_ITEM_SIZE = 6;
constexpr int TEXT_ITEM_UNIT = 7;
constexpr int TEXT_ITEM_BORDER = 9;
constexpr int TEXT_ITEM_BOLD = 12;
constexpr int TEXT_ITEM_ITALIC = 13;
constexpr int TEXT_ITEM_UNDERLINE = 14;
constexpr int TEXT_ITEM_ANTIALIASED = 17;
constexpr int TEXT_ITEM_LEFT = 19;
constexpr int TEXT_ITEM_CENTER = 20;
constexpr int TEXT_ITEM_RIGHT = 21;
constexpr int TEXT_ITEM_TEXT = 22;

// Units of the size.
constexpr int TEXT_UNIT_POINTS = 1;
constexpr int TEXT_UNIT_PIXELS = 2;

// The longest text the dialog takes.
constexpr int TEXT_DIALOG_LENGTH = 4096;

// What the settings file keeps of the dialog. The font is its 1-based place in the dialog's
// list, so another set of installed fonts gives another font.
struct CTextToolSettings
{
    int font = 1;
    int size = 10;
    int unit = TEXT_UNIT_POINTS;
    int style = 0;
    int alignment = TEXT_ALIGN_LEFT;
    int border = 10;
};
CTextToolSettings ReadTextToolSettings();
void WriteTextToolSettings(const CTextToolSettings& settings);

// The text's size in whole pixels: the size itself, or for points size * ppi / 72 truncated.
int GetTextPixelSize(int size, int unit, double resolution, int resolutionUnit);

// What OK hands on: the settings as accepted, the face shown in the font list and the lines.
struct CTextEntry
{
    CTextToolSettings settings;
    char faceName[TEXT_FACE_BUFFER] = {};
    CTextLines* lines = nullptr;
};

// Results of RunTextDialog.
constexpr int TEXT_DIALOG_FAILED = -1;
constexpr int TEXT_DIALOG_NOTHING = 0;
constexpr int TEXT_DIALOG_ENTERED = 1;

// Runs TEXT_DIALOG modally over the owner. TEXT_DIALOG_ENTERED when OK gave lines that are not
// all blank; they are the caller's from then on. TEXT_DIALOG_NOTHING after Cancel, a text of
// blank lines or a failure OK reported; TEXT_DIALOG_FAILED when the dialog cannot be made.
int RunTextDialog(HWND owner, CTextEntry* entry);

// The text of the last OK, line breaks as typed; null before the first.
const char* GetRememberedText();
// Frees the text tool's remembered text at exit.
void FreeTextFontList();

// A new text object for the entry in the composition's colour mode, the text in `color`: its
// text block attached, its tiles made from the block, selected, the coverage channel marked.
// Takes the entry's lines in every case. Null when the block or the object cannot be made (a
// block failure is reported as the system error).
CObjectLayer* MakeTextObject(CComposition* composition, CTextEntry* entry, const CColor& color);
