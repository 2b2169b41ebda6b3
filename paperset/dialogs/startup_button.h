// A picture button of the start-up chooser: the framed button of CPictureButton, showing a
// picture file from the program folder instead of a bitmap resource.
#pragma once

#include "picture_button.h"

class CStartupButton : public CPictureButton {
public:
    CStartupButton();
    ~CStartupButton() override;

    // Remembers the picture file; the next paint shows it.
    void SetPicture(const char* path);

    // Keeps the top-left corner and takes the given size, in the parent's client coordinates.
    void FitToBitmap(CWnd* pParent, int width, int height) override;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    CString m_picturePath;
};
