// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The operating system's part of CSingleInstance: the user's private folder for the lock and
// the local socket, and the lock that only one copy can hold.

// The folder (made when missing); empty when none could be made safely.
QString InstancePrivateFolder(const QString& name);

enum class InstanceLock { Taken, Busy, Failed };

// Takes the lock file at lockPath without waiting; on Taken, handle holds it until released.
InstanceLock TakeInstanceLock(const QString& lockPath, int& handle);
// Gives the lock up (handle becomes -1); nothing when it is not held.
void ReleaseInstanceLock(int& handle);
