// SPDX-License-Identifier: MIT
#include "app/SkinAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "app/ListAccessible.h"
#include "skin/dialogs/BasicDialog.h"
#include "skin/lists/BasicListCtrl.h"
#include "skin/statics/ShowImageCtrl.h"
#include "skin/statics/ShowTextCtrl.h"
#include "skin/statics/ShowTextImageCtrl.h"

namespace {

bool IsDecoration(const QObject* child) {
    return qobject_cast<const CShowImageCtrl*>(child) != nullptr;
}

// A skinned dialog whose children, for assistive tools, are its child windows less the pictures.
class CSkinDialogAccessible : public QAccessibleWidget {
public:
    explicit CSkinDialogAccessible(QWidget* dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Exposed().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Exposed();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Exposed().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> Exposed() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !IsDecoration(child)) {
                children.append(child);
            }
        }
        return children;
    }
};

QAccessibleInterface* SkinAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* dialog = qobject_cast<CBasicDialog*>(object)) {
        return new CSkinDialogAccessible(dialog);
    }
    if (auto* text = qobject_cast<CShowTextCtrl*>(object)) {
        return new QAccessibleWidget(text, QAccessible::StaticText);
    }
    if (auto* text = qobject_cast<CShowTextImageCtrl*>(object)) {
        return new QAccessibleWidget(text, QAccessible::StaticText);
    }
    if (auto* list = qobject_cast<CBasicListCtrl*>(object)) {
        return CreateListAccessible(list);
    }
    return nullptr;
}

}  // namespace

void InstallSkinAccessibility() {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(SkinAccessibleFactory);
}
