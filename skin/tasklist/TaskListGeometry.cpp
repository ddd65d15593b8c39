// SPDX-License-Identifier: MIT
#include "skin/tasklist/TaskListGeometry.h"

#include <array>

namespace {

// Need of one direction: 1 does not fit even with the most room, 2 fits only when the other bar
// is hidden, 3 fits beside the other bar.
int Need(int content, int roomAlone, int roomBesideOther) {
    if (content > roomAlone) {
        return 1;
    }
    return content > roomBesideOther ? 2 : 3;
}

int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int TaskRowTop(int row, int singleSel, const TaskRowMetrics& m, int vpos) {
    int top = row * m.nRowHeight;
    if (singleSel >= 0 && row > singleSel) {
        top = m.nSelRowHeight + (row - 1) * m.nRowHeight;
    }
    return top + m.nHeaderHeight - vpos;
}

int TaskRowBottom(int row, int singleSel, const TaskRowMetrics& m, int vpos) {
    const int height = row == singleSel ? m.nSelRowHeight : m.nRowHeight;
    return TaskRowTop(row, singleSel, m, vpos) + height - 1;
}

int TaskRowAt(int y, int itemCount, int singleSel, const TaskRowMetrics& m, int vpos) {
    if (m.nRowHeight <= 0) {
        return -1;
    }
    const int yy = y + vpos - m.nHeaderHeight;
    int row = 0;
    if (singleSel < 0) {
        row = yy / m.nRowHeight;
    } else if (yy >= m.nSelRowHeight + m.nRowHeight * singleSel) {
        row = (m.nRowHeight + yy - m.nSelRowHeight) / m.nRowHeight;
    } else if (yy < m.nRowHeight * singleSel) {
        row = yy / m.nRowHeight;
    } else {
        row = singleSel;
    }
    // Division truncates toward zero, so only points a full row above the first one are off.
    return row < 0 || row >= itemCount ? -1 : row;
}

int TaskRowBandAt(int y, int singleSel, const TaskRowMetrics& m, int vpos) {
    if (m.nRowHeight <= 0) {
        return 0;
    }
    const int yy = y + vpos - m.nHeaderHeight;
    if (singleSel < 0 || yy < m.nRowHeight * singleSel) {
        return FloorDiv(yy, m.nRowHeight);
    }
    const int belowSel = yy - m.nSelRowHeight - m.nRowHeight * singleSel;
    return belowSel < 0 ? singleSel : singleSel + 1 + FloorDiv(belowSel, m.nRowHeight);
}

int TaskContentHeight(int itemCount, int singleSel, const TaskRowMetrics& m) {
    if (singleSel >= 0 && itemCount > 0) {
        return (itemCount - 1) * m.nRowHeight + m.nSelRowHeight;
    }
    return itemCount * m.nRowHeight;
}

int TaskStatusSlice(const QString& status, const QString& column14, const QString& column16) {
    struct Entry {
        const char16_t* letter;
        int slice;
    };
    static constexpr std::array<Entry, 7> kFixed{{
        {u"W", 2},
        {u"S", 1},
        {u"C", 5},
        {u"P", 6},
        {u"E", 3},
        {u"J", 4},
        {u"D", 3},
    }};
    if (status == u"R") {
        return column16 == u"1" ? 4 : 0;
    }
    for (const Entry& entry : kFixed) {
        if (status == entry.letter) {
            return entry.slice;
        }
    }
    return column14.isEmpty() ? -1 : 3;
}

TaskScrollBarsShown TaskScrollBarsFor(int contentWidth, int contentHeight, int clientWidth,
                                      int clientHeight, int headerHeight, int vScrollWidth,
                                      int hScrollHeight) {
    const int rowsArea = clientHeight - headerHeight;
    const int a = Need(contentHeight, rowsArea, rowsArea - hScrollHeight);
    const int b = Need(contentWidth, clientWidth, clientWidth - vScrollWidth);
    // Rows: vertical need a; columns: horizontal need b.
    static constexpr std::array<std::array<TaskScrollBarsShown, 3>, 3> kShown{{
        {{{true, true}, {true, true}, {true, false}}},
        {{{true, true}, {false, false}, {false, false}}},
        {{{false, true}, {false, false}, {false, false}}},
    }};
    return kShown[a - 1][b - 1];
}
