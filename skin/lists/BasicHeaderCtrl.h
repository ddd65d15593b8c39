// SPDX-License-Identifier: MIT
#pragma once

#include <QHeaderView>

#include "skin/frame/BasicPropertyFrame.h"

class QPainter;

// A list header that paints itself through its painting properties (buffered, no background
// erase) and whose height is its default height times m_fHeightScale; the default comes from the
// font of the list it belongs to (ListHeaderDefaultHeight).
class CBasicHeaderCtrl : public QHeaderView, public CBasicPropertyFrame {
    Q_OBJECT

public:
    explicit CBasicHeaderCtrl(QWidget* parent = nullptr);

    // Background layers of the painting properties, then DrawHeaderItems.
    virtual void DrawHeader(QPainter& paintContext);
    // The columns; nothing here.
    virtual void DrawHeaderItems(QPainter& paintContext);

    // The list lays its header out at this height.
    QSize sizeHint() const override;

    float m_fHeightScale = 1.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// defaultHeight times factor, truncated toward zero. The product is taken from the 32-bit factor
// in double precision, so 0.9 acts as 0.89999998: 20 gives 17, 21 gives 18, 19 gives 17.
int ScaledHeaderHeight(int defaultHeight, float factor);
