// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <memory>

#include "skin/lists/BasicHeaderCtrl.h"

// The header of the report lists: a stretched background picture, a divider picture at the right
// edge of each column and the column titles centred on their columns (a title wider than its
// column overflows on both sides), and over the sorted column's title its sort mark when the
// sort indicator is shown. Titles are plain text.
class CStandardHeaderCtrl : public CBasicHeaderCtrl {
    Q_OBJECT

public:
    explicit CStandardHeaderCtrl(QWidget* parent = nullptr);

    // Picture region (width - 50, height - 5) stretched over the header, then the columns.
    void DrawHeaderItems(QPainter& paintContext) override;

    // The divider picture; a file that cannot be read leaves it 0 x 0, so no divider shows.
    void SetClipImage(const QString& path);

    std::unique_ptr<QImage> m_pClipImage;
    int32_t m_nClipWidth = 0;
    int32_t m_nClipHeight = 0;
    // Dividers and titles move left by this many pixels (a list that scrolls sideways itself).
    int32_t m_nScrollOffset = 0;
    bool m_bMouseTracking = false;

protected:
    // For every column of non-zero width: the divider at (right - m_nScrollOffset, top +
    // dividerTop), the title centred in (left - m_nScrollOffset, top + 3, width, height - 3).
    void DrawColumns(QPainter& painter, int dividerTop);

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawStretchedPicture(QPainter& painter);
};
