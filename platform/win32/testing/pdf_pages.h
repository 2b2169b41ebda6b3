// The pages of a PDF the printer DCs wrote, read back exactly: each page of that writer is one
// Flate-compressed RGB image covering the whole page, so a test can compare its pixels with
// what was drawn without a renderer's resampling; and the same pages as another program's
// renderer (poppler's pdftoppm) makes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w32test
{

struct PdfPageImage
{
    int m_width = 0;
    int m_height = 0;
    double m_pointsWide = 0; // the page's media box
    double m_pointsHigh = 0;
    std::vector<std::uint8_t> m_rgb; // top row first

    // 0x00RRGGBB
    std::uint32_t Pixel(int x, int y) const;
};

// Empty when the file cannot be read or a page image does not inflate to its full size.
std::vector<PdfPageImage> ReadPdfPageImages(const std::string& path);

// What poppler's pdfinfo says of the file; empty when it cannot be run.
std::string PdfInfo(const std::string& path);

// ImageMagick's reading of a picture file: "<format> <width> <height>" (as "JPEG 16 12"); empty
// when it cannot be run or cannot read the file.
std::string IdentifyPicture(const std::string& path);

// Whether pdftoppm can be run.
bool HavePdftoppm();
// The pages as pdftoppm renders them at dpi, without antialiasing (the media box is not set);
// empty when it fails.
std::vector<PdfPageImage> RenderPdfPages(const std::string& path, int dpi);

} // namespace w32test
