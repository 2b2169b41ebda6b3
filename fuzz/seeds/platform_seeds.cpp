// Writes the platform readers' seed inputs with the platform's own writers.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"

#include "platform/win32/dialogs/clipboard_internal.h"

#include <win32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void WriteText(const char* target, const char* file, const std::string& text)
{
    std::ofstream out(fuzz::SeedPath(target, file), std::ios::binary | std::ios::trunc);
    out << text;
}

void ProfileSeeds()
{
    std::string a = fuzz::SeedPath("private_profile", "seed-sections.ini");
    std::filesystem::remove(a);
    WritePrivateProfileStringA("Settings", "Units", "2", a.c_str());
    WritePrivateProfileStringA("Settings", "Swap Folder", "/tmp", a.c_str());
    WritePrivateProfileStringA("Recent File List", "File1", "/home/a/letter.ps", a.c_str());
    WritePrivateProfileStringA("Recent File List", "File2", "\"quoted\"", a.c_str());
    WritePrivateProfileStringA("Colors", "Count", "0x10", a.c_str());

    std::string b = fuzz::SeedPath("private_profile", "seed-deleted.ini");
    std::filesystem::remove(b);
    WritePrivateProfileStringA("One", "A", "-12", b.c_str());
    WritePrivateProfileStringA("Two", "B", "x", b.c_str());
    WritePrivateProfileStringA("One", "C", "y", b.c_str());
    WritePrivateProfileStringA("Two", nullptr, nullptr, b.c_str());
    WritePrivateProfileStringA("One", "A", nullptr, b.c_str());

    // Found: keys written as a comment or a section line were accepted and never read back.
    WriteText("private_profile", "crash-comment-key.ini", "; key\nfuzz\n[fuzz]\na=1\n");
    WriteText("private_profile", "crash-section-key.ini", "  [planted\nS\n");
}

// A small picture in a colour bitmap, read back with GetDIBits in each depth: the packed DIB
// (header, table, bits) seeds the bitmap resources, and the same header and bits after the
// flag byte and a full-size BITMAPINFO block seed the DIB calls.
void DibSeeds()
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const int w = 7, h = 5;
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(dc, x, y, RGB(x * 36, y * 60, (x ^ y) * 30));
    SelectObject(dc, old);
    struct Depth
    {
        const char* name;
        WORD bpp;
        DWORD compression;
    } depths[] = {{"1bit", 1, BI_RGB},
                  {"4bit", 4, BI_RGB},
                  {"8bit", 8, BI_RGB},
                  {"16bit-bitfields", 16, BI_BITFIELDS},
                  {"24bit", 24, BI_RGB},
                  {"32bit", 32, BI_RGB}};
    for (const Depth& d : depths)
    {
        std::vector<uint8_t> info(124 + 256 * 4, 0);
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = w;
        header->biHeight = h;
        header->biPlanes = 1;
        header->biBitCount = d.bpp;
        header->biCompression = d.compression;
        if (d.compression == BI_BITFIELDS)
        {
            const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
        }
        size_t stride = (static_cast<size_t>(w) * d.bpp + 31) / 32 * 4;
        std::vector<uint8_t> bits(stride * h);
        if (GetDIBits(dc, bitmap, 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                      DIB_RGB_COLORS) != h)
        {
            std::fprintf(stderr, "GetDIBits failed at %d bits\n", d.bpp);
            std::exit(1);
        }
        size_t table = d.bpp <= 8 ? (size_t(1) << d.bpp) * 4 : (d.compression == BI_BITFIELDS ? 12 : 0);
        std::string packed(reinterpret_cast<const char*>(info.data()), sizeof(BITMAPINFOHEADER) + table);
        packed.append(reinterpret_cast<const char*>(bits.data()), bits.size());
        WriteText("bitmap_resource", (std::string("seed-") + d.name + ".dib").c_str(), packed);
        std::string call(1, static_cast<char>(5 << 3)); // DIB_RGB_COLORS, scans 0..4
        call.append(reinterpret_cast<const char*>(info.data()), info.size());
        call.append(reinterpret_cast<const char*>(bits.data()), bits.size());
        WriteText("dib_header", (std::string("seed-") + d.name).c_str(), call);
    }
    // Found: GetDIBits wrote the colour table at info + biSize before checking biSize.
    std::vector<uint8_t> info(124 + 256 * 4, 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = 1000;
    header->biWidth = 4;
    header->biHeight = 2;
    header->biPlanes = 1;
    header->biBitCount = 8;
    std::string call(1, static_cast<char>(2 << 3));
    call.append(reinterpret_cast<const char*>(info.data()), info.size());
    WriteText("dib_header", "crash-header-size-1000", call);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The clipboard's own picture writers: a 24-bit DIB, the PNG and the BMP file other programs
// are given, each after the byte that tells the target which it is.
void ClipboardSeeds()
{
    const int w = 6, h = 4;
    std::vector<BYTE> rgb(w * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<BYTE>(i * 37);
    std::vector<BYTE> dib = w32::Dib24FromRgb(w, h, rgb.data());
    std::vector<BYTE> png;
    w32::EncodePng(w, h, rgb.data(), &png);
    std::vector<BYTE> bmp = w32::BmpFileFromPackedDib(dib);
    auto seed = [](char kind, const std::vector<BYTE>& bytes)
    {
        std::string text(1, kind);
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return text;
    };
    WriteText("clipboard_picture", "seed-dib24", seed(0, dib));
    WriteText("clipboard_picture", "seed-png", seed(1, png));
    WriteText("clipboard_picture", "seed-bmp", seed(2, bmp));
}

// Drops as desktops send them.
void UriListSeeds()
{
    WriteText("uri_list", "seed-two-files",
              "# dropped\r\nfile:///home/a/Letter%20Head.ps\r\nfile://localhost/tmp/x.kiln\r\n");
    WriteText("uri_list", "seed-mixed",
              "http://example.org/a.png\nfile://otherhost/etc/passwd\nfile:/tmp/short%2Fform\n");
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    ProfileSeeds();
    DibSeeds();
    ClipboardSeeds();
    UriListSeeds();
    return 0;
}
