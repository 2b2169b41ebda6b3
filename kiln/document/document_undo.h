// The one undo record of an image document: the kind of the last change that the objects' own
// histories do not undo, what is needed to undo and redo it, and whether it is undone.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class CColorTable;
class CComposition;
class CObjectLayer;
class CObjectList;
class CPathCollection;

enum DocumentUndoKind : std::int32_t
{
    UNDO_NONE = 0,
    UNDO_IMAGE_MODE = 1,
    UNDO_PATH_EDIT = 2,
    UNDO_CROP = 3,
    UNDO_RESIZE = 4,
    UNDO_DROP_OBJECTS = 5,
    UNDO_DROP_SELECTION = 6,
    UNDO_FLOAT = 7,
    UNDO_DELETE_OBJECTS = 8,
    UNDO_CROP_OBJECTS = 9,
    UNDO_TRANSFORM = 10,
    UNDO_TRANSFORM_BACKUP = 11,
    UNDO_OBJECT_ATTRIBUTES = 12,
    UNDO_STACKING = 13,
    UNDO_RESIZE_OBJECT = 14,
    UNDO_FLIP = 15,
    UNDO_FLIP_OBJECT = 16,
    UNDO_UNTRANSFORM = 17,
    UNDO_REVERT = 18,
    UNDO_ROTATE = 19,
    UNDO_ROTATE_OBJECT = 20,
    UNDO_TO_DIRECT_MODE = 21,
    UNDO_TO_KILN_MODE = 22,
    UNDO_INDEXED_MODE = 23,
    UNDO_COLOR_MODE = 24,
    UNDO_COLOR_TABLE = 25,
    UNDO_RESIZE_OBJECTS = 26,
};

// A window's zoom and the two points of its scroll state, with the composition's level settings
// of one work mode.
struct CDocumentWorkModeState
{
    CObjectList* m_objects = nullptr; // owned, with its objects
    int m_zoom = 0;
    CIntPoint m_scrollA;
    CIntPoint m_scrollB;
    int m_viewLevel = 0;
    int m_fitLevel = 0;
};

// Each kind uses only its own fields. Clearing frees what is owned and empties those pointers;
// the plain values stay until a later record of the same kind overwrites them.
struct CDocumentUndoRecord
{
    DocumentUndoKind m_kind = UNDO_NONE;

    // 1
    int m_previousColorMode = 0;
    int m_newColorMode = 0;

    // 2
    CPathCollection* m_savedPath = nullptr; // owned
    int m_pathIndex = 0;
    int m_pathCount = 0;

    // 3
    CIntRect m_cropRect;
    CIntPoint m_previousCompositeSize;
    CIntPoint m_previousClientSize;

    // 4
    CIntPoint m_previousSize;
    CIntPoint m_newSize;
    int m_objectsToo = 0;

    // 5, 8, 9: shallow lists (the record owns the lists, the objects are owned as kind says)
    CObjectList* m_dropObjects = nullptr;
    CObjectList* m_deleteObjects = nullptr;
    CObjectList* m_cropObjects = nullptr;

    // 10
    CIntPoint m_transformPosition;
    CMatrix2x2 m_transformMatrix;
    int m_transformInterpolate = 0;
    int m_hadUntransformedCopy = 0;
    CObjectLayer* m_transformObject = nullptr;

    // 11
    CIntPoint m_backupPosition;
    CObjectLayer* m_backupTarget = nullptr;
    CObjectLayer* m_backupObject = nullptr; // owned

    // 13
    CObjectList* m_stackingList = nullptr; // owned list, shallow

    // 14
    CIntPoint m_previousObjectSize;
    CIntPoint m_newObjectSize;
    int m_previousTextSize = 0;
    int m_newTextSize = 0;
    CRealPoint m_scale;
    CIntPoint m_resizePosition;
    CObjectLayer* m_resizeObject = nullptr;
    int m_resizeInterpolate = 0;

    // 15
    int m_flipInterpolate = 0;
    int m_flipVertical = 0;

    // 16
    CObjectList* m_flipBackups = nullptr; // owned, with its objects

    // 15, 16, 17: the objects the command acted on (owned list, shallow), so that a selection
    // change before Undo cannot redirect the step to other objects.
    CObjectList* m_actedObjects = nullptr;

    // 18
    CComposition* m_previousComposition = nullptr; // owned

    // 19
    int m_clockwise = 0;

    // 20
    CObjectList* m_rotateBackups = nullptr; // owned, with its objects

    // 21, 22
    CDocumentWorkModeState m_toDirect;
    CDocumentWorkModeState m_toKiln;

    // 23
    int m_indexedPreviousMode = 0;

    // 24
    int m_colorModeNew = 0;

    // 25
    CColorTable* m_savedColorTable = nullptr; // owned

    // 26
    CIntPoint m_resizePreviousSize;
    CIntPoint m_resizeNewSize;
    int m_resizeObjectsToo = 0;
    CObjectList* m_resizeBackups = nullptr; // owned, with its objects

    int m_undone = 0;
};
