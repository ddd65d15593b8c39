// SPDX-License-Identifier: MIT
#include "skin/dialogs/BasicDialog.h"

#include <QChildEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariant>
#include <QWindow>

#include "skin/dialogs/CaptionDrag.h"
#include "skin/frame/DialogItems.h"
#include "skin/frame/SkinPalette.h"

namespace {

constexpr qreal kRoundCornerRadius = 2.5;

// Window text of a child of any kind, always as plain text.
void SetWindowText(QWidget& window, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&window)) {
        label->setTextFormat(Qt::PlainText);
    }
    if (window.metaObject()->indexOfProperty("text") >= 0) {
        window.setProperty("text", text);
    } else {
        window.setWindowTitle(text);
    }
}

}  // namespace

CBasicDialog::CBasicDialog(Qt::WindowFlags flags) : QDialog(nullptr, flags) {
    SuppressBackgroundErase(*this);
    // Children inherit it, so the parts Qt draws look the same under any desktop theme.
    setPalette(SkinPalette());
}

CBasicDialog::~CBasicDialog() {
    // The controls go while the dialog is still whole, before Qt deletes the remaining children.
    DestroyLayoutFonts();
    DestroyLayoutCtrls();
}

void CBasicDialog::LoadLayoutFile(const QString& fileName, int32_t dialogId,
                                  const QString& variantName) {
    CBasicLayoutFrame::LoadLayoutFile(fileName, dialogId, variantName);
    m_bTrackSize = true;
}

void CBasicDialog::ApplyDialogLayout() {
    const DialogInfoRecord& record = m_dialogInfo;
    SetBgImage(record.DialogBGPath, 1, 0, 0);
    SetBgColor(record.DialogBGColorValue);
    m_nPaintMode = record.DlgPaintMode;
    SetTextFont(record.DialogFont, record.DialogFontSize);
    SetTextColor(record.DlgTextColorValue);
    SetText(record.DialogText, record.DlgTextOffSet.x, record.DlgTextOffSet.y);
    setWindowTitle(record.DialogText);
    OnCtlColor(this);

    // The window keeps its position and takes the layout's size; a non-zero x or y of the layout
    // adds to the size. It is not moved to where it is: before the first show that would state a
    // position of its own, and the window manager would no longer place it.
    const QPoint at = pos();
    LayoutRect& placed = m_dialogInfo.DialogPos;
    const int width = placed.right;
    const int height = placed.bottom;
    placed = LayoutRect{at.x(), at.y(), at.x() + width, at.y() + height};
    resize(width, height);
    update();
}

void CBasicDialog::CreateLayoutCtrls() {
    CBasicLayoutFrame::CreateLayoutCtrls();
    for (const auto& [ctrlId, record] : m_dialogInfo.Ctrls) {
        if (QWidget* window = GetDlgItem(this, ctrlId)) {
            FitTemplateCtrl(*window, record);
        }
    }
}

void CBasicDialog::FitTemplateCtrl(QWidget& window, const CtrlInfoRecord& record) {
    MoveCtrlWindow(window, record.CtrlPos);
    ShowCtrlWindow(window, record.CtrlShow);
    SetWindowText(window, record.CtrlText);
    window.setFont(*CreateLayoutFont(record.CtrlFont, record.CtrlFontSize));
    OnCtlColor(&window);
    window.update();
}

void CBasicDialog::DrawBackground(QPainter& paintContext) {
    paintContext.fillRect(rect(),
                          QColor::fromRgba(ArgbFromColorValue(m_dialogInfo.DialogBGColorValue)));
}

void CBasicDialog::OnSizeChanged(int /*cx*/, int /*cy*/) {
    TrackClientSize(rect());
}

void CBasicDialog::ApplyRoundRegion() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), kRoundCornerRadius,
                           kRoundCornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

bool CBasicDialog::OnInitDialog() {
    return true;
}

bool CBasicDialog::StartWindowDrag() {
    QWindow* window = windowHandle();
    return window != nullptr && window->startSystemMove();
}

void CBasicDialog::OnCtlColor(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QPalette palette = window->palette();
    if (window == this) {
        if (m_dialogInfo.DialogBGColor.isEmpty()) {
            return;
        }
        palette.setColor(QPalette::Window,
                         QColor::fromRgba(ArgbFromColorValue(m_dialogInfo.DialogBGColorValue)));
    } else {
        CtrlInfoRecord record;
        if (GetCtrlInfo(GetDlgCtrlID(window), record) != 0) {
            return;
        }
        const QColor text = QColor::fromRgba(ArgbFromColorValue(record.CtrlTextColorValue));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, text);
        }
    }
    window->setPalette(palette);
}

void CBasicDialog::setVisible(bool visible) {
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CBasicDialog::event(QEvent* event) {
    if (event->type() == CCaptionDragEvent::EventType()) {
        if (m_captionDrag.Follow(*static_cast<CCaptionDragEvent*>(event))) {
            StartWindowDrag();
        }
        return true;
    }
    if (event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            OnCtlColor(static_cast<QWidget*>(child));
        }
    }
    return QDialog::event(event);
}

void CBasicDialog::paintEvent(QPaintEvent* /*event*/) {
    PaintBuffered(*this, [this](QPainter& painter) { DrawBackground(painter); });
}

void CBasicDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    OnSizeChanged(width(), height());
}
