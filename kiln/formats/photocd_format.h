// The Photo CD reader (row protocol of image_rows.h; what it covers is noted in
// photocd_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

// The resolutions of an image pack, as the reader option and the PhotoCDRes setting give them.
constexpr int PHOTO_CD_BASE_16 = 1; // 192 x 128
constexpr int PHOTO_CD_BASE_4 = 2;  // 384 x 256
constexpr int PHOTO_CD_BASE = 3;    // 768 x 512
constexpr int PHOTO_CD_4BASE = 4;   // 1536 x 1024
constexpr int PHOTO_CD_16BASE = 5;  // 3072 x 2048

// Reads the image at `resolution` (clamped to 1..5), or at the highest the pack holds when it
// holds less; an RGB image of three planes, turned upright.
int ReadPhotoCd(const char* path, IImageSink* sink, int resolution);
