// SPDX-License-Identifier: MIT
// The creation passes of the layout frame: one per control class name, each turning the control
// records of that class into live controls stored in their family's table.
#include "skin/creation/LayoutCreationPasses.h"

#include <QString>

#include <array>
#include <memory>
#include <type_traits>

#include "skin/buttons/CheckBoxButton.h"
#include "skin/buttons/DriftButton.h"
#include "skin/buttons/RadioBoxButton.h"
#include "skin/buttons/StandardButton.h"
#include "skin/frame/BasicLayoutFrame.h"
#include "skin/frame/DialogItems.h"
#include "skin/lists/StandardListCtrl.h"
#include "skin/statics/ShowImageCtrl.h"
#include "skin/statics/ShowTextCtrl.h"
#include "skin/statics/ShowTextImageCtrl.h"
#include "skin/tasklist/ShowTaskListCtrl.h"

namespace {

// What a pass hands over besides the colours and the paint mode, in this order.
enum Step : unsigned {
    kBgImage = 0x1,         // SetBgImage(CtrlBGPath, CtrlBGStatusCount, 0, 0)
    kText = 0x2,            // SetText(CtrlText, CtrlTextOffSet)
    kTextFont = 0x4,        // SetTextFont(CtrlFont, CtrlFontSize)
    kTextColor = 0x8,       // m_textColor from CtrlTextColorValue
    kToolTip = 0x10,        // CreateToolTip(CtrlDiscrip)
    kListFont = 0x20,       // a frame font of CtrlFont, CtrlFontSize as the list's font
    kListTextColor = 0x40,  // CtrlTextColorValue as the row text colour
};

constexpr unsigned kButtonSteps = kBgImage | kText | kTextFont | kTextColor;

template <class Base>
using Factory = std::unique_ptr<Base> (*)();

template <class Base, class Ctrl>
std::unique_ptr<Base> Make() {
    return std::make_unique<Ctrl>();
}

struct Pass {
    const char16_t* className;
    unsigned steps;
    Factory<CBasicButton> makeButton;
    Factory<CBasicCtrl> makeStatic;
    Factory<CBasicListCtrl> makeList;
};

// The nine passes, in the order RunCreationPasses runs them.
constexpr std::array<Pass, 9> kPasses{{
    {u"StandardButton", kButtonSteps, Make<CBasicButton, CStandardButton>, nullptr, nullptr},
    {u"RadioBoxButton", kButtonSteps, Make<CBasicButton, CRadioBoxButton>, nullptr, nullptr},
    {u"CheckBoxButton", kButtonSteps, Make<CBasicButton, CCheckBoxButton>, nullptr, nullptr},
    {u"DriftButton", kButtonSteps | kToolTip, Make<CBasicButton, CDriftButton>, nullptr, nullptr},
    {u"ShowTextCtrl", kText | kTextFont | kTextColor, nullptr, Make<CBasicCtrl, CShowTextCtrl>,
     nullptr},
    {u"ShowImageCtrl", kBgImage, nullptr, Make<CBasicCtrl, CShowImageCtrl>, nullptr},
    {u"ShowTextImageCtrl", kButtonSteps, nullptr, Make<CBasicCtrl, CShowTextImageCtrl>, nullptr},
    {u"StandardListCtrl", kListFont | kListTextColor, nullptr, nullptr,
     Make<CBasicListCtrl, CStandardListCtrl>},
    {u"ShowTaskListCtrl", kBgImage, nullptr, nullptr, Make<CBasicListCtrl, CShowTaskListCtrl>},
}};

const Pass* FindPass(const QString& className) {
    for (const Pass& pass : kPasses) {
        if (className == QStringView(pass.className)) {
            return &pass;
        }
    }
    return nullptr;
}

bool CreateWindowOf(CBasicListCtrl& list, const CtrlInfoRecord& record, QWidget* parent) {
    return list.CreateListWindow(record.CtrlStyle, record.CtrlPos, parent, record.CtrlID);
}

bool CreateWindowOf(QWidget& window, const CtrlInfoRecord& record, QWidget* parent) {
    return CreateCtrlWindow(window, record.CtrlStyle, record.CtrlPos, parent, record.CtrlID);
}

// Steps 1 to 6 of a pass for one record: the object's painting values, its window, the steps of
// its class, its place and its show state.
template <class Ctrl>
std::unique_ptr<Ctrl> BuildCtrl(std::unique_ptr<Ctrl> ctrl, unsigned steps,
                                const CtrlInfoRecord& record, QWidget* parent,
                                CBasicLayoutFrame& frame) {
    ctrl->m_bgColor = CBasicPropertyFrame::ArgbFromColorValue(record.CtrlBGColorValue);
    ctrl->m_borderColor = CBasicPropertyFrame::ArgbFromColorValue(record.CtrlBorderColorValue);
    ctrl->m_nPaintMode = record.CtrlPaintMode;
    const bool created = CreateWindowOf(*ctrl, record, parent);
    if ((steps & kBgImage) != 0) {
        ctrl->SetBgImage(record.CtrlBGPath, record.CtrlBGStatusCount, 0, 0);
    }
    if ((steps & kText) != 0) {
        ctrl->SetText(record.CtrlText, record.CtrlTextOffSet.x, record.CtrlTextOffSet.y);
    }
    if ((steps & kTextFont) != 0) {
        ctrl->SetTextFont(record.CtrlFont, record.CtrlFontSize);
    }
    if ((steps & kTextColor) != 0) {
        ctrl->m_textColor = CBasicPropertyFrame::ArgbFromColorValue(record.CtrlTextColorValue);
    }
    if ((steps & kToolTip) != 0) {
        ctrl->CreateToolTip(ctrl.get(), record.CtrlDiscrip);
    }
    if constexpr (std::is_same_v<Ctrl, CBasicListCtrl>) {
        if ((steps & kListFont) != 0) {
            ctrl->setFont(*frame.CreateLayoutFont(record.CtrlFont, record.CtrlFontSize));
        }
        if ((steps & kListTextColor) != 0) {
            ctrl->SetItemTextColor(record.CtrlTextColorValue);
        }
    }
    // Assistive tools read what the user sees, in the layout's language. The layout's
    // descriptions are its authors' notes in English ("Device List Show"), not for the user.
    ctrl->setAccessibleName(record.CtrlText);
    // A control without its window stays a hidden object, not a window of its own.
    if (created) {
        MoveCtrlWindow(*ctrl, record.CtrlPos);
        ShowCtrlWindow(*ctrl, record.CtrlShow);
    }
    return ctrl;
}

}  // namespace

void CBasicLayoutFrame::CreateCtrlsOfClass(QWidget* parentWindow, const QString& className) {
    const Pass* pass = FindPass(className);
    if (pass == nullptr) {
        return;
    }
    for (const auto& [ctrlId, record] : m_dialogInfo.Ctrls) {
        if (record.CtrlClass != className) {
            continue;
        }
        if (pass->makeButton != nullptr) {
            StoreCtrl(m_buttonCtrls, ctrlId,
                      BuildCtrl(pass->makeButton(), pass->steps, record, parentWindow, *this));
        } else if (pass->makeStatic != nullptr) {
            StoreCtrl(m_staticCtrls, ctrlId,
                      BuildCtrl(pass->makeStatic(), pass->steps, record, parentWindow, *this));
        } else {
            StoreCtrl(m_listCtrls, ctrlId,
                      BuildCtrl(pass->makeList(), pass->steps, record, parentWindow, *this));
        }
    }
}

void RunCreationPasses(CBasicLayoutFrame& frame, QWidget* parentWindow) {
    for (const Pass& pass : kPasses) {
        frame.CreateCtrlsOfClass(parentWindow, QString::fromUtf16(pass.className));
    }
}
