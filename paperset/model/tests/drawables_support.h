// Shared set-up of the drawable tests: an application object for the profile, a host with
// fixed resolutions, memory-DC canvases and archive helpers.
#pragma once

#include <gtest/gtest.h>

#include <mfc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "paperset/model/drawable.h"
#include "paperset/model/model_host.h"

namespace drawables_test {

class TestHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return screen; }
    CSize GetDeviceResolution() override { return device; }
    CDC* GetOutputDC() override { return output; }
    void SetOutputDevice(CDC* dc, int x, int y) override
    {
        output = dc;
        if (x != -1)
            device.cx = x;
        if (y != -1)
            device.cy = y;
    }
    double GetReduction() override { return reduction; }
    CPoint GetPageOriginPixels() override { return pageOrigin; }
    CString GetArtworkFolder() override { return artwork; }
    CString GetMissingPicturePath() override { return missing; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
    CDrawable* GetCurrentPage() override { return currentPage; }
    CPoint GetScrollPosition() override { return scroll; }
    void EditObjectProperties(CDrawable* o) override { edited = o; editKind = 1; }
    void EditText(CDrawable* o) override { edited = o; editKind = 2; }
    void EditClipart(CDrawable* o) override { edited = o; editKind = 3; }

    CSize screen{96, 96};
    CSize device{96, 96};
    CDC* output = nullptr;
    double reduction = 1.0;
    CPoint pageOrigin{0, 0};
    CPoint scroll{0, 0};
    CString artwork;
    CString missing;
    CDrawable* currentPage = nullptr;
    CDrawable* edited = nullptr;
    int editKind = 0;
};

// A 32-bit memory bitmap selected into a memory DC, cleared to white.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* dc() { return &m_dc; }
    COLORREF Pixel(int x, int y) const;
    // Pixels whose colour differs from `background`, and their bounding box.
    int CountNot(COLORREF background) const;
    CRect BoundsNot(COLORREF background) const;
    int Count(COLORREF colour) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Every test gets a fresh profile, the test host installed and a 96 ppi output device.
class DrawablesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetProfileInt(const char* section, const char* key, int value);

    TestHost host;
    Canvas* outputCanvas = nullptr;
};

std::string ScratchPath(const std::string& name);
// A name no other test process uses at the same time.
std::string UniqueName(const std::string& name);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Stores an object reference (class record and all) and gives the bytes.
std::vector<uint8_t> StoreObject(const CObject* object);
// Stores only what `object->Serialize` writes, with no tag.
std::vector<uint8_t> StoreInline(CObject* object);
// Loads an object reference restricted to `cls`; throws CArchiveException* as the archive does.
CObject* LoadObject(const std::vector<uint8_t>& bytes, const CRuntimeClass* cls);
// Runs `object->Serialize` over the bytes in the loading direction.
void LoadInline(CObject* object, const std::vector<uint8_t>& bytes);

// Appends little-endian values, for building expected archive bytes.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(uint8_t v);
    Bytes& u16(uint16_t v);
    Bytes& u32(uint32_t v);
    Bytes& f64(double v);
    Bytes& str(const std::string& s);
    Bytes& raw(const std::vector<uint8_t>& v);
    Bytes& cls(const std::string& name);  // new class record with schema 1001
};

}  // namespace drawables_test
