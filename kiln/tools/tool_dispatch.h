#pragma once
// What the document window does with a key or a left click, decided from the current tool and
// the modifier keys: the tool keys, the N cycle, nudges, zoom steps, the F-key brush sizes, the
// Hand's clamped scroll and the tool routine a click runs.
#include "kiln/foundation/int_geometry.h"

// The tools by their numbers.
enum ToolNumber
{
    TOOLNO_SELECT = 0,
    TOOLNO_RESIZE = 1,
    TOOLNO_RECT_MARQUEE = 2,
    TOOLNO_LASSO = 3,
    TOOLNO_PEN = 4,
    TOOLNO_HAND = 5,
    TOOLNO_STAMP = 6,
    TOOLNO_ERASER = 7,
    TOOLNO_ROTATE = 8,
    TOOLNO_SKEW = 9,
    TOOLNO_ELLIPSE_MARQUEE = 10,
    TOOLNO_LINE = 11,
    TOOLNO_EYEDROPPER = 12,
    TOOLNO_ZOOM = 13,
    TOOLNO_BRUSH = 14,
    TOOLNO_TEXT = 15,
    TOOLNO_GRADIENT = 16,
    TOOLNO_PEN_ADD_NODE = 17,
    TOOLNO_PEN_SELECT = 18,
    TOOLNO_CROP = 19,
    TOOLNO_BUCKET = 20,
    TOOLNO_WAND = 21,
};

// Key codes the document window receives.
enum ToolKey
{
    TOOLKEY_TAB = 0,
    TOOLKEY_MINUS = 27,
    TOOLKEY_LEFT = 28,
    TOOLKEY_RIGHT = 29,
    TOOLKEY_PLUS = 30,
    TOOLKEY_UP = 36,
    TOOLKEY_DOWN = 37,
    TOOLKEY_F1 = 51,
    TOOLKEY_F4 = 54,
    TOOLKEY_F5 = 55,
    TOOLKEY_F12 = 62,
};

// The letter key code of a capital letter ('A' is 1).
constexpr int LetterKey(char letter) { return letter - 'A' + 1; }

// The tool a key selects with `current` current, or -1 when the key selects no tool (M and N
// depend on the current tool; N leaves the pen node tools 17 and 18 as they are and answers
// them).
int ToolForKey(int key, int current);

// The tool after `tool` in the N cycle; 17 and 18 stay.
int NextToolInCycle(int tool);

// The one-pixel (ten with shift) move of an arrow key in *offset; 0 for other keys.
int NudgeOffset(int key, int shift, CIntPoint* offset);

// The rotation in degrees of an arrow key with the Rotate tool (5 with alt); 0 for other keys.
int NudgeDegrees(int key, int alt);

// Plus and minus: the zoom step after the key into *step from the current step (window zoom
// less the view level); 0 when the key is neither or the step would leave -6..6.
int ZoomStepForKey(int key, int current, int* step);

// F1-F12 without modifiers: the brush size in pixels; 0 for other keys.
int FunctionKeyBrushSize(int key);

// The tool a click and a move read: the Eraser while the stylus is inverted over the Brush.
int EffectiveTool(int tool, int stylusEraser);

// What a left click in the view runs.
enum ToolPress
{
    PRESS_NONE,        // a tool of its own routine not yet there: refused
    PRESS_EYEDROPPER,
    PRESS_HAND,
    PRESS_ZOOM,
    PRESS_PAINT,       // the painting engine in the mode of ToolPressPaintMode
    PRESS_ERASE_UNDO,  // the painting engine, erase back to the undo state
    PRESS_ERASE,       // the painting engine with the background colour
    PRESS_STAMP,       // the painting engine, clone
    PRESS_STAMP_SOURCE,
    PRESS_SELECT, PRESS_RESIZE, PRESS_ROTATE, PRESS_SKEW,
    PRESS_RECT_MARQUEE, PRESS_ELLIPSE_MARQUEE, PRESS_LASSO, PRESS_LINE,
    PRESS_PEN, PRESS_PEN_ADD_NODE, PRESS_PEN_SELECT_NODE,
    PRESS_TEXT, PRESS_GRADIENT, PRESS_CROP, PRESS_BUCKET, PRESS_WAND,
};

// The routine a click in the view runs for the (effective) tool; eraseFromUndo is the Alt key
// or the EraseFromUndo option.
ToolPress ChooseToolPress(int tool, int alt, int control, int eraseFromUndo);

// The Hand's drag from previous to cursor as a scroll change, clamped so that scroll + change
// stays within 0..maxScroll on each axis.
CIntPoint ClampedHandScroll(CIntPoint previous, CIntPoint cursor, CIntPoint scroll,
                            CIntPoint maxScroll);
