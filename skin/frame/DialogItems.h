// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <cstdint>

#include "layout/LayoutValues.h"

// What a dialog keeps per child window on the original platform, and the dialog operations on
// its children: the control identifier and the style bits a child was created with, lookup by
// identifier, the dialog groups of consecutive children, creation, moving and showing.

// Style bits of a child window that have a meaning here.
inline constexpr uint32_t kCtrlStyleVisible = 0x10000000;
inline constexpr uint32_t kCtrlStyleDisabled = 0x08000000;
inline constexpr uint32_t kCtrlStyleGroup = 0x00020000;

void SetDlgCtrlID(QWidget& window, int32_t ctrlId);
// 0 for a window that has none.
int32_t GetDlgCtrlID(const QWidget* window);
uint32_t GetCtrlStyle(const QWidget* window);

// The direct child of `dialog` with identifier ctrlId, or none.
QWidget* GetDlgItem(const QWidget* dialog, int32_t ctrlId);

// The next child after `ctrl` in its dialog group (the run of consecutive children that begins at
// a child with kCtrlStyleGroup), wrapping at the end of the group, skipping hidden and disabled
// children; `ctrl` itself when no other qualifies, none when `ctrl` is not a child of `dialog`.
QWidget* GetNextDlgGroupItem(const QWidget* dialog, const QWidget* ctrl);

// Makes `window` a child of `parent` with identifier, style bits and rectangle (parent client
// coordinates); visible and enabled as the style says. False without a parent.
bool CreateCtrlWindow(QWidget& window, uint32_t style, const LayoutRect& rect, QWidget* parent,
                      int32_t ctrlId);

// x = left, y = top, width = right - left, height = bottom - top, repainted.
void MoveCtrlWindow(QWidget& window, const LayoutRect& rect);

// Show command of the layout: 0 hides the window, any other value shows it.
void ShowCtrlWindow(QWidget& window, int32_t showCommand);
