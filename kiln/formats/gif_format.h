// The GIF reader and writer (row protocol of image_rows.h; what they cover is noted in
// gif_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

int ReadGif(const char* path, IImageSink* sink);
int WriteGif(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options);
