// "Crop Options": asked before a single object larger than the canvas is saved while it carries
// alpha channels, whether the file keeps the crop or the alpha channels.
#pragma once

class ICropOptionsQuestion;

constexpr int CROP_KEEP_CROP = 3;
constexpr int CROP_KEEP_ALPHA = 4;

// 1 when the crop is kept (the first choice, selected at first), 0 when the alpha channels are.
int ShowCropOptionsDialog();

// The dialog as the documents ask for it.
ICropOptionsQuestion& GetCropOptionsDialog();
