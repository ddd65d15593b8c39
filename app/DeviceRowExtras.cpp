// SPDX-License-Identifier: MIT
#include "app/DeviceRowExtras.h"

#include <chrono>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "app/DeviceActions.h"
#include "app/ShownText.h"
#include "discovery/devices/DeviceRegistry.h"
#include "platform/LocalText.h"
#include "platform/ShareMatch.h"
#include "skin/lists/StandardListCtrl.h"

namespace {

constexpr int kHostColumn = 0;
constexpr int kAddressColumn = 1;

QString Line(const QString& label, const QString& value) {
    return label.toHtmlEscaped() + ": " + value.toHtmlEscaped();
}

QString LastHeard(SightingClock::time_point when) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch());
    return QDateTime::fromSecsSinceEpoch(seconds.count())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Joined(const std::vector<std::string>& sources) {
    QStringList names;
    for (const std::string& source : sources) {
        names << QString::fromStdString(source);
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

CDeviceRowExtras* CDeviceRowExtras::Install(CStandardListCtrl& list) {
    return new CDeviceRowExtras(list);
}

CDeviceRowExtras::CDeviceRowExtras(CStandardListCtrl& list) : QObject(&list), m_list(list) {
    list.viewport()->installEventFilter(this);
    // A menu asked for from the keyboard goes to the list itself.
    list.installEventFilter(this);
}

int CDeviceRowExtras::RowAt(const QPoint& position) const {
    const QTreeWidgetItem* item = m_list.itemAt(position);
    return item == nullptr ? -1 : m_list.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

bool CDeviceRowExtras::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the viewport's last events come while the list is being destroyed, when
    // the list must not be asked for anything.
    if (event->type() == QEvent::ToolTip && watched == m_list.viewport()) {
        return ShowTooltip(*static_cast<QHelpEvent*>(event));
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        const bool fromKeyboard = request->reason() == QContextMenuEvent::Keyboard;
        if (watched == (fromKeyboard ? static_cast<QObject*>(&m_list) : m_list.viewport())) {
            return fromKeyboard ? PopUpMenuAtSelection() : PopUpMenu(*request);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CDeviceRowExtras::ShowTooltip(const QHelpEvent& request) {
    const int row = RowAt(request.pos());
    if (row < 0) {
        return false;
    }
    const QString address = m_list.GetItemText(row, kAddressColumn);
    const std::optional<DeviceRecord> record = FindListedRecord(address);
    if (record) {
        const auto sighting =
            CDeviceSightings::GetInstance().Find(WideToLocal(address).toStdString());
        QToolTip::showText(request.globalPos(), TooltipText(*record, sighting), m_list.viewport());
    } else {
        QToolTip::hideText();
    }
    return true;
}

bool CDeviceRowExtras::PopUpMenu(const QContextMenuEvent& request) {
    const int row = RowAt(request.pos());
    if (row < 0) {
        return false;
    }
    PopUpRowMenu(row, request.globalPos());
    return true;
}

bool CDeviceRowExtras::PopUpMenuAtSelection() {
    const int row = m_list.GetNextSelectedItem(-1);
    if (row < 0) {
        return false;
    }
    // Below the start of the row, where the eye already is.
    const QRect cell = m_list.visualItemRect(m_list.topLevelItem(row));
    PopUpRowMenu(row, m_list.viewport()->mapToGlobal(cell.bottomLeft()));
    return true;
}

void CDeviceRowExtras::PopUpRowMenu(int row, const QPoint& globalPosition) {
    QMenu* menu = BuildMenu(&m_list, m_list.GetItemText(row, kHostColumn),
                            m_list.GetItemText(row, kAddressColumn));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

QString CDeviceRowExtras::TooltipText(const DeviceRecord& record,
                                      const std::optional<DeviceSighting>& sighting) {
    QStringList lines;
    // The list shows the record's 31 bytes; the whole name as the device sent it goes here.
    if (sighting && !sighting->hostName.empty()) {
        lines << Line(tr("Host name"), ShownRecordText(sighting->hostName.c_str()));
    }
    lines << QStringList{
        Line(tr("Vendor"), ShownRecordText(record.szVendor)),
        Line(tr("Product"), ShownRecordText(record.szProduct)),
        Line(tr("Firmware version"), ShownRecordText(record.szOsVersion)),
        Line(tr("Identity"), ShownRecordText(record.szId)),
    };
    if (sighting && !sighting->heardBy.empty()) {
        lines << Line(tr("Found by"), Joined(SourceNames(*sighting)));
        lines << Line(tr("Last seen"), LastHeard(sighting->lastHeard));
    }
    // Rich text on purpose (for the line breaks): every piece above is escaped.
    return QStringLiteral("<qt>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

QMenu* CDeviceRowExtras::BuildMenu(QWidget* parent, const QString& host, const QString& address) {
    auto* menu = new QMenu(parent);
    const bool usable = IsPlainHostText(address);
    QAction* logIn = menu->addAction(tr("Log In"), [address] { OpenDeviceWebPage(address); });
    QAction* storage = menu->addAction(tr("My Storage"), [address] { OpenDeviceStorage(address); });
    logIn->setEnabled(usable);
    storage->setEnabled(usable);
    menu->addSeparator();
    // What the list shows, never a control or bidirectional character of the device's.
    const QString shownAddress = ShownText(address);
    const QString shownHost = ShownText(host);
    menu->addAction(tr("Copy Address"),
                    [shownAddress] { QGuiApplication::clipboard()->setText(shownAddress); });
    menu->addAction(tr("Copy Host Name"),
                    [shownHost] { QGuiApplication::clipboard()->setText(shownHost); });
    return menu;
}

std::optional<DeviceRecord> FindListedRecord(const QString& address) {
    for (const DeviceRecord& record : CDeviceRegistry::GetInstance().Snapshot()) {
        if (ShownRecordText(record.szIP) == address) {
            return record;
        }
    }
    return std::nullopt;
}
