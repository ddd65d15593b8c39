// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The program's embedded resources, found by number and type name ("XML", "BMP", "PNG").
// Nothing when no resource of that number and type exists.
std::optional<QByteArray> LoadEmbeddedResource(uint16_t resourceId, const QString& resourceType);
