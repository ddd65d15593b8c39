// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

#include "skin/dialogs/BasicDialog.h"

// Pixels of this colour in rows 0 to REGION_SCAN_ROWS - 1 of the region bitmap are cut out of
// the window (the layout colour value 0x000A0AD2).
inline constexpr QRgb REGION_KEY_COLOR = 0xFFD20A0A;
inline constexpr int REGION_SCAN_ROWS = 35;

// A borderless skinned dialog whose outline is its client rectangle less the key-coloured pixels
// of the first rows of a bitmap, rebuilt at every size change, and which the user drags by its
// top DRAG_BAND_HEIGHT pixels.
class CBasicNoneBorderDlg : public CBasicDialog {
    Q_OBJECT

public:
    CBasicNoneBorderDlg();

    // The bitmap that shapes the window from the next size change on; empty keeps it square.
    void SetRegionBitmap(const QString& path);
    // Builds the window region from the bitmap, in place of size tracking.
    void OnSizeChanged(int cx, int cy) override;

    // `client` less the key-coloured pixels of the first REGION_SCAN_ROWS rows of `bitmap`.
    static QRegion RegionFromBitmap(const QImage& bitmap, const QRect& client);

    QString m_strRegionBitmap;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
