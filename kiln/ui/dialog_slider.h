// Sliders drawn inside a dialog under a number box and bound to it: dragging the thumb rewrites
// the box, and the dialog gives the slider the box's number when the user types.
#pragma once

#include "kiln/foundation/base_object.h"

#include <win32.h>

// A slider of minimum..maximum over a track of `width` pixels whose top left is (x, y) in the
// dialog's client area; its hit area reaches 5 pixels round the track. With a settings key
// (not -1) the start value is the key's stored double (0 when never written) held to the
// range, else `start`. The value is written into the box at once: "%d" of the truncated value,
// "+%d" for a positive one when the minimum is below 0, or with the decimal flag "%g" of the
// value cut to tenths with the locale's decimal separator.
class CDialogSlider : public CCountedAllocation
{
public:
    using ChangedCallback = void (*)();
    using ValueCallback = void (*)(HWND dialog);

    CDialogSlider(HWND dialog, int x, int y, int width, double minimum, double maximum, int settingsKey,
                  int editId, int decimal, double start);
    virtual ~CDialogSlider();

    // Track and thumb; with `full` the background and track too, else the thumb moves.
    void Draw(HDC dc, int full);
    // Draws the whole slider when it lies in the dialog's update rectangle (or none is pending).
    void PaintUpdate();
    double GetValue() const { return m_value; }
    // Held to the range; nothing when it equals the value to 1/1000 (unless forced) or while a
    // drag runs; else stored and the thumb redrawn. The box keeps its text.
    void SetValue(double value, int forced);
    void ClampToRange(double* value) const;
    int IsDecimal() const { return m_decimal; }
    // A press at `point` (dialog client coordinates) inside the hit area follows the mouse until
    // the button is released, rewriting the box and calling the callbacks at every change; 1 when
    // the point was taken, else 0.
    int OnButtonDown(POINT point);
    void SetChangedCallback(ChangedCallback callback) { m_changed = callback; }
    void SetValueCallback(ValueCallback callback) { m_valueCallback = callback; }
    // Writes the value's text when the box shows another, focuses the box and selects its text,
    // then takes the keyboard focus from every window.
    void UpdateEditText();
    // The value's text as the box shows it.
    void FormatValue(char* buffer, int size) const;
    // Writes the value, held to the range, to the settings key; nothing without a key.
    void SaveSetting() const;
    void Show();
    void Hide();
    bool IsShown() const { return m_visible; }

    // The thumb's offset from the track's left edge: trunc((v - min) x width / (max - min)).
    int ThumbOffset() const;
    RECT GetHitRect() const;
    RECT GetDrawRect() const;
    RECT GetThumbRect() const;

private:
    double ValueFromX(int x) const;
    void Redraw(int full);

    HWND m_dialog;
    int m_x, m_y, m_width;
    double m_minimum, m_maximum;
    int m_settingsKey;
    int m_editId;
    int m_decimal;
    double m_value;
    bool m_visible = true;
    bool m_dragging = false;
    int m_drawnOffset = -1;
    ChangedCallback m_changed = nullptr;
    ValueCallback m_valueCallback = nullptr;
};

// The gamma slider of the inks dialog: thumb positions 0..width bound to a box that shows
// 0.5 / (1 - position / width) + 0.005 held to 0.1..3.0.
class CDecimalSlider : public CCountedAllocation
{
public:
    using ChangedCallback = void (*)();

    CDecimalSlider(HWND dialog, POINT position, int width, int editId, int start);
    virtual ~CDecimalSlider() = default;

    void Draw(HDC dc, int full);
    // The box's number, 0.1 when below it or no number, at most 3.0.
    double GetValue() const;
    // 1 when point lies in the track area (track +/- 5 px, 10 px high); then follows the mouse
    // until release, keeping the position in 0..width, redrawing, writing the box and calling
    // the changed callback after each step.
    int OnButtonDown(POINT point);
    void SetChangedCallback(ChangedCallback callback) { m_changed = callback; }
    void SetMiddle();
    // Held to 0..width; nothing when unchanged or while dragging; else stored and redrawn. The
    // box is not written.
    void SetPosition(int position);
    // Writes the gamma of the position as "%3.2f"; nothing when the position equals the width.
    void UpdateEditText();

    int m_minimum = 0;
    int m_maximum;
    int m_position;

private:
    void Redraw();

    HWND m_dialog;
    POINT m_origin;
    int m_width;
    int m_editId;
    bool m_dragging = false;
    ChangedCallback m_changed = nullptr;
};
