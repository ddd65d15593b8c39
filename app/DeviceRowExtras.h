// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/DeviceSightings.h"

class CStandardListCtrl;
class QContextMenuEvent;
class QHelpEvent;
class QMenu;
class QWidget;

// What a device row offers besides the list's columns and the dialog's buttons: a context menu (Log
// In, My Storage, Copy Address, Copy Host Name) and a tooltip with what the columns leave out
// (vendor, product, firmware version, identity, how it was found, when last heard). Both read
// the row's address (column 1) and look the device up in the registry and the sightings; the
// device texts are shown as plain text, never as markup.
class CDeviceRowExtras : public QObject {
    Q_OBJECT

public:
    // Watches list (and its viewport) for menu and tooltip requests; owned by list.
    static CDeviceRowExtras* Install(CStandardListCtrl& list);

    // The tooltip of one device, as rich text made only of escaped device texts.
    static QString TooltipText(const DeviceRecord& record,
                               const std::optional<DeviceSighting>& sighting);
    // The row's menu; its actions act on host and address of that row (owned by parent).
    static QMenu* BuildMenu(QWidget* parent, const QString& host, const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CDeviceRowExtras(CStandardListCtrl& list);
    // The row under a viewport position, or -1.
    int RowAt(const QPoint& position) const;
    // Each true when it answered the request (a row was there).
    bool ShowTooltip(const QHelpEvent& request);
    bool PopUpMenu(const QContextMenuEvent& request);
    // The menu of the first selected row, for a request from the keyboard.
    bool PopUpMenuAtSelection();
    void PopUpRowMenu(int row, const QPoint& globalPosition);

    CStandardListCtrl& m_list;
};

// The registry's record with that address, if it holds one.
std::optional<DeviceRecord> FindListedRecord(const QString& address);
