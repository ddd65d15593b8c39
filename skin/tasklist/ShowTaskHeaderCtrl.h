// SPDX-License-Identifier: MIT
#pragma once

#include "skin/lists/StandardHeaderCtrl.h"

// The task list's header: a vertical gradient instead of the picture, then the titles and
// dividers of the standard header, its dividers one pixel above the top. Follows the task list's
// own horizontal scrolling through m_nScrollOffset.
class CShowTaskHeaderCtrl : public CStandardHeaderCtrl {
    Q_OBJECT

public:
    using CStandardHeaderCtrl::CStandardHeaderCtrl;

    void DrawHeaderItems(QPainter& paintContext) override;
};
