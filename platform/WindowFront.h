// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Brings a top-level window in front of the others without leaving it on top: raised (the
// keyboard focus is not moved), then, where an EWMH window manager runs, marked "above" and
// unmarked at once. A minimised window stays minimised.
void BringWindowToFront(QWidget* window);
