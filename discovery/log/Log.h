// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The diagnostic log of the discovery side: one line per event, appended to a file and echoed
// to standard output by one writer thread, so that logging never waits for the disk. Off
// unless switched on. Control characters in the texts are written as \xHH.

inline constexpr std::size_t kLogPathSize = 4096;
inline constexpr std::size_t kLogBufferSize = 1024;
inline constexpr const char* kLogEnvironmentVariable = "LUMISCA_LOG";

// Both return 1 when a line was produced, 0 when the log is off, the format is absent, or the
// message or line would be empty or longer than 1023 characters (such output is dropped whole).
int WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int WriteLogPrecise(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends the closing line to the file when the log is on, after every line queued before.
void WriteLogExit();

// Waits until every line queued before has been written to the file and standard output.
void FlushLog();

// Switches the log off and clears its path, then switches it on again when the operator
// setting LUMISCA_LOG names a file. Discovery start calls it before any worker exists.
void ConfigureLogFromEnvironment();

// Switches the log on into path, or off when path is null or empty (or too long to keep),
// after the lines queued for the old path have been written.
void SetLogFilePath(const char* path);

// on: the log stays on also when no file is named, its lines going to standard output alone
// (lumisca-scan --verbose); a file named then adds to it. Off by default.
void SetLogEchoAlone(bool on);

bool IsLogEnabled();
