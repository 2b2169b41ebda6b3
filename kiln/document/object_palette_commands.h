// CObjectPaletteCommands: everything the Objects palette asks of or does to the active
// document. The palette lists the objects as rows, topmost first: row r of n objects is the
// object at index n - r - 1. A row naming no object, or no active document, answers 0, false
// or an empty text, and changes nothing.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CDocumentWindow;
class CImageDocument;
class CObjectLayer;
class CObjectList;
class CThumbnail;

// The palette's opacity percentage of an opacity byte and back.
int OpacityToPercent(std::uint8_t opacity);
std::uint8_t PercentToOpacity(int percent);
// "%3.1fK" below 1,048,576 bytes, else "%3.1fM"; text holds at least 32 bytes.
void FormatObjectMemoryText(double bytes, char* text);
// Moves the objects as a group so that the centre of their level-0 bounds lands on the point
// (level 0); their top-left corner is first brought to (0, 0), as the palette's drop does.
void CentreObjectsOnPoint(CObjectList* objects, CIntPoint point);

class CObjectPaletteCommands
{
public:
    CObjectPaletteCommands() = default;
    ~CObjectPaletteCommands() = default;
    CObjectPaletteCommands(const CObjectPaletteCommands&) = delete;
    CObjectPaletteCommands& operator=(const CObjectPaletteCommands&) = delete;

    // --- queries ---
    int GetObjectCount() const;
    CObjectLayer* GetObjectAtRow(int row) const;
    int GetFirstVisibleRow() const { return m_firstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_firstVisibleRow = row; }
    int HasComposition() const;
    int IsRowSelected(int row) const;
    int IsRowVisible(int row) const;
    int IsRowLocked(int row) const;
    int CountSelected() const;
    // text holds OBJECT_NAME_CHARS + 1 bytes.
    void GetObjectName(int row, char* text) const;
    CThumbnail* GetRowThumbnail(int row) const;
    // 1 with the memory text (32 bytes), 0 without object.
    int GetRowMemoryText(int row, char* text) const;
    // Of the topmost selected object; Blend (0) and 100 when none is selected.
    int GetSelectedBlendMode() const;
    int GetSelectedOpacityPercent() const;

    // --- changes ---
    // Selecting a hidden object shows it first. Nothing is refreshed.
    void SelectObjectAtRow(int row, int select, int clearUndo);
    // The object count.
    int SelectAll(int select);
    void SetRowVisible(int row, int flag);
    void SetRowLocked(int row, int flag);
    void SetSelectedBlendMode(int mode);
    // No document undo is recorded for opacity. The object count.
    int SetSelectedOpacityPercent(int percent);
    void RefreshObject(CObjectLayer* object);
    void MoveSelectedToRow(int row);
    void BeginOutlineDrag();
    void EndOutlineDrag();

    // --- buttons and drops ---
    void DuplicateSelected(int row);
    void DeleteSelected();
    // The document's Drop Objects; 0 without document.
    int DropObjects();
    void NewObject();
    // Copies of the selected objects, converted to the target's modes, are added to the
    // target window's document, selected, centred as a group on the screen point.
    void CopySelectedToWindow(CDocumentWindow* target, CIntPoint screenPoint);

private:
    CImageDocument* ActiveDocument() const;

    int m_firstVisibleRow = 0;
    CIntRect m_outlineBounds;
};

// The application's command object; null when memory is short.
CObjectPaletteCommands* CreateObjectPaletteCommands();
