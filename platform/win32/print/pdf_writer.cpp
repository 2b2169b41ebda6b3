// The PDF writer: objects in order as they are written, streams deflated as they go so that a
// page never needs a second copy of its pixels, lengths written as objects after each stream.
#include "platform/win32/print/pdf_writer.h"

#include <win32.h>


#include <charconv>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace w32
{

std::string PdfNumber(double value)
{
    if (!std::isfinite(value))
        value = 0;
    double rounded = std::round(value * 10000.0) / 10000.0;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), rounded, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string PdfTextString(const std::string& utf8)
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&](unsigned v)
    {
        for (int shift = 12; shift >= 0; shift -= 4)
            out += HEX[(v >> shift) & 0xF];
    };
    size_t i = 0;
    while (i < utf8.size())
    {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0xFFFD;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0))
        {
            // A byte that starts no character, or a character cut short: stands for itself as
            // Windows-1252 would read it closely enough (Latin-1).
            cp = c;
            extra = 0;
        }
        else
        {
            cp = extra == 0 ? c : (c & (0x3F >> extra));
            bool ok = true;
            for (int k = 1; k <= extra; ++k)
            {
                unsigned char d = static_cast<unsigned char>(utf8[i + k]);
                if ((d & 0xC0) != 0x80)
                {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (d & 0x3F);
            }
            if (!ok)
            {
                cp = c;
                extra = 0;
            }
        }
        i += 1 + extra;
        if (cp >= 0x10000 && cp <= 0x10FFFF)
        {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        }
        else
            unit(cp > 0x10FFFF ? 0xFFFD : cp);
    }
    out += '>';
    return out;
}

CPdfWriter::~CPdfWriter()
{
    Abandon();
}

bool CPdfWriter::Open(const std::string& path, const std::string& title)
{
    Abandon();
    m_path = path;
    m_title = title;
    std::string temporary;
    int fd = w32::OpenReplacement(path.c_str(), &temporary);
    if (fd < 0)
        return false;
    m_file = fdopen(fd, "wb");
    if (!m_file)
    {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    m_tempPath = temporary;
    m_offsets.assign(2, -1); // catalog and page tree are objects 1 and 2
    m_pages.clear();
    m_position = 0;
    m_failed = false;
    return Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int CPdfWriter::NewObject()
{
    m_offsets.push_back(m_position);
    return static_cast<int>(m_offsets.size());
}

bool CPdfWriter::WriteBytes(const void* data, size_t size)
{
    if (!m_file || m_failed)
        return false;
    if (size && std::fwrite(data, 1, size, m_file) != size)
    {
        m_failed = true;
        return false;
    }
    m_position += static_cast<long>(size);
    return true;
}

bool CPdfWriter::Write(const std::string& text)
{
    return WriteBytes(text.data(), text.size());
}

bool CPdfWriter::AddPage(const uint32_t* pixels, int width, int height, int stride, int left,
                         int top, int right, int bottom, double pageWidth, double pageHeight)
{
    if (!m_file || m_failed || !pixels || width <= 0 || height <= 0 || stride < width ||
        left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    int innerWidth = width;
    int innerHeight = height;
    width += left + right;
    height += top + bottom;

    // The image: rows deflated one at a time.
    int image = NewObject();
    int imageLength = image + 1;
    Write(std::to_string(image) + " 0 obj\n<< /Type /XObject /Subtype /Image /Width " +
          std::to_string(width) + " /Height " + std::to_string(height) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
          std::to_string(imageLength) + " 0 R >>\nstream\n");
    long start = m_position;
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK)
    {
        m_failed = true;
        return false;
    }
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3, 0xFF);
    std::vector<unsigned char> out(1 << 16);
    bool ok = true;
    for (int yy = 0; yy <= height && ok; ++yy)
    {
        int flush = yy == height ? Z_FINISH : Z_NO_FLUSH;
        if (yy < height)
        {
            int inner = yy - top;
            if (inner >= 0 && inner < innerHeight)
            {
                const uint32_t* src = pixels + static_cast<size_t>(inner) * stride;
                unsigned char* dst = row.data() + static_cast<size_t>(left) * 3;
                for (int xx = 0; xx < innerWidth; ++xx)
                {
                    dst[xx * 3] = static_cast<unsigned char>(src[xx] >> 16);
                    dst[xx * 3 + 1] = static_cast<unsigned char>(src[xx] >> 8);
                    dst[xx * 3 + 2] = static_cast<unsigned char>(src[xx]);
                }
            }
            else
                std::fill(row.begin(), row.end(), 0xFF);
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
        }
        else
        {
            z.next_in = nullptr;
            z.avail_in = 0;
        }
        int rc;
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
            {
                ok = false;
                break;
            }
            ok = WriteBytes(out.data(), out.size() - z.avail_out);
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
    }
    deflateEnd(&z);
    if (!ok)
    {
        m_failed = true;
        return false;
    }
    long length = m_position - start;
    Write("\nendstream\nendobj\n");
    NewObject();
    Write(std::to_string(imageLength) + " 0 obj\n" + std::to_string(length) + "\nendobj\n");

    // The page's drawing: the image scaled into its place, PDF's y running upwards.
    std::string content =
        "q " + PdfNumber(pageWidth) + " 0 0 " + PdfNumber(pageHeight) + " 0 0 cm /Im0 Do Q\n";
    int contents = NewObject();
    Write(std::to_string(contents) + " 0 obj\n<< /Length " + std::to_string(content.size()) +
          " >>\nstream\n" + content + "endstream\nendobj\n");
    int page = NewObject();
    Write(std::to_string(page) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
          PdfNumber(pageWidth) + " " + PdfNumber(pageHeight) + "] /Resources << /XObject << /Im0 " +
          std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
          " 0 R >>\nendobj\n");
    m_pages.push_back(page);
    return !m_failed;
}

bool CPdfWriter::Finish()
{
    if (!m_file || m_failed)
    {
        Abandon();
        return false;
    }
    m_offsets[0] = m_position;
    Write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    m_offsets[1] = m_position;
    std::string kids;
    for (int p : m_pages)
        kids += std::to_string(p) + " 0 R ";
    Write("2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) +
          " >>\nendobj\n");
    int info = NewObject();
    Write(std::to_string(info) + " 0 obj\n<< /Title " + PdfTextString(m_title) +
          " /Producer (win32 print) >>\nendobj\n");
    long xref = m_position;
    std::string table = "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (long offset : m_offsets)
    {
        char line[32];
        std::snprintf(line, sizeof(line), "%010ld 00000 n \n", offset < 0 ? 0L : offset);
        table += line;
    }
    Write(table);
    Write("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root 1 0 R /Info " +
          std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    bool ok = !m_failed;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    bool renamed = false;
    ok = ok && w32::CommitReplacement(m_tempPath.c_str(), m_path.c_str(), 0, &renamed);
    if (!renamed)
        unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return ok;
}

void CPdfWriter::Abandon()
{
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty())
    {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_pages.clear();
    m_offsets.clear();
}

} // namespace w32
