// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Small files of this user's own that another user must neither read nor plant: kept in a
// folder of the user's cache folder, read only when they are plainly the user's, written whole
// and renamed into place.

// The user's cache folder joined with name (XDG_CACHE_HOME, else HOME/.cache), made with mode
// 0700 when missing; empty when there is no such folder or it is not a private directory of
// this user (a link, someone else's, or writable by others).
std::string PrivateCacheFolder(const std::string& name);

enum class PrivateFileRead {
    kRead,     // contents holds the whole file
    kMissing,  // there is no file
    kRefused,  // a link, not a regular file, someone else's, open to others, or too large
};

// Reads path without following a link at its last step, refusing anything that is not a
// regular file of this user closed to group and others, or that holds more than maxBytes.
PrivateFileRead ReadPrivateFile(const std::string& path, std::size_t maxBytes,
                                std::string& contents);

// Who may read a file that WritePrivateFile writes: its user alone (mode 0600), or everyone as
// well (0644: a working-folder file that the user's other programs open). On Windows a new
// file takes the rights of its folder either way.
enum class FileReaders { kUser, kEveryone };

// Writes contents to a new file beside path, flushes it and renames it over path, so that
// whatever stood at path (a damaged file, a link) is replaced, never written through. False
// when any step failed (an empty path included); path is then unchanged.
bool WritePrivateFile(const std::string& path, const std::string& contents,
                      FileReaders readers = FileReaders::kUser);

// An exclusive lock on the file at path (made with mode 0600 when missing, never through a
// link), held while the object lives and waited for while another holds it, so that the
// writers of one private file take their turns. Locked() is false when path could not be
// opened as a regular file of this user, or not locked.
class CPrivateFileLock {
public:
    explicit CPrivateFileLock(const std::string& path);
    ~CPrivateFileLock();
    CPrivateFileLock(const CPrivateFileLock&) = delete;
    CPrivateFileLock& operator=(const CPrivateFileLock&) = delete;
    bool Locked() const { return locked; }

private:
    std::intptr_t handle;  // the system's handle of the open lock file
    bool locked = false;
};
