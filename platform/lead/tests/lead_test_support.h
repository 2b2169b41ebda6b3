// A fresh scratch folder for each test, picture files written into it, and a handle block.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <lead.h>

#include "platform/lead/tests/picture_builders.h"

namespace leadtest
{

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(TEST_BINARY_DIR) /
                   (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        LeadInitBitmap(m_block, 0, 0, 0);
    }
    void TearDown() override
    {
        LeadFreeBitmap(m_block);
        std::filesystem::remove_all(m_folder);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = PathOf(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(f);
        if (f)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }

    std::vector<uint8_t> Read(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(lead::ReadWholeFile(path.c_str(), &bytes), LEAD_SUCCESS);
        return bytes;
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // What the handle holds, as a picture.
    lead::Image Held(const void* block)
    {
        LEADBITMAPINFO info;
        lead::Image image;
        if (LeadGetBitmapInfo(block, &info) != LEAD_SUCCESS || !info.pixels)
            return image;
        image.width = info.width;
        image.height = info.height;
        image.indexed = info.storageBits == 8;
        // The palette is not exposed by the handle: read it through a paint palette.
        HDC screen = GetDC(nullptr);
        HPALETTE palette = LeadCreatePaintPalette(screen, const_cast<void*>(block));
        ReleaseDC(nullptr, screen);
        if (image.indexed)
        {
            std::vector<PALETTEENTRY> entries(static_cast<size_t>(info.paletteCount));
            GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
            for (const PALETTEENTRY& e : entries)
                image.palette.push_back(lead::Color{e.peBlue, e.peGreen, e.peRed});
        }
        if (palette)
            DeleteObject(palette);
        size_t rowBytes = static_cast<size_t>(image.width) * image.PixelBytes();
        for (int y = 0; y < image.height; ++y)
            image.pixels.insert(image.pixels.end(), info.pixels + info.stride * y,
                                info.pixels + info.stride * y + rowBytes);
        return image;
    }

    std::filesystem::path m_folder;
    alignas(16) unsigned char m_storage[LEAD_BITMAP_HANDLE_SIZE + 1] = {};
    // Deliberately misaligned: the caller's block may sit anywhere.
    unsigned char* m_block = m_storage + 1;
};

} // namespace leadtest
