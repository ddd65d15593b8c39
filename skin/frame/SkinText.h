// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRectF>
#include <QRgb>
#include <QString>

class QPainter;

// Text of the skinned windows: always plain text (network data reaches it), near alignment, words
// wrapped at the layout width, '&' drawn as it is. A layout width of 0 or less lays the text out
// on its own lines without wrapping; the height of the layout is never a limit.

// Bounding rectangle of `text` laid out from the top-left corner of `layout`.
QRectF MeasureSkinText(const QFont& font, const QString& text, const QRectF& layout);

// Draws `text` as MeasureSkinText lays it out, in colour `argb`.
void DrawSkinText(QPainter& painter, const QFont& font, QRgb argb, const QString& text,
                  const QRectF& layout);
