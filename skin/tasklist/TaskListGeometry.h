// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Row, status and scroll-bar arithmetic of the task list, kept apart from the widget so that
// painting, hit testing and tests share one definition.

// Rows of equal height below a header band; the only selected row may be taller.
struct TaskRowMetrics {
    int nRowHeight = 30;
    int nSelRowHeight = 30;
    int nHeaderHeight = 20;
};

// Top and bottom (inclusive) of row `row` in client coordinates. `singleSel` is the only selected
// row or -1; `vpos` the vertical scroll position.
int TaskRowTop(int row, int singleSel, const TaskRowMetrics& metrics, int vpos);
int TaskRowBottom(int row, int singleSel, const TaskRowMetrics& metrics, int vpos);

// The row under client y, or -1 past the last row or more than a row height above the first.
// Points up to a row height above the first row still give row 0.
int TaskRowAt(int y, int itemCount, int singleSel, const TaskRowMetrics& metrics, int vpos);

// Index of the row band that holds client y, rounded down and not bounded by the rows there are
// (negative above the first row); for finding the rows to draw.
int TaskRowBandAt(int y, int singleSel, const TaskRowMetrics& metrics, int vpos);

// Height of all rows together.
int TaskContentHeight(int itemCount, int singleSel, const TaskRowMetrics& metrics);

// Slice of the status icon picture for a row, from its column 2, 14 and 16 texts; -1 for none.
int TaskStatusSlice(const QString& status, const QString& column14, const QString& column16);

struct TaskScrollBarsShown {
    bool bVertical = false;
    bool bHorizontal = false;
    bool operator==(const TaskScrollBarsShown&) const = default;
};

// Which of the two scroll bars a content of contentWidth x contentHeight needs in a client of
// clientWidth x clientHeight, given the bar sizes and the header band above the rows.
TaskScrollBarsShown TaskScrollBarsFor(int contentWidth, int contentHeight, int clientWidth,
                                      int clientHeight, int headerHeight, int vScrollWidth,
                                      int hScrollHeight);
