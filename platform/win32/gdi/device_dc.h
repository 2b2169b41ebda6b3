// Device contexts of devices other than the screen (printers): a memory DC drawing on the
// device's page bitmap whose GetDeviceCaps answers come from the device. The print library
// makes them; GDI only asks them for their capabilities and lets them go with the DC.
#pragma once

#include <memory>

#include <win32.h>

namespace w32
{

class OutputDevice
{
public:
    virtual ~OutputDevice() = default;
    // GetDeviceCaps of the device's DCs.
    virtual int DeviceCaps(int index) = 0;
};

// A DC drawing on `page` that answers GetDeviceCaps through `device`. Takes ownership of both:
// DeleteDC deletes the device and then the bitmap. Null when the DC cannot be made (both are
// freed).
HDC CreateDeviceDc(HBITMAP page, std::unique_ptr<OutputDevice> device);
// The device of a DC made by CreateDeviceDc, or null.
OutputDevice* DeviceOfDc(HDC hdc);
// Called by DeleteDC: gives up the device of a DC after the DC itself is gone.
void ReleaseDeviceDc(HDC hdc, bool afterRemoval);

// CreateDCA asks this for any device name that is not the display.
using PrinterDcFactory = HDC (*)(LPCSTR driver, LPCSTR device, LPCSTR port,
                                 const DEVMODEA* devmode);
void SetPrinterDcFactory(PrinterDcFactory factory);
PrinterDcFactory GetPrinterDcFactory();

} // namespace w32
