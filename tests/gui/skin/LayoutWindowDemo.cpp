// SPDX-License-Identifier: MIT
// Shows a borderless window built wholly from a shipped layout (English unless --variant names
// another: zh_CN, zh_TW, ja) by the creation passes, with the device list's header set up as the
// main dialog sets it and a few made-up rows in Latin, Chinese and Japanese, for a look at the
// real thing (under Xvfb, captured with `import`). Uses a working folder of its own under
// LUMISCA_BASE_DIR (a fresh temporary folder when that is unset). Starts no search.
// --task-list adds a window with a task list of a few made-up tasks.
//   skin_layout_window_demo [--variant NAME] [--task-list] [--quit-after MS]
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/BaseFolder.h"
#include "skin/dialogs/BasicNoneBorderDlg.h"
#include "skin/frame/LayoutFonts.h"
#include "skin/lists/StandardListCtrl.h"
#include "skin/tasklist/ShowTaskListCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

const QString kSources = QStringLiteral(LUMISCA_SOURCE_DIR);

void CopyShippedFiles(const QString& variant) {
    const QString work = GetWorkFolderPath();
    const QString pictures = GetPictureFolderPath();
    CopyShippedPictures(pictures);
    QFile::copy(kSources + QStringLiteral("/resources/layouts/WndLayoutInfo_%1.xml").arg(variant),
                work + QStringLiteral("/WndLayoutInfo.xml"));
}

class CLayoutWindow : public CCreatedLayoutWindow {
public:
    CLayoutWindow() {
        SetRegionBitmap(GetPictureFolderPath() + QStringLiteral("/SearchDevice_BlackGround.bmp"));
    }

    bool OnInitDialog() override {
        CCreatedLayoutWindow::OnInitDialog();
        LoadLayoutFile(QStringLiteral("\\KavemSearchTools\\WndLayoutInfo.xml"), 201,
                       QStringLiteral("Standard"));
        FillDeviceList();
        return true;
    }

private:
    void FillDeviceList() {
        auto* list = dynamic_cast<CStandardListCtrl*>(FindListCtrl(2105));
        if (list == nullptr) {
            qWarning("the layout made no device list");
            return;
        }
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
        list->m_header.SetBgImage(GetPictureFolderPath() + QStringLiteral("/headerbackground.png"),
                                  1, 0, 0);
        list->m_header.SetClipImage(GetPictureFolderPath() + QStringLiteral("/headerclip.png"));
        list->SetHeaderFont(
            GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_NAME")),
            GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_SIZE")).toInt());
        list->SetHeaderTextColor(
            GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_HEADER_FONT_COLOR")));
        list->m_header.m_fHeightScale = 0.9f;
        list->InsertColumn(0, GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_NAME")),
                           Qt::AlignLeft, 96);
        list->InsertColumn(1, GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_IP")),
                           Qt::AlignCenter, 122);
        list->InsertColumn(2, GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_TYPE")),
                           Qt::AlignCenter, 88);
        const char* rows[][3] = {{"nas-office", "198.18.0.21", "HomeNas"},
                                 {"media&backup", "198.18.0.37", "HomeNas Pro"},
                                 {"<b>lab</b>", "198.18.1.5", "HomeNas"},
                                 {"ストレージ箱", "198.18.1.7", "ホームNAS"},
                                 {"存储服务器", "198.18.1.9", "家用NAS 7s"}};
        for (const auto& row : rows) {
            list->InsertItem(0, QString());
            for (int column = 0; column < 3; ++column) {
                list->SetItemText(0, column, QString::fromUtf8(row[column]));
            }
        }
        list->topLevelItem(1)->setSelected(true);
    }
};

// Tasks of every status, one too long for its column, one selected.
void FillTaskList(CShowTaskListCtrl& list) {
    const char* titles[] = {"Name", "Size", "State", "", "", "", "Progress"};
    for (int column = 0; column < 17; ++column) {
        list.InsertColumn(column, column < 7 ? QString::fromUtf8(titles[column]) : QString(),
                          Qt::AlignLeft, column < 7 ? (column == 0 ? 140 : 50) : 0);
    }
    list.header()->resizeSection(3, 0);
    list.header()->resizeSection(4, 0);
    list.header()->resizeSection(5, 0);
    const char* tasks[][3] = {{"backup of the photo library from last summer", "R", "12%"},
                              {"music.tar", "J", ""},
                              {"<i>notes</i> & drafts", "W", "0%"},
                              {"videos", "C", "100%"},
                              {"old logs", "E", ""}};
    for (const auto& task : tasks) {
        const int row = list.InsertItem(list.GetItemCount(), QString::fromUtf8(task[0]));
        list.SetItemText(row, 1, QStringLiteral("1.2 GB"));
        list.SetItemText(row, 2, QString::fromUtf8(task[1]));
        list.SetItemText(row, 5, QStringLiteral("45"));
        list.SetItemText(row, 6, QString::fromUtf8(task[2]));
    }
    list.SetTextFont(QStringLiteral("Tahoma"), 12);
    list.m_textColor = 0xFF064169;
    list.m_nPaintMode = PAINT_BORDER;
    list.m_borderColor = 0xFF7E9DB9;
    list.m_header.SetTextFont(QStringLiteral("Tahoma"), 12);
    list.m_header.SetClipImage(GetPictureFolderPath() + QStringLiteral("/headerclip.png"));
    list.SetBgImage(GetPictureFolderPath() + QStringLiteral("/close.png"), 4, 0, 0);
    list.topLevelItem(1)->setSelected(true);
    list.resize(260, 150);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir base;
    if (qEnvironmentVariableIsEmpty("LUMISCA_BASE_DIR")) {
        qputenv("LUMISCA_BASE_DIR", base.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    InstallLayoutFonts();
    const QStringList args = app.arguments();
    const qsizetype variant = args.indexOf(QStringLiteral("--variant"));
    CopyShippedFiles(variant >= 0 && variant + 1 < args.size() ? args[variant + 1]
                                                               : QStringLiteral("en"));
    CLayoutWindow window;
    window.show();
    CShowTaskListCtrl tasks;
    if (args.contains(QStringLiteral("--task-list"))) {
        FillTaskList(tasks);
        tasks.move(400, 40);
        tasks.show();
    }
    const qsizetype quit = args.indexOf(QStringLiteral("--quit-after"));
    if (quit >= 0 && quit + 1 < args.size()) {
        QTimer::singleShot(args[quit + 1].toInt(), &app, &QApplication::quit);
    }
    return app.exec();
}
