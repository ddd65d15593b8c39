// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the http locations that the desktop's opener would be asked to open, once installed
// with QDesktopServices::setUrlHandler("http", &recorder, "Open").
class WebPageRecorder : public QObject {
    Q_OBJECT

public:
    QStringList m_urls;

public slots:
    void Open(const QUrl& url) { m_urls << url.toString(); }
};
