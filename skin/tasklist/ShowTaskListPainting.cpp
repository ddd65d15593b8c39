// SPDX-License-Identifier: MIT
// The rows of the task list: background, separator line, cells, status icon, progress cell and
// the rubber band. Only the rows inside the client area are drawn, so a repaint costs the same
// for ten items as for ten thousand.
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "layout/AttributeParsers.h"
#include "skin/tasklist/ShowTaskListCtrl.h"

namespace {

constexpr int kStatusColumn = 2;
constexpr int kPercentColumn = 5;
constexpr int kProgressColumn = 6;
constexpr int kIconColumn14 = 14;
constexpr int kIconColumn16 = 16;
constexpr int kCellTextTop = 8;
constexpr int kCellTextHeight = 16;
constexpr int kIconLeft = 10;
constexpr int kIconTop = 6;

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const int64_t product = int64_t{a} * b;
    const int64_t half = std::llabs(c) / 2;
    const int64_t rounded = ((product < 0) != (c < 0)) ? (product - half) : (product + half);
    return static_cast<int>(rounded / c);
}

// `text` cut at a word boundary and ended with an ellipsis so that it fits `width`; a first word
// that does not fit alone is cut within the word. Longer prefixes are never narrower, so the
// longest one that fits is found by halving.
QString ElideAtWord(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    const QString ellipsis(QChar(0x2026));
    std::vector<qsizetype> ends;  // where a word ends, before a blank
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
        if (at > 0 && text[at - 1] != u' ') {
            ends.push_back(at);
        }
    }
    QString best;
    size_t low = 0;
    size_t high = ends.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const QString candidate = text.left(ends[middle]).trimmed() + ellipsis;
        if (metrics.horizontalAdvance(candidate) <= width) {
            best = candidate;
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return !best.isEmpty() ? best : metrics.elidedText(text, Qt::ElideRight, width);
}

}  // namespace

void CShowTaskListCtrl::DrawList(QPainter& paintContext) {
    PaintBackground(parentWidget(), viewport(), paintContext);
    DrawListItems(paintContext);
    m_header.CaptureBackground(paintContext, &m_header, viewport());
}

void CShowTaskListCtrl::DrawListItems(QPainter& paintContext) {
    paintContext.setRenderHint(QPainter::Antialiasing, false);
    const QRect client = viewport()->rect();
    paintContext.fillRect(QRect(client.left(), client.top() + m_nHeaderHeight, client.width(),
                                client.height() - m_nHeaderHeight),
                          QColor::fromRgba(m_bgColor));
    const int count = topLevelItemCount();
    if (m_bDrawRows && count > 0 && m_nRowHeight > 0) {
        const int singleSel = SingleSelectedRow();
        // From the row at the client's top through the one after the row at its bottom, whose
        // separator line lies on the last visible pixel row.
        const int first =
            qBound(0, TaskRowBandAt(client.top(), singleSel, Metrics(), VPos()), count - 1);
        const int last =
            qBound(0, TaskRowBandAt(client.bottom(), singleSel, Metrics(), VPos()) + 1, count - 1);
        for (int row = first; row <= last; ++row) {
            DrawRow(paintContext, row, singleSel);
        }
    }
    if (m_bBanding) {
        DrawBand(paintContext);
    }
}

void CShowTaskListCtrl::DrawRow(QPainter& painter, int row, int singleSel) {
    const QTreeWidgetItem* item = topLevelItem(row);
    const int top = TaskRowTop(row, singleSel, Metrics(), VPos());
    const int bottom = TaskRowBottom(row, singleSel, Metrics(), VPos());
    const int right = viewport()->width();
    if (item->isSelected()) {
        painter.fillRect(QRect(0, top, right, bottom - top + 1), QColor::fromRgba(m_selFillColor));
    }
    painter.setPen(QPen(QColor::fromRgba(m_lineColor), 1.0));
    painter.drawLine(0, top - 1, right, top - 1);

    const QString status = item->text(kStatusColumn);
    int x = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int width = columnWidth(column);
        if (width <= 0) {
            continue;
        }
        QString text = item->text(column);
        if (column == kProgressColumn && status == u"J") {
            text = item->text(kPercentColumn) + u'%';
        }
        if (column == kProgressColumn && text.endsWith(u'%')) {
            DrawProgressCell(painter, x, x + width, top, text);
        } else {
            DrawCellText(painter, QRect(x - HPos(), top + kCellTextTop, width, kCellTextHeight),
                         text);
        }
        x += width;
    }

    const int slice = TaskStatusSlice(status, item->text(kIconColumn14), item->text(kIconColumn16));
    if (slice >= 0 && m_pBgImage != nullptr) {
        if (m_nSliceWidth == 0) {
            MeasureBgImage(m_nStatusCount);
        }
        if (slice < m_nStatusCount) {
            DrawImageSlice(painter, slice, -HPos() + m_nImageX + kIconLeft,
                           top + m_nImageY + kIconTop);
        }
    }
}

void CShowTaskListCtrl::DrawCellText(QPainter& painter, const QRect& layout, const QString& text) {
    if (m_pFont == nullptr || text.isEmpty()) {
        return;
    }
    painter.setFont(*m_pFont);
    painter.setPen(QColor::fromRgba(m_textColor));
    const QString shown = ElideAtWord(QFontMetrics(*m_pFont), text, layout.width());
    painter.drawText(layout, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CShowTaskListCtrl::DrawProgressCell(QPainter& painter, int left, int right, int top,
                                         const QString& text) {
    const int cellWidth = right - left;
    if (m_nBarX >= cellWidth) {
        return;
    }
    const QPoint at(m_nBarX + left - HPos(), top + m_nBarY);
    const int width = qMin(m_nBarWidth, cellWidth - m_nBarX);
    int fill = MulDiv(ParseInt(text), m_nBarWidth, 100);
    fill = qMin(fill, right - m_nBarX - left);
    if (m_pBarBgImage != nullptr) {
        painter.drawImage(at, *m_pBarBgImage, QRect(0, 0, width, m_nBarHeight));
        if (m_pBarFillImage != nullptr && fill > 0) {
            painter.drawImage(at, *m_pBarFillImage, QRect(0, 0, fill, m_nBarHeight));
        }
    }
    painter.setFont(*m_pTaskFont);
    painter.setPen(QColor::fromRgba(m_textColor));
    painter.drawText(QRect(at, QSize(m_nBarWidth, m_nBarHeight)),
                     Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine, text);
}

void CShowTaskListCtrl::DrawBand(QPainter& painter) {
    const QRect band = BandRect();
    painter.fillRect(band, QColor::fromRgba(m_bandFillColor));
    painter.setPen(QPen(QColor::fromRgba(m_bandLineColor), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
}
