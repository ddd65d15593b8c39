// SPDX-License-Identifier: MIT
#include "skin/frame/BasicLayoutFrame.h"

#include "layout/LayoutFileReader.h"
#include "platform/BaseFolder.h"
#include "skin/buttons/BasicButton.h"
#include "skin/frame/BasicCtrl.h"
#include "skin/frame/LayoutFonts.h"

namespace {

// The face name field of a logical font holds 31 characters and its terminator.
constexpr qsizetype kMaxFaceLength = 31;

// Deletes in ascending CtrlID order, as the controls were made.
template <class T>
void DestroyInOrder(CtrlTable<T>& table) {
    while (!table.empty()) {
        table.erase(table.begin());
    }
}

template <class T>
T* FindIn(const CtrlTable<T>& table, int32_t ctrlId) {
    const auto found = table.find(ctrlId);
    return found != table.end() ? found->second.get() : nullptr;
}

template <class T>
void CaptureAll(const CtrlTable<T>& table, QWidget* parentWindow, QPainter& paintContext) {
    for (const auto& [ctrlId, ctrl] : table) {
        ctrl->CaptureBackground(paintContext, ctrl.get(), parentWindow);
    }
}

}  // namespace

CBasicLayoutFrame::CBasicLayoutFrame() = default;

CBasicLayoutFrame::~CBasicLayoutFrame() {
    DestroyLayoutFonts();
    DestroyLayoutCtrls();
}

void CBasicLayoutFrame::LoadLayoutFile(const QString& fileName, int32_t dialogId,
                                       const QString& variantName) {
    InitLayout(GetBaseFolderFile(fileName), dialogId, variantName);
}

void CBasicLayoutFrame::InitLayout(const QString& path, int32_t dialogId,
                                   const QString& variantName) {
    LoadLayout(path, dialogId, variantName);
    BuildLayout();
}

void CBasicLayoutFrame::LoadLayout(const QString& path, int32_t dialogId,
                                   const QString& variantName) {
    // A missing or unreadable file leaves a cleared record: the window gets no layout.
    ReadLayoutFile(m_dialogInfo, path, dialogId, variantName);
}

void CBasicLayoutFrame::BuildLayout() {
    ApplyDialogLayout();
    CreateLayoutCtrls();
}

void CBasicLayoutFrame::ApplyDialogLayout() {}

void CBasicLayoutFrame::CreateLayoutCtrls() {
    DestroyLayoutFonts();
    DestroyLayoutCtrls();
}

void CBasicLayoutFrame::BindLayoutCtrls() {}

bool CBasicLayoutFrame::IsLayoutReady() {
    return true;
}

QFont* CBasicLayoutFrame::CreateLayoutFont(const QString& faceName, int32_t size) {
    auto font = std::make_unique<QFont>(faceName.left(kMaxFaceLength));
    if (size > 0) {
        font->setPixelSize(size);
    }
    ApplyLayoutFontRendering(*font);
    m_layoutFonts.push_back(std::move(font));
    return m_layoutFonts.back().get();
}

QString CBasicLayoutFrame::GetLayoutString(const QString& key) const {
    const auto found = m_dialogInfo.Strings.find(key);
    return found != m_dialogInfo.Strings.end() ? found->second : QString();
}

int32_t CBasicLayoutFrame::GetCtrlInfo(int32_t ctrlId, CtrlInfoRecord& record) const {
    const auto found = m_dialogInfo.Ctrls.find(ctrlId);
    if (found == m_dialogInfo.Ctrls.end()) {
        return 1;
    }
    record = found->second;
    return 0;
}

CBasicButton* CBasicLayoutFrame::FindButtonCtrl(int32_t ctrlId) const {
    return FindIn(m_buttonCtrls, ctrlId);
}

CBasicCtrl* CBasicLayoutFrame::FindStaticCtrl(int32_t ctrlId) const {
    return FindIn(m_staticCtrls, ctrlId);
}

CBasicListCtrl* CBasicLayoutFrame::FindListCtrl(int32_t ctrlId) const {
    return FindIn(m_listCtrls, ctrlId);
}

void CBasicLayoutFrame::DestroyLayoutFonts() {
    m_layoutFonts.clear();
}

void CBasicLayoutFrame::DestroyLayoutCtrls() {
    DestroyInOrder(m_buttonCtrls);
    DestroyInOrder(m_staticCtrls);
    DestroyInOrder(m_listCtrls);
}

void CBasicLayoutFrame::CaptureButtonBackgrounds(QWidget* parentWindow, QPainter& paintContext) {
    CaptureAll(m_buttonCtrls, parentWindow, paintContext);
}

void CBasicLayoutFrame::CaptureStaticBackgrounds(QWidget* parentWindow, QPainter& paintContext) {
    CaptureAll(m_staticCtrls, parentWindow, paintContext);
}
