// Device DCs: which DC belongs to which device, and the page bitmap each one owns.
#include "platform/win32/gdi/device_dc.h"

#include <unordered_map>

namespace w32
{

namespace
{

struct CDeviceDc
{
    std::unique_ptr<OutputDevice> m_device;
    HBITMAP m_page = nullptr;
    HGDIOBJ m_previous = nullptr;
};

std::unordered_map<HDC, CDeviceDc>& DeviceDcs()
{
    static std::unordered_map<HDC, CDeviceDc> dcs;
    return dcs;
}

PrinterDcFactory g_factory = nullptr;

} // namespace

HDC CreateDeviceDc(HBITMAP page, std::unique_ptr<OutputDevice> device)
{
    HDC dc = page ? CreateCompatibleDC(nullptr) : nullptr;
    HGDIOBJ previous = dc ? SelectObject(dc, page) : nullptr;
    if (!dc || !previous)
    {
        if (dc)
            DeleteDC(dc);
        if (page)
            DeleteObject(page);
        return nullptr;
    }
    CDeviceDc& entry = DeviceDcs()[dc];
    entry.m_device = std::move(device);
    entry.m_page = page;
    entry.m_previous = previous;
    return dc;
}

OutputDevice* DeviceOfDc(HDC hdc)
{
    auto it = DeviceDcs().find(hdc);
    return it == DeviceDcs().end() ? nullptr : it->second.m_device.get();
}

void ReleaseDeviceDc(HDC hdc, bool afterRemoval)
{
    auto it = DeviceDcs().find(hdc);
    if (it == DeviceDcs().end())
        return;
    if (!afterRemoval)
    {
        // The page must leave the DC before the DC goes, so that it can be deleted.
        SelectObject(hdc, it->second.m_previous);
        return;
    }
    CDeviceDc entry = std::move(it->second);
    DeviceDcs().erase(it);
    entry.m_device.reset();
    DeleteObject(entry.m_page);
}

void SetPrinterDcFactory(PrinterDcFactory factory)
{
    g_factory = factory;
}

PrinterDcFactory GetPrinterDcFactory()
{
    return g_factory;
}

} // namespace w32
