// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QStringView>

// Plain host text: not empty, at most 31 characters (a device record's address field), only
// ASCII letters, digits, dots and hyphens. Only such text goes into a command or a location.
bool IsPlainHostText(QStringView text);
bool IsPlainHostChar(QChar c);

// Whether a remote location belongs to one device. The address must end where the host part
// ends, so that a share of 192.0.2.50 is never taken for one of 192.0.2.5. Addresses compare
// exactly, case included; an empty address matches nothing.

// smb://[userinfo@]ADDRESS followed by the end, ":" (port) or "/" (scheme in any case).
bool IsDeviceSmbUri(QStringView uri, QStringView address);

// A kernel SMB mount source: //ADDRESS followed by the end or "/".
bool IsDeviceMountSource(QStringView source, QStringView address);

// A Windows network name (of a connection or a mapped drive): \\ADDRESS followed by the end
// or a backslash.
bool IsDeviceRemoteName(QStringView remoteName, QStringView address);

// A window title that names the address as a whole word: no letter, digit, dot or hyphen
// right before or after it.
bool TitleNamesDevice(QStringView title, QStringView address);
