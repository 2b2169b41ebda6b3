// Shared set-up of the editor tests: a fresh application profile of the test process, a model
// host standing in for the view (120 pixels per inch at 100% unless a test changes it) and
// memory-DC canvases whose pixels the drawing tests read.
#pragma once

#include <gtest/gtest.h>

#include <mfc.h>

#include <memory>
#include <ostream>

#include "paperset/model/model_host.h"

namespace editor_test
{

class CTestHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(m_ppi, m_ppi); }
    CSize GetDeviceResolution() override { return CSize(600, 600); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return m_reduction; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return CString(TEST_BINARY_DIR); }
    CString GetMissingPicturePath() override { return CString(TEST_BINARY_DIR "/notavail.wmf"); }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
    CDrawable* GetCurrentPage() override { return m_page; }

    int m_ppi = 120;
    double m_reduction = 1.0;
    CDrawable* m_page = nullptr;
};

// A 32-bit bitmap selected into a memory DC, cleared to white.
class CCanvas {
public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    CDC* dc() { return &m_dc; }
    COLORREF Pixel(int x, int y) const;
    int Count(COLORREF colour) const;
    int CountInRow(int y, COLORREF colour) const;
    int CountInColumn(int x, COLORREF colour) const;
    int CountNotWhite() const;

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Every test starts with an empty profile, the host installed and the model's classes known.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CTestHost m_host;
};

} // namespace editor_test

// Readable failure messages for the framework's value types.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << "(" << s.cx << " x " << s.cy << ")";
}
