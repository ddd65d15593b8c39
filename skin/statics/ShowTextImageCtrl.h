// SPDX-License-Identifier: MIT
#pragma once

#include "skin/frame/BasicCtrl.h"

// One slice of its picture with its wrapped text over it (the list title, the waiting text).
class CShowTextImageCtrl : public CBasicCtrl {
    Q_OBJECT

public:
    using CBasicCtrl::CBasicCtrl;

    void DrawCtrl(QPainter& paintContext) override;
};
