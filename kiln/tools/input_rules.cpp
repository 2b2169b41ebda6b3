#include "kiln/tools/input_rules.h"

#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tools/tool_dispatch.h"

int g_stylusEraser = 0;

int StylusEraserAfter(int inverted, int tool, int stylusEraser)
{
    if (inverted < 0)
        return stylusEraser;
    return inverted && tool == TOOLNO_BRUSH ? 1 : 0;
}

const int OBJECT_MENU_ITEMS[OBJECT_MENU_ITEM_COUNT] = {
    IDS_OBJECT_MENU_CUT,         IDS_OBJECT_MENU_COPY,   IDS_OBJECT_MENU_DELETE,
    IDS_OBJECT_MENU_DUPLICATE,   0,                      IDS_OBJECT_MENU_RESIZE,
    IDS_OBJECT_MENU_FLIP_HORIZONTAL, IDS_OBJECT_MENU_FLIP_VERTICAL, IDS_OBJECT_MENU_ROTATE,
    0,                           IDS_OBJECT_MENU_PROPERTIES,
};

int ObjectMenuDefaultItem()
{
    return IDS_OBJECT_MENU_PROPERTIES;
}

ObjectMenuRoute RouteObjectMenuCommand(int id, int* command)
{
    *command = 0;
    switch (id)
    {
    case IDS_OBJECT_MENU_CUT: *command = ID_EDIT_CUT; return OBJECT_MENU_EDIT;
    case IDS_OBJECT_MENU_COPY: *command = ID_EDIT_COPY; return OBJECT_MENU_EDIT;
    case IDS_OBJECT_MENU_DUPLICATE: *command = ID_EDIT_DUPLICATE; return OBJECT_MENU_EDIT;
    case IDS_OBJECT_MENU_RESIZE: *command = ID_MODIFY_RESIZE_OBJECT; return OBJECT_MENU_MODIFY;
    case IDS_OBJECT_MENU_FLIP_HORIZONTAL:
        *command = ID_MODIFY_FLIP_HORIZONTAL;
        return OBJECT_MENU_MODIFY;
    case IDS_OBJECT_MENU_FLIP_VERTICAL:
        *command = ID_MODIFY_FLIP_VERTICAL;
        return OBJECT_MENU_MODIFY;
    case IDS_OBJECT_MENU_ROTATE: *command = ID_MODIFY_ROTATE_ARBITRARY; return OBJECT_MENU_MODIFY;
    case IDS_OBJECT_MENU_DELETE: return OBJECT_MENU_DELETE;
    case IDS_OBJECT_MENU_PROPERTIES: return OBJECT_MENU_PROPERTIES;
    default: return OBJECT_MENU_UNKNOWN;
    }
}

MdiArrange MdiArrangeForKey(int key, int shift)
{
    if (!shift)
        return MDI_ARRANGE_NONE;
    if (key == TOOLKEY_F4)
        return MDI_ARRANGE_TILE;
    if (key == TOOLKEY_F5)
        return MDI_ARRANGE_CASCADE;
    return MDI_ARRANGE_NONE;
}

int KeyHelpState(int control, int shift, int alt)
{
    if (control)
        return 2;
    if (shift)
        return 3;
    if (alt)
        return 4;
    return KEY_HELP_PLAIN;
}
