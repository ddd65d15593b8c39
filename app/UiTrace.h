// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>

// A testing and support hook: with LUMISCA_UI_TRACE=PATH set, the main dialog appends one JSON
// line to PATH for each change of what it shows (controls by their layout identifiers, their
// state, the waiting text and the rows), so that a test or a support person can follow what
// the user saw. Off when unset or empty; the program never reads the file.
class CUiTrace {
public:
    static bool IsOn();
    // `event` names what changed; `state` is what the window shows afterwards.
    static void Write(const char* event, QJsonObject state);
};
