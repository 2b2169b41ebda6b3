// For the EPS tests: the page Ghostscript renders from a file, read back as an image.
#pragma once

#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <string>

namespace formats_test
{

using kiln_test::Bytes;
using kiln_test::ReadFileBytes;

inline bool HaveGhostscript()
{
    return std::system("command -v gs > /dev/null 2>&1") == 0;
}

inline std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The page Ghostscript renders at 72 dpi, planar like CMemoryImage: PGM, PPM or CMYK PAM.
inline CMemoryImage Render(const std::string& eps, int mode, const std::string& out)
{
    const char* device = mode == COLOR_MODE_GRAY ? "pgmraw"
                         : mode == COLOR_MODE_RGB ? "ppmraw"
                                                  : "pamcmyk32";
    std::string command = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=") +
                          device + " -sOutputFile=\"" + out + "\" \"" + eps + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Bytes b = ReadFileBytes(out);
    std::string text(b.begin(), b.end());
    int width = 0, height = 0, planes = mode == COLOR_MODE_GRAY ? 1 : mode == COLOR_MODE_RGB ? 3 : 4;
    std::size_t data = 0;
    if (mode == COLOR_MODE_CMYK)
    {
        std::size_t w = text.find("WIDTH "), h = text.find("HEIGHT "), end = text.find("ENDHDR\n");
        if (w == std::string::npos || h == std::string::npos || end == std::string::npos)
            return CMemoryImage();
        width = std::atoi(text.c_str() + w + 6);
        height = std::atoi(text.c_str() + h + 7);
        data = end + 7;
    }
    else
    {
        // Ghostscript puts a comment line after the magic.
        std::size_t at = 0;
        int fields[4] = {};
        for (int f = 0; f < 4 && at < text.size(); ++f)
        {
            while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == '#'))
                at = text[at] == '#' ? text.find('\n', at) : at + 1;
            fields[f] = f == 0 ? 0 : std::atoi(text.c_str() + at);
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
        }
        width = fields[1];
        height = fields[2];
        data = at + 1;
    }
    CMemoryImage image(mode, width, height, planes);
    if (b.size() < data + static_cast<std::size_t>(width) * height * planes)
        return CMemoryImage();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < planes; ++c)
                image.At(c, x, y) = b[data + (static_cast<std::size_t>(y) * width + x) * planes + c];
    return image;
}

// The first page Ghostscript renders at 72 dpi as a PNG (png16m, RGB whatever the file's
// colours), read back.
inline CMemoryImage RenderFirstPagePng(const std::string& eps, const std::string& out)
{
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -dFirstPage=1 "
                          "-dLastPage=1 -sDEVICE=png16m -sOutputFile=\"" +
                          out + "\" \"" + eps + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    CMemoryImage page;
    EXPECT_EQ(ReadPng(out.c_str(), &page), FILE_OK) << out;
    return page;
}

inline int MaxDifference(const CMemoryImage& a, const CMemoryImage& b)
{
    if (a.m_pixels.size() != b.m_pixels.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.m_pixels.size(); ++i)
        worst = std::max(worst, std::abs(a.m_pixels[i] - b.m_pixels[i]));
    return worst;
}

} // namespace formats_test
