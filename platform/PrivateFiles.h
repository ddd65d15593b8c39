// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Folders and files of the working folder, written so that nobody else's link or folder is ever
// followed: folders must be real directories of this user that nobody else can write, and files
// are replaced by a rename, never opened through a name that might be a link.

// Creates every missing level of path with mode 0700.
bool MakePrivatePath(const QString& path);

// A directory others cannot tamper with: owned by this user or by root, and writable by group or
// others only when sticky (like /tmp). Links to such a directory are fine.
bool IsTrustedDirectory(const QString& path);

// path is a directory of this user, not a link, not writable by group or others; created with
// mode 0700 (one level only) when missing.
bool EnsurePrivateDirectory(const QString& path);

// Writes bytes to a new file beside path and renames it over path, so an existing file, or a
// link planted at that name, is replaced rather than written through.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes);
