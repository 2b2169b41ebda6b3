// The readers and writers of the outside formats. A reader announces the image to the sink and
// hands over rows; a writer pulls rows from the source. Every one keeps at most a few rows in
// memory and returns FILE_OK or a result code (image_rows.h). Writers write the path given;
// the dispatcher makes it a temporary file beside the target.
#pragma once

#include "kiln/formats/image_rows.h"

int ReadBmp(const char* path, IImageSink* sink);
int WriteBmp(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options);
int ReadTarga(const char* path, IImageSink* sink);
int WriteTarga(const char* path, const CImageHeader& header, IImageSource* source,
               const CWriteOptions& options);
int ReadPng(const char* path, IImageSink* sink);
int WritePng(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options);
int ReadJpeg(const char* path, IImageSink* sink);
int WriteJpeg(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options);
// The most libjpeg may take for one file it reads or writes (a progressive image keeps all its
// coefficients); past it the reader or writer gives FILE_OUT_OF_MEMORY. 0 restores the default.
void SetJpegMemoryLimit(long bytes);
int ReadTiff(const char* path, IImageSink* sink);
int WriteTiff(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options);

// The reader or writer of a format; FILE_INVALID_FORMAT for a format without one.
// readerOption is the format's reader option: the resolution of a Photo CD image (1 Base/16 ..
// 5 16Base), 3 (Base) unless given.
int ReadImageFile(int format, const char* path, IImageSink* sink, int readerOption = 3);
// What the last ReadImageFile of that path found in it that its reader does not read (see
// IImageSink::NoteUnsupportedFeature), or "" when the last read was of another file, succeeded
// or failed otherwise. Kept until the next read.
const char* GetUnsupportedFeature(const char* path);
int WriteImageFile(int format, const char* path, const CImageHeader& header,
                   IImageSource* source, const CWriteOptions& options);
