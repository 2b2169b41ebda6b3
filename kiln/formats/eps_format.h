// The EPS writer and reader, and the DCS writer (row protocol of image_rows.h; what they cover
// is noted in eps_format.cpp).
#pragma once

#include "kiln/formats/image_rows.h"

// Reads the TIFF preview of a DOS EPS file; a file without one is FILE_INVALID_FORMAT.
int ReadEps(const char* path, IImageSink* sink);
int WriteEps(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options);
// CMYK only: the composite and the four process plates in one file.
int WriteDcs(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options);
