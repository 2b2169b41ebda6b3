// The Preview palette: a lens laid over the document window. It grabs the screen area under its
// own picture, lets an adjustment dialog record its current settings on a small RGB object made
// from that grab, renders the object and shows the result in the same place.
#pragma once

#include "kiln/palettes/placed_palette.h"

class CObjectLayer;
class CPictureControl;
class CRgbaBitmap;

// Control ids.
constexpr int PREVIEW_TITLE_BAR = 1;
constexpr int PREVIEW_PICTURE = 4;
// The picture, under the title bar's last row.
constexpr int PREVIEW_PICTURE_TOP = 12;
constexpr int PREVIEW_PICTURE_WIDTH = 210;
constexpr int PREVIEW_PICTURE_HEIGHT = 142;

// Records, on the preview object whose level 0 holds the grabbed picture and which has just
// taken a checkpoint, the operations that stand for a dialog's current settings. It neither
// renders nor keeps the object.
using PreviewRenderCallback = void (*)(CObjectLayer* preview);

// The palette's row of the palette table.
PalettePlace GetPreviewBoxPlace();

class CPreviewBox : public CPlacedPalette
{
public:
    CPreviewBox();
    ~CPreviewBox() override;

    // Stores the callback, grabs the screen under the palette, renders and shows the palette.
    void BeginPreview(PreviewRenderCallback callback);
    // Renders again from the picture grabbed last; the dialogs call it after a setting changed.
    void Refresh();
    // Forgets the callback and hides the palette.
    void EndPreview();
    PreviewRenderCallback GetRenderCallback() const { return m_callback; }

    void InvalidatePicture();
    void InvalidateRect(const CIntRect& rect);

    CPictureControl* GetPicture() const { return m_picture; }
    CObjectLayer* GetPreviewObject() const { return m_preview; }
    bool IsDragging() const { return m_dragging; }

    void BeforeHostMove() override;
    void RefreshFromScreen() override;
    void RestorePlace(CPaletteGroupWindow* const* groups, int count) override;
    void OnControlNotify(int id) override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    int OnMouseMove(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;
    CIntPoint GetSize() const override;

protected:
    void SaveFurtherKeys() override;

private:
    // The grab, the render with the callback, and the palette shown; fromScreen also clears
    // the application's pending refresh.
    void GrabAndRender(bool fromScreen);
    // Renders level 0, forgets the history and copies level 0 into the picture.
    bool RenderIntoPicture();

    CIntPoint m_pressPoint;
    CIntPoint m_dragOffset;
    bool m_dragging = false;
    CPictureControl* m_picture = nullptr;
    CObjectLayer* m_preview = nullptr;
    PreviewRenderCallback m_callback = nullptr;
};

// Copies the screen under the Preview palette's picture, the part within rect, into the bitmap
// (white elsewhere). False when a band cannot be copied into the bitmap.
bool GrabScreenUnderPreview(CRgbaBitmap* bitmap, const CIntRect& rect);

