/*
 * Watches the running input from one background thread, which sleeps until start() marks an input
 * as running, then wakes at short intervals to compare its time and the process size with the
 * limits. The input's name, start time and two flags are shared under one mutex. Destruction sets
 * the quit flag, wakes the thread and joins it.
 */
#include "replaywatchdog.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// How often the size is looked at while an input runs.
static constexpr std::chrono::milliseconds SizeInterval(100);

// The thread starts in the last initialiser, after the lock, the condition and the flags it reads
// are built, so m_thread must stay the last member.
ReplayWatchdog::ReplayWatchdog(std::chrono::seconds timeLimit, long sizeLimitMb)
    : m_timeLimit(timeLimit), m_sizeLimitMb(sizeLimitMb), m_thread(&ReplayWatchdog::watch, this)
{
}

ReplayWatchdog::~ReplayWatchdog()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReplayWatchdog::start(const QString &input)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_input = input;
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    m_changed.notify_all();
}

void ReplayWatchdog::stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // No notify: the watcher sees the cleared flag at its next wake.
    m_running = false;
}

void ReplayWatchdog::watch()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [this] { return m_quit || m_running; });
        if (m_quit)
            return;
        m_changed.wait_for(guard, SizeInterval, [this] { return m_quit || !m_running; });
        if (m_quit)
            return;
        if (!m_running)
            continue;
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        const long size = residentMb();
        if (elapsed < m_timeLimit && size <= m_sizeLimitMb)
            continue;
        if (elapsed >= m_timeLimit)
            std::fprintf(stderr, "%s runs longer than %d s: a hang\n", qPrintable(m_input),
                         int(m_timeLimit.count()));
        else
            std::fprintf(stderr, "%s makes the process %ld MiB, more than %ld MiB\n",
                         qPrintable(m_input), size, m_sizeLimitMb);
        std::fflush(stderr);
        std::abort();
    }
}

long ReplayWatchdog::residentMb()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    if (read != 2)
        return 0;
    // Pages to KiB to MiB, in whole units: 262144 pages of 4096 bytes give 262144 * 4 / 1024 =
    // 1024.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}
