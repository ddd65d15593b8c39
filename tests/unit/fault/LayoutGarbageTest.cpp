// SPDX-License-Identifier: MIT
// A layout file that is damaged or replaced between two starts: the second start writes the
// shipped layout again, and the reader gets from it what it got after the first start.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <random>

#include "app/WorkingFolder.h"
#include "layout/DialogInfoRecord.h"
#include "layout/LayoutFileReader.h"
#include "platform/BaseFolder.h"

namespace {

constexpr int32_t kMainDialog = 201;

QByteArray RandomBytes(std::size_t size) {
    std::mt19937 random(201);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

struct Garbage {
    const char* what;
    std::function<QByteArray(const QByteArray& shipped)> make;
    mode_t mode;
};

const Garbage kGarbage[] = {
    {"random bytes", [](const QByteArray&) { return RandomBytes(4096); }, 0644},
    {"an empty file", [](const QByteArray&) { return QByteArray(); }, 0644},
    {"the first half", [](const QByteArray& shipped) { return shipped.left(shipped.size() / 2); },
     0644},
    {"another dialog",
     [](const QByteArray& shipped) {
         return QByteArray(shipped).replace("DialogID=\"201\"", "DialogID=\"202\"");
     },
     0644},
    {"entities that expand",
     [](const QByteArray&) {
         return QByteArray(
             "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaa\">"
             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
             "<WindowInformation><DialogInfo DialogID=\"201\" DialogText=\"&b;\"/>"
             "</WindowInformation>");
     },
     0644},
    {"eight megabytes", [](const QByteArray&) { return RandomBytes(8 << 20); }, 0644},
    {"random bytes nobody may write", [](const QByteArray&) { return RandomBytes(512); }, 0444},
};

class LayoutGarbageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        qputenv("LUMISCA_BASE_DIR", QFile::encodeName(base.path()));
        qputenv("LC_ALL", "en_US.UTF-8");
    }
    void TearDown() override {
        qunsetenv("LUMISCA_BASE_DIR");
        qunsetenv("LC_ALL");
    }

    QString LayoutPath() const {
        return GetWorkFolderPath() + ToHostRelativePath(QString::fromUtf16(kLayoutFileName));
    }

    QByteArray Contents() const {
        QFile file(LayoutPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    DialogInfoRecord Read() const {
        DialogInfoRecord record;
        ReadLayoutFile(record, LayoutPath(), kMainDialog, QStringLiteral("Standard"));
        return record;
    }

    QTemporaryDir base;
};

TEST_F(LayoutGarbageTest, NextStartWritesTheShippedLayoutAgain) {
    ASSERT_TRUE(PrepareWorkingFolder());
    const QByteArray shipped = Contents();
    const DialogInfoRecord first = Read();
    ASSERT_EQ(first.DialogID, kMainDialog);
    ASSERT_EQ(first.Ctrls.size(), 9u);

    for (const Garbage& garbage : kGarbage) {
        SCOPED_TRACE(garbage.what);
        QFile file(LayoutPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage.make(shipped));
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(LayoutPath()).constData(), garbage.mode), 0);
        // What the layout frame would have made of it: never more than a cleared record.
        EXPECT_EQ(Read().Ctrls.size(), 0u);

        ASSERT_TRUE(PrepareWorkingFolder());
        EXPECT_EQ(Contents(), shipped);
        EXPECT_EQ(Read(), first);
    }
}

}  // namespace
