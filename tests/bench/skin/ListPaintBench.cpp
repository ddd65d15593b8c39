// SPDX-License-Identifier: MIT
// One repaint of the task list and of the device list, each holding many rows, through the real
// paint path (offscreen platform, backing store). Only the rows in sight are drawn, so the cost
// should not grow with the item count nor with the scroll position. Runs in skin_paint_bench.
#include <benchmark/benchmark.h>

#include <QTest>

#include "skin/lists/StandardListCtrl.h"
#include "skin/tasklist/ShowTaskListCtrl.h"

namespace {

void ShowExposed(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qFatal("the window never became exposed");
    }
}

// A task list of `rows` running tasks, long names cut with an ellipsis, a progress column.
void FillTasks(CShowTaskListCtrl& list, int rows) {
    for (int column = 0; column < 17; ++column) {
        list.InsertColumn(column, QStringLiteral("Column %1").arg(column), Qt::AlignLeft,
                          column < 7 ? 60 : 0);
    }
    for (int row = 0; row < rows; ++row) {
        list.InsertItem(row, QStringLiteral("task number %1 with a name too long to fit").arg(row));
        list.SetItemText(row, 2, row % 3 == 0 ? QStringLiteral("J") : QStringLiteral("R"));
        list.SetItemText(row, 5, QString::number(row % 100));
        list.SetItemText(row, 6, QStringLiteral("%1%").arg(row % 100));
    }
    list.SetTextFont(QStringLiteral("Tahoma"), 12);
}

void BM_TaskListRepaint(benchmark::State& state) {
    CShowTaskListCtrl list;
    list.resize(400, 300);
    FillTasks(list, static_cast<int>(state.range(0)));
    ShowExposed(list);
    list.UpdateScrollBars();
    // Half way down, so the rows in sight are found without walking those above.
    list.ScrollVertically(static_cast<int>(state.range(0)) * list.m_nRowHeight / 2);
    list.selectionModel()->select(list.model()->index(static_cast<int>(state.range(0)) / 2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (auto _ : state) {
        list.viewport()->repaint();
    }
}
BENCHMARK(BM_TaskListRepaint)->ArgName("items")->Arg(10)->Arg(1000)->Arg(10000);

void BM_TaskListWheel(benchmark::State& state) {
    CShowTaskListCtrl list;
    list.resize(400, 300);
    FillTasks(list, 1000);
    ShowExposed(list);
    list.UpdateScrollBars();
    int direction = -1;
    for (auto _ : state) {
        // Down to the end and back up again, one notch a step.
        if (list.m_vScroll.value() == list.m_vScroll.maximum() || list.m_vScroll.value() == 0) {
            direction = -direction;
        }
        list.ScrollVertically(direction * 120);
    }
}
BENCHMARK(BM_TaskListWheel);

void BM_StandardListRepaint(benchmark::State& state) {
    CStandardListCtrl list;
    list.m_nPaintMode = PAINT_BORDER;
    list.resize(308, 141);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    list.setFont(font);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    list.m_header.SetTextFont(QStringLiteral("Tahoma"), 12);
    list.m_header.m_fHeightScale = 0.9f;
    list.InsertColumn(0, QStringLiteral("Host Name"), Qt::AlignLeft, 96);
    list.InsertColumn(1, QStringLiteral("IP Address"), Qt::AlignCenter, 122);
    list.InsertColumn(2, QStringLiteral("Device Type"), Qt::AlignCenter, 88);
    const int rows = static_cast<int>(state.range(0));
    for (int row = 0; row < rows; ++row) {
        list.InsertItem(0, QString());
        list.SetItemText(0, 0, QStringLiteral("nas-%1").arg(row));
        list.SetItemText(0, 1, QStringLiteral("198.18.%1.%2").arg(row / 250).arg(row % 250 + 1));
        list.SetItemText(0, 2, QStringLiteral("HomeNas"));
    }
    ShowExposed(list);
    list.scrollToItem(list.topLevelItem(rows / 2));
    for (auto _ : state) {
        list.viewport()->repaint();
    }
}
BENCHMARK(BM_StandardListRepaint)->ArgName("rows")->Arg(10)->Arg(1000);

}  // namespace
