// "New Image", "Resize Document" and "Palette Options": the size, resolution and colour mode of
// a new document, the pixel size and resolution of an open one, and the palette an Indexed 256
// image gets.
#pragma once

class CImageDocument;

// NEWIMAGE_DIALOG's controls.
constexpr int NEWIMAGE_MEMORY = 5;
constexpr int NEWIMAGE_WIDTH = 9;
constexpr int NEWIMAGE_HEIGHT = 10;
constexpr int NEWIMAGE_UNIT = 11;
constexpr int NEWIMAGE_RESOLUTION = 14;
constexpr int NEWIMAGE_RESOLUTION_UNIT = 15;
constexpr int NEWIMAGE_COLOR_MODE = 16;
constexpr int NEWIMAGE_WORK_MODE = 17;

// RESIZEIMAGE_DIALOG's controls.
constexpr int RESIZEIMAGE_WIDTH = 101;
constexpr int RESIZEIMAGE_HEIGHT = 102;
constexpr int RESIZEIMAGE_UNIT = 113;
constexpr int RESIZEIMAGE_RESOLUTION = 114;
constexpr int RESIZEIMAGE_RESOLUTION_UNIT = 115;
constexpr int RESIZEIMAGE_MEMORY = 116;
constexpr int RESIZEIMAGE_FIXED_ASPECT = 117;
constexpr int RESIZEIMAGE_RESIZE_OBJECTS = 118;
constexpr int RESIZEIMAGE_MAINTAIN_SIZE = 119;

// PALETTE_DIALOG's radio buttons, in the order of the palette kinds 0..3.
constexpr int PALETTE_ADAPTIVE = 3;
constexpr int PALETTE_UNIFORM_884 = 4;
constexpr int PALETTE_UNIFORM_666 = 5;
constexpr int PALETTE_CUSTOM = 6;

// The modal New Image dialog over the frame: on OK a new untitled document. 0 when the dialog
// could not be shown.
int ShowNewImageDialog();

// The modal Resize Document dialog for the document: OK changes its pixel size (with the
// document's undo) and resolution. 0 when the dialog could not be shown.
int ShowResizeImageDialog(CImageDocument* document);

// The palette kind for Indexed 256 (0 Adaptive, 1 Uniform 8-8-4, 2 Uniform 6-6-6, 3 Custom):
// 1 after OK with the choice in *kind and the setting, 0 after Cancel with *kind the stored
// choice. grayscale: the first choice reads "Grayscale" (a new image has nothing to adapt to).
int ShowPaletteOptionsDialog(int* kind, int grayscale);
