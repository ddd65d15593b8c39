// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// The layouts name Windows faces (Tahoma, 宋体, MS Mincho) that a Linux desktop lacks. This maps
// them to installed faces so that their texts appear: Wine's metric-compatible Tahoma (loaded from
// its own folder, which fontconfig does not search), a regular Song face (Noto Serif CJK, in its
// traditional forms when the user interface is in traditional Chinese), a Mincho face, and
// DejaVu Sans when none of those is there. Call once after the application object exists and
// before the first skinned window is made; later calls do nothing.
void InstallLayoutFonts();

// True when text in `face` can be drawn: the face itself or one of its substitutes is installed.
// A face that is neither draws nothing, as on the original platform.
bool IsFontFaceInstalled(const QString& face);

// Gives a layout font the rendering the skin is drawn with: outlines hinted vertically only, as
// the Linux desktop draws them. Full hinting in monochrome rendering (Windows' GDI where font
// smoothing is off, Wine's default) moves the one-pixel strokes of Wine's Tahoma, which has no
// hinting of its own, off the pixel grid: at 13 pixels, the list's size, its hyphen vanished.
void ApplyLayoutFontRendering(QFont& font);
