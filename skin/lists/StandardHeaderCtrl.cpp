// SPDX-License-Identifier: MIT
#include "skin/lists/StandardHeaderCtrl.h"

#include <QPainter>

namespace {

// The right and bottom edges of the header picture are never shown.
constexpr int kPictureCutRight = 50;
constexpr int kPictureCutBottom = 5;
constexpr int kDividerTop = 4;
constexpr int kTitleTop = 3;

}  // namespace

CStandardHeaderCtrl::CStandardHeaderCtrl(QWidget* parent) : CBasicHeaderCtrl(parent) {
    viewport()->setMouseTracking(true);
}

void CStandardHeaderCtrl::DrawHeaderItems(QPainter& paintContext) {
    DrawStretchedPicture(paintContext);
    DrawColumns(paintContext, kDividerTop);
}

void CStandardHeaderCtrl::SetClipImage(const QString& path) {
    m_pClipImage = std::make_unique<QImage>(path);
    m_nClipWidth = m_pClipImage->width();
    m_nClipHeight = m_pClipImage->height();
}

void CStandardHeaderCtrl::DrawStretchedPicture(QPainter& painter) {
    const QRect source(0, 0, m_nImageWidth - kPictureCutRight, m_nImageHeight - kPictureCutBottom);
    if (m_pBgImage == nullptr || m_pBgImage->isNull() || source.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(viewport()->rect(), *m_pBgImage, source);
    painter.restore();
}

void CStandardHeaderCtrl::DrawColumns(QPainter& painter, int dividerTop) {
    if (m_pFont != nullptr) {
        painter.setFont(*m_pFont);
    }
    painter.setPen(QColor::fromRgba(m_textColor));
    const int height = viewport()->height();
    for (int i = 0; i < count(); ++i) {
        const int width = sectionSize(i);
        if (width == 0) {
            continue;
        }
        const int left = sectionViewportPosition(i) - m_nScrollOffset;
        if (m_pClipImage != nullptr && !m_pClipImage->isNull()) {
            painter.drawImage(QPoint(left + width, dividerTop), *m_pClipImage);
        }
        if (m_pFont == nullptr) {
            continue;
        }
        const QString title =
            model() != nullptr ? model()->headerData(i, orientation()).toString() : QString();
        painter.drawText(QRect(left, kTitleTop, width, height - kTitleTop),
                         Qt::AlignCenter | Qt::TextDontClip, title);
    }
}

void CStandardHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Qt reports the leave by itself once the pointer is inside.
    m_bMouseTracking = true;
    CBasicHeaderCtrl::mouseMoveEvent(event);
}

void CStandardHeaderCtrl::leaveEvent(QEvent* event) {
    m_bMouseTracking = false;
    viewport()->update();
    CBasicHeaderCtrl::leaveEvent(event);
}
