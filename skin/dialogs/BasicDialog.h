// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "skin/dialogs/CaptionDrag.h"
#include "skin/frame/BasicLayoutFrame.h"
#include "skin/frame/BasicPropertyFrame.h"

class QPainter;

// A top-level dialog that takes its look and its controls from a layout: it applies the dialog
// part of its layout record to itself (title, picture, colours, text, size), fits its own child
// windows to their control records, paints itself buffered without background erase, colours the
// texts of its child windows from their records, and moves with the mouse when a caption is
// dragged (CCaptionDragEvent, from display controls in the drag band and from the dialog itself).
class CBasicDialog : public QDialog, public CBasicPropertyFrame, public CBasicLayoutFrame {
    Q_OBJECT

public:
    explicit CBasicDialog(Qt::WindowFlags flags = Qt::Dialog);
    ~CBasicDialog() override;

    // As in the frame, then size tracking is on.
    void LoadLayoutFile(const QString& fileName, int32_t dialogId,
                        const QString& variantName) override;
    void ApplyDialogLayout() override;
    // The frame's deletions, then the dialog's child windows fitted to their records.
    void CreateLayoutCtrls() override;

    // The whole client area into the back buffer: DialogBGColorValue here.
    virtual void DrawBackground(QPainter& paintContext);
    // After every size change: size tracking.
    virtual void OnSizeChanged(int cx, int cy);
    // A rounded-rectangle window outline with 5 x 5 corners.
    virtual void ApplyRoundRegion();
    // Runs once, before the dialog is first shown; the window exists then.
    virtual bool OnInitDialog();
    // Moves the window with the pressed mouse through the window system. False when the window
    // system cannot do it.
    virtual bool StartWindowDrag();

    // The control colour rule: a child with a control record gets that record's text colour; the
    // dialog itself gets DialogBGColorValue as its background brush when DialogBGColor is given.
    void OnCtlColor(QWidget* window);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTemplateCtrl(QWidget& window, const CtrlInfoRecord& record);

    bool m_bInitDone = false;
    CCaptionDrag m_captionDrag;
};
