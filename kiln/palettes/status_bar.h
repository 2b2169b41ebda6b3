// The status bar: a strip along the bottom of the frame with three sunken fields: the active
// document's size, the active window's zoom, and a message field that shows "Ready", help texts
// or the background render job's progress bar. A press in the size field shows the image's
// pixel size and resolution in a small window until the button is released.
#pragma once

#include <string>

#include "kiln/palettes/placed_palette.h"

// The View-menu command the status bar shares with the Ribbon.
constexpr int STATUS_BAR_COMMAND = 10204;

// The palette's row of the palette table.
PalettePlace GetStatusBarPlace();

// The fields, in palette coordinates.
extern const CIntRect STATUS_SIZE_FIELD;
extern const CIntRect STATUS_ZOOM_FIELD;
extern const CIntRect STATUS_MESSAGE_FIELD;

// The class name of the info window.
extern const char* const STATUS_INFO_WINDOW_CLASS;

class CStatusBarPalette : public CPlacedPalette
{
public:
    explicit CStatusBarPalette(int commandId);
    ~CStatusBarPalette() override;

    // Null text shows "Ready" and leaves the message empty. Unforced: nothing while there is
    // no host window, while the progress bar is drawn, or when the text is already the message.
    void SetMessage(const char* text, bool force);
    const std::string& GetMessage() const { return m_message; }
    // Key state 1 none, 2 Ctrl, 3 Shift, 4 Alt: the current tool's help, or "Ready" without a
    // document window.
    void ShowToolHelp(int keyState);
    void ShowReady();
    // The document-size and zoom fields; null clears the field.
    void DrawInfoText(const char* text);
    void DrawZoomText(const char* text);
    // The progress bar of the background render job.
    void BeginProgress(int steps);
    void StepProgress();
    // Ends the progress bar: the message shows again and the zoom field is cleared.
    void Repaint();
    int GetProgressStepCount() const { return m_stepCount; }
    int GetProgressStepWidth() const { return m_stepWidth; }
    // The frame's client area changed: the strip keeps to its bottom, as wide as the frame.
    void FitToFrame(int width, int height);
    // In the frame's client coordinates.
    CIntRect GetFrameRect() const;
    // The info window while the press in the size field is held, else null.
    static HWND GetInfoWindow();

    void RestorePlace(CPaletteGroupWindow* const* groups, int count) override;
    void OnControlNotify(int id) override;
    void OnButtonDown(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;

private:
    // The field's inner rectangle filled with the face colour, then the text when given.
    void DrawFieldText(const CIntRect& field, const char* text);
    void CloseInfoWindow();

    std::string m_message;
    int m_stepCount = 0;
    int m_stepWidth = 0;
};

