// A small PDF writer for printed pages: each page is one Flate-compressed RGB image placed on a
// page of the paper's size. The file is written to a temporary file in the target's folder and
// renamed over the target when finished, so a failed job never leaves half a file behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace w32
{

class CPdfWriter
{
public:
    CPdfWriter() = default;
    ~CPdfWriter();
    CPdfWriter(const CPdfWriter&) = delete;
    CPdfWriter& operator=(const CPdfWriter&) = delete;

    // Starts a file that will become `path`; false when its folder cannot take a file.
    bool Open(const std::string& path, const std::string& title);
    // Adds a page `pageWidth` x `pageHeight` points covered by one image: the pixels (0x00RRGGBB,
    // top row first, `stride` pixels apart) inside a white border of the given pixel widths.
    // The image covers the whole page, so that no renderer stretches its edges by a pixel.
    bool AddPage(const uint32_t* pixels, int width, int height, int stride, int left, int top,
                 int right, int bottom, double pageWidth, double pageHeight);
    // Writes the page tree and cross-reference table, flushes and renames into place.
    bool Finish();
    // Removes the temporary file.
    void Abandon();

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    bool IsOpen() const { return m_file != nullptr; }

private:
    int NewObject(); // records the offset of the object about to be written; returns its number
    bool Write(const std::string& text);
    bool WriteBytes(const void* data, size_t size);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_tempPath;
    std::string m_title;
    std::vector<long> m_offsets; // by object number - 1; -1 until written
    std::vector<int> m_pages;    // page object numbers
    long m_position = 0;
    bool m_failed = false;
};

// PDF number text that ignores the C locale's decimal separator.
std::string PdfNumber(double value);
// A PDF text string for any UTF-8 text (UTF-16BE in hex).
std::string PdfTextString(const std::string& utf8);

} // namespace w32
