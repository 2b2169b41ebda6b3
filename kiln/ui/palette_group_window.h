// Floating palette group windows: a "%s:Panel" child of the frame that shows one or more
// palettes as tabs. Every palette carries its own title bar (id 1: drag to move, close button
// id 2, size box id 3) and its own tab (id 4), which the group lays out side by side.
#pragma once

#include "kiln/ui/palette_base.h"
#include "kiln/ui/window.h"

// Heights of a palette's title bar and tab row; the palette's own controls start below them.
constexpr int PALETTE_TITLE_HEIGHT = 11;
constexpr int PALETTE_TAB_HEIGHT = 16;
constexpr int PALETTE_CONTENT_TOP = 29;

class CPaletteGroupWindow : public CWindow
{
public:
    // A hidden child of the frame at the rectangle (frame client coordinates); tabs shown when
    // the flag is set. Null handle when the frame or the class is missing.
    CPaletteGroupWindow(const CIntRect& rect, bool withTabs);
    // Deletes the palettes it holds and the window.
    ~CPaletteGroupWindow() override;

    int GetCursor(CIntRect* rect, CursorId* cursor) override;
    int QueryClose() override;
    int OnMouseMove(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void OnKey(KeyCode key, int character) override;
    int OnPaint(const CIntRect& update) override;
    void OnCommand(int commandId) override;
    void OnActivate(int active) override;
    bool IsPaletteWindow() const override { return true; }
    // The front palette's child windows are hidden first / shown after the window.
    void Show() override;
    void Hide() override;

    // Adds a palette as the last tab (the group owns it from now on).
    void AddPalette(CPaletteBase* palette);
    CPaletteBase* GetPalette(int index) const;
    CPaletteBase* GetCurrentPalette() const;
    CControlContainer* GetCurrentContainer() const;
    // Makes the tab current, fits the window to it and repaints.
    void SelectTab(int index);
    CIntPoint GetSize() const;
    // Fits the window to a palette size.
    void FitToSize(CIntPoint size);
    void OnScroll(int code, int thumb, HWND bar);
    void OnEditChange(HWND edit);
    // Stable sort by saved Index, the last saved Front becomes current (the first when none),
    // then size, tabs, position and visibility from that palette.
    void OrderTabsFromSettings();
    // Places the tabs of every palette side by side.
    void LayoutTabs();
    bool HasTabs() const { return m_withTabs; }
    // Position among the group windows in the frame's Z order, topmost first; -1 when absent.
    int GetOrdinal() const;
    // 2-pixel inverted frame around the front palette from y 29 down; a second call erases it.
    void InvertDropFrame();
    // Moves a palette to another place among the tabs.
    void MoveTab(int from, int to);

    // Registers the window class (once; the product title names it).
    static bool RegisterClass();
    static const char* GetClassName();

private:
    bool m_withTabs;
};

// A palette's tab: the caption in the text colour on the face colour; a press selects the tab,
// a drag outside the group pulls it out into a window of its own.
class CPaletteTab : public CControl
{
public:
    CPaletteTab(CControlContainer* container, int id, int captionId, CIntPoint position,
                CIntPoint size, COLORREF face, COLORREF text);
    void SetCaption(int stringId);
    const std::string& GetCaption() const { return m_caption; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    std::string m_caption;
    COLORREF m_face;
    COLORREF m_text;
};

// The title bar at (0, 0): dragging it moves the group window; the close button (id 2, at
// width - 11) sends the command; the size box (id 3, at width - 23) folds and unfolds.
class CPaletteTitleBar : public CControl
{
public:
    CPaletteTitleBar(CControlContainer* container, int id, CIntPoint size, int commandId,
                     bool withCloseButton, bool withSizeBox);
    // The palette's folded rectangle, used by the size box.
    void SetFoldedRect(const CIntRect& rect);
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    CIntRect GetCloseButtonRect() const;
    CIntRect GetSizeBoxRect() const;
    // What a click on the size box does, without the mouse (the box calls it).
    void ToggleFold();

private:
    int m_commandId;
    bool m_closeButton;
    bool m_sizeBox;
    CIntRect m_folded;
};
