#include "platform/win32/testing/pdf_pages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <zlib.h>

#include "platform/win32/testing/file_bytes.h"

namespace w32test
{

namespace
{

// The number after `key` at or past `from`, or -1.
double NumberAfter(const std::string& text, const std::string& key, std::size_t from,
                   std::size_t limit)
{
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos || at >= limit)
        return -1;
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

bool ReadPpm(const std::string& path, PdfPageImage* out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> out->m_width >> out->m_height >> maxValue) || magic != "P6" ||
        maxValue != 255)
        return false;
    in.get();
    out->m_rgb.resize(static_cast<std::size_t>(out->m_width) * out->m_height * 3);
    in.read(reinterpret_cast<char*>(out->m_rgb.data()),
            static_cast<std::streamsize>(out->m_rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == out->m_rgb.size();
}

bool Inflate(const std::string& text, std::size_t start, std::vector<std::uint8_t>* out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + start));
    z.avail_in = static_cast<uInt>(text.size() - start);
    z.next_out = out->data();
    z.avail_out = static_cast<uInt>(out->size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    return whole;
}

} // namespace

std::uint32_t PdfPageImage::Pixel(int x, int y) const
{
    const std::uint8_t* p = &m_rgb[(static_cast<std::size_t>(y) * m_width + x) * 3];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
}

std::vector<PdfPageImage> ReadPdfPageImages(const std::string& path)
{
    const std::string text = ReadFileText(path);
    std::vector<PdfPageImage> pages;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t image = text.find("/Subtype /Image", from);
        if (image == std::string::npos)
            break;
        const std::size_t stream = text.find(">>\nstream\n", image);
        if (stream == std::string::npos)
            return {};
        PdfPageImage page;
        page.m_width = static_cast<int>(NumberAfter(text, "/Width ", image, stream));
        page.m_height = static_cast<int>(NumberAfter(text, "/Height ", image, stream));
        if (page.m_width <= 0 || page.m_height <= 0)
            return {};
        page.m_rgb.resize(static_cast<std::size_t>(page.m_width) * page.m_height * 3);
        if (!Inflate(text, stream + 10, &page.m_rgb))
            return {};
        // The page object that shows the image follows it.
        const std::size_t box = text.find("/MediaBox [0 0 ", stream);
        if (box == std::string::npos)
            return {};
        const char* p = text.c_str() + box + 15;
        char* end = nullptr;
        page.m_pointsWide = std::strtod(p, &end);
        page.m_pointsHigh = std::strtod(end, nullptr);
        pages.push_back(std::move(page));
        from = box;
    }
    return pages;
}

namespace
{

// Everything another program printed for the command.
std::string ReaderOutput(const std::string& command)
{
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == NULL)
        return out;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), p) != NULL)
        out += buffer;
    pclose(p);
    return out;
}

} // namespace

std::string PdfInfo(const std::string& path)
{
    return ReaderOutput("pdfinfo \"" + path + "\"");
}

std::string IdentifyPicture(const std::string& path)
{
    return ReaderOutput("identify -format \"%m %w %h\" \"" + path + "\"");
}

bool HavePdftoppm()
{
    return std::system("command -v pdftoppm > /dev/null 2>&1") == 0;
}

std::vector<PdfPageImage> RenderPdfPages(const std::string& path, int dpi)
{
    const std::string prefix = path + "-page";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -aa no -aaVector no \"" +
                                path + "\" \"" + prefix + "\"";
    std::vector<PdfPageImage> pages;
    if (std::system(command.c_str()) != 0)
        return pages;
    for (int i = 1;; ++i)
    {
        PdfPageImage image;
        const std::string name = prefix + "-" + std::to_string(i) + ".ppm";
        if (!ReadPpm(name, &image))
            break;
        std::remove(name.c_str());
        pages.push_back(std::move(image));
    }
    return pages;
}

} // namespace w32test
