#include "editor_test_support.h"

#include "paperset/model/project.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace editor_test
{

namespace
{
CWinApp* g_app = nullptr;
}

CCanvas::CCanvas(int width, int height) : m_width(width), m_height(height)
{
    HDC memory = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    m_old = SelectObject(memory, m_bitmap);
    m_dc.Attach(memory);
    RECT all = {0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(memory, &all, white);
    DeleteObject(white);
}

CCanvas::~CCanvas()
{
    HDC memory = m_dc.Detach();
    SelectObject(memory, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(memory);
}

COLORREF CCanvas::Pixel(int x, int y) const
{
    return GetPixel(m_dc.GetSafeHdc(), x, y);
}

int CCanvas::Count(COLORREF colour) const
{
    int n = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            n += Pixel(x, y) == colour;
    return n;
}

int CCanvas::CountInRow(int y, COLORREF colour) const
{
    int n = 0;
    for (int x = 0; x < m_width; ++x)
        n += Pixel(x, y) == colour;
    return n;
}

int CCanvas::CountInColumn(int x, COLORREF colour) const
{
    int n = 0;
    for (int y = 0; y < m_height; ++y)
        n += Pixel(x, y) == colour;
    return n;
}

int CCanvas::CountNotWhite() const
{
    return m_width * m_height - Count(RGB(255, 255, 255));
}

void EditorTest::SetUp()
{
    if (g_app == nullptr)
    {
        // Test processes run side by side: each keeps a profile named after its own process.
        g_app = new CWinApp((std::to_string(getpid()) + "-PapersetEditorTest").c_str());
        g_app->SetRegistryKey("Venlow Software");
    }
    std::remove((const char*)g_app->GetProfilePath());
    SetModelHost(&m_host);
    RegisterModelClasses();
}

void EditorTest::TearDown()
{
    SetModelHost(nullptr);
}

} // namespace editor_test
