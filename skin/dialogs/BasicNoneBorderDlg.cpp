// SPDX-License-Identifier: MIT
#include "skin/dialogs/BasicNoneBorderDlg.h"

#include <QMouseEvent>

#include "skin/dialogs/CaptionDrag.h"

namespace {

bool IsKey(const QRgb* row, int x) {
    return (row[x] | 0xFF000000u) == REGION_KEY_COLOR;
}

}  // namespace

CBasicNoneBorderDlg::CBasicNoneBorderDlg() : CBasicDialog(Qt::Dialog | Qt::FramelessWindowHint) {}

void CBasicNoneBorderDlg::SetRegionBitmap(const QString& path) {
    m_strRegionBitmap = path;
}

void CBasicNoneBorderDlg::OnSizeChanged(int /*cx*/, int /*cy*/) {
    if (m_strRegionBitmap.isEmpty()) {
        return;
    }
    const QImage bitmap(m_strRegionBitmap);
    if (bitmap.isNull()) {
        return;
    }
    setMask(RegionFromBitmap(bitmap, rect()));
}

QRegion CBasicNoneBorderDlg::RegionFromBitmap(const QImage& bitmap, const QRect& client) {
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    const int bw = pixels.width();
    const int rows = qMin(REGION_SCAN_ROWS, pixels.height());
    QRegion region(client);
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < bw) {
            while (x < bw && !IsKey(row, x)) {
                ++x;
            }
            const int start = x;
            while (x < bw && IsKey(row, x)) {
                ++x;
            }
            // Subtracting keeps the region inside the client rectangle also for a bitmap larger
            // than the window.
            region -= QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void CBasicNoneBorderDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < DRAG_BAND_HEIGHT) {
        SendCaptionDrag(*this, CCaptionDragEvent::Phase::Press, *event);
    }
    QDialog::mousePressEvent(event);
}

void CBasicNoneBorderDlg::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        SendCaptionDrag(*this, CCaptionDragEvent::Phase::Move, *event);
    }
    QDialog::mouseMoveEvent(event);
}

void CBasicNoneBorderDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SendCaptionDrag(*this, CCaptionDragEvent::Phase::Release, *event);
    }
    QDialog::mouseReleaseEvent(event);
}
