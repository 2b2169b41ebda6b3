// An owner-drawn push button that shows a bitmap inside a 3-D frame of the button colours,
// raised when up and sunken while pressed. The bitmap's background (the colour of its top-left
// corner) is merged into the button face, so pictures may be drawn on any plain background.
#pragma once

#include <mfc.h>

class CPictureButton : public CBitmapButton {
public:
    CPictureButton();
    ~CPictureButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // Sizes the button to its up bitmap and grows it by the frame's 3 pixels on every side
    // (the top-left corner moves up and left), in the parent's client coordinates. Buttons of
    // a fixed size use the width and height; this one does not. The owner calls it after
    // loading the bitmaps.
    virtual void FitToBitmap(CWnd* pParent, int width, int height);
};
