// Choosing the host, and the input queue the headless host delivers from.
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/win32/host/host.h"

namespace w32
{

namespace
{

std::unique_ptr<IHost>& HostSlot()
{
    static auto* slot = new std::unique_ptr<IHost>();
    return *slot;
}

std::deque<HostEvent>& Queue()
{
    static auto* queue = new std::deque<HostEvent>();
    return *queue;
}

} // namespace

IHost& CurrentHost()
{
    std::unique_ptr<IHost>& slot = HostSlot();
    if (!slot)
    {
        const char* choice = std::getenv("WIN32_HOST");
        const char* display = std::getenv("DISPLAY");
        bool headless = (choice && std::strcmp(choice, "headless") == 0) || !display || !*display;
        if (!headless)
            slot = CreateX11Host(display);
        if (!slot)
            slot = CreateHeadlessHost();
    }
    return *slot;
}

bool HostIsHeadless()
{
    return std::strcmp(CurrentHost().Name(), "headless") == 0;
}

void SetCurrentHost(std::unique_ptr<IHost> host)
{
    HostSlot() = std::move(host);
}

static int g_wakeDescriptor = -1;

void SetHostWakeDescriptor(int fd)
{
    g_wakeDescriptor = fd;
}

int GetHostWakeDescriptor()
{
    return g_wakeDescriptor;
}

static X11EventHook g_x11EventHook = nullptr;

void SetX11EventHook(X11EventHook hook)
{
    g_x11EventHook = hook;
    if (HostSlot())
        HostSlot()->EventHookChanged();
}

X11EventHook GetX11EventHook()
{
    return g_x11EventHook;
}

void QueueHostEvent(const HostEvent& event)
{
    Queue().push_back(event);
}

size_t QueuedHostEventCount()
{
    return Queue().size();
}

void ClearQueuedHostEvents()
{
    Queue().clear();
}

// Moves queued events into `out`; the hosts share it so that tests can drive either.
void TakeQueuedHostEvents(std::vector<HostEvent>& out, size_t maxEvents)
{
    std::deque<HostEvent>& q = Queue();
    while (!q.empty() && out.size() < maxEvents)
    {
        out.push_back(q.front());
        q.pop_front();
    }
}

} // namespace w32
