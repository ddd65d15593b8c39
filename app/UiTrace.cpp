// SPDX-License-Identifier: MIT
#include "app/UiTrace.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

#include <memory>

namespace {

QFile* TraceFile() {
    static std::unique_ptr<QFile> file = [] {
        const QString path = qEnvironmentVariable("LUMISCA_UI_TRACE");
        if (path.isEmpty()) {
            return std::unique_ptr<QFile>();
        }
        auto opened = std::make_unique<QFile>(path);
        if (!opened->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            return std::unique_ptr<QFile>();
        }
        return opened;
    }();
    return file.get();
}

}  // namespace

bool CUiTrace::IsOn() {
    return TraceFile() != nullptr;
}

void CUiTrace::Write(const char* event, QJsonObject state) {
    QFile* file = TraceFile();
    if (!file) {
        return;
    }
    state.insert(QStringLiteral("event"), QString::fromLatin1(event));
    state.insert(QStringLiteral("ms"), QDateTime::currentMSecsSinceEpoch());
    file->write(QJsonDocument(state).toJson(QJsonDocument::Compact) + '\n');
}
