// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/WorkingFolder.h"
#include "platform/Language.h"

// The working folder below a temporary base folder, with the shipped files to compare with.

struct ShippedFile {
    const char* relativePath;  // below the base folder
    const char* source;        // below resources/
};

inline const ShippedFile kPictures[] = {
    {"KavemSearchTools/Picture/SearchDevice_BlackGround.bmp",
     "pictures/SearchDevice_BlackGround.bmp"},
    {"KavemSearchTools/Picture/SearchDevice_BlackGround.png",
     "pictures/SearchDevice_BlackGround.png"},
    {"KavemSearchTools/Picture/Brush.png", "pictures/Brush.png"},
    {"KavemSearchTools/Picture/logo.png", "pictures/logo.png"},
    {"KavemSearchTools/Picture/headerbackground.png", "pictures/headerbackground.png"},
    {"KavemSearchTools/Picture/headerclip.png", "pictures/headerclip.png"},
    {"KavemSearchTools/Picture/close.png", "pictures/close.png"},
    {"KavemSearchTools/Picture/ButtonMax.png", "pictures/ButtonMax.png"},
};

inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray Source(const char* name) {
    return Contents(QStringLiteral(LUMISCA_RESOURCES_DIR "/") + name);
}

class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        qputenv("LUMISCA_BASE_DIR", QFile::encodeName(base.path()));
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            qunsetenv(name);
        }
    }
    void TearDown() override {
        qunsetenv("LUMISCA_BASE_DIR");
        qunsetenv("LANG");
    }

    QString Path(const char* relative) const { return base.filePath(relative); }
    QString LayoutPath() const { return Path("KavemSearchTools/WndLayoutInfo.xml"); }

    void MakeFolders() const { ASSERT_TRUE(QDir().mkpath(Path("KavemSearchTools/Picture"))); }

    QTemporaryDir base;
};
