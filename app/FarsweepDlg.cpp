// SPDX-License-Identifier: MIT
#include "app/FarsweepDlg.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimerEvent>
#include <QTreeWidget>

#include "app/DeviceActions.h"
#include "app/DeviceRowExtras.h"
#include "app/InstanceName.h"
#include "app/SearchSummary.h"
#include "app/ShownText.h"
#include "app/SkinAccessibility.h"
#include "app/UiTrace.h"
#include "app/WorkingFolder.h"
#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "layout/AttributeParsers.h"
#include "platform/BaseFolder.h"
#include "platform/Language.h"
#include "platform/ShareMatch.h"
#include "platform/WindowFront.h"
#include "platform/WindowPlacement.h"
#include "platform/system/Ipv4Text.h"
#include "skin/buttons/BasicButton.h"
#include "skin/creation/LayoutCreationPasses.h"
#include "skin/dialogs/CaptionDrag.h"
#include "skin/frame/BasicCtrl.h"
#include "skin/frame/DialogItems.h"
#include "skin/lists/StandardListCtrl.h"

namespace {

constexpr int32_t kDialogId = 201;
constexpr char16_t kLayoutVariant[] = u"Standard";

constexpr int32_t kCloseButtonId = 2103;
constexpr int32_t kDeviceListId = 2105;
constexpr int32_t kWaitTextId = 2106;
constexpr int32_t kLogInButtonId = 2107;
constexpr int32_t kRefreshButtonId = 2108;
constexpr int32_t kStorageButtonId = 2109;

struct DeviceColumn {
    const char16_t* titleKey;
    Qt::Alignment alignment;
    int width;
};
constexpr DeviceColumn kDeviceColumns[] = {
    {u"SEARCH_DEVICE_LIST_ITEM_NAME", Qt::AlignLeft | Qt::AlignVCenter, 96},
    {u"SEARCH_DEVICE_LIST_ITEM_IP", Qt::AlignHCenter | Qt::AlignVCenter, 122},
    {u"SEARCH_DEVICE_LIST_ITEM_TYPE", Qt::AlignHCenter | Qt::AlignVCenter, 88},
};
constexpr int kAddressColumn = 1;
constexpr float kHeaderHeightScale = 0.9f;

QString PictureFile(const char16_t* name) {
    return GetPictureFolderPath() + ToHostRelativePath(QString::fromUtf16(name));
}

// Like the enable and show of a control window: "same" in the state table leaves it alone.
enum class Change { Same, Off, On };

void Apply(QWidget* control, Change change, void (QWidget::*set)(bool)) {
    if (change != Change::Same) {
        (control->*set)(change == Change::On);
    }
}

bool IsEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

QString WaitCountdownText(const QString& message, int32_t seconds, int languageIndex) {
    if (languageIndex == kLanguageJapanese) {
        return message + QString::number(seconds);
    }
    return message + u' ' + QString::number(seconds) + QStringLiteral("s...");
}

namespace {

std::vector<SearchProblem> CoordinatorSearchProblems() {
    return ListSearchProblems(GetDiscoveryStatus());
}

}  // namespace

CFarsweepDlg::CFarsweepDlg(std::function<void()> sendSearch,
                           std::function<std::vector<SearchProblem>()> searchProblems)
    : m_sendSearch(sendSearch ? std::move(sendSearch) : std::function<void()>(SendSearchMessage)),
      m_searchProblems(
          searchProblems ? std::move(searchProblems)
                         : std::function<std::vector<SearchProblem>()>(CoordinatorSearchProblems)),
      m_hIcon(QStringLiteral(":/ICON/128")) {
    InstallSkinAccessibility();
    SetRegionBitmap(PictureFile(kRegionBitmapName));
}

CFarsweepDlg::~CFarsweepDlg() = default;

bool CFarsweepDlg::OnInitDialog() {
    CBasicNoneBorderDlg::OnInitDialog();
    setWindowIcon(m_hIcon);
    LoadLayoutFile(QString::fromUtf16(kWorkFolderName) + QString::fromUtf16(kLayoutFileName),
                   kDialogId, QString::fromUtf16(kLayoutVariant));
    // The whole look is drawn for the layout's size: a maximised or stretched window would show
    // it in a corner of black.
    setFixedSize(size());
    WidenCloseButton();
    LeavePlacementToWindowManager(this);
    SetUiState(UI_INITIAL);
    setWindowTitle(QString::fromLatin1(kInstanceName));
    InitDeviceListColumns();
    RebuildDeviceList();
    OnRefresh();
    // A keyboard user starts on the devices, not on the close button.
    if (IsLayoutReady()) {
        m_pDeviceList->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void CFarsweepDlg::CreateLayoutCtrls() {
    DestroyLayoutFonts();
    DestroyLayoutCtrls();
    RunCreationPasses(*this, this);
    BindLayoutCtrls();
}

void CFarsweepDlg::BindLayoutCtrls() {
    m_pDeviceList = dynamic_cast<CStandardListCtrl*>(FindListCtrl(kDeviceListId));
    if (m_pDeviceList) {
        CDeviceRowExtras::Install(*m_pDeviceList);
    }
    m_pWaitText = FindStaticCtrl(kWaitTextId);
    m_pCloseButton = FindButtonCtrl(kCloseButtonId);
    m_pLogInButton = FindButtonCtrl(kLogInButtonId);
    m_pRefreshButton = FindButtonCtrl(kRefreshButtonId);
    m_pStorageButton = FindButtonCtrl(kStorageButtonId);
    for (CBasicButton* button :
         {m_pCloseButton, m_pLogInButton, m_pRefreshButton, m_pStorageButton}) {
        if (button) {
            connect(button, &CBasicButton::notifyParent, this, &CFarsweepDlg::OnCommand);
        }
    }
    // The close button shows a picture only: it takes Qt's name of the action in the language of
    // the layout, for assistive tools and as its tooltip.
    if (m_pCloseButton && m_pCloseButton->accessibleName().isEmpty()) {
        const QString close = QCoreApplication::translate("QPlatformTheme", "Close");
        m_pCloseButton->setAccessibleName(close);
        m_pCloseButton->CreateToolTip(m_pCloseButton, close);
        // Else the tools would read the tooltip's markup as the description.
        m_pCloseButton->setAccessibleDescription(close);
    }
    if (m_pDeviceList) {
        m_pDeviceList->viewport()->installEventFilter(this);
        m_pDeviceList->installEventFilter(this);
    }
    SetTabOrder();
}

void CFarsweepDlg::WidenCloseButton() {
    if (!m_pCloseButton) {
        return;
    }
    // The close picture is 11 pixels square, too small a target: the button takes the top
    // band's whole height over it, as wide, and draws its picture where the layout put it.
    const QRect picture = m_pCloseButton->geometry();
    QRect target(0, 0, DRAG_BAND_HEIGHT, DRAG_BAND_HEIGHT);
    target.moveCenter(picture.center());
    target.moveTop(0);
    target = target.united(picture).intersected(rect());
    m_pCloseButton->setGeometry(target);
    m_pCloseButton->m_nImageX = picture.x() - target.x();
    m_pCloseButton->m_nImageY = picture.y() - target.y();
}

void CFarsweepDlg::SetTabOrder() {
    if (!IsLayoutReady()) {
        return;
    }
    // As the controls stand on screen: the list, the buttons below it from left to right, then
    // the close button of the top band.
    const QList<QWidget*> order = {m_pDeviceList, m_pLogInButton, m_pRefreshButton,
                                   m_pStorageButton, m_pCloseButton};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

bool CFarsweepDlg::IsLayoutReady() {
    return m_pDeviceList && m_pWaitText && m_pCloseButton && m_pLogInButton && m_pRefreshButton &&
           m_pStorageButton;
}

void CFarsweepDlg::SetUiState(int state) {
    if (!IsLayoutReady()) {
        return;
    }
    // In the order the controls are changed: waiting text, close, Log In, Refresh, My Storage.
    struct Row {
        Change wait, close, logIn, refresh, storage;
    };
    static constexpr Row kStates[] = {
        /* UI_INITIAL */ {Change::Off, Change::On, Change::Off, Change::On, Change::Off},
        /* UI_SEARCHING */ {Change::On, Change::Same, Change::Off, Change::Off, Change::Off},
        // The waiting text's place then holds the search's summary.
        /* UI_SEARCH_DONE */ {Change::Same, Change::Same, Change::Same, Change::On, Change::Same},
        /* UI_SELECTED */ {Change::Same, Change::Same, Change::On, Change::Same, Change::On},
        /* UI_UNSELECTED */ {Change::Same, Change::Same, Change::Off, Change::Same, Change::Off},
    };
    if (state < UI_INITIAL || state > UI_UNSELECTED) {
        return;
    }
    const Row& row = kStates[state];
    Apply(m_pWaitText, row.wait, &QWidget::setVisible);
    Apply(m_pCloseButton, row.close, &QWidget::setEnabled);
    Apply(m_pLogInButton, row.logIn, &QWidget::setEnabled);
    Apply(m_pRefreshButton, row.refresh, &QWidget::setEnabled);
    Apply(m_pStorageButton, row.storage, &QWidget::setEnabled);
    Trace("state");
}

void CFarsweepDlg::InitDeviceListColumns() {
    if (!IsLayoutReady()) {
        return;
    }
    m_pDeviceList->SetExtendedStyle(m_pDeviceList->GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                    LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    CStandardHeaderCtrl& header = m_pDeviceList->m_header;
    header.SetBgImage(PictureFile(kHeaderBackgroundPictureName), 1, 0, 0);
    header.SetClipImage(PictureFile(kHeaderClipPictureName));
    m_pDeviceList->SetHeaderFont(
        GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_NAME")),
        ParseInt(GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_SIZE"))));
    m_pDeviceList->SetHeaderTextColor(
        GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_COLOR")));
    header.m_fHeightScale = kHeaderHeightScale;
    int column = 0;
    for (const DeviceColumn& entry : kDeviceColumns) {
        m_pDeviceList->InsertColumn(column++, GetLayoutString(QString::fromUtf16(entry.titleKey)),
                                    entry.alignment, entry.width);
    }
    m_pDeviceList->FitColumnsToWidth();
    m_pDeviceList->EnableHeaderSort();
}

void CFarsweepDlg::InsertDeviceRow(const DeviceRecord& record) {
    // At the end: a row found later never pushes down the rows that are already there.
    const int row = m_pDeviceList->InsertItem(m_pDeviceList->GetItemCount(), QString());
    m_pDeviceList->SetItemText(row, 0, ShownRecordText(record.szHostName));
    m_pDeviceList->SetItemText(row, kAddressColumn, ShownRecordText(record.szIP));
    m_pDeviceList->SetItemText(row, 2, ShownRecordText(record.szProduct));
    // Addresses sort by number (198.18.0.9 before 198.18.0.10).
    if (const std::optional<uint32_t> number = ParseDottedQuad(record.szIP)) {
        m_pDeviceList->SetItemSortKey(row, kAddressColumn, *number);
    }
}

void CFarsweepDlg::RebuildDeviceList() {
    if (!IsLayoutReady()) {
        return;
    }
    m_pDeviceList->DeleteAllItems();
    m_pDeviceList->AddRowsInPlace([this] {
        for (const DeviceRecord& record : CDeviceRegistry::GetInstance().Snapshot()) {
            InsertDeviceRow(record);
        }
    });
    Trace("rebuild");
}

void CFarsweepDlg::UpdateDeviceList() {
    if (!IsLayoutReady()) {
        return;
    }
    if (m_pDeviceList->GetItemCount() == 0) {
        RebuildDeviceList();
        return;
    }
    // The listed addresses, gathered once per tick so that a tick stays linear in the devices.
    QSet<QString> listed;
    for (int row = 0; row < m_pDeviceList->GetItemCount(); ++row) {
        listed.insert(m_pDeviceList->GetItemText(row, kAddressColumn));
    }
    m_pDeviceList->AddRowsInPlace([this, &listed] {
        for (const DeviceRecord& record : CDeviceRegistry::GetInstance().Snapshot()) {
            const QString address = ShownRecordText(record.szIP);
            if (!listed.contains(address)) {
                InsertDeviceRow(record);
                listed.insert(address);
            }
        }
    });
    Trace("update");
}

void CFarsweepDlg::ShowWaitCountdown(int32_t seconds) {
    const QString message = GetLayoutString(QStringLiteral("SEARCH_DEVICE_WATI_TIME_WARNING"));
    SetWaitText(WaitCountdownText(message, seconds, GetUiLanguageIndex()));
}

void CFarsweepDlg::SetWaitText(const QString& text) {
    if (!m_pWaitText) {
        return;
    }
    m_pWaitText->SetText(text, m_pWaitText->m_nTextOffsetX, m_pWaitText->m_nTextOffsetY);
    // A change of name is what assistive tools announce.
    m_pWaitText->setAccessibleName(text);
    m_pWaitText->update();
    Trace("wait");
}

void CFarsweepDlg::ShowSearchSummary() {
    if (!IsLayoutReady()) {
        return;
    }
    const SearchSummary summary =
        CSearchSummary::Summarize(m_pDeviceList->GetItemCount(), m_searchProblems());
    m_pWaitText->CreateToolTip(m_pWaitText, summary.tooltip);
    // The tools read the reasons as the line's description (else the tooltip's markup).
    m_pWaitText->setAccessibleDescription(summary.tooltip);
    SetWaitText(summary.line);
}

int CFarsweepDlg::GetSelectedRow() {
    if (!IsLayoutReady()) {
        return -1;
    }
    return m_pDeviceList->GetNextSelectedItem(-1);
}

QString CFarsweepDlg::GetSelectedAddress() {
    const int row = GetSelectedRow();
    return row < 0 ? QString() : m_pDeviceList->GetItemText(row, kAddressColumn);
}

void CFarsweepDlg::OnRefresh() {
    if (!IsLayoutReady()) {
        return;
    }
    m_pDeviceList->DeleteAllItems();
    CDeviceRegistry::GetInstance().Clear();
    m_sendSearch();
    m_pWaitText->CreateToolTip(m_pWaitText, QString());
    m_pWaitText->setAccessibleDescription(QString());
    ShowWaitCountdown(kWaitTicks);
    SetUiState(UI_SEARCHING);
    m_waitTimer.start(kWaitTimerPeriodMs, this);
}

void CFarsweepDlg::timerEvent(QTimerEvent* event) {
    // Qt numbers its timers itself; the countdown timer is WAIT_TIMER_ID here.
    if (event->timerId() == m_waitTimer.timerId()) {
        OnTimer(WAIT_TIMER_ID);
        return;
    }
    CBasicNoneBorderDlg::timerEvent(event);
}

void CFarsweepDlg::OnTimer(int timerId) {
    if (timerId != WAIT_TIMER_ID) {
        return;
    }
    if (m_nWaitTick == kWaitTicks) {
        m_waitTimer.stop();
        m_nWaitTick = 1;
        SetUiState(UI_SEARCH_DONE);
        ShowSearchSummary();
        return;
    }
    UpdateDeviceList();
    ShowWaitCountdown(kWaitTicks - m_nWaitTick);
    ++m_nWaitTick;
}

void CFarsweepDlg::OnCommand(unsigned message, int ctrlId) {
    if (message != COMMAND_MESSAGE) {
        return;
    }
    switch (ctrlId) {
        case kCloseButtonId:
            OnCloseButton();
            break;
        case kLogInButtonId:
            OnLogIn();
            break;
        case kRefreshButtonId:
            OnRefresh();
            break;
        case kStorageButtonId:
            OnMyStorage();
            break;
        default:
            break;
    }
}

void CFarsweepDlg::OnCloseButton() {
    reject();
}

void CFarsweepDlg::OnLogIn() {
    const QString address = GetSelectedAddress();
    if (IsPlainHostText(address)) {
        Trace("login");
        OpenDeviceWebPage(address);
    }
}

void CFarsweepDlg::OnMyStorage() {
    const QString address = GetSelectedAddress();
    if (IsPlainHostText(address)) {
        Trace("storage");
        OpenDeviceStorage(address);
    }
}

void CFarsweepDlg::OnDeviceListClick() {
    SetUiState(GetSelectedRow() == -1 ? UI_UNSELECTED : UI_SELECTED);
}

void CFarsweepDlg::OnDeviceListDblClick() {
    if (GetSelectedRow() != -1) {
        OnLogIn();
    }
}

bool CFarsweepDlg::OnDeviceListKey(QKeyEvent* key) {
    if (IsEnterKey(*key) && GetSelectedRow() != -1) {
        OnLogIn();
        return true;
    }
    // The keyboard's other way to the row menu (the Menu key arrives as a menu request itself).
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(m_pDeviceList, &request);
        return true;
    }
    // The list takes the key first (moving its selection or passing it on to the dialog); a
    // selection it moved sets the buttons as a click leaving that selection would.
    const int before = GetSelectedRow();
    m_bListTakesKey = true;
    QCoreApplication::sendEvent(m_pDeviceList, key);
    m_bListTakesKey = false;
    if (GetSelectedRow() != before) {
        OnDeviceListClick();
    }
    return true;
}

bool CFarsweepDlg::eventFilter(QObject* watched, QEvent* event) {
    if (m_pDeviceList && watched == m_pDeviceList && event->type() == QEvent::KeyPress &&
        !m_bListTakesKey) {
        return OnDeviceListKey(static_cast<QKeyEvent*>(event));
    }
    if (m_pDeviceList && watched == m_pDeviceList->viewport()) {
        // As in a report list view, a press beside the rows leaves no row selected.
        if (event->type() == QEvent::MouseButtonPress &&
            !m_pDeviceList->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            m_pDeviceList->clearSelection();
        }
        // A right press selects before it asks for the row menu, which then takes the release.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::ContextMenu) {
            OnDeviceListClick();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            OnDeviceListDblClick();
        }
    }
    return CBasicNoneBorderDlg::eventFilter(watched, event);
}

void CFarsweepDlg::keyPressEvent(QKeyEvent* event) {
    // As in a dialog of the platform: Enter presses the focused button; the dialog has no
    // default button, so Enter elsewhere does nothing. Escape still closes.
    if (IsEnterKey(*event)) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
        }
        return;
    }
    CBasicNoneBorderDlg::keyPressEvent(event);
}

void CFarsweepDlg::OnActivateInstance(const QString& activationToken) {
    BringWindowToFront(this, activationToken);
    Trace("activate");
}

void CFarsweepDlg::DrawBackground(QPainter& paintContext) {
    paintContext.setRenderHint(QPainter::Antialiasing);
    PaintBackground(parentWidget(), this, paintContext);
    CaptureButtonBackgrounds(this, paintContext);
    CaptureStaticBackgrounds(this, paintContext);
    if (!m_bPainted) {
        m_bPainted = true;
        Trace("paint");
    }
}

QJsonObject CFarsweepDlg::TraceState() {
    QJsonObject controls;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const int32_t ctrlId = GetDlgCtrlID(control); ctrlId != 0) {
            controls.insert(QString::number(ctrlId),
                            QJsonObject{{QStringLiteral("enabled"), control->isEnabled()},
                                        {QStringLiteral("visible"), control->isVisible()}});
        }
    }
    QJsonArray rows;
    for (int row = 0; m_pDeviceList && row < m_pDeviceList->GetItemCount(); ++row) {
        rows.append(QJsonArray{m_pDeviceList->GetItemText(row, 0),
                               m_pDeviceList->GetItemText(row, 1),
                               m_pDeviceList->GetItemText(row, 2)});
    }
    return QJsonObject{
        {QStringLiteral("title"), windowTitle()},
        {QStringLiteral("waitText"),
         m_pWaitText ? m_pWaitText->m_pszText.value_or(QString()) : QString()},
        {QStringLiteral("waitVisible"), m_pWaitText && !m_pWaitText->isHidden()},
        {QStringLiteral("controls"), controls},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("selected"), GetSelectedRow()},
    };
}

void CFarsweepDlg::Trace(const char* event) {
    if (CUiTrace::IsOn()) {
        CUiTrace::Write(event, TraceState());
    }
}
