// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

#include "layout/LayoutValues.h"

// Lenient parsers of layout attribute values. They never report an error: ParseColor, ParseRect
// and ParseOffset leave their output (or its unreached part) as it was when the text lacks the
// expected form; ParseInt and ParseStyle always give a value.

// Decimal like wcstol in base 10: leading white space, optional sign, digits as far as they go.
// No digits give 0; out of range gives INT32_MAX or INT32_MIN.
int32_t ParseInt(const QString& text);

// "r,g,b" into a colour value with red in the low byte.
void ParseColor(const QString& text, LayoutColor& color);

// "x,y,w,h" into left, top, right = x + w, bottom = y + h.
void ParseRect(const QString& text, LayoutRect& rect);

// "dx,dy".
void ParseOffset(const QString& text, LayoutOffset& offset);

// OR of the values of every known style name that occurs in the text (exact case).
LayoutStyle ParseStyle(const QString& text);
