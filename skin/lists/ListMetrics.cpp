// SPDX-License-Identifier: MIT
#include "skin/lists/ListMetrics.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowClearance = 1;
constexpr int kGridLineRow = 1;
constexpr int kHeaderTitleInset = 3;

}  // namespace

CListTextBox ListTextBox(const QFont& font) {
    const QFontMetricsF metrics(font);
    const int em = QFontInfo(font).pixelSize();
    CListTextBox box;
    box.nAscent = std::max(static_cast<int>(std::ceil(metrics.ascent())), em);
    box.nDescent = std::max(static_cast<int>(std::ceil(metrics.descent())), (em + 3) / 4);
    return box;
}

int ListRowHeight(const QFont& font) {
    return kRowClearance + ListTextBox(font).Height() + kGridLineRow;
}

int ListRowBaseline(const QFont& font) {
    return kRowClearance + ListTextBox(font).nAscent;
}

int ListHeaderDefaultHeight(const QFont& font) {
    return ListTextBox(font).Height() + kHeaderTitleInset;
}
