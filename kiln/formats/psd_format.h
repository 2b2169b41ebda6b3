// The Photoshop 3.0 reader and writer (row protocol of image_rows.h; what they cover is noted
// in psd_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

int ReadPhotoshop(const char* path, IImageSink* sink);
int WritePhotoshop(const char* path, const CImageHeader& header, IImageSource* source,
                   const CWriteOptions& options);
