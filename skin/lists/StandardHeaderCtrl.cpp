// SPDX-License-Identifier: MIT
#include "skin/lists/StandardHeaderCtrl.h"

#include <QPainter>

namespace {

// The right and bottom edges of the header picture are never shown.
constexpr int kPictureCutRight = 50;
constexpr int kPictureCutBottom = 5;
constexpr int kDividerTop = 4;
constexpr int kTitleTop = 3;
// The header picture's dark bottom edge, which glyphs centred by themselves keep clear of.
constexpr int kBottomEdge = 2;

// A title centred in its box. A face whose line (ascent and descent) fits the box is centred by
// its line, as text is. A taller one (the Song and Mincho faces of CJK, whose ascent leaves room
// for accents) would put its glyphs on the header's bottom edge; there an ideograph's glyph is
// centred above that edge, and every title stands on the baseline that gives, so that titles of
// mixed scripts still line up.
void DrawTitle(QPainter& painter, const QRect& box, const QString& title) {
    const QFontMetrics metrics = painter.fontMetrics();
    if (metrics.height() <= box.height()) {
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, title);
        return;
    }
    const QRect ideograph = metrics.tightBoundingRect(QString(QChar(0x56FD)));  // from the baseline
    const int x = box.left() + (box.width() - metrics.horizontalAdvance(title)) / 2;
    const int baseline =
        box.top() + (box.height() - kBottomEdge - ideograph.height()) / 2 - ideograph.top();
    painter.drawText(QPoint(x, baseline), title);
}

// The sorted column's mark, as the platform's list views draw it: a small triangle at the top
// of the column's middle, above the title, pointing up for an ascending sort.
void DrawSortMark(QPainter& painter, int left, int width, Qt::SortOrder order) {
    const int middle = left + width / 2;
    // Within the header's top three rows, clear of the titles, which start below them.
    const int tip = order == Qt::AscendingOrder ? 0 : 2;
    const int base = 2 - tip;
    const QPolygon mark({QPoint(middle - 3, base), QPoint(middle + 3, base), QPoint(middle, tip)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(mark);
    painter.restore();
}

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
        if (isSortIndicatorShown() && sortIndicatorSection() == i) {
            DrawSortMark(painter, left, width, sortIndicatorOrder());
        }
        if (m_pFont == nullptr) {
            continue;
        }
        const QString title =
            model() != nullptr ? model()->headerData(i, orientation()).toString() : QString();
        DrawTitle(painter, QRect(left, kTitleTop, width, height - kTitleTop), title);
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
