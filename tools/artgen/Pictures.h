// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// The program's pictures, each at its fixed size. Strips hold their state slices left to right:
// normal, hover, pressed, disabled.

QImage MakeBackground();        // 328 x 245, top corners transparent where the window is cut
QImage MakeRegionBitmap();      // 328 x 245, 24 bits, key colour only in the cut corners
QImage MakeBrush();             // 224 x 14
QImage MakeLogo(int size);      // size x size; 16 for the layout, larger for the desktop icons
QByteArray MakeLogoSvg();       // the same logo as the scalable desktop icon (SVG)
QImage MakeHeaderBackground();  // 249 x 17
QImage MakeHeaderClip();        // 1 x 12
QImage MakeCloseStrip();        // 44 x 11, four slices of 11
QImage MakeButtonStrip();       // 316 x 23, four slices of 79

// The scalable icon's drawing size (its view box).
inline constexpr int kSvgLogoSize = 128;
