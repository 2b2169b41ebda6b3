// The Scitex CT reader and writer (row protocol of image_rows.h; what they cover is noted in
// scitex_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

int ReadScitex(const char* path, IImageSink* sink);
int WriteScitex(const char* path, const CImageHeader& header, IImageSource* source,
                const CWriteOptions& options);
