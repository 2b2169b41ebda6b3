// Wintab over XInput2. The "tablet manager" is the X server's input extension (version 2.2 or
// later): with it the entries answer and contexts open even while no pen is plugged in, and a
// pen that appears later delivers packets at once. A pen is any slave pointer device with an
// "Abs Pressure" valuator; its pressure is scaled to the reported axis 0..1023, "Abs Tilt X" and
// "Abs Tilt Y" give the azimuth and altitude, and a device whose name contains "eraser" (the
// wacom and libinput drivers name the eraser end's device so) or whose "Wacom Tool Type" is
// ERASER reports a negative altitude.
// Tests replace the server with a script (TabletScript*).
#include "win32.h"
#include "wintab_pens.h"

#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace w32
{
namespace
{

constexpr int DEFAULT_QUEUE_SIZE = 8;

struct CTabletContext
{
    std::deque<PACKET> m_queue;
    size_t m_queueSize = DEFAULT_QUEUE_SIZE;
    bool m_enabled = true;
};

struct CPen
{
    int m_device = 0;
    std::string m_name;
    bool m_eraser = false;
    int m_pressureAxis = -1;
    double m_pressureMin = 0.0;
    double m_pressureMax = 0.0;
    int m_tiltXAxis = -1;
    int m_tiltYAxis = -1;
    double m_pressure = 0.0;
    double m_tiltX = 0.0;
    double m_tiltY = 0.0;
    DWORD m_buttons = 0;
};

struct CXInput
{
    bool m_checked = false;
    Display* m_display = nullptr;
    int m_opcode = 0;
    std::vector<CPen> m_pens;
};

enum class Source
{
    Server,
    Script,
    ScriptNoTablet
};

struct CWintabState
{
    Source m_source = Source::Server;
    LONG m_scriptMin = 0;
    LONG m_scriptMax = 0;
    bool m_scriptOrientation = false;
    std::vector<CTabletContext*> m_contexts;
    CXInput m_xi;
};

CWintabState& State()
{
    static CWintabState state;
    return state;
}

} // namespace

bool ContainsEraser(const std::string& name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("eraser") != std::string::npos;
}

PACKET PenValuatorPacket(double pressure, double pressureMin, double pressureMax, double tiltX,
                         double tiltY, bool eraser, DWORD buttons)
{
    PACKET p;
    std::memset(&p, 0, sizeof(p));
    p.pkCursor = eraser ? 2 : 1;
    p.pkButtons = buttons;
    double t =
        pressureMax > pressureMin ? (pressure - pressureMin) / (pressureMax - pressureMin) : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    p.pkNormalPressure = static_cast<UINT>(std::lround(t * XI_PRESSURE_MAX));
    // Tilt in degrees from the vertical, per axis: the altitude falls with the tilt's size and
    // stays above 0, so that the eraser's is always negative.
    double tilt = std::min(std::hypot(tiltX, tiltY), 90.0);
    int altitude = std::max(1, static_cast<int>(std::lround((90.0 - tilt) * 10.0)));
    p.pkOrientation.orAltitude = eraser ? -altitude : altitude;
    // 0 - y, not -y: an upright pen (y = 0) points north, not south.
    double azimuth = std::atan2(tiltX, 0.0 - tiltY) * 1800.0 / M_PI;
    if (azimuth < 0)
        azimuth += 3600.0;
    p.pkOrientation.orAzimuth = static_cast<int>(std::lround(azimuth)) % 3600;
    return p;
}

namespace
{

// The wacom driver also names the tool of each of its devices; XI2 hands 32-bit items over as
// 32 bits.
bool IsEraserTool(Display* display, int device)
{
    Atom toolType = XInternAtom(display, "Wacom Tool Type", True);
    if (toolType == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool eraser = false;
    if (XIGetProperty(display, device, toolType, 0, 1, False, XA_ATOM, &type, &format, &count,
                      &after, &data) == Success &&
        data && type == XA_ATOM && format == 32 && count == 1)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, data, sizeof(value));
        if (char* name = XGetAtomName(display, value))
        {
            eraser = ContainsEraser(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return eraser;
}

void FindPens(CXInput& xi)
{
    xi.m_pens.clear();
    Atom pressure = XInternAtom(xi.m_display, "Abs Pressure", True);
    Atom tiltX = XInternAtom(xi.m_display, "Abs Tilt X", True);
    Atom tiltY = XInternAtom(xi.m_display, "Abs Tilt Y", True);
    if (pressure == None)
        return;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(xi.m_display, XIAllDevices, &count);
    if (!devices)
        return;
    for (int i = 0; i < count; ++i)
    {
        const XIDeviceInfo& d = devices[i];
        if (d.use != XISlavePointer && d.use != XIFloatingSlave)
            continue;
        CPen pen;
        pen.m_device = d.deviceid;
        pen.m_name = d.name ? d.name : "";
        pen.m_eraser = ContainsEraser(pen.m_name) || IsEraserTool(xi.m_display, d.deviceid);
        for (int c = 0; c < d.num_classes; ++c)
        {
            if (d.classes[c]->type != XIValuatorClass)
                continue;
            const XIValuatorClassInfo* v =
                reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
            if (v->label == pressure)
            {
                pen.m_pressureAxis = v->number;
                pen.m_pressureMin = v->min;
                pen.m_pressureMax = v->max;
                pen.m_pressure = v->value;
            }
            else if (tiltX != None && v->label == tiltX)
            {
                pen.m_tiltXAxis = v->number;
                pen.m_tiltX = v->value;
            }
            else if (tiltY != None && v->label == tiltY)
            {
                pen.m_tiltYAxis = v->number;
                pen.m_tiltY = v->value;
            }
        }
        if (pen.m_pressureAxis >= 0 && pen.m_pressureMax > pen.m_pressureMin)
            xi.m_pens.push_back(pen);
    }
    XIFreeDeviceInfo(devices);
    // Raw events of the pens alone: a mouse's movement never piles up on this connection
    // while nothing asks for packets.
    for (const CPen& pen : xi.m_pens)
    {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawMotion);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_DeviceChanged);
        XIEventMask mask;
        mask.deviceid = pen.m_device;
        mask.mask_len = sizeof(bits);
        mask.mask = bits;
        XISelectEvents(xi.m_display, DefaultRootWindow(xi.m_display), &mask, 1);
    }
    XFlush(xi.m_display);
}

// Opens the connection of our own once: the pens' raw events come to it whatever window has
// the pointer.
bool EnsureXInput()
{
    CXInput& xi = State().m_xi;
    if (xi.m_checked)
        return xi.m_display != nullptr;
    xi.m_checked = true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xi.m_opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 2))
    {
        XCloseDisplay(display);
        return false;
    }
    xi.m_display = display;
    // Pens plugged in later are found again when the device hierarchy changes.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_HierarchyChanged);
    XIEventMask mask;
    mask.deviceid = XIAllDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    FindPens(xi);
    return true;
}

CPen* FindPen(int device)
{
    for (CPen& pen : State().m_xi.m_pens)
        if (pen.m_device == device)
            return &pen;
    return nullptr;
}

PACKET PenPacket(const CPen& pen)
{
    return PenValuatorPacket(pen.m_pressure, pen.m_pressureMin, pen.m_pressureMax,
                             pen.m_tiltXAxis >= 0 ? pen.m_tiltX : 0.0,
                             pen.m_tiltYAxis >= 0 ? pen.m_tiltY : 0.0, pen.m_eraser, pen.m_buttons);
}

void DeliverPacket(const PACKET& packet)
{
    for (CTabletContext* c : State().m_contexts)
    {
        if (!c->m_enabled)
            continue;
        c->m_queue.push_back(packet);
        while (c->m_queue.size() > c->m_queueSize)
            c->m_queue.pop_front();
    }
}

void TakeRawEvent(const XIRawEvent* raw)
{
    CPen* pen = FindPen(raw->sourceid);
    if (!pen)
        pen = FindPen(raw->deviceid);
    if (!pen)
        return;
    const double* value = raw->valuators.values;
    for (int i = 0; i < raw->valuators.mask_len * 8; ++i)
    {
        if (!XIMaskIsSet(raw->valuators.mask, i))
            continue;
        if (i == pen->m_pressureAxis)
            pen->m_pressure = *value;
        else if (i == pen->m_tiltXAxis)
            pen->m_tiltX = *value;
        else if (i == pen->m_tiltYAxis)
            pen->m_tiltY = *value;
        ++value;
    }
    if (raw->evtype == XI_RawButtonPress && raw->detail >= 1 && raw->detail <= 32)
        pen->m_buttons |= 1u << (raw->detail - 1);
    else if (raw->evtype == XI_RawButtonRelease && raw->detail >= 1 && raw->detail <= 32)
        pen->m_buttons &= ~(1u << (raw->detail - 1));
    DeliverPacket(PenPacket(*pen));
}

void PumpXInput()
{
    CXInput& xi = State().m_xi;
    if (!xi.m_display)
        return;
    while (XPending(xi.m_display))
    {
        XEvent e;
        XNextEvent(xi.m_display, &e);
        if (e.xcookie.type != GenericEvent || e.xcookie.extension != xi.m_opcode)
            continue;
        if (!XGetEventData(xi.m_display, &e.xcookie))
            continue;
        switch (e.xcookie.evtype)
        {
        case XI_RawMotion:
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            TakeRawEvent(static_cast<const XIRawEvent*>(e.xcookie.data));
            break;
        case XI_HierarchyChanged:
        case XI_DeviceChanged:
            FindPens(xi);
            break;
        default:
            break;
        }
        XFreeEventData(xi.m_display, &e.xcookie);
    }
}

bool ManagerPresent()
{
    switch (State().m_source)
    {
    case Source::Script:
        return true;
    case Source::ScriptNoTablet:
        return false;
    case Source::Server:
        return EnsureXInput();
    }
    return false;
}

AXIS PressureAxis()
{
    AXIS a;
    std::memset(&a, 0, sizeof(a));
    if (State().m_source == Source::Script)
    {
        a.axMin = State().m_scriptMin;
        a.axMax = State().m_scriptMax;
    }
    else
    {
        a.axMax = XI_PRESSURE_MAX;
    }
    return a;
}

bool HasOrientation()
{
    // The server's pens always tell their end (by name) and tilt where they have it.
    return State().m_source == Source::Script ? State().m_scriptOrientation : true;
}

std::string DeviceName()
{
    if (State().m_source == Source::Script)
        return "Scripted tablet";
    const std::vector<CPen>& pens = State().m_xi.m_pens;
    return pens.empty() ? std::string("XInput2") : pens.front().m_name;
}

template <typename T>
UINT Give(const T& value, LPVOID output)
{
    if (output)
        std::memcpy(output, &value, sizeof(T));
    return sizeof(T);
}

CTabletContext* FindContext(HCTX handle)
{
    for (CTabletContext* c : State().m_contexts)
        if (reinterpret_cast<HCTX>(c) == handle)
            return c;
    return nullptr;
}

void CloseAllContexts()
{
    for (CTabletContext* c : State().m_contexts)
        delete c;
    State().m_contexts.clear();
}

} // namespace

void TabletScriptBegin(LONG pressureMin, LONG pressureMax, bool orientation)
{
    CloseAllContexts();
    State().m_source = Source::Script;
    State().m_scriptMin = pressureMin;
    State().m_scriptMax = pressureMax;
    State().m_scriptOrientation = orientation;
}

void TabletScriptQueuePacket(UINT pressure, int altitude, int azimuth)
{
    PACKET p;
    std::memset(&p, 0, sizeof(p));
    p.pkCursor = altitude < 0 ? 2 : 1;
    p.pkNormalPressure = pressure;
    p.pkOrientation.orAltitude = altitude;
    p.pkOrientation.orAzimuth = azimuth;
    DeliverPacket(p);
}

int TabletScriptQueuedPackets()
{
    size_t n = 0;
    for (CTabletContext* c : State().m_contexts)
        n += c->m_queue.size();
    return static_cast<int>(n);
}

void TabletScriptNoTablet()
{
    CloseAllContexts();
    State().m_source = Source::ScriptNoTablet;
}

void TabletScriptEnd()
{
    CloseAllContexts();
    State().m_source = Source::Server;
    // The next look connects again, to the server DISPLAY names then.
    CXInput& xi = State().m_xi;
    if (xi.m_display)
        XCloseDisplay(xi.m_display);
    xi = CXInput();
}

} // namespace w32

using namespace w32;

UINT WINAPI WTInfoA(UINT category, UINT index, LPVOID output)
{
    if (!ManagerPresent())
        return 0;
    if (category == 0)
        return sizeof(LOGCONTEXTA);
    switch (category)
    {
    case WTI_DEFCONTEXT:
    case WTI_DEFSYSCTX:
    {
        if (index != 0)
            return 0;
        LOGCONTEXTA c;
        std::memset(&c, 0, sizeof(c));
        std::strncpy(c.lcName, category == WTI_DEFSYSCTX ? "Default System" : "Default",
                     LCNAMELEN - 1);
        c.lcOptions = category == WTI_DEFSYSCTX ? CXO_SYSTEM : 0;
        c.lcPktData = PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE |
                      PK_TANGENT_PRESSURE | PK_ORIENTATION;
        c.lcMoveMask = c.lcPktData;
        c.lcBtnDnMask = 0xFFFFFFFFu;
        c.lcBtnUpMask = 0xFFFFFFFFu;
        c.lcInExtX = c.lcOutExtX = c.lcSysExtX = 65536;
        c.lcInExtY = c.lcOutExtY = c.lcSysExtY = 65536;
        c.lcSensX = c.lcSensY = c.lcSensZ = 0x10000;
        c.lcSysSensX = c.lcSysSensY = 0x10000;
        return Give(c, output);
    }
    case WTI_DEVICES:
        switch (index)
        {
        case DVC_NAME:
        {
            std::string name = DeviceName();
            if (output)
                std::memcpy(output, name.c_str(), name.size() + 1);
            return static_cast<UINT>(name.size() + 1);
        }
        case DVC_NPRESSURE:
            return Give(PressureAxis(), output);
        case DVC_ORIENTATION:
        {
            if (!HasOrientation())
                return 0;
            AXIS axes[3];
            std::memset(axes, 0, sizeof(axes));
            axes[0].axMax = 3599;
            axes[1].axMin = -900;
            axes[1].axMax = 900;
            axes[2].axMax = 3599;
            return Give(axes, output);
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

HCTX WINAPI WTOpenA(HWND window, LPLOGCONTEXTA context, BOOL enable)
{
    (void)window;
    if (!context || !ManagerPresent())
        return nullptr;
    // Only the one packet layout is written.
    WTPKT layout = PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_TANGENT_PRESSURE |
                   PK_ORIENTATION;
    if (context->lcPktData != layout)
        return nullptr;
    CTabletContext* c = new CTabletContext;
    c->m_enabled = enable != FALSE;
    State().m_contexts.push_back(c);
    return reinterpret_cast<HCTX>(c);
}

BOOL WINAPI WTClose(HCTX context)
{
    CTabletContext* c = FindContext(context);
    if (!c)
        return FALSE;
    std::vector<CTabletContext*>& all = State().m_contexts;
    all.erase(std::find(all.begin(), all.end(), c));
    delete c;
    return TRUE;
}

int WINAPI WTPacketsGet(HCTX context, int maxPackets, LPVOID packets)
{
    CTabletContext* c = FindContext(context);
    if (!c || maxPackets <= 0)
        return 0;
    if (State().m_source == Source::Server)
        PumpXInput();
    int n = 0;
    PACKET* out = static_cast<PACKET*>(packets);
    while (n < maxPackets && !c->m_queue.empty())
    {
        if (out)
            out[n] = c->m_queue.front();
        c->m_queue.pop_front();
        ++n;
    }
    return n;
}

BOOL WINAPI WTQueueSizeSet(HCTX context, int packets)
{
    CTabletContext* c = FindContext(context);
    if (!c || packets <= 0)
        return FALSE;
    c->m_queueSize = static_cast<size_t>(packets);
    while (c->m_queue.size() > c->m_queueSize)
        c->m_queue.pop_front();
    return TRUE;
}
