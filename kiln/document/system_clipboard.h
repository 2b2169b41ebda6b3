// Pictures exchanged with other programs through the system clipboard: device-independent
// bitmaps (and bitmaps with a palette) in, 24-bit device-independent bitmaps out.
#pragma once

#include <cstdint>

class CColorTable;
class CImageDocument;
class CObjectLayer;

// 1 when the clipboard offers a DIB or a bitmap that another program put there; what kiln
// copied itself comes from its own object clipboard instead.
int ClipboardHasImage();

// Adds the clipboard's picture to the document as a new selected RGB object at the view
// origin; 1 when added. A picture that cannot be read whole adds nothing.
int PasteFromClipboard(CImageDocument* document);

// Empties the clipboard and, when an object is given, puts its level 0 on it as a 24-bit DIB
// rendered in *colorMode with the colour table (may be null); resolution in pixels per inch.
int CopyToClipboardDib(CObjectLayer* object, const int* colorMode, const CColorTable* colorTable,
                       double resolution);

// What a packed DIB block holds, checked against the block's size.
struct CPackedDibLayout
{
    int m_width = 0;
    int m_height = 0; // rows, whatever the order
    int m_bitCount = 0;
    std::int64_t m_colorCount = 0;
    std::int64_t m_bitsOffset = 0; // from the block's start
};

// 1 when the block is a packed DIB of 1, 8 or 24 bits whose header, colour table and pixel
// rows all lie inside its size bytes; the layout is filled then.
int ReadPackedDibLayout(const void* block, std::int64_t size, CPackedDibLayout* layout);
