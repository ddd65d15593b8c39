// SPDX-License-Identifier: MIT
#pragma once

#include "skin/lists/BasicListCtrl.h"
#include "skin/lists/StandardHeaderCtrl.h"

// The report list of the main dialog (the device list): rows drawn by the list itself in the row
// font and row text colour, under a CStandardHeaderCtrl that replaces the list's own header.
class CStandardListCtrl : public CBasicListCtrl {
    Q_OBJECT

public:
    explicit CStandardListCtrl(QWidget* parent = nullptr);
    ~CStandardListCtrl() override;

    void SetHeaderFont(const QString& faceName, int size);
    // The header's title colour from an "r,g,b" text; any other text leaves it as it was.
    void SetHeaderTextColor(const QString& text);

    CStandardHeaderCtrl m_header;
};
