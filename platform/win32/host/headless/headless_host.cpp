// The headless host: the screen lives in memory and input comes from the queue the harness
// fills. Nothing ever arrives by waiting.
#include "platform/win32/host/host.h"

namespace w32
{

void TakeQueuedHostEvents(std::vector<HostEvent>& out, size_t maxEvents);

namespace
{

class CHeadlessHost : public IHost
{
public:
    const char* Name() const override { return "headless"; }
    void Poll(std::vector<HostEvent>& out, size_t maxEvents) override
    {
        TakeQueuedHostEvents(out, maxEvents);
    }
    bool Wait(int) override { return QueuedHostEventCount() > 0; }
    void Present() override {}
};

} // namespace

std::unique_ptr<IHost> CreateHeadlessHost()
{
    return std::make_unique<CHeadlessHost>();
}

} // namespace w32
