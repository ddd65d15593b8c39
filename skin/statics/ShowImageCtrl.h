// SPDX-License-Identifier: MIT
#pragma once

#include "skin/frame/BasicCtrl.h"

// One slice of its picture over its background (the logo).
class CShowImageCtrl : public CBasicCtrl {
    Q_OBJECT

public:
    using CBasicCtrl::CBasicCtrl;

    void DrawCtrl(QPainter& paintContext) override;
};
