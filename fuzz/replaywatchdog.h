#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// ReplayWatchdog: the replay program's stand-in for libFuzzer's -timeout and -rss_limit_mb.
// While an input runs, a thread of its own watches the time it takes and the size of the
// process; past either limit it names the input and aborts, so that a hang or a runaway
// allocation fails the replay at once and says which input it was, rather than running into
// the test's timeout or the machine's memory. The replay's thread calls start() and stop()
// around each input.
class ReplayWatchdog
{
public:
    ReplayWatchdog(std::chrono::seconds timeLimit, long sizeLimitMb);
    ~ReplayWatchdog();
    ReplayWatchdog(const ReplayWatchdog &) = delete;
    ReplayWatchdog &operator=(const ReplayWatchdog &) = delete;

    void start(const QString &input);
    void stop();

private:
    void watch();
    // Resident size of the process, in MiB; 0 when it cannot be read.
    static long residentMb();

    const std::chrono::seconds m_timeLimit;
    const long m_sizeLimitMb;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_quit = false;
    QString m_input;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};
