// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

enum class LogFileOpen {
    kOpened,
    kFailed,   // no such folder, no right to make the file, not a regular file
    kRefused,  // a file of someone else's, or one that others may write
};

// The diagnostic log's file, held open by the log's one writer. Opened for appending without
// following a link at its last step, only when it is a regular file of this user's that no
// one else may write (as the remembered-devices file is read); a new file gets mode 0600 (the
// log names the devices and addresses of the LAN).
class CLogFile {
public:
    CLogFile() = default;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile() { Close(); }

    // Closes what was open; nothing is open unless the result is kOpened.
    LogFileOpen Open(const std::string& path);
    void Close();
    bool IsOpen() const { return handle != kNoHandle; }
    // Appends all of data; false on a failure of the file.
    bool Write(const char* data, std::size_t size);
    // The open file's size in bytes (0 when unknown).
    std::uint64_t Size() const;
    // True while path still names the open file: false once someone removed, renamed or
    // replaced it, so that the writer opens the path again as a per-line open would.
    bool IsStillAt(const std::string& path) const;

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle = kNoHandle;
};

// Renames from to to, replacing what stood at to (a link there is replaced, never followed).
bool ReplaceFileWith(const std::string& from, const std::string& to);

// The local calendar time of a moment, as the log's stamps show it.
struct LocalTimeOfDay {
    int day = 0;  // of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
};
LocalTimeOfDay ToLocalTime(std::time_t seconds);
