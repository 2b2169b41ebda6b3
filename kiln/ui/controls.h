// The controls drawn inside palettes. Each one is built on its palette's container, which owns
// it; positions are palette coordinates. A control reports a press or a change to its palette
// with its id (CPaletteBase::OnControlNotify). Presses run their own polling loop until the left
// button is released.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kiln/foundation/color_values.h"
#include "kiln/ui/control.h"

class CRgbaBitmap;

// Runs while the left button is held; true when it was released inside the rectangle, which
// shows inverted while the pointer is inside it.
bool TrackControlPress(CControlContainer* container, const CIntRect& rect);

// A picture button with a picture of its own, drawn by its palette.
class CBitmapButton : public CControl
{
public:
    CBitmapButton(CControlContainer* container, int id, CIntPoint position, CIntPoint size);
    ~CBitmapButton() override;
    CRgbaBitmap* GetBitmap() const { return m_picture.get(); }
    // Pressed (1) or released (0); repaints when asked and the state changed.
    void SetState(int state, bool repaint);
    int GetState() const { return m_state; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    std::unique_ptr<CRgbaBitmap> m_picture;
    int m_state = 0;
};

// An 8 x 8 check box with its label at x + 11; value 0/1; a press toggles it.
class CCheckBox : public CControl
{
public:
    CCheckBox(CControlContainer* container, int id, CIntPoint position, int labelId, int initial);
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    const std::string& GetLabel() const { return m_label; }

private:
    std::string m_label;
};

// A 9 x 9 box with its label to the right, or a button showing one of two texts by its value.
// A click released over it toggles the value; turning on a button of a group (nonzero) turns
// the others of that group off.
class COptionButton : public CControl
{
public:
    COptionButton(CControlContainer* container, int id, CIntPoint position, int labelId, int group);
    COptionButton(CControlContainer* container, int id, CIntPoint position, const char* clearText,
                  const char* setText, int group);
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    int GetGroup() const { return m_group; }

private:
    void TurnOn();
    std::string m_label;
    std::string m_setText;
    bool m_twoText;
    int m_group;
};

// A button with a picture for each state (the pictures stay the caller's). Without a group a
// press released over it toggles it; in a group a press presses it and releases the others.
// Either way the palette hears of the press.
class CToggleImageButton : public CControl
{
public:
    CToggleImageButton(CControlContainer* container, int id, CIntPoint position,
                       const CRgbaBitmap* picture, const CRgbaBitmap* pressedPicture, int value,
                       int group);
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_value != 0; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

protected:
    const CRgbaBitmap* m_picture;
    const CRgbaBitmap* m_pressedPicture;
    int m_group;
};

// A tool of the Tools palette: its picture from the resource image cache; the buttons of a
// palette form one group; a double click shows the tool palettes.
class CToolButton : public CControl
{
public:
    CToolButton(CControlContainer* container, int id, CIntPoint position, int pictureId,
                const int* popOutIds, int popOutCount, int value);
    ~CToolButton() override;
    // The ToolId the picture stands for (0, select, for a picture without a tool).
    int GetToolNumber() const;
    static int ToolForPicture(int pictureId);
    int GetPictureId() const { return m_pictureId; }
    const std::vector<int>& GetPopOutIds() const { return m_popOut; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    int OnDoubleClick(CIntPoint point) override;

private:
    int m_pictureId;
    CRgbaBitmap* m_picture;
    std::vector<int> m_popOut;
};

// A Ribbon button: a Targa picture of the resource folder (through the image cache) and a tip.
class CRibbonButton : public CControl
{
public:
    CRibbonButton(CControlContainer* container, int id, CIntPoint position, int pictureId);
    ~CRibbonButton() override;
    void SetTipFromString(int stringId);
    const std::string& GetTip() const { return m_tip; }
    bool HasPicture() const { return m_picture != nullptr; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    int m_pictureId;
    CRgbaBitmap* m_picture;
    std::string m_tip;
};

// Cursor numbers of the frame boxes.
constexpr CursorId CURSOR_POINTING_HAND = 39;
constexpr CursorId CURSOR_NO = 24;

// A small picture button in one of four styles: 0 a page with a folded corner, 1 a waste bin,
// 2 a box with an inner frame, 3 a white box with a black frame 3 pixels inside. Value 1 shows
// it pressed while enabled; its picture is grey while disabled.
class CFrameBox : public CControl
{
public:
    CFrameBox(CControlContainer* container, int id, CIntPoint position, CIntPoint size, int style);
    void SetValue(int value, bool repaint) override;
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    int GetCursor(CIntPoint point, CursorId* cursor) override;
    int GetStyle() const { return m_style; }

private:
    int m_style;
};

// Static text. Alignment as DrawText's (DT_LEFT, DT_CENTER, DT_RIGHT); flags 1 bold, 2 italic.
class CLabel : public CControl
{
public:
    CLabel(CControlContainer* container, int id, CIntPoint position, CIntPoint size, int stringId,
           UINT alignment = DT_LEFT, int flags = 0);
    void SetTextFromString(int stringId);
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void Draw() override;

private:
    std::string m_text;
    UINT m_alignment;
    int m_flags;
};

// A number entry: an "Edit" child window of the host, made when the palette is first shown.
// Help id -1 gives "Enter a number". An edit by the user notifies the palette.
class CNumberField : public CControl
{
public:
    CNumberField(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                 int value, int digits, int flags, int helpId);
    ~CNumberField() override;
    int GetValue() const override;
    void SetValue(int value, bool repaint) override;
    void Show() override;
    void Hide() override;
    void MoveTo(CIntPoint topLeft) override;
    void OnHostShown(bool shown) override;
    int OnEditChange(HWND edit) override;
    void Draw() override;
    HWND GetEdit() const { return m_edit; }

private:
    void EnsureEdit();
    void WriteText();
    int m_digits;
    HWND m_edit = nullptr;
    bool m_writing = false;
};

// A horizontal slider with tick marks. Help id -1 gives "Pick a number between MIN and MAX".
// A drag notifies at every change and once more at the release.
class CSliderControl : public CControl
{
public:
    CSliderControl(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                   int minimum, int maximum, int value, int helpId);
    void SetRange(int minimum, int maximum);
    void SetValue(int value, bool repaint) override;
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool IsTracking() const { return m_tracking; }
    // The thumb's centre x for a value.
    int ThumbX(int value) const;
    int ValueAtX(int x) const;
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    int m_minimum;
    int m_maximum;
    bool m_helpFromRange;
    bool m_tracking = false;
};

// Two thumbs: left within minimum .. min(right, maximum), right within left .. maximum.
class CRangeSlider : public CControl
{
public:
    CRangeSlider(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                 int minimum, int maximum, int left, int right);
    void GetValues(int* left, int* right) const;
    void SetValues(int left, int right, bool repaint);
    int ThumbX(int value) const;
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    int ValueAtX(int x) const;
    int m_minimum;
    int m_maximum;
    int m_left;
    int m_right;
};

// A Win32 "ScrollBar" child window of the host. A vertical bar takes its width from the system.
// A change by the user is clamped into the range and notifies the palette.
class CScrollBarControl : public CControl
{
public:
    CScrollBarControl(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                      int minimum, int maximum, int value, bool vertical);
    ~CScrollBarControl() override;
    void SetPage(int page);
    void SetRange(int minimum, int maximum);
    // Raised to the minimum when below it; no notification.
    void SetValue(int value, bool repaint) override;
    int GetMaximum() const { return m_maximum; }
    void SetPosition(CIntPoint topLeft) { MoveTo(topLeft); }
    void SetLength(int length);
    void MoveTo(CIntPoint topLeft) override;
    // Shown only while the host window is visible.
    void Show() override;
    void Hide() override;
    void OnHostShown(bool shown) override;
    int OnScroll(int code, int thumb, HWND bar) override;
    HWND GetBar() const { return m_bar; }

private:
    void EnsureBar();
    void Apply();
    int m_minimum;
    int m_maximum;
    int m_page = 1;
    bool m_vertical;
    HWND m_bar = nullptr;
};

// Appends an item whose command id is the string id and whose text is that string; 0 when it
// fails.
int AppendMenuString(HMENU menu, int stringId);

// A palette's pop-up menu, shown at its position in the host window; items greyed by their
// 1-based position. Deleted by its owner.
class CPopupMenu
{
public:
    explicit CPopupMenu(CIntPoint position);
    ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;
    HMENU GetHandle() const { return m_menu; }
    int AppendMenuString(int stringId);
    int AppendItem(int commandId, const char* text);
    void AppendSeparator();
    // The command a plain Enter chooses (kept with the menu; the platform draws no bold item).
    void SetDefaultItem(int commandId);
    int GetDefaultItem() const { return m_defaultItem; }
    void EnableItem(int position, bool enabled);
    int GetItemCount() const;
    void SetPosition(CIntPoint position) { m_position = position; }
    CIntPoint GetPosition() const { return m_position; }
    // The palette that hears of the chosen command.
    void SetOwner(CPaletteBase* owner) { m_owner = owner; }
    // Shows the menu at its position in the host's client area; the chosen command (0 for
    // none), which also goes to the owner's OnMenuCommand.
    int Track(CWindow* host);

private:
    HMENU m_menu;
    CIntPoint m_position;
    CPaletteBase* m_owner = nullptr;
    int m_defaultItem = 0;
};

// A button showing its current item's text that opens a menu of its items; value = 1-based
// index of the current item. Choosing an item sends its command id to the palette's
// OnMenuCommand.
class CPopupMenuButton : public CControl
{
public:
    CPopupMenuButton(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                     const int* stringIds, int count);
    void RemoveAllItems();
    void AddItem(int commandId, const char* text);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetItemCommand(int index) const;
    // Makes item n current, repaints and notifies; nothing for n outside 1 .. count or n
    // current already.
    void SelectItem(int n);
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    struct Item
    {
        int m_command;
        std::string m_text;
    };
    std::vector<Item> m_items;
};

// A small framed button with a downward triangle that opens a pop-up menu (not owned).
class CMenuArrowButton : public CControl
{
public:
    CMenuArrowButton(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                     CPopupMenu* menu);
    void SetMenu(CPopupMenu* menu) { m_menu = menu; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    CPopupMenu* m_menu;
};

// One colour in a bevelled frame. Kinds: 0 a click notifies; 1 a click takes the Picker's
// colour in the swatch's mode, then notifies; 2 a click offers the colour to an edit hook that
// declines (nothing happens); 3 a click notifies and a double click brings the Picker forward.
class CColorSwatch : public CControl
{
public:
    CColorSwatch(CControlContainer* container, int id, CIntPoint position, CIntPoint size);
    void SetColor(int mode, const CColor& color);
    void SetColorKeepMode(const CColor& color);
    void SetBlack();
    void SetWhite();
    const CColor& GetColor() const { return m_color; }
    int GetMode() const { return m_mode; }
    void SetKind(int kind) { m_kind = kind; }
    void SetRole(int role) { m_kind = role; }
    int GetKind() const { return m_kind; }
    // A rectangle of the swatch left unpainted (empty for none).
    void SetExcludeRect(const CIntRect& rect) { m_exclude = rect; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;
    int OnDoubleClick(CIntPoint point) override;

private:
    CColor m_color;
    int m_mode = 0;
    int m_kind = 0;
    CIntRect m_exclude;
};

// The screen colour (COLORREF) of a colour of a mode, through the display conversion.
COLORREF ScreenColorOf(int mode, const CColor& color);

// A two-dimensional field of a colour mode: the axis component held, the other two (in channel
// order) running from 0 to the mode's full channel value across the width and down the height;
// grey is one diagonal ramp, its marker on the diagonal.
class CColorPlane : public CControl
{
public:
    CColorPlane(CControlContainer* container, int id, CIntPoint position, int width, int height,
                bool withMarker);
    ~CColorPlane() override;
    // Draws the field again and moves the marker to the values; 0 when the picture cannot be
    // locked.
    int Render(int mode, int axis, const int values[4]);
    void MoveMarker(int mode, int axis, const int values[4]);
    // The two non-axis components of the marker's place (grey: its one channel). A marker that
    // the last Render or MoveMarker placed gives back those values exactly.
    void GetPoint(int mode, int axis, int values[4]) const;
    CIntPoint GetMarker() const { return m_marker; }
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    void OtherAxes(int mode, int axis, int* first, int* second) const;
    void PlaceMarker(const int values[4]);
    void DrawMarker();
    std::unique_ptr<CRgbaBitmap> m_picture;
    bool m_withMarker;
    CIntPoint m_marker;
    int m_markerValues[4] = {0, 0, 0, 0};
    bool m_markerExact = false;
    int m_mode = 0;
    int m_axis = 0;
};

// 256 colours of a mode between three stops, painted by pressing with the Picker's colour.
class CColorRamp : public CControl
{
public:
    CColorRamp(CControlContainer* container, int id, CIntPoint position, CIntPoint size, int mode,
               int helpId);
    ~CColorRamp() override;
    void SetStops(int left, int right);
    int GetLeftStop() const { return m_left; }
    int GetMiddleStop() const { return m_middle; }
    int GetRightStop() const { return m_right; }
    // Converts the entries into the mode.
    void SetMode(int mode);
    void SetModeRaw(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    const CColor& GetColor(int i) const { return m_entries[i & 255]; }
    void SetColor(int i, const CColor& color) { m_entries[i & 255] = color; }
    // The picture from the entries.
    void Rebuild();
    // Paints the pen into the entries around the stop at x with the weight (64 or 255).
    void PaintAt(int x, const CColor& pen, int weight);
    void Draw() override;
    int OnButtonDown(CIntPoint point) override;

private:
    CColor m_entries[256];
    int m_mode;
    int m_left = 0;
    int m_middle = 128;
    int m_right = 255;
    std::unique_ptr<CRgbaBitmap> m_picture;
};

// A control that owns a picture of its size and paints it.
class CPictureControl : public CControl
{
public:
    CPictureControl(CControlContainer* container, int id, CIntPoint position, CIntPoint size);
    ~CPictureControl() override;
    CRgbaBitmap* GetBitmap() const { return m_picture.get(); }
    // With the flag and a host: an XOR outline shrinking from 2 pixels inside by 2 a step to a
    // quarter of the width (shrink) or growing from the middle half to 2 pixels inside; then
    // the control is repainted. The number of steps drawn.
    int AnimateZoom(bool animate, bool shrink);
    void Draw() override;

private:
    std::unique_ptr<CRgbaBitmap> m_picture;
};

// Black end, gamma marker and white end on a 256-pixel line inside a dialog, writing "%d" into
// the three boxes.
class CLevelsSlider
{
public:
    CLevelsSlider(HWND window, CIntPoint position, int blackId, int gammaId, int whiteId,
                  bool withGamma);
    void SetBlack(int value);
    void SetWhite(int value);
    void SetGammaMarker(int value);
    int GetBlack() const { return m_black; }
    int GetGammaMarker() const { return m_gamma; }
    int GetWhite() const { return m_white; }
    HWND GetWindow() const { return m_window; }
    void Draw(HDC dc);
    // Drags the nearest marker while the button is held when the point lies near the line;
    // 1 when it took the press.
    int TrackMouse(CIntPoint point);

private:
    void KeepGammaRatio(int oldBlack, int oldWhite);
    void WriteBoxes();
    HWND m_window;
    CIntPoint m_position;
    int m_blackId, m_gammaId, m_whiteId;
    bool m_withGamma;
    int m_black = 0;
    int m_gamma = 128;
    int m_white = 255;
};

// A small filled arrow beside a number box that steps the box while held. Orientations 0-3:
// left, right, up, down; 0 and 3 step by -1, 1 and 2 by +1.
class CTriangleMarker
{
public:
    CTriangleMarker(HWND window, CIntPoint tip, int orientation, int boxId, int value);
    // Asked before every step with the box id; 0 refuses the step.
    void SetCallback(int (*callback)(int boxId)) { m_callback = callback; }
    void Draw(HDC dc, bool pressed = false);
    int TrackMouse(CIntPoint point);
    CIntRect GetRect() const;
    int GetValue() const { return m_value; }

private:
    HWND m_window;
    CIntPoint m_tip;
    int m_orientation;
    int m_boxId;
    int m_value;
    int (*m_callback)(int) = nullptr;
};

// A one-bit picture (most significant bit first, one continuous stream; 1 black) expanded to
// RGB and drawn with a frame; pressing inverts it.
class CMonoGraphBitmap
{
public:
    CMonoGraphBitmap(HWND window, const std::uint8_t* bits, const CIntRect& rect);
    bool IsValid() const { return !m_pixels.empty(); }
    void Draw(HDC dc);
    void Press();
    void Release();
    bool IsPressed() const { return m_pressed; }
    bool HitTest(CIntPoint point) const;
    // The picture's pixel (blue, green, red) at a point of the rectangle.
    COLORREF PixelAt(int x, int y) const;

private:
    void Invert();
    HWND m_window;
    CIntRect m_rect;
    std::vector<std::uint8_t> m_pixels;
    bool m_pressed = false;
};
