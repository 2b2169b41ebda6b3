#include "kiln/foundation/worker_pool.h"

#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{

std::unique_ptr<CWorkerPool> g_tilePassPool;

int PositiveOrZero(const char* text)
{
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0)
        return 0;
    return static_cast<int>(std::min<long>(value, 1024));
}

} // namespace

CWorkerPool::CWorkerPool(int workers)
{
    workers = std::max(workers, 1);
    m_threads.reserve(static_cast<std::size_t>(workers - 1));
    for (int i = 1; i < workers; ++i)
        m_threads.emplace_back([this] { WorkerLoop(); });
}

CWorkerPool::~CWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CWorkerPool::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_task && m_next < m_count)
    {
        const int index = m_next++;
        const std::function<void(int)>* task = m_task;
        lock.unlock();
        std::exception_ptr error;
        try
        {
            (*task)(index);
        }
        catch (...)
        {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !m_error)
            m_error = error;
        if (++m_finished == m_count)
            m_done.notify_all();
    }
}

void CWorkerPool::WorkerLoop()
{
    std::uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping)
                return;
            seen = m_generation;
        }
        Drain();
    }
}

void CWorkerPool::Run(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    if (m_threads.empty() || count == 1)
    {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_next = 0;
        m_finished = 0;
        m_error = nullptr;
        ++m_generation;
    }
    m_wake.notify_all();
    Drain();
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_finished == m_count; });
        m_task = nullptr;
        error = m_error;
        m_error = nullptr;
    }
    if (error)
        std::rethrow_exception(error);
}

int ChooseWorkerCount(int cores, int setting, const char* environment)
{
    int count = std::max(cores, 1);
    if (setting > 0)
        count = std::min(count, setting);
    if (int lowered = PositiveOrZero(environment))
        count = std::min(count, lowered);
    return count;
}

int GetConfiguredWorkerCount()
{
    return ChooseWorkerCount(static_cast<int>(std::thread::hardware_concurrency()),
                             ReadSettingInt(IDS_KEY_WORKER_THREADS, 0),
                             std::getenv(WORKER_COUNT_VARIABLE));
}

CWorkerPool& GetTilePassPool()
{
    if (!g_tilePassPool)
        g_tilePassPool = std::make_unique<CWorkerPool>(GetConfiguredWorkerCount());
    return *g_tilePassPool;
}

void SetTilePassWorkers(int workers)
{
    g_tilePassPool.reset();
    g_tilePassPool =
        std::make_unique<CWorkerPool>(workers > 0 ? workers : GetConfiguredWorkerCount());
}
