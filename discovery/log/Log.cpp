// SPDX-License-Identifier: MIT
#include "discovery/log/Log.h"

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

#include "discovery/log/LogLine.h"
#include "discovery/log/SpinLock.h"
#include "platform/system/LogFile.h"
#include "platform/system/ThreadTurns.h"

// One writer
// ----------
// A thread that logs formats its line and appends it to the pending lines under the queue's
// spin lock, nothing more: no file is opened, written or flushed on a receive thread, and no
// mutex is taken but to wake the writer once per batch. The log's one writer thread takes all
// pending lines at once and writes them to the file (held open, opened again when someone
// removed or replaced it, rotated to PATH.1 past kRotateBytes) and to standard output. A file
// that cannot be rotated, or that another user owns or others may write, gets no more lines:
// one line says why, and standard output still gets them all. Lines keep the order in which
// they were queued, so each thread's lines keep theirs. When the writer falls behind by
// kQueueBytes, further lines are counted, not queued, and the count is written in their place;
// a logging thread never waits for the disk.
//
// The state is never destroyed: detached receive threads may log while the process exits.

namespace {

constexpr std::size_t kQueueBytes = std::size_t{1} << 20;
// A burst's lines gather this long (or up to kGatherBytes) before the writer takes them, so
// that a logging thread wakes the writer about once per burst, not once per line.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
constexpr std::size_t kGatherBytes = kQueueBytes / 4;
// Each of the queue's two buffers holds this much from the writer's start on: the lines and a
// drop count's line behind them, so that neither grows under the queue's lock.
constexpr std::size_t kBufferRoom = kQueueBytes + kLogBufferSize;
constexpr std::uint64_t kRotateBytes = std::uint64_t{4} << 20;
constexpr const char* kExitLine = "------Exit Log System-------\r\n";

std::string NoticeLine(const char* message);

constexpr const char* kRotationFailed =
    "Log Rotation Failed : the file cannot move to its name with .1, so it ends here  ";
constexpr const char* kFileRefused =
    "Log File Refused : the file is another user's or others may write it, so it is not "
    "written  ";

// The file side, used by the writer and by the closing line.
struct LogSink {
    std::mutex lock;
    CLogFile file;
    std::string openPath;
    // No more lines go to the file at openPath: it could not be rotated, or it was refused.
    bool stopped = false;

    void Close() {
        file.Close();
        openPath.clear();
        stopped = false;
    }

    // Appends data to the file at path, opening (or opening again) as needed; nothing when
    // path is empty or cannot be opened. Returns the log's own line when the file stops here
    // (for standard output; a rotation that failed also ends the file with it), else nothing.
    std::string WriteFile(const std::string& path, const char* data, std::size_t size) {
        if (path.empty()) {
            Close();
            return {};
        }
        if (path != openPath) {
            Close();
            openPath = path;
        }
        if (stopped) {
            return {};
        }
        if (!file.IsStillAt(path)) {
            // Closed first: a removal of the old file completes then (Windows keeps a removed
            // file that is open).
            file.Close();
            if (file.Open(path) == LogFileOpen::kRefused) {
                stopped = true;
                return NoticeLine(kFileRefused);
            }
        }
        if (file.IsOpen() && file.Size() > 0 && file.Size() + size > kRotateBytes) {
            file.Close();
            if (!ReplaceFileWith(path, path + ".1")) {
                // Appending on would let the file grow without bound.
                stopped = true;
                const std::string notice = NoticeLine(kRotationFailed);
                if (file.Open(path) == LogFileOpen::kOpened) {
                    file.Write(notice.data(), notice.size());
                    file.Close();
                }
                return notice;
            }
            file.Open(path);
        }
        file.Write(data, size);
        return {};
    }
};

// The lines between the logging threads and the writer, under their spin lock.
struct LineQueue {
    CSpinLock lock;
    std::string pending;
    std::uint64_t dropped = 0;
    std::uint64_t queued = 0;  // lines (and drop counts) ever queued
};

struct LogState {
    std::atomic<bool> enabled{false};
    std::atomic<bool> writerRunning{false};
    LineQueue queue;
    std::mutex lock;                  // for the rest, and the writer's sleep
    std::condition_variable wake;     // for the writer: lines are pending
    std::condition_variable written;  // for flushes: the writer finished a batch
    std::string path;                 // the file; empty when the log is off or echoes alone
    bool echoAlone = false;           // on without a file: SetLogEchoAlone
    bool linesWaiting = false;        // lines came into an empty queue
    bool gathered = false;            // the queue holds kGatherBytes
    std::uint64_t flushed = 0;        // of the lines queued, those the writer has written
    int flushWaiters = 0;
    LogSink sink;
};

LogState& state = *new LogState;

std::string DroppedLine(std::uint64_t dropped);

void WriteBatch(const std::string& path, const std::string& batch) {
    std::string notice;
    {
        std::lock_guard lock(state.sink.lock);
        notice = state.sink.WriteFile(path, batch.data(), batch.size());
    }
    std::fwrite(notice.data(), 1, notice.size(), stdout);
    std::fwrite(batch.data(), 1, batch.size(), stdout);
    std::fflush(stdout);
}

// Takes every pending line into batch (emptied before); returns how many were queued so far.
std::uint64_t TakePending(std::string& batch) {
    std::uint64_t dropped = 0;
    std::uint64_t upTo = 0;
    {
        std::lock_guard lock(state.queue.lock);
        batch.swap(state.queue.pending);
        dropped = state.queue.dropped;
        upTo = state.queue.queued;
        state.queue.dropped = 0;
    }
    if (dropped > 0) {
        batch += DroppedLine(dropped);
    }
    return upTo;
}

void RunWriter() {
    // The receive threads first: a line can wait, a datagram left in a full buffer is lost.
    AskForSmallerShare();
    std::string batch;
    batch.reserve(kBufferRoom);
    std::unique_lock lock(state.lock);
    for (;;) {
        state.wake.wait(lock, [] { return state.linesWaiting || state.flushWaiters > 0; });
        state.wake.wait_for(lock, kGatherTime,
                            [] { return state.gathered || state.flushWaiters > 0; });
        state.linesWaiting = false;
        state.gathered = false;
        const std::string path = state.path;
        const std::uint64_t upTo = TakePending(batch);
        lock.unlock();
        if (!batch.empty()) {
            WriteBatch(path, batch);
        }
        batch.clear();
        lock.lock();
        state.flushed = upTo;
        state.written.notify_all();
    }
}

// Under state.lock.
void StartWriterLocked() {
    if (state.writerRunning.load(std::memory_order_relaxed)) {
        return;
    }
    {
        std::lock_guard lock(state.queue.lock);
        state.queue.pending.reserve(kBufferRoom);
    }
    try {
        std::thread(RunWriter).detach();
        state.writerRunning.store(true, std::memory_order_relaxed);
    } catch (const std::system_error&) {
        // No thread now: the lines wait in the queue (within its bound) for the next try.
    }
}

// Wakes the writer for the lines that came into an empty queue, or for a gathered batch.
void WakeWriter(bool gathered) {
    std::lock_guard lock(state.lock);
    StartWriterLocked();
    state.linesWaiting = true;
    state.gathered = state.gathered || gathered;
    state.wake.notify_one();
}

void Queue(const char* line, std::size_t length) {
    std::size_t before = 0;
    {
        std::lock_guard lock(state.queue.lock);
        ++state.queue.queued;
        before = state.queue.pending.size();
        if (before + length > kQueueBytes) {
            ++state.queue.dropped;
            return;
        }
        state.queue.pending.append(line, length);
    }
    const bool gathered = before < kGatherBytes && before + length >= kGatherBytes;
    if (before == 0 || gathered || !state.writerRunning.load(std::memory_order_relaxed)) {
        WakeWriter(gathered);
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

// Makes the line around the message of length characters that line starts with.
std::size_t StampLine(LineForm form, char* line, std::size_t length) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long micro =
        static_cast<long>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
    const LocalTimeOfDay& local = LocalTimeAt(seconds);
    return form == LineForm::kStamped
               ? FormatStampedLine(line, kLogBufferSize, length, local.day, local.hour,
                                   local.minute, local.second)
               : FormatPreciseLine(line, kLogBufferSize, length, local.hour, local.minute,
                                   local.second, micro < 0 ? micro + 1000000 : micro);
}

// The log's own line about itself; message is a plain text well within the line's bound.
std::string NoticeLine(const char* message) {
    char line[kLogBufferSize];
    const int length = std::snprintf(line, sizeof line, "%s", message);
    return std::string(line, StampLine(LineForm::kStamped, line, static_cast<std::size_t>(length)));
}

std::string DroppedLine(std::uint64_t dropped) {
    char message[64];
    std::snprintf(message, sizeof message, "Log Queue Full, Lines Dropped : %llu  ",
                  static_cast<unsigned long long>(dropped));
    return NoticeLine(message);
}

// The steps both line forms share: check, format the message, stamp it, queue it.
int WriteLine(LineForm form, const char* format, va_list args) {
    if (!LogIsOn() || format == nullptr) {
        return 0;
    }
    char line[kLogBufferSize];
    const int message = FormatLogMessage(line, sizeof line, format, args);
    if (message < 0) {
        return 0;  // empty, or too long: dropped whole, never cut
    }
    const std::size_t length = StampLine(form, line, static_cast<std::size_t>(message));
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
    if (!state.writerRunning.load(std::memory_order_relaxed)) {
        return;
    }
    std::uint64_t upTo = 0;
    {
        std::lock_guard queueLock(state.queue.lock);
        upTo = state.queue.queued;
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
        state.enabled.store(state.echoAlone, std::memory_order_release);
        return;
    }
    state.path = path;
    state.enabled.store(true, std::memory_order_release);
}

void ConfigureLogFromEnvironment() {
    SetLogFilePath(nullptr);
    SetLogFilePath(std::getenv(kLogEnvironmentVariable));
}

void SetLogEchoAlone(bool on) {
    std::string path;
    {
        std::lock_guard lock(state.lock);
        state.echoAlone = on;
        path = state.path;
    }
    SetLogFilePath(path.c_str());  // the same file again, or the echo alone, or off
}

bool IsLogEnabled() {
    return LogIsOn();
}
