// Other programs' readers of the files kiln writes, so that a test checks a written file not only
// with kiln's own reader: ImageMagick's identify for what a file says of itself, and its convert
// for the pixels.
#pragma once

#include "kiln/testing/files.h"

#include <string>

namespace kiln_test
{

// What `identify -format` prints for the file's first image (for example "%x %y %U", the
// resolution and its unit, or "%m" the format); empty when identify cannot read the file.
std::string Identify(const std::string& path, const std::string& format);

// The resolution identify reads from the file, horizontal and vertical, and its unit as identify
// names it ("PixelsPerInch", "PixelsPerCentimeter", "Undefined"); false when it cannot say.
struct CIdentifiedResolution
{
    double m_x = 0;
    double m_y = 0;
    std::string m_unit;
};
bool IdentifyResolution(const std::string& path, CIdentifiedResolution* resolution);

// The file's first image as ImageMagick decodes it, 8-bit RGB rows top down, with its size; empty
// when it cannot be read.
Bytes DecodeRgb(const std::string& path, int* width, int* height);

} // namespace kiln_test
