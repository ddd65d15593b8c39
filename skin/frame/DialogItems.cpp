// SPDX-License-Identifier: MIT
#include "skin/frame/DialogItems.h"

#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

constexpr char kCtrlIdProperty[] = "lumiscaCtrlId";
constexpr char kCtrlStyleProperty[] = "lumiscaCtrlStyle";

std::vector<QWidget*> ChildWindows(const QWidget* dialog) {
    std::vector<QWidget*> windows;
    for (QObject* child : dialog->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            windows.push_back(static_cast<QWidget*>(child));
        }
    }
    return windows;
}

bool StartsGroup(const QWidget* window) {
    return (GetCtrlStyle(window) & kCtrlStyleGroup) != 0;
}

}  // namespace

void SetDlgCtrlID(QWidget& window, int32_t ctrlId) {
    window.setProperty(kCtrlIdProperty, ctrlId);
}

int32_t GetDlgCtrlID(const QWidget* window) {
    return window != nullptr ? window->property(kCtrlIdProperty).toInt() : 0;
}

uint32_t GetCtrlStyle(const QWidget* window) {
    return window != nullptr ? window->property(kCtrlStyleProperty).toUInt() : 0;
}

QWidget* GetDlgItem(const QWidget* dialog, int32_t ctrlId) {
    if (dialog == nullptr) {
        return nullptr;
    }
    for (QWidget* window : ChildWindows(dialog)) {
        if (GetDlgCtrlID(window) == ctrlId) {
            return window;
        }
    }
    return nullptr;
}

QWidget* GetNextDlgGroupItem(const QWidget* dialog, const QWidget* ctrl) {
    if (dialog == nullptr || ctrl == nullptr) {
        return nullptr;
    }
    const std::vector<QWidget*> windows = ChildWindows(dialog);
    const auto found = std::find(windows.begin(), windows.end(), ctrl);
    if (found == windows.end()) {
        return nullptr;
    }
    const size_t at = static_cast<size_t>(found - windows.begin());
    size_t first = at;
    while (first > 0 && !StartsGroup(windows[first])) {
        --first;
    }
    size_t end = first + 1;
    while (end < windows.size() && !StartsGroup(windows[end])) {
        ++end;
    }
    for (size_t step = 1; step < end - first; ++step) {
        QWidget* next = windows[first + (at - first + step) % (end - first)];
        if (next->isVisibleTo(dialog) && next->isEnabledTo(dialog)) {
            return next;
        }
    }
    return const_cast<QWidget*>(ctrl);
}

bool CreateCtrlWindow(QWidget& window, uint32_t style, const LayoutRect& rect, QWidget* parent,
                      int32_t ctrlId) {
    SetDlgCtrlID(window, ctrlId);
    window.setProperty(kCtrlStyleProperty, style);
    if (parent == nullptr) {
        return false;
    }
    window.setParent(parent);
    MoveCtrlWindow(window, rect);
    window.setEnabled((style & kCtrlStyleDisabled) == 0);
    window.setVisible((style & kCtrlStyleVisible) != 0);
    return true;
}

void MoveCtrlWindow(QWidget& window, const LayoutRect& rect) {
    window.setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    window.update();
}

void ShowCtrlWindow(QWidget& window, int32_t showCommand) {
    window.setVisible(showCommand != 0);
}
