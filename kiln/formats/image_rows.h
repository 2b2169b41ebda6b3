// The row protocol between the file readers and writers and the code that opens and saves
// images: a reader announces the image once and then hands over every row of every channel; a
// writer pulls every row of every channel. Both end with FILE_OK or a negative result code.
#pragma once

#include "kiln/foundation/units.h"

#include <cstdint>

class CColorTable;
class CPathCollection;

// Result codes of the readers and writers.
constexpr int FILE_OK = 0;
constexpr int FILE_CANNOT_OPEN = -1;
constexpr int FILE_CANNOT_READ = -2;
constexpr int FILE_OUT_OF_MEMORY = -3;
constexpr int FILE_INVALID_FORMAT = -4;
constexpr int FILE_CORRUPTED = -5;
constexpr int FILE_CANNOT_WRITE = -6;
constexpr int FILE_CANCELLED = -7;
constexpr int FILE_ALREADY_REPORTED = -8;

// Sizes no reader accepts, whatever the file claims: beyond them a header is taken as damaged.
constexpr int MAX_IMAGE_SIDE = 1 << 20;
constexpr int MAX_IMAGE_PLANES = 32;

// What a reader announces and a writer is given. Planes beyond the colour mode's channels are
// extra channels; the first extra channel of a file with alpha is its alpha. The colour table
// (256 entries) is given for indexed images only and stays the caller's.
struct CImageHeader
{
    int m_colorMode = 0;
    int m_width = 0;
    int m_height = 0;
    int m_planes = 0;
    // 1 when the first extra plane is the image's alpha, which becomes the opened object's
    // transparency; an extra plane of any other meaning stays an ordinary channel.
    int m_alpha = 0;
    double m_resolution = 72.0;          // pixels per unit
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    const CColorTable* m_colorTable = nullptr;
};

class IImageSink
{
public:
    // FILE_OK or a result code, which the reader returns as its own.
    virtual int BeginImage(const CImageHeader& header) = 0;
    // Row of one channel, header.m_width bytes.
    virtual int PutRow(int row, int channel, const std::uint8_t* bytes) = 0;
    // Only the pixels of the Adam7 column set of pass (1..7) are taken from the row.
    virtual int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) = 0;
    // Polled between rows; true ends the read with FILE_CANCELLED.
    virtual bool IsCancelled() { return false; }
    // A valid file of the format holds something its reader does not read: the reader names it
    // ("JBIG compression") just before it returns FILE_INVALID_FORMAT, so that the message can
    // say what it is.
    virtual void NoteUnsupportedFeature(const char* /*feature*/) {}

protected:
    ~IImageSink() = default;
};

// How a reader refuses a valid file for a feature it does not read.
inline int RefuseUnsupported(IImageSink* sink, const char* feature)
{
    if (sink)
        sink->NoteUnsupportedFeature(feature);
    return FILE_INVALID_FORMAT;
}

class IImageSource
{
public:
    // Fills width bytes of one row of one channel; FILE_OK or a result code.
    virtual int GetRow(int row, int channel, std::uint8_t* buffer) = 0;
    virtual bool IsCancelled() { return false; }

protected:
    ~IImageSource() = default;
};

// TIFF compressions.
constexpr int TIFF_PACK_NONE = 0;
constexpr int TIFF_PACK_LZW = 1;
constexpr int TIFF_PACK_PACKBITS = 2;
constexpr int TIFF_PACK_DEFLATE = 3;

// The writers' choices; each writer reads the fields of its format.
struct CWriteOptions
{
    int m_jpegQuality = 75;
    int m_progressive = 0;     // JPEG
    int m_interlace = 0;       // PNG Adam7, GIF four passes
    int m_gifBits = 8;         // GIF: bits an index of an indexed image (1 to 8)
    int m_tiffCompression = TIFF_PACK_LZW;
    int m_tiffTiled = 0;       // tiles of 128 x 128 instead of strips
    int m_associatedAlpha = 0; // TIFF: the first extra channel is premultiplied alpha
    int m_rle = 0;             // Targa, Photoshop
    int m_bigTiff = -1;        // -1: when the file could pass 4 GB
    int m_alpha = 1;           // the first extra channel is alpha (TIFF, PNG, BMP, Targa)
    int m_epsBinary = 1;       // EPS, DCS: binary image data, else ASCII hex
    int m_epsPreview = 1;      // EPS, DCS: a TIFF preview after the PostScript
    int m_epsClip = 1;         // EPS, DCS: clip by m_clipPath when there is one
    // EPS, DCS: clips the image when it holds a path; the caller's.
    const CPathCollection* m_clipPath = nullptr;
};
