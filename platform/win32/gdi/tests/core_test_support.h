// Fixtures shared by the drawing tests: a white memory canvas and text pictures of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/gdi/gdi_object.h"

namespace w32test
{

// A memory DC holding a colour bitmap cleared to white; every test must leave the live object
// and DC counts as it found them.
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_objectsBefore = w32::LiveGdiObjectCount();
        m_dcsBefore = w32::LiveDcCount();
        MakeCanvas(16, 12);
    }

    void TearDown() override
    {
        DropCanvas();
        EXPECT_EQ(w32::LiveGdiObjectCount(), m_objectsBefore);
        EXPECT_EQ(w32::LiveDcCount(), m_dcsBefore);
    }

    void MakeCanvas(int width, int height, int bits = 32)
    {
        DropCanvas();
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_bitmap = bits == 1 ? CreateBitmap(width, height, 1, 1, nullptr)
                             : CreateBitmap(width, height, 1, 32, nullptr);
        m_oldBitmap = static_cast<HBITMAP>(SelectObject(m_dc, m_bitmap));
        m_width = width;
        m_height = height;
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    void DropCanvas()
    {
        if (!m_dc)
            return;
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        m_dc = nullptr;
    }

    w32::Surface& Pixels() { return *w32::BitmapSurface(m_bitmap); }
    uint32_t At(int x, int y) { return Pixels().Row(y)[x] & 0xFFFFFF; }

    // One character a pixel: '.' white, '#' black, 'o' anything else; rows joined by '|'.
    std::string Art(int left, int top, int right, int bottom)
    {
        std::string s;
        for (int y = top; y < bottom; ++y)
        {
            if (y > top)
                s += '|';
            for (int x = left; x < right; ++x)
            {
                uint32_t p = At(x, y);
                s += p == 0xFFFFFF ? '.' : (p == 0 ? '#' : 'o');
            }
        }
        return s;
    }
    std::string Art() { return Art(0, 0, m_width, m_height); }

    std::vector<uint32_t> Snapshot() { return Pixels().m_pixels; }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HBITMAP m_oldBitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
    size_t m_objectsBefore = 0;
    size_t m_dcsBefore = 0;
};

} // namespace w32test
