// The PICT reader and writer (row protocol of image_rows.h; what they cover is noted in
// pict_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

int ReadPict(const char* path, IImageSink* sink);
int WritePict(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options);
