// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

// One palette for every picture: deep blues for the window, a cyan accent, white for the list.
// The layout draws near-white text (244,245,247) on the title band, buttons, header and brush,
// and dark blue rows (6,65,105) on the white list.
namespace palette {

inline const QColor kTitleTop{8, 38, 66};
inline const QColor kTitleBottom{12, 52, 88};
inline const QColor kTitleRule{52, 138, 196};
inline const QColor kBodyTop{20, 78, 122};
inline const QColor kBodyBottom{11, 50, 82};
inline const QColor kOutline{5, 26, 45};
inline const QColor kListFill{255, 255, 255};
inline const QColor kListShadow{7, 36, 60};
inline const QColor kAccent{64, 190, 240};
inline const QColor kAccentDeep{22, 128, 196};
inline const QColor kLed{126, 236, 170};
inline const QColor kText{244, 245, 247};

// Button faces, top and bottom of the gradient, and the frame.
struct Face {
    QColor top;
    QColor bottom;
    QColor frame;
    int highlightAlpha;
};

inline const Face kButtonNormal{{46, 134, 196}, {24, 92, 148}, {8, 52, 88}, 80};
inline const Face kButtonHover{{78, 170, 228}, {36, 118, 180}, {12, 70, 114}, 110};
inline const Face kButtonPressed{{16, 70, 112}, {30, 98, 150}, {5, 36, 62}, 0};
inline const Face kButtonDisabled{{122, 138, 152}, {96, 110, 124}, {70, 82, 94}, 40};

}  // namespace palette
