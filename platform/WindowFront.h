// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// Brings a top-level window in front of the others without leaving it on top, and gives it the
// keyboard focus: a minimised window is restored, raised and activated; where an EWMH window
// manager runs, it is marked "above" and unmarked at once and asks to be the active window as
// the user's request. On Wayland, where a client may not raise itself, the window asks to be
// activated with `activationToken` (a token the launcher gave the start that asked for this);
// without one the compositor decides.
void BringWindowToFront(QWidget* window, const QString& activationToken = {});
