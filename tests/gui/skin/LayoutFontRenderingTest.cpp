// SPDX-License-Identifier: MIT
// The device list's text in its layout font: every character drawn, the hyphen of
// "office-nas" too, which Windows' monochrome rendering of Wine's Tahoma once left blank.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "skin/frame/LayoutFonts.h"
#include "tests/support/TestApplication.h"

namespace {

// Pixels darker than the white background in the columns [left, right) of image.
int InkBetween(const QImage& image, int left, int right) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < right; ++x) {
            ink += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        }
    }
    return ink;
}

TEST(LayoutFontRendering, TheListsRowTextDrawsItsHyphens) {
    CTestApplication<QApplication> app;
    InstallLayoutFonts();
    for (const int size : {11, 12, 13, 14, 15}) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(size);
        ApplyLayoutFontRendering(font);
        QImage row(120, 24, QImage::Format_RGB32);
        row.fill(Qt::white);
        QPainter painter(&row);
        painter.setFont(font);
        painter.setPen(QColor(6, 65, 105));  // the list's text colour
        painter.drawText(QPointF(2, 17), QStringLiteral("office-nas"));
        painter.end();
        const QFontMetrics metrics(font);
        const int left = 2 + metrics.horizontalAdvance(QStringLiteral("office"));
        const int right = 2 + metrics.horizontalAdvance(QStringLiteral("office-"));
        EXPECT_GT(InkBetween(row, left, right), 0) << size << " pixels";
    }
}

}  // namespace
