// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

#include "skin/dialogs/BasicNoneBorderDlg.h"

// Shared by the skin's widget tests: the application object, picture fixtures and pixel probes.

// The test program's application object, made on first use, with the layout fonts installed.
void EnsureTestApp();

// First member of a fixture that holds widgets: the application object exists before them.
struct CTestAppGuard {
    CTestAppGuard() { EnsureTestApp(); }
};

// Distinct colours for the slices of a fixture strip, slice i in colour kSliceColors[i].
extern const std::vector<QRgb> kSliceColors;

// A strip of `count` slices of sliceWidth x height, slice i in kSliceColors[i], saved as PNG.
QString WriteStrip(const QTemporaryDir& dir, const QString& name, int count, int sliceWidth,
                   int height);

// The widget as it paints itself now, opaque.
QImage Grab(QWidget& widget);

// Bounding box of the pixels that differ from `background`.
QRect InkBounds(const QImage& image, QRgb background);

// Copies the shipped pictures into folder, made when missing; false when it cannot be made.
bool CopyShippedPictures(const QString& folder);

// A borderless window whose controls the creation passes make from its layout file, painted
// and its controls' backgrounds captured as the main dialog does it.
class CCreatedLayoutWindow : public CBasicNoneBorderDlg {
public:
    void CreateLayoutCtrls() override;
    void DrawBackground(QPainter& paintContext) override;
};
