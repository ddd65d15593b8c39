// SPDX-License-Identifier: MIT
#include "discovery/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "discovery/LogLine.h"
#include "platform/system/LogFile.h"

// One writer
// ----------
// A thread that logs formats its line and appends it to the pending lines under the queue
// lock, nothing more: no file is opened, written or flushed on a receive thread. The log's
// one writer thread takes all pending lines at once and writes them to the file (held open,
// opened again when someone removed or replaced it, rotated to PATH.1 past kRotateBytes) and
// to standard output. Lines keep the order in which they were queued, so each thread's lines
// keep theirs. When the writer falls behind by kQueueBytes, further lines are counted, not
// queued, and the count is written in their place; a logging thread never waits for the disk.
//
// The state is never destroyed: detached receive threads may log while the process exits.

namespace {

constexpr std::size_t kQueueBytes = std::size_t{1} << 20;
// A burst's lines gather this long (or up to kGatherBytes) before the writer takes them, so
// that a logging thread wakes the writer about once per burst, not once per line.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
constexpr std::size_t kGatherBytes = std::size_t{64} << 10;
constexpr std::uint64_t kRotateBytes = std::uint64_t{4} << 20;
constexpr const char* kExitLine = "------Exit Log System-------\r\n";

// The file side, used by the writer and by the closing line.
struct LogSink {
    std::mutex lock;
    CLogFile file;
    std::string openPath;

    void Close() {
        file.Close();
        openPath.clear();
    }

    // Appends data to the file at path, opening (or opening again) as needed; nothing when
    // path is empty or cannot be opened.
    void WriteFile(const std::string& path, const char* data, std::size_t size) {
        if (path.empty()) {
            Close();
            return;
        }
        if (path != openPath || !file.IsStillAt(path)) {
            // Closed first: a removal of the old file completes then (Windows keeps a removed
            // file that is open).
            Close();
            file.Open(path);
            openPath = path;
        }
        if (file.IsOpen() && file.Size() > 0 && file.Size() + size > kRotateBytes) {
            file.Close();
            ReplaceFileWith(path, path + ".1");
            file.Open(path);
        }
        file.Write(data, size);
    }
};

struct LogState {
    std::atomic<bool> enabled{false};
    std::mutex lock;
    std::condition_variable wake;     // for the writer: lines are pending
    std::condition_variable written;  // for flushes: the writer finished a batch
    std::string path;                 // the file; empty when the log is off
    std::string pending;
    std::uint64_t dropped = 0;
    std::uint64_t queued = 0;   // lines (and drop counts) ever queued
    std::uint64_t flushed = 0;  // of which the writer has written
    int flushWaiters = 0;
    bool writerRunning = false;
    LogSink sink;
};

LogState& state = *new LogState;

std::string DroppedLine(std::uint64_t dropped);

void WriteBatch(const std::string& path, const std::string& batch) {
    {
        std::lock_guard lock(state.sink.lock);
        state.sink.WriteFile(path, batch.data(), batch.size());
    }
    std::fwrite(batch.data(), 1, batch.size(), stdout);
    std::fflush(stdout);
}

void RunWriter() {
    std::string batch;
    std::unique_lock lock(state.lock);
    for (;;) {
        state.wake.wait(lock, [] { return !state.pending.empty() || state.dropped > 0; });
        state.wake.wait_for(lock, kGatherTime, [] {
            return state.pending.size() >= kGatherBytes || state.flushWaiters > 0;
        });
        batch.swap(state.pending);
        const std::uint64_t dropped = state.dropped;
        const std::uint64_t upTo = state.queued;
        const std::string path = state.path;
        state.dropped = 0;
        lock.unlock();
        if (dropped > 0) {
            batch += DroppedLine(dropped);
        }
        WriteBatch(path, batch);
        batch.clear();
        lock.lock();
        state.flushed = upTo;
        state.written.notify_all();
    }
}

// Under state.lock.
void StartWriterLocked() {
    if (state.writerRunning) {
        return;
    }
    try {
        std::thread(RunWriter).detach();
        state.writerRunning = true;
    } catch (const std::system_error&) {
        // No thread now: the lines wait in the queue (within its bound) for the next try.
    }
}

void Queue(const char* line, std::size_t length) {
    std::lock_guard lock(state.lock);
    StartWriterLocked();
    ++state.queued;
    if (state.pending.size() + length > kQueueBytes) {
        ++state.dropped;
        return;
    }
    const std::size_t before = state.pending.size();
    state.pending.append(line, length);
    if (before == 0 || (before < kGatherBytes && state.pending.size() >= kGatherBytes)) {
        state.wake.notify_one();
    }
}

bool LogIsOn() {
    return state.enabled.load(std::memory_order_acquire);
}

// The local time of one second, converted once per second and thread.
const LocalTimeOfDay& LocalTimeAt(std::time_t seconds) {
    thread_local std::time_t cachedSecond = -1;
    thread_local LocalTimeOfDay cached;
    if (seconds != cachedSecond) {
        cached = ToLocalTime(seconds);
        cachedSecond = seconds;
    }
    return cached;
}

enum class LineForm { kStamped, kPrecise };

std::size_t StampLine(LineForm form, char* line, const char* message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long micro =
        static_cast<long>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
    const LocalTimeOfDay& local = LocalTimeAt(seconds);
    return form == LineForm::kStamped
               ? FormatStampedLine(line, kLogBufferSize, message, local.day, local.hour,
                                   local.minute, local.second)
               : FormatPreciseLine(line, kLogBufferSize, message, local.hour, local.minute,
                                   local.second, micro < 0 ? micro + 1000000 : micro);
}

std::string DroppedLine(std::uint64_t dropped) {
    char message[kLogBufferSize];
    std::snprintf(message, sizeof message, "Log Queue Full, Lines Dropped : %llu  ",
                  static_cast<unsigned long long>(dropped));
    char line[kLogBufferSize];
    return std::string(line, StampLine(LineForm::kStamped, line, message));
}

// The steps both line forms share: check, format the message, stamp it, queue it.
int WriteLine(LineForm form, const char* format, va_list args) {
    if (!LogIsOn() || format == nullptr) {
        return 0;
    }
    char message[kLogBufferSize];
    if (FormatLogMessage(message, sizeof message, format, args) < 0) {
        return 0;  // empty, or too long: dropped whole, never cut
    }
    char line[kLogBufferSize];
    const std::size_t length = StampLine(form, line, message);
    if (length == 0) {
        return 0;
    }
    Queue(line, length);
    return 1;
}

}  // namespace

int WriteLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = WriteLine(LineForm::kStamped, format, args);
    va_end(args);
    return result;
}

int WriteLogPrecise(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = WriteLine(LineForm::kPrecise, format, args);
    va_end(args);
    return result;
}

void FlushLog() {
    std::unique_lock lock(state.lock);
    const std::uint64_t upTo = state.queued;
    if (!state.writerRunning) {
        return;
    }
    ++state.flushWaiters;
    state.wake.notify_one();
    state.written.wait(lock, [upTo] { return state.flushed >= upTo; });
    --state.flushWaiters;
}

void WriteLogExit() {
    if (!LogIsOn()) {
        return;
    }
    FlushLog();
    std::string path;
    {
        std::lock_guard lock(state.lock);
        path = state.path;
    }
    std::lock_guard lock(state.sink.lock);
    state.sink.WriteFile(path, kExitLine, std::strlen(kExitLine));
}

void SetLogFilePath(const char* path) {
    FlushLog();
    state.enabled.store(false, std::memory_order_release);
    {
        // Not held open past its time: a folder can then be removed (on Windows too).
        std::lock_guard sinkLock(state.sink.lock);
        state.sink.Close();
    }
    std::lock_guard lock(state.lock);
    state.path.clear();
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kLogPathSize) {
        return;
    }
    state.path = path;
    state.enabled.store(true, std::memory_order_release);
}

void ConfigureLogFromEnvironment() {
    SetLogFilePath(nullptr);
    SetLogFilePath(std::getenv(kLogEnvironmentVariable));
}

bool IsLogEnabled() {
    return LogIsOn();
}
