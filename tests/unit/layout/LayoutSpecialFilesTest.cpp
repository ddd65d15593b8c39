// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "layout/LayoutFileReader.h"
#include "tests/unit/layout/LayoutTestSupport.h"

namespace {

// Linux by nature: a named pipe and a device in place of the layout file.
TEST(LayoutSpecialFiles, ReadsFoldersPipesAndDevicesAsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path :
         {QStringLiteral(LUMISCA_LAYOUT_FIXTURES), pipe, QStringLiteral("/dev/zero")}) {
        DialogInfoRecord record;
        EXPECT_EQ(ReadLayoutFile(record, path, 201, "Standard"), 1) << path.toStdString();
        EXPECT_EQ(record, DialogInfoRecord{}) << path.toStdString();
    }
}

}  // namespace
