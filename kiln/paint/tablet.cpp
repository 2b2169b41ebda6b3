#include "kiln/paint/tablet.h"

#include <cmath>
#include <cstring>

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

namespace
{

HCTX g_tabletContext = nullptr;
std::int32_t g_tabletActive = 0;
std::int32_t g_pressureBaseline = 0;
std::int32_t g_pressureRange = 0;
std::int32_t g_lastPressure = 0;

void ClearTabletState()
{
    g_tabletContext = nullptr;
    g_tabletActive = 0;
    g_pressureBaseline = 0;
    g_pressureRange = 0;
    g_lastPressure = 0;
}

} // namespace

// The platform links the Wintab entries in, so there is no library to load or entry to look
// up: a missing tablet manager answers WTInfoA (0, 0, null) with 0.
void OpenTablet(HWND frame)
{
    CloseTablet();
    UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    if (WTInfoA(0, 0, nullptr) == 0)
    {
        SetErrorMode(oldMode);
        return;
    }
    LOGCONTEXTA context;
    std::memset(&context, 0, sizeof(context));
    WTInfoA(WTI_DEFSYSCTX, 0, &context);
    LoadResString(IDS_PRODUCT_TITLE, context.lcName, LCNAMELEN);
    context.lcPktData = TABLET_PACKET_DATA;
    context.lcMoveMask = TABLET_PACKET_DATA;
    context.lcPktMode = 0;
    context.lcBtnUpMask = context.lcBtnDnMask;
    context.lcOutOrgX = 0;
    context.lcOutOrgY = 0;
    context.lcOutExtX = GetSystemMetrics(SM_CXSCREEN);
    context.lcOutExtY = -GetSystemMetrics(SM_CYSCREEN);
    context.lcOptions |= CXO_SYSTEM;

    AXIS axis;
    std::memset(&axis, 0, sizeof(axis));
    WTInfoA(WTI_DEVICES, DVC_NPRESSURE, &axis);
    g_pressureBaseline = axis.axMin;
    g_pressureRange = axis.axMax - axis.axMin;
    char deviceName[256] = {};
    if (WTInfoA(WTI_DEVICES, DVC_NAME, nullptr) <= sizeof(deviceName))
        WTInfoA(WTI_DEVICES, DVC_NAME, deviceName);

    HCTX opened = WTOpenA(frame, &context, TRUE);
    if (opened && g_pressureRange != 0)
    {
        WTQueueSizeSet(opened, TABLET_QUEUE_SIZE);
        g_tabletContext = opened;
        g_tabletActive = 1;
    }
    else
    {
        if (opened)
            WTClose(opened);
        ClearTabletState();
    }
    SetErrorMode(oldMode);
}

void CloseTablet()
{
    if (g_tabletContext)
        WTClose(g_tabletContext);
    ClearTabletState();
}

int IsTabletActive()
{
    return g_tabletActive;
}

std::int32_t GetTabletMaxPressure()
{
    return g_pressureRange;
}

std::int32_t GetTabletPressure()
{
    if (!g_tabletActive)
        return g_lastPressure;
    std::int32_t minimum =
        static_cast<std::int32_t>(std::trunc(ReadSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, 16.0)));
    PACKET packets[TABLET_QUEUE_SIZE];
    int n = WTPacketsGet(g_tabletContext, TABLET_QUEUE_SIZE, packets);
    if (n <= 0)
        return g_lastPressure;
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += packets[i].pkNormalPressure;
    std::int32_t p = static_cast<std::int32_t>(sum / n) - g_pressureBaseline;
    if (p < minimum)
        p = 0;
    g_lastPressure = p;
    return p;
}

// The platform's tablets report their orientation on every system, so the pen's end is told
// wherever an orientation axis exists.
int IsPenInverted()
{
    if (!g_tabletActive)
        return -1;
    AXIS orientation[3];
    if (WTInfoA(WTI_DEVICES, DVC_ORIENTATION, orientation) == 0)
        return -1;
    PACKET packets[TABLET_QUEUE_SIZE];
    int n = WTPacketsGet(g_tabletContext, TABLET_QUEUE_SIZE, packets);
    if (n <= 0)
        return -1;
    return packets[0].pkOrientation.orAltitude < 0 ? 1 : 0;
}

int GetTabletFlags()
{
    return 0;
}
