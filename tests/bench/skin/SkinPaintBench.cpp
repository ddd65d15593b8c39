// SPDX-License-Identifier: MIT
// One repaint of a skinned button in each state and of the whole dialog background, through the
// real paint path (offscreen platform, backing store, buffered painting).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWindow>

#include <memory>

#include "skin/buttons/StandardButton.h"
#include "skin/dialogs/BasicDialog.h"
#include "skin/frame/DialogItems.h"
#include "skin/frame/LayoutFonts.h"
#include "tests/support/BenchmarkMain.h"

namespace {

const QString kPictures = QStringLiteral(LUMISCA_SOURCE_DIR "/resources/pictures/");

// Repaints reach the screen only once the window is exposed.
void ShowExposed(QWidget& window) {
    window.show();
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed());
         ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!window.windowHandle()->isExposed()) {
        qFatal("the window never became exposed");
    }
}

// A dialog painted from its picture, as the main dialog paints itself, capturing what lies under
// its buttons.
class CPictureDialog : public CBasicDialog {
public:
    CPictureDialog() {
        SetBgImage(kPictures + "SearchDevice_BlackGround.png", 1, 0, 0);
        m_nPaintMode = PAINT_IMAGE;
        resize(328, 245);
    }

    void DrawBackground(QPainter& paintContext) override {
        PaintBackground(nullptr, this, paintContext);
        CaptureButtonBackgrounds(this, paintContext);
    }
};

// The Log In button of the shipped layout on the shipped dialog picture.
struct ButtonScene {
    CPictureDialog dialog;
    CStandardButton* button = new CStandardButton(&dialog);

    ButtonScene() {
        CreateCtrlWindow(*button, kCtrlStyleVisible, LayoutRect{18, 210, 97, 233}, &dialog, 2107);
        button->m_nPaintMode = PAINT_PARENT;
        button->SetBgImage(kPictures + "ButtonMax.png", 4, 0, 0);
        button->SetText(QStringLiteral("Log In"), 0, 6);
        button->SetTextFont(QStringLiteral("Tahoma"), 12);
        button->SetTextColor(0x00F7F5F4);
        ShowExposed(dialog);
        dialog.repaint();
    }
};

enum ButtonState { kNormal, kHover, kPressed, kDisabled };

void BM_ButtonRepaint(benchmark::State& state) {
    ButtonScene scene;
    CStandardButton& button = *scene.button;
    button.m_bMouseTracking = state.range(0) == kHover;
    button.setDown(state.range(0) == kPressed);
    button.setEnabled(state.range(0) != kDisabled);
    for (auto _ : state) {
        button.repaint();
    }
}
BENCHMARK(BM_ButtonRepaint)
    ->ArgName("normal_hover_pressed_disabled")
    ->Arg(kNormal)
    ->Arg(kHover)
    ->Arg(kPressed)
    ->Arg(kDisabled);

// The button's own share of a repaint: its drawing into a back buffer, without the window system.
void BM_ButtonDrawIntoBuffer(benchmark::State& state) {
    ButtonScene scene;
    QImage buffer(scene.button->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&buffer);
        scene.button->DrawButton(painter, scene.button->ItemState());
    }
}
BENCHMARK(BM_ButtonDrawIntoBuffer);

// The same button when it has no background piece yet and must ask the dialog to paint it.
void BM_ButtonRepaintWithoutCapture(benchmark::State& state) {
    ButtonScene scene;
    for (auto _ : state) {
        scene.button->m_bkCache = QImage();
        scene.button->repaint();
    }
}
BENCHMARK(BM_ButtonRepaintWithoutCapture);

void BM_DialogBackgroundRepaint(benchmark::State& state) {
    CPictureDialog dialog;
    ShowExposed(dialog);
    for (auto _ : state) {
        dialog.repaint();
    }
}
BENCHMARK(BM_DialogBackgroundRepaint);

void BM_DialogDrawIntoBuffer(benchmark::State& state) {
    ButtonScene scene;
    QImage buffer(scene.dialog.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&buffer);
        scene.dialog.DrawBackground(painter);
    }
}
BENCHMARK(BM_DialogDrawIntoBuffer);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstallLayoutFonts();
    benchmark::Initialize(&argc, argv);
    const int result = RunBenchmarksFailingOnError();
    benchmark::Shutdown();
    return result;
}
