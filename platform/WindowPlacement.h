// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Before the first show of a top-level window: leaves its position to the window manager. Qt
// centres a dialog itself and states that centre as a position the user chose, which window
// managers obey; here the native window is made before any move and the dialog is marked as
// placed, so the window states no position at all (the manager places it, e.g. centred). On an
// X display without a window manager nobody would: there the window centres itself.
void LeavePlacementToWindowManager(QWidget* window);
