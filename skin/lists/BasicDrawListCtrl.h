// SPDX-License-Identifier: MIT
#pragma once

#include "skin/lists/BasicListCtrl.h"

class QPainter;

// A list that paints its whole client area itself (buffered, no background erase); the list
// only keeps the columns, items and selection. Its header lies over the top of the client area,
// as on a list view, so client coordinates start at the header's top edge.
class CBasicDrawListCtrl : public CBasicListCtrl {
    Q_OBJECT

public:
    explicit CBasicDrawListCtrl(QWidget* parent = nullptr);

    // The client area white, then DrawListItems.
    virtual void DrawList(QPainter& paintContext);
    // The rows; nothing here.
    virtual void DrawListItems(QPainter& paintContext);
    // After every size change of the client area: stores it in m_rcLastClient.
    virtual void OnSizeChanged(int cx, int cy);
    // Height of the header laid over the client area: the header's own (scaled) height here.
    virtual int HeaderBandHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
};
