#pragma once
// The document window's input decided apart from the window: the stylus eraser's switch, the
// object pop-up menu and where its commands go, Shift+F4/F5 and the key state the status help
// and the F-key brush sizes read.

// Set while the stylus is turned over (eraser end down) with the Brush current: the tool then
// reads as the Eraser. Recomputed at every mouse down and move.
extern int g_stylusEraser;

// The stylus eraser flag after a look at the pen: inverted is IsPenInverted's answer (-1 when
// the end cannot be told, which leaves the flag as it was).
int StylusEraserAfter(int inverted, int tool, int stylusEraser);

// The items of the object pop-up menu in order, each a string id that is also its command;
// 0 stands for a separator.
constexpr int OBJECT_MENU_ITEM_COUNT = 11;
extern const int OBJECT_MENU_ITEMS[OBJECT_MENU_ITEM_COUNT];
// The item the menu chooses on Enter.
int ObjectMenuDefaultItem();

// Where a command of the object pop-up menu goes.
enum ObjectMenuRoute
{
    OBJECT_MENU_UNKNOWN,    // no command: only the menu's target is cleared
    OBJECT_MENU_EDIT,       // the Edit menu's command in *command
    OBJECT_MENU_MODIFY,     // the Modify menu's command in *command
    OBJECT_MENU_DELETE,     // the document deletes its selected objects
    OBJECT_MENU_PROPERTIES, // the object options of the menu's target
};
ObjectMenuRoute RouteObjectMenuCommand(int id, int* command);

// What Shift+F4 and Shift+F5 do to the document windows.
enum MdiArrange
{
    MDI_ARRANGE_NONE,
    MDI_ARRANGE_TILE,
    MDI_ARRANGE_CASCADE,
};
MdiArrange MdiArrangeForKey(int key, int shift);

// The key state of the status help after a key: 2 with Control, else 3 with Shift, else 4 with
// Alt, else 1 (plain).
int KeyHelpState(int control, int shift, int alt);
// The key state in which F1-F12 set the brush size.
constexpr int KEY_HELP_PLAIN = 1;

// The key codes the document window gives Delete, Backspace, Return and Escape.
enum InputKey
{
    INPUTKEY_RETURN = 32,
    INPUTKEY_BACKSPACE = 34,
    INPUTKEY_ESCAPE = 35,
    INPUTKEY_DELETE = 39,
};
