// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Qt ends a program whose display cannot be opened with an abort and a text that suggests
// reinstalling it. While one of these lives (around the application object's construction,
// which opens the display), such an end says plainly that no display was found and ends the
// program with status 1 instead; Qt's other messages of that time are held and passed on once
// the display is open.
class CDisplayOpening {
public:
    CDisplayOpening();
    ~CDisplayOpening();
    CDisplayOpening(const CDisplayOpening&) = delete;
    CDisplayOpening& operator=(const CDisplayOpening&) = delete;
};
