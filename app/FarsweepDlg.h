// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QIcon>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "discovery/SearchStatus.h"
#include "skin/dialogs/BasicNoneBorderDlg.h"

struct DeviceRecord;
class CBasicButton;
class QKeyEvent;
class CBasicCtrl;
class CStandardListCtrl;

// States of the controls, applied by SetUiState.
enum UiState : int {
    UI_INITIAL = 0,
    UI_SEARCHING = 1,
    UI_SEARCH_DONE = 2,
    UI_SELECTED = 3,
    UI_UNSELECTED = 4,
};

// The search countdown: a tick a second, ten ticks after each Refresh.
inline constexpr int WAIT_TIMER_ID = 1;
inline constexpr int kWaitTimerPeriodMs = 1000;
inline constexpr int32_t kWaitTicks = 10;

// The waiting text: "message 10s...", or "message10" in Japanese.
QString WaitCountdownText(const QString& message, int32_t seconds, int languageIndex);

// The program's only window: the device list of the registry, the ten-second search countdown
// after each Refresh, and the close, Log In, Refresh and My Storage buttons. Built from dialog
// 201, variant "Standard", of the working folder's layout.
class CFarsweepDlg : public CBasicNoneBorderDlg {
    Q_OBJECT

public:
    // sendSearch sends one search through every worker (the coordinator's SendSearchMessage);
    // searchProblems says which searches could not go out (the coordinator's, by default).
    explicit CFarsweepDlg(std::function<void()> sendSearch = {},
                          std::function<std::vector<SearchProblem>()> searchProblems = {});
    ~CFarsweepDlg() override;

    void SetUiState(int state);
    void InitDeviceListColumns();
    void RebuildDeviceList();
    void UpdateDeviceList();
    void ShowWaitCountdown(int32_t seconds);
    void SetWaitText(const QString& text);
    // After the countdown, in the waiting text's place: what the search found and what kept a
    // search from going out, the whole of it in the tooltip.
    void ShowSearchSummary();
    // First selected row, or -1 when none is or the layout is not ready.
    int GetSelectedRow();
    // The address text of the selected row, or empty text.
    QString GetSelectedAddress();

    void OnRefresh();
    // A tick of timer `timerId`; WAIT_TIMER_ID is the countdown.
    void OnTimer(int timerId);
    bool IsWaitTimerActive() const { return m_waitTimer.isActive(); }
    void OnCloseButton();
    void OnLogIn();
    void OnMyStorage();
    void OnDeviceListClick();
    void OnDeviceListDblClick();
    // A key pressed while the list has the focus; true when it was handled here.
    bool OnDeviceListKey(QKeyEvent* key);
    // A second copy started: come in front of the other windows without staying on top.
    // `activationToken`: the launcher's token of that start, empty when it had none.
    void OnActivateInstance(const QString& activationToken = {});

    void CreateLayoutCtrls() override;
    void BindLayoutCtrls() override;
    bool IsLayoutReady() override;

    int32_t m_nWaitTick = 1;

protected:
    bool OnInitDialog() override;
    void DrawBackground(QPainter& paintContext) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCommand(unsigned message, int ctrlId);
    void SetTabOrder();
    void WidenCloseButton();
    void InsertDeviceRow(const DeviceRecord& record);
    void Trace(const char* event);
    QJsonObject TraceState();

    std::function<void()> m_sendSearch;
    std::function<std::vector<SearchProblem>()> m_searchProblems;
    QIcon m_hIcon;
    QBasicTimer m_waitTimer;
    bool m_bPainted = false;
    bool m_bListTakesKey = false;
    CStandardListCtrl* m_pDeviceList = nullptr;
    CBasicCtrl* m_pWaitText = nullptr;
    CBasicButton* m_pCloseButton = nullptr;
    CBasicButton* m_pLogInButton = nullptr;
    CBasicButton* m_pRefreshButton = nullptr;
    CBasicButton* m_pStorageButton = nullptr;
};
