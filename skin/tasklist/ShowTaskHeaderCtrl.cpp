// SPDX-License-Identifier: MIT
#include "skin/tasklist/ShowTaskHeaderCtrl.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr QRgb kGradientTop = 0xFFA9BED3;
constexpr QRgb kGradientBottom = 0xFFD9EAF6;
constexpr int kDividerTop = -1;

}  // namespace

void CShowTaskHeaderCtrl::DrawHeaderItems(QPainter& paintContext) {
    const QRect client = viewport()->rect();
    QLinearGradient gradient(client.topLeft(), client.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgba(kGradientTop));
    gradient.setColorAt(1, QColor::fromRgba(kGradientBottom));
    paintContext.fillRect(client, gradient);
    DrawColumns(paintContext, kDividerTop);
}
