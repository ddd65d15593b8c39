// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class CBasicListCtrl;

// What assistive tools are told of a report list: a table whose first children are the column
// titles, then for every row the row itself, named by all its texts ("HOST, ADDRESS, TYPE"),
// and its other cells; so a reader that lands on a row says the whole device. The children are
// numbered as Qt numbers a tree view's cells in its focus and selection events: the titles
// 0 to columns - 1, then (row + 1) * columns + column, where column 0 is the row.
QAccessibleInterface* CreateListAccessible(CBasicListCtrl* list);
