// The modal option dialogs of the file formats: TIFF compression and render level
// (TIFFOPTIONS_DIALOG), JPEG quality and progressive, PNG interlace, the EPS and DCS data,
// preview and clip (EPSOPTIONS_DIALOG), and the resolution a path file is read at
// (PATHOPTIONS_DIALOG).
#pragma once

#include <win32.h>

// Control ids of the option dialogs, for the tests that fill them.
enum
{
    IDC_TIFF_COMPRESSION = 1201,
    IDC_TIFF_COMPRESSION_LABEL = 1202,
    IDC_RENDER_LEVEL = 1203,
    IDC_RENDER_LEVEL_LABEL = 1204,
    IDC_JPEG_QUALITY = 1211,
    IDC_JPEG_PROGRESSIVE = 1212,
    IDC_PNG_INTERLACE = 1221,
    IDC_PATH_RESOLUTION = 1231,
    IDC_PATH_UNIT = 1232,
    IDC_EPS_BINARY = 1261,
    IDC_EPS_ASCII = 1262,
    IDC_EPS_PREVIEW = 1263,
    IDC_EPS_CLIP = 1264,
};

// Render levels run from 1 : 1 (0) to 1 : 64 (6).
constexpr int RENDER_LEVEL_COUNT = 7;
constexpr int JPEG_QUALITY_MIN = 1;
constexpr int JPEG_QUALITY_MAX = 100;

// TIFFOPTIONS_DIALOG over owner: the compression (TIFF_PACK_*) and the render level. A null
// compression shows the render level alone (the render-option entries' dialog). 1 on OK with
// the choices stored, 0 on Cancel with nothing changed.
int ShowTiffOptionsDialog(HWND owner, int* compression, int* renderLevel);
// The render-level dialog of a render-option entry: TIFFOPTIONS_DIALOG with only its
// RenderLevel choice.
int ShowRenderLevelDialog(HWND owner, int* renderLevel);
// JPEG quality (1..100; another number is refused with message 1042 and the dialog stays) and
// the progressive flag.
int ShowJpegOptionsDialog(HWND owner, int* quality, int* progressive);
// The Adam7 interlace flag of PNG.
int ShowPngOptionsDialog(HWND owner, int* interlace);

// EPSOPTIONS_DIALOG (titled for DCS when dcs is 1): binary or ASCII hex image data, the TIFF
// preview, and clipping by the image's path, offered only when hasClipPath is 1 (otherwise
// *clip is left as it is). Each value 0 or 1, in and out; 1 on OK.
int ShowEpsOptionsDialog(HWND owner, int dcs, int hasClipPath, int* binary, int* preview,
                         int* clip);

// PATHOPTIONS_DIALOG: the resolution (above 0; another number is refused with message 1044 and
// the dialog stays) and its unit (0 pixels per inch, 1 pixels per centimetre), both in and out.
// 1 on OK.
int ShowPathOptionsDialog(double* resolution, int* resolutionUnit);
