// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "layout/CtrlInfoRecord.h"
#include "layout/DialogInfoRecord.h"

class CBasicButton;
class CBasicCtrl;
class CBasicListCtrl;
class QPainter;
class QWidget;

// A table of controls by ascending CtrlID that owns them. The deleter is given when a control is
// stored, where its class is complete, so the frame's own code needs only the declarations.
template <class T>
using CtrlTable = std::map<int32_t, std::unique_ptr<T, void (*)(T*)>>;

// The part of a skinned window that knows its layout: it loads the window's DialogInfoRecord,
// drives the building of the window and its controls from it through the virtual build sequence
// below, owns the controls and fonts it makes, and answers lookups by key and identifier.
class CBasicLayoutFrame {
public:
    CBasicLayoutFrame();
    virtual ~CBasicLayoutFrame();

    CBasicLayoutFrame(const CBasicLayoutFrame&) = delete;
    CBasicLayoutFrame& operator=(const CBasicLayoutFrame&) = delete;

    // fileName is relative to the base folder ("\KavemSearchTools\WndLayoutInfo.xml"); an empty
    // base folder gives an empty path, so the window is built without controls.
    virtual void LoadLayoutFile(const QString& fileName, int32_t dialogId,
                                const QString& variantName);
    // LoadLayout, then BuildLayout: building follows also when the file could not be read.
    virtual void InitLayout(const QString& path, int32_t dialogId, const QString& variantName);
    virtual void LoadLayout(const QString& path, int32_t dialogId, const QString& variantName);
    // ApplyDialogLayout, then CreateLayoutCtrls.
    virtual void BuildLayout();
    virtual void ApplyDialogLayout();
    // Deletes the fonts and controls of an earlier build; overrides then make the new ones.
    virtual void CreateLayoutCtrls();
    virtual void BindLayoutCtrls();
    virtual bool IsLayoutReady();

    // A new font owned by the frame: face cut to 31 characters, height `size` in pixels.
    QFont* CreateLayoutFont(const QString& faceName, int32_t size);
    // The layout string under key (exact match), or empty text.
    QString GetLayoutString(const QString& key) const;
    // 0 and a copy in `record` when the layout has the control, else 1 and `record` untouched.
    int32_t GetCtrlInfo(int32_t ctrlId, CtrlInfoRecord& record) const;

    CBasicButton* FindButtonCtrl(int32_t ctrlId) const;
    CBasicCtrl* FindStaticCtrl(int32_t ctrlId) const;
    CBasicListCtrl* FindListCtrl(int32_t ctrlId) const;

    void DestroyLayoutFonts();
    // Buttons, then static controls, then lists, each in ascending CtrlID; their windows go too.
    void DestroyLayoutCtrls();

    // Each button (static control) keeps the piece of the parent's freshly painted buffer that
    // lies under it; `paintContext` paints the parent's back buffer.
    void CaptureButtonBackgrounds(QWidget* parentWindow, QPainter& paintContext);
    void CaptureStaticBackgrounds(QWidget* parentWindow, QPainter& paintContext);

    // The creation pass for one CtrlClass: makes the controls of that class from their records as
    // children of parentWindow and stores them in their table (LayoutCreationPasses.cpp).
    void CreateCtrlsOfClass(QWidget* parentWindow, const QString& className);

protected:
    // Stores ctrl under ctrlId; an id already present keeps its first control and the new one is
    // deleted. Instantiate where T is complete.
    template <class T>
    static bool StoreCtrl(CtrlTable<T>& table, int32_t ctrlId, std::unique_ptr<T> ctrl) {
        if (table.count(ctrlId) != 0) {
            return false;
        }
        table.emplace(ctrlId,
                      typename CtrlTable<T>::mapped_type(ctrl.release(), [](T* p) { delete p; }));
        return true;
    }

    DialogInfoRecord m_dialogInfo;
    std::vector<std::unique_ptr<QFont>> m_layoutFonts;
    CtrlTable<CBasicButton> m_buttonCtrls;
    CtrlTable<CBasicCtrl> m_staticCtrls;
    CtrlTable<CBasicListCtrl> m_listCtrls;
};
