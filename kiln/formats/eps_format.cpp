// EPS (Encapsulated PostScript 3.0) and DCS 2.0 writing, EPS reading through the preview.
//
// Written files carry the DOS EPS binary header (C5 D0 D3 C6, the offsets and lengths of the
// PostScript and TIFF sections, no WMF, checksum FFFF). The PostScript draws the image at its
// resolution with `image` (grey) or `colorimage` (RGB, CMYK), one row at a time, the data as
// binary (between %%BeginBinary and %%EndBinary) or ASCII hex. A clipping path is written as
// the path collection's clip text in unit coordinates of the image, flattened and even-odd
// clipped. The optional preview is an LZW TIFF of the image in its own mode, at full size, so
// that reading it back gives the image. Extra channels are not written.
//
// Reading takes the TIFF section only; an EPS without a preview (or a plain-text EPS) is not
// read, as a PostScript interpreter would be needed.
//
// DCS is the single-file form of DCS 2.0: the main EPS holds the CMYK composite and names the
// four process plates with %%PlateFile comments whose "#offset length" point into the same
// file, offsets counted from the start of the file. Each plate is a grey EPS of its ink (0 is
// full ink). Spot plates are not written.
#include "kiln/formats/eps_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"
#include "kiln/foundation/paths.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr int EPS_HEADER = 30;
constexpr std::uint8_t EPS_MAGIC[4] = {0xC5, 0xD0, 0xD3, 0xC6};

// Where the writer stands in its file.
bool Position(CByteWriter& out, std::int64_t* at)
{
    return out.Flush() && FileTell(out.Handle(), at) != 0;
}

bool WriteText(CByteWriter& out, const std::string& text)
{
    return out.Write(text.data(), text.size());
}

double PointsPerPixel(const CImageHeader& header)
{
    double perInch = header.m_resolution * (header.m_resolutionUnit == RES_PER_CM ? 2.54 : 1.0);
    if (!(perInch > 0) || !std::isfinite(perInch))
        perInch = 72;
    return 72.0 / perInch;
}

std::string Format(const char* format, double a, double b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Which of the image's channels a section draws, and how.
struct CSection
{
    int m_firstChannel = 0;
    int m_channels = 1; // 1, 3 or 4
    bool m_invert = false; // a plate: ink as grey
};

std::string Comments(const CImageHeader& header, const std::string& title,
                     const std::string& extra)
{
    double scale = PointsPerPixel(header);
    double w = header.m_width * scale;
    double h = header.m_height * scale;
    std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: kiln\n%%Title: (" + title + ")\n";
    s += Format("%%%%BoundingBox: 0 0 %.0f %.0f\n", std::ceil(w), std::ceil(h));
    s += Format("%%%%HiResBoundingBox: 0 0 %.4f %.4f\n", w, h);
    s += "%%Pages: 1\n%%LanguageLevel: 2\n" + extra + "%%EndComments\n";
    return s;
}

int WriteClip(CByteWriter& out, const CImageHeader& header, const CPathCollection* clip)
{
    if (!clip || clip->GetCount() == 0)
        return FILE_OK;
    // The saved flatness stays on the stack under the path for the closing setflat.
    if (!WriteText(out, "currentflat\n/m {moveto} bind def\n/c {curveto} bind def\n"
                        "/n {} bind def\n/N {} bind def\nnewpath\n") ||
        !out.Flush() || !clip->WriteEpsClip(out.Handle(), header.m_width, header.m_height))
        return FILE_CANNOT_WRITE;
    // A path too complex for the interpreter is flattened ever more coarsely until it clips.
    return WriteText(out, "\nn\n{ { flattenpath eoclip } stopped not { exit } if\n"
                          "currentflat 2 mul dup 100 gt { pop exit } if setflat } loop\n"
                          "eoclip\nsetflat\nnewpath\n")
               ? FILE_OK
               : FILE_CANNOT_WRITE;
}

const char HEX[] = "0123456789ABCDEF";

// The page: scale, clip, image operator and data.
int WriteBody(CByteWriter& out, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options, const CSection& section)
{
    double scale = PointsPerPixel(header);
    const int w = header.m_width;
    const int h = header.m_height;
    const std::int64_t rowBytes = static_cast<std::int64_t>(w) * section.m_channels;
    std::string s = "%%BeginProlog\n%%EndProlog\n%%Page: 1 1\nsave\n";
    s += Format("%.6f %.6f scale\n", w * scale, h * scale);
    if (!WriteText(out, s))
        return FILE_CANNOT_WRITE;
    int r = WriteClip(out, header, options.m_epsClip ? options.m_clipPath : nullptr);
    if (r != FILE_OK)
        return r;
    bool binary = options.m_epsBinary != 0;
    s = "/kilnrow " + std::to_string(rowBytes) + " string def\n";
    s += std::to_string(w) + " " + std::to_string(h) + " 8 [" + std::to_string(w) + " 0 0 -" +
         std::to_string(h) + " 0 " + std::to_string(h) + "]\n";
    s += binary ? "{currentfile kilnrow readstring pop}" : "{currentfile kilnrow readhexstring pop}";
    if (section.m_channels == 1)
        s += " image\n";
    else
        s += " false " + std::to_string(section.m_channels) + " colorimage\n";
    if (binary)
        s = "%%BeginBinary: " + std::to_string(rowBytes * h + static_cast<std::int64_t>(s.size())) +
            "\n" + s;
    if (!WriteText(out, s))
        return FILE_CANNOT_WRITE;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint8_t> plane;
    std::string hex;
    for (int y = 0; y < h; ++y)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        if (section.m_channels == 1)
            r = source->GetRow(y, section.m_firstChannel, row.data());
        else
            r = PullInterleavedRow(source, y, w, section.m_channels, plane, row.data());
        if (r != FILE_OK)
            return r;
        if (section.m_invert)
            for (std::uint8_t& b : row)
                b = static_cast<std::uint8_t>(255 - b);
        if (binary)
        {
            if (!out.Write(row.data(), row.size()))
                return FILE_CANNOT_WRITE;
            continue;
        }
        hex.clear();
        for (std::size_t i = 0; i < row.size(); ++i)
        {
            hex += HEX[row[i] >> 4];
            hex += HEX[row[i] & 15];
            if (i % 40 == 39 || i + 1 == row.size())
                hex += '\n';
        }
        if (!WriteText(out, hex))
            return FILE_CANNOT_WRITE;
    }
    s = binary ? "\n%%EndBinary\nrestore\nshowpage\n%%Trailer\n%%EOF\n"
               : "restore\nshowpage\n%%Trailer\n%%EOF\n";
    return WriteText(out, s) ? FILE_OK : FILE_CANNOT_WRITE;
}

int ColorChannels(const CImageHeader& header)
{
    switch (header.m_colorMode)
    {
    case COLOR_MODE_GRAY:
        return 1;
    case COLOR_MODE_RGB:
        return 3;
    case COLOR_MODE_CMYK:
        return 4;
    default:
        return 0;
    }
}

// Copies length bytes; the codes tell a failed read from a failed write.
int CopyBytes(CByteReader& in, CByteWriter& out, std::int64_t length, int readFailed,
              int writeFailed)
{
    std::vector<std::uint8_t> piece(65536);
    for (std::int64_t left = length; left > 0;)
    {
        std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, 65536));
        if (!in.Read(piece.data(), n))
            return readFailed;
        if (!out.Write(piece.data(), n))
            return writeFailed;
        left -= static_cast<std::int64_t>(n);
    }
    return FILE_OK;
}

// The preview as a TIFF written beside the file, then copied after the PostScript.
int AppendPreview(CByteWriter& out, const char* path, const CImageHeader& header,
                  IImageSource* source, std::int64_t* offset, std::int64_t* length)
{
    std::string temporary;
    if (!MakeTempPathBeside(&temporary, path))
        return FILE_CANNOT_OPEN;
    const char* temp = temporary.c_str();
    CImageHeader preview = header;
    preview.m_planes = ColorChannels(header);
    CWriteOptions tiff;
    tiff.m_tiffCompression = TIFF_PACK_LZW;
    tiff.m_bigTiff = 0;
    int r = WriteTiff(temp, preview, source, tiff);
    if (r == FILE_OK && !Position(out, offset))
        r = FILE_CANNOT_WRITE;
    if (r == FILE_OK)
    {
        CByteReader in;
        if (!in.Open(temp))
            r = FILE_CANNOT_READ;
        *length = in.Length();
        if (r == FILE_OK)
            r = CopyBytes(in, out, *length, FILE_CANNOT_WRITE, FILE_CANNOT_WRITE);
    }
    FileDelete(temp);
    return r;
}

void PutU32LE(std::uint8_t* p, std::int64_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
}

std::uint32_t U32LE(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int WriteHeader(CByteWriter& out, std::int64_t psLength, std::int64_t tiffOffset,
                std::int64_t tiffLength)
{
    std::uint8_t b[EPS_HEADER] = {};
    std::memcpy(b, EPS_MAGIC, 4);
    PutU32LE(b + 4, EPS_HEADER);
    PutU32LE(b + 8, psLength);
    PutU32LE(b + 20, tiffOffset);
    PutU32LE(b + 24, tiffLength);
    b[28] = 0xFF;
    b[29] = 0xFF;
    if (!out.Flush() || !FileWriteAt(out.Handle(), b, EPS_HEADER, 0))
        return FILE_CANNOT_WRITE;
    return FILE_OK;
}

bool Writable(const CImageHeader& header)
{
    int channels = ColorChannels(header);
    return channels > 0 && header.m_planes >= channels && header.m_width > 0 &&
           header.m_height > 0;
}

// Everything but the final header: the PostScript from byte 30 (its sections given by body),
// then the preview. Sizes past 4 GB cannot be told by the header.
template <class Body>
int WriteEpsFile(const char* path, const CImageHeader& header, IImageSource* source,
                 const CWriteOptions& options, Body body)
{
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t blank[EPS_HEADER] = {};
    if (!out.Write(blank, EPS_HEADER))
        return FILE_CANNOT_WRITE;
    int r = body(out);
    if (r != FILE_OK)
        return r;
    std::int64_t end = 0;
    if (!Position(out, &end))
        return FILE_CANNOT_WRITE;
    std::int64_t tiffOffset = 0;
    std::int64_t tiffLength = 0;
    if (options.m_epsPreview &&
        (r = AppendPreview(out, path, header, source, &tiffOffset, &tiffLength)) != FILE_OK)
        return r;
    std::int64_t total = 0;
    if (!Position(out, &total) || total > 0xFFFFFFFFll)
        return FILE_CANNOT_WRITE;
    if ((r = WriteHeader(out, end - EPS_HEADER, tiffOffset, tiffLength)) != FILE_OK)
        return r;
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}

} // namespace

int WriteEps(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options)
{
    if (!Writable(header))
        return FILE_INVALID_FORMAT;
    CSection section;
    section.m_channels = ColorChannels(header);
    return WriteEpsFile(path, header, source, options, [&](CByteWriter& out) {
        if (!WriteText(out, Comments(header, "image", "")))
            return FILE_CANNOT_WRITE;
        return WriteBody(out, header, source, options, section);
    });
}

int WriteDcs(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options)
{
    if (header.m_colorMode != COLOR_MODE_CMYK || !Writable(header))
        return FILE_INVALID_FORMAT;
    static const char* const PLATES[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    return WriteEpsFile(path, header, source, options, [&](CByteWriter& out) {
        // The plate comments are written with room for any offset and mended once the plates
        // stand where they do.
        std::string extra = "%%DocumentProcessColors: Cyan Magenta Yellow Black\n";
        std::int64_t commentsAt = 0;
        if (!Position(out, &commentsAt))
            return FILE_CANNOT_WRITE;
        std::string main = Comments(header, "composite", extra);
        std::size_t plateLines = main.size() - std::string("%%EndComments\n").size();
        std::string plates;
        std::int64_t lineAt[4] = {};
        for (int p = 0; p < 4; ++p)
        {
            lineAt[p] = commentsAt + static_cast<std::int64_t>(plateLines + plates.size());
            plates += "%%PlateFile: (" + std::string(PLATES[p]) + ") EPS #0000000000 0000000000\n";
        }
        main.insert(plateLines, plates);
        if (!WriteText(out, main))
            return FILE_CANNOT_WRITE;
        CSection composite;
        composite.m_channels = 4;
        int r = WriteBody(out, header, source, options, composite);
        std::int64_t at[5] = {};
        for (int p = 0; r == FILE_OK && p < 4; ++p)
        {
            if (!Position(out, &at[p]))
                return FILE_CANNOT_WRITE;
            CSection plate;
            plate.m_firstChannel = p;
            plate.m_invert = true;
            if (!WriteText(out, Comments(header, PLATES[p], "")))
                return FILE_CANNOT_WRITE;
            r = WriteBody(out, header, source, options, plate);
        }
        if (r != FILE_OK)
            return r;
        if (!Position(out, &at[4]))
            return FILE_CANNOT_WRITE;
        for (int p = 0; p < 4; ++p)
        {
            char line[128];
            std::snprintf(line, sizeof line, "%%%%PlateFile: (%s) EPS #%010lld %010lld\n", PLATES[p],
                          static_cast<long long>(at[p]),
                          static_cast<long long>(at[p + 1] - at[p]));
            if (!FileWriteAt(out.Handle(), line, static_cast<long>(std::strlen(line)), lineAt[p]))
                return FILE_CANNOT_WRITE;
        }
        // Patching moved the file's position into the comments: what follows (the preview, the
        // lengths in the header) goes on from the end again.
        return FileSeek(out.Handle(), at[4], SEEK_FROM_START) ? FILE_OK : FILE_CANNOT_WRITE;
    });
}

int ReadEps(const char* path, IImageSink* sink)
{
    CByteReader in;
    if (!in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t b[EPS_HEADER];
    if (!in.Read(b, EPS_HEADER) || std::memcmp(b, EPS_MAGIC, 4) != 0)
        return FILE_INVALID_FORMAT;
    std::int64_t offset = U32LE(b + 20);
    std::int64_t length = U32LE(b + 24);
    if (offset == 0 && length == 0)
        return FILE_INVALID_FORMAT;
    if (offset < EPS_HEADER || length < 8 || offset + length > in.Length() || !in.Seek(offset))
        return FILE_CORRUPTED;
    // libtiff reads the preview from a file of its own, made in the temporary folder so that
    // a file in a folder the user cannot write to still opens.
    const char* folder = std::getenv("TMPDIR");
    std::string temporary;
    if (!MakeTempPathIn(&temporary, folder && *folder ? folder : "/tmp"))
        return FILE_CANNOT_READ;
    const char* temp = temporary.c_str();
    int r = FILE_OK;
    {
        CByteWriter out;
        if (!out.Create(temp))
            return FILE_CANNOT_READ;
        r = CopyBytes(in, out, length, FILE_CORRUPTED, FILE_CANNOT_READ);
        if (!out.Close() && r == FILE_OK)
            r = FILE_CANNOT_READ;
    }
    if (r == FILE_OK)
        r = ReadTiff(temp, sink);
    FileDelete(temp);
    return r;
}
