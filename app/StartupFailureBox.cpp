// SPDX-License-Identifier: MIT
#include "app/StartupFailureBox.h"

#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/InstanceName.h"

std::unique_ptr<QMessageBox> CStartupFailureBox::Make(const QString& message,
                                                      const WorkingFolderFailure& failure) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QString::fromLatin1(kInstanceName), message, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(Reason(failure));
    // A message box sizes itself to its texts; a short one (the Chinese messages) leaves the
    // window manager too little room for the title. A row under the others holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(kStartupFailureBoxMinWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

QString CStartupFailureBox::Reason(const WorkingFolderFailure& failure) {
    const QString path = QDir::toNativeSeparators(failure.path);
    switch (failure.cause) {
        case WorkingFolderFailure::Cause::kBaseNotTrusted:
            return tr("The folder %1 is missing, or other users could change it.").arg(path);
        case WorkingFolderFailure::Cause::kFolderNotMade:
            return tr("The folder %1 could not be made private to you.").arg(path);
        case WorkingFolderFailure::Cause::kFileNotWritten:
            break;
    }
    return tr("The file %1 could not be written.").arg(path);
}
