#include "kiln/tools/tool_dispatch.h"

#include <algorithm>

namespace
{

constexpr int CYCLE[] = {0, 3, 10, 2, 15, 21, 5, 13, 1, 8, 9, 19, 4, 11, 12, 20, 16, 6, 7, 14};

struct KeyTool
{
    char letter;
    int tool;
};

constexpr KeyTool KEY_TOOLS[] = {
    {'A', TOOLNO_SELECT}, {'B', TOOLNO_BRUSH},      {'C', TOOLNO_CROP},   {'E', TOOLNO_ERASER},
    {'G', TOOLNO_GRADIENT}, {'H', TOOLNO_HAND},     {'I', TOOLNO_EYEDROPPER},
    {'K', TOOLNO_SKEW},   {'L', TOOLNO_LINE},       {'O', TOOLNO_STAMP},  {'P', TOOLNO_PEN},
    {'R', TOOLNO_ROTATE}, {'S', TOOLNO_RESIZE},     {'T', TOOLNO_TEXT},   {'U', TOOLNO_BUCKET},
    {'W', TOOLNO_WAND},   {'Z', TOOLNO_ZOOM},
};

constexpr int BRUSH_SIZES[] = {1, 3, 5, 7, 9, 13, 17, 21, 27, 31, 37, 45};

std::int32_t ClampAxis(std::int32_t change, std::int32_t scroll, std::int32_t maxScroll)
{
    return std::clamp(scroll + change, 0, std::max(maxScroll, 0)) - scroll;
}

} // namespace

int NextToolInCycle(int tool)
{
    if (tool == TOOLNO_PEN_ADD_NODE || tool == TOOLNO_PEN_SELECT)
        return tool;
    constexpr int count = static_cast<int>(sizeof(CYCLE) / sizeof(CYCLE[0]));
    for (int i = 0; i < count; ++i)
        if (CYCLE[i] == tool)
            return CYCLE[(i + 1) % count];
    return TOOLNO_SELECT;
}

int ToolForKey(int key, int current)
{
    for (const KeyTool& entry : KEY_TOOLS)
        if (key == LetterKey(entry.letter))
            return entry.tool;
    if (key == LetterKey('M'))
    {
        if (current == TOOLNO_RECT_MARQUEE)
            return TOOLNO_ELLIPSE_MARQUEE;
        if (current == TOOLNO_ELLIPSE_MARQUEE)
            return TOOLNO_LASSO;
        return TOOLNO_RECT_MARQUEE;
    }
    if (key == LetterKey('N'))
        return NextToolInCycle(current);
    return -1;
}

int NudgeOffset(int key, int shift, CIntPoint* offset)
{
    const int step = shift ? 10 : 1;
    switch (key)
    {
    case TOOLKEY_LEFT: *offset = CIntPoint(-step, 0); return 1;
    case TOOLKEY_RIGHT: *offset = CIntPoint(step, 0); return 1;
    case TOOLKEY_UP: *offset = CIntPoint(0, -step); return 1;
    case TOOLKEY_DOWN: *offset = CIntPoint(0, step); return 1;
    default: return 0;
    }
}

int NudgeDegrees(int key, int alt)
{
    const int step = alt ? 5 : 1;
    if (key == TOOLKEY_LEFT || key == TOOLKEY_UP)
        return -step;
    if (key == TOOLKEY_RIGHT || key == TOOLKEY_DOWN)
        return step;
    return 0;
}

int ZoomStepForKey(int key, int current, int* step)
{
    int next = 0;
    if (key == TOOLKEY_PLUS)
        next = current + 1;
    else if (key == TOOLKEY_MINUS)
        next = current - 1;
    else
        return 0;
    if (next > 6 || next < -6)
        return 0;
    *step = next;
    return 1;
}

int FunctionKeyBrushSize(int key)
{
    if (key < TOOLKEY_F1 || key > TOOLKEY_F12)
        return 0;
    return BRUSH_SIZES[key - TOOLKEY_F1];
}

int EffectiveTool(int tool, int stylusEraser)
{
    return stylusEraser && tool == TOOLNO_BRUSH ? TOOLNO_ERASER : tool;
}

ToolPress ChooseToolPress(int tool, int alt, int control, int eraseFromUndo)
{
    switch (tool)
    {
    case TOOLNO_SELECT: return PRESS_SELECT;
    case TOOLNO_RESIZE: return alt ? PRESS_EYEDROPPER : PRESS_RESIZE;
    case TOOLNO_RECT_MARQUEE: return PRESS_RECT_MARQUEE;
    case TOOLNO_LASSO: return PRESS_LASSO;
    case TOOLNO_PEN: return control ? PRESS_PEN_SELECT_NODE : PRESS_PEN;
    case TOOLNO_HAND: return PRESS_HAND;
    case TOOLNO_STAMP: return alt ? PRESS_STAMP_SOURCE : PRESS_STAMP;
    case TOOLNO_ERASER: return alt || eraseFromUndo ? PRESS_ERASE_UNDO : PRESS_ERASE;
    case TOOLNO_ROTATE: return alt ? PRESS_EYEDROPPER : PRESS_ROTATE;
    case TOOLNO_SKEW: return alt ? PRESS_EYEDROPPER : PRESS_SKEW;
    case TOOLNO_ELLIPSE_MARQUEE: return PRESS_ELLIPSE_MARQUEE;
    case TOOLNO_LINE: return alt ? PRESS_EYEDROPPER : PRESS_LINE;
    case TOOLNO_EYEDROPPER: return PRESS_EYEDROPPER;
    case TOOLNO_ZOOM: return PRESS_ZOOM;
    case TOOLNO_BRUSH: return alt ? PRESS_EYEDROPPER : PRESS_PAINT;
    case TOOLNO_TEXT: return PRESS_TEXT;
    case TOOLNO_GRADIENT: return alt ? PRESS_EYEDROPPER : PRESS_GRADIENT;
    case TOOLNO_PEN_ADD_NODE: return control ? PRESS_PEN_SELECT_NODE : PRESS_PEN_ADD_NODE;
    case TOOLNO_PEN_SELECT: return PRESS_PEN_SELECT_NODE;
    case TOOLNO_CROP: return PRESS_CROP;
    case TOOLNO_BUCKET: return alt ? PRESS_EYEDROPPER : PRESS_BUCKET;
    case TOOLNO_WAND: return alt ? PRESS_EYEDROPPER : PRESS_WAND;
    default: return PRESS_NONE;
    }
}

CIntPoint ClampedHandScroll(CIntPoint previous, CIntPoint cursor, CIntPoint scroll,
                            CIntPoint maxScroll)
{
    return CIntPoint(ClampAxis(previous.x - cursor.x, scroll.x, maxScroll.x),
                     ClampAxis(previous.y - cursor.y, scroll.y, maxScroll.y));
}
