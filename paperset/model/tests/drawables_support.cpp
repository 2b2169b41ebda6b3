#include "drawables_support.h"

#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>

namespace drawables_test {

static CWinApp* g_app = nullptr;

Canvas::Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
{
    HDC memory = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    m_old = SelectObject(memory, m_bitmap);
    m_dc.Attach(memory);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    HDC memory = m_dc.Detach();
    SelectObject(memory, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(memory);
}

COLORREF Canvas::Pixel(int x, int y) const { return GetPixel(m_dc.GetSafeHdc(), x, y); }

int Canvas::CountNot(COLORREF background) const
{
    int n = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Pixel(x, y) != background)
                ++n;
    return n;
}

int Canvas::Count(COLORREF colour) const
{
    int n = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Pixel(x, y) == colour)
                ++n;
    return n;
}

CRect Canvas::BoundsNot(COLORREF background) const
{
    CRect r(m_width, m_height, -1, -1);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Pixel(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    if (r.right < 0)
        return CRect(0, 0, 0, 0);
    return r;
}

void DrawablesTest::SetUp()
{
    if (g_app == nullptr)
        g_app = new CWinApp(UniqueName("PapersetDrawablesTest").c_str());  // a profile of its own
    // A fresh profile for every test.
    std::remove((const char*)g_app->GetProfilePath());
    outputCanvas = new Canvas(8, 8);
    host.output = outputCanvas->dc();
    host.artwork = CString(ScratchPath("artwork").c_str());
    host.missing = CString(ScratchPath("notavail.wmf").c_str());
    SetModelHost(&host);
    SetWin4Look(TRUE);
}

void DrawablesTest::TearDown()
{
    SetModelHost(nullptr);
    delete outputCanvas;
    outputCanvas = nullptr;
}

void DrawablesTest::SetProfileInt(const char* section, const char* key, int value)
{
    g_app->WriteProfileInt(section, key, value);
}

std::string ScratchPath(const std::string& name) { return std::string(TEST_BINARY_DIR) + "/" + name; }

// Tests run as parallel processes in one scratch folder.
std::string UniqueName(const std::string& name) { return std::to_string(getpid()) + "-" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

static std::vector<uint8_t> Store(const std::function<void(CArchive&)>& write)
{
    std::string path = ScratchPath(UniqueName("archive.bin"));
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
        file.Close();
    }
    return ReadBytes(path);
}

std::vector<uint8_t> StoreObject(const CObject* object)
{
    return Store([&](CArchive& ar) { ar.WriteObject(object); });
}

std::vector<uint8_t> StoreInline(CObject* object)
{
    return Store([&](CArchive& ar) { object->Serialize(ar); });
}

CObject* LoadObject(const std::vector<uint8_t>& bytes, const CRuntimeClass* cls)
{
    std::string path = ScratchPath(UniqueName("archive-in.bin"));
    WriteBytes(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    return ar.ReadObject(cls);
}

void LoadInline(CObject* object, const std::vector<uint8_t>& bytes)
{
    std::string path = ScratchPath(UniqueName("archive-in.bin"));
    WriteBytes(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    object->Serialize(ar);
}

Bytes& Bytes::u8(uint8_t v)
{
    data.push_back(v);
    return *this;
}

Bytes& Bytes::u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
Bytes& Bytes::u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

Bytes& Bytes::f64(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    return u32((uint32_t)bits).u32((uint32_t)(bits >> 32));
}

Bytes& Bytes::str(const std::string& s)
{
    u8((uint8_t)s.size());
    data.insert(data.end(), s.begin(), s.end());
    return *this;
}

Bytes& Bytes::raw(const std::vector<uint8_t>& v)
{
    data.insert(data.end(), v.begin(), v.end());
    return *this;
}

Bytes& Bytes::cls(const std::string& name)
{
    u16(0xFFFF).u16(1001).u16((uint16_t)name.size());
    data.insert(data.end(), name.begin(), name.end());
    return *this;
}

}  // namespace drawables_test
