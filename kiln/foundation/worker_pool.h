// CWorkerPool: threads that run pure per-tile kernels for the one thread that owns all state.
// The owner locks the tiles a batch needs, hands the pool one task per tile, and unlocks them
// in order after Run returns; a task touches only what its index owns (no tile memory, no
// settings, no journal), so results do not depend on the number of workers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool
{
public:
    // workers below 1 count as 1; the calling thread is one of them, so 1 starts no thread.
    explicit CWorkerPool(int workers);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    int GetWorkerCount() const { return static_cast<int>(m_threads.size()) + 1; }
    // Runs task(i) once for every i in [0, count), on the workers and the caller, and returns
    // when all are done. The first exception a task throws is thrown again here, after the
    // other tasks have finished. Not reentrant: a task must not call Run.
    void Run(int count, const std::function<void(int)>& task);

private:
    void WorkerLoop();
    // Takes indexes until none are left.
    void Drain();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_finished = 0;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::exception_ptr m_error;
};

// The environment variable that lowers the worker count below the setting and the cores.
constexpr const char* WORKER_COUNT_VARIABLE = "KILN_WORKERS";

// One per core, lowered (never raised) by a positive setting and a positive environment value.
int ChooseWorkerCount(int cores, int setting, const char* environment);
// ChooseWorkerCount for this machine, its settings and its environment.
int GetConfiguredWorkerCount();

// The process-wide pool of the tile passes, made on first use with GetConfiguredWorkerCount.
CWorkerPool& GetTilePassPool();
// Replaces the process-wide pool by one of `workers` (0: the configured count again); for the
// benchmarks and the tests that compare worker counts. Not while a pass runs.
void SetTilePassWorkers(int workers);
