// The file-type table: every file type kiln reads or writes, with its extension, the filter text
// and save title of its file dialogs, and which images it can hold.
#pragma once

#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"

#include <cstdint>
#include <string>

// FileFormatId values.
constexpr int FILE_FORMAT_BMP = 1;
constexpr int FILE_FORMAT_DCS = 2;
constexpr int FILE_FORMAT_EPS = 3;
// FILE_FORMAT_LRG (4) is declared with the image object, which keeps its LRG source.
constexpr int FILE_FORMAT_PICT = 5;
constexpr int FILE_FORMAT_TARGA = 6;
constexpr int FILE_FORMAT_TIFF = 7;
constexpr int FILE_FORMAT_GIF = 8;
constexpr int FILE_FORMAT_JPEG = 9;
constexpr int FILE_FORMAT_PHOTO_CD = 10;
constexpr int FILE_FORMAT_SCITEX = 11;
constexpr int FILE_FORMAT_PNG = 13;
constexpr int FILE_FORMAT_CURVE = 14;
constexpr int FILE_FORMAT_LEVELS = 15;
constexpr int FILE_FORMAT_KEY_TABLE = 16;
constexpr int FILE_FORMAT_PALETTE = 17;
constexpr int FILE_FORMAT_SWAP = 18;
// FILE_FORMAT_PXD (19) is declared with the PXD document.
constexpr int FILE_FORMAT_SCRIPT = 20;
// FILE_FORMAT_PATH (21) is declared with the path collection, whose record a ".pth" file is.
constexpr int FILE_FORMAT_INKS = 22;
constexpr int FILE_FORMAT_PHOTOSHOP = 23;
constexpr int FILE_FORMAT_COLOR_TABLE = 24;
constexpr int FILE_FORMAT_BRUSHES = 25;
constexpr int FILE_FORMAT_GRADIENTS = 26;
constexpr int FILE_FORMAT_TEXTURES = 27;

// 1 when the extension (without the dot, any case, at most 254 characters) names a file type;
// *format then holds it. 0 otherwise, *format untouched.
int FileTypeFromExtension(const char* extension, int* format);
// The type of a path from the text after its last '.' (none: no type); 1 when it has one.
int FormatFromFileName(const char* path, int* format);

int IsOpenableFormat(int format);
int IsRenderedSaveFormat(int format);
// The tiles a file of the format surely takes on its volume for an image of imageTiles
// uncompressed 16 KB tiles: all of them where every pixel is stored as it is (BMP, Scitex CT,
// EPS and DCS), none where the writer may compress (PNG, JPEG, GIF, TIFF, PICT, Targa,
// Photoshop, LRG): their size is known only once written, and a write that finds the volume
// full fails and leaves the old file.
std::int64_t GetSureFileTiles(int format, std::int64_t imageTiles);
// Whether a file of the format can hold an image of that mode and channel count (the mode's
// channels plus extra channels). The PXD document answers pxdAllowed.
int FormatSupportsImage(int format, int colorMode, int channelCount, int pxdAllowed);
// Whether this build has a reader / writer behind the dispatchers for the format.
int HasImageReader(int format);
int HasImageWriter(int format);

// The main extension ("tif"), the filter text ("TIFF (*.tif;*.tiff)") and the save title
// ("Save TIFF as:"); empty for an unknown type.
std::string GetFileTypeExtension(int format);
std::string GetFileTypeFilter(int format);
std::string GetFileTypeSaveTitle(int format);
// The filter pairs of the open dialog: "All Formats" with every openable pattern, then each
// openable type; text and pattern alternate, separated and ended by NUL as the dialog takes them.
std::string BuildOpenFilter();
// "All Formats"
const char* AllFormatsFilterName();
