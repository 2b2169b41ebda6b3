// "Resize Object", "New Object" and "Object Properties": the size of one object, a new empty
// object, and an object's name and position.
#pragma once

class CDocumentWindow;
class CObjectLayer;

// RESIZEOBJECT_DIALOG's controls.
constexpr int RESIZEOBJECT_MEMORY = 4;
constexpr int RESIZEOBJECT_WIDTH = 6;
constexpr int RESIZEOBJECT_HEIGHT = 8;
constexpr int RESIZEOBJECT_UNIT = 9;
constexpr int RESIZEOBJECT_FIXED_ASPECT = 10;

// NEWOBJECT_DIALOG's controls.
constexpr int NEWOBJECT_MEMORY = 4;
constexpr int NEWOBJECT_WIDTH = 6;
constexpr int NEWOBJECT_HEIGHT = 8;
constexpr int NEWOBJECT_UNIT = 9;
constexpr int NEWOBJECT_TRANSPARENCY = 10;

// OBJOPT_DIALOG's controls.
constexpr int OBJOPT_NAME = 4;
constexpr int OBJOPT_X = 7;
constexpr int OBJOPT_Y = 9;
constexpr int OBJOPT_UNIT = 10;

// The largest side Resize Object gives an object.
constexpr int RESIZE_OBJECT_MAX_PIXELS = 30000;

// Each runs its modal dialog over the frame; 1, or 0 when the dialog could not be made.
// The window's object resized on OK, with the document's undo.
int ShowResizeObjectDialog(CDocumentWindow* window, CObjectLayer* object);
// A new object of the active document (the mode, resolution and unit are the document's) on OK.
int ShowNewObjectDialog(int colorMode, double resolution, int resolutionUnit);
// The active document's object renamed and moved on OK, with the document's undo.
int ShowObjectOptionsDialog(CObjectLayer* object);
