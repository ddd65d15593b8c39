// SPDX-License-Identifier: MIT
// Layout files: the working folder is the user's own, but a file there may be damaged or
// replaced. Whatever it holds, the reader must return a record that the layout frame can use.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layout/DialogInfoRecord.h"
#include "layout/LayoutFileReader.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr int32_t kDialogId = 201;

QString& BaseFolder() {
    static QString base;
    return base;
}

QString& LayoutPath() {
    static QString path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // One private folder per fuzzing process; the reader's picture paths are built on it. In
    // memory where the system has such a folder: on a disk, each input's write and truncation
    // of the file costs more than the read.
    const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isDir();
    std::string pattern = inMemory ? "/dev/shm" : "/tmp";
    pattern += "/lumisca-fuzz-layout-XXXXXX";
    const char* folder = ::mkdtemp(pattern.data());
    if (folder == nullptr) {
        std::abort();
    }
    BaseFolder() = QString::fromLocal8Bit(folder);
    LayoutPath() = BaseFolder() + QStringLiteral("/WndLayoutInfo.xml");
    ::setenv("LUMISCA_BASE_DIR", folder, 1);
    // libFuzzer ends a run with exit(); a crash leaves the folder for the crash's inspection.
    std::atexit([] { QDir(BaseFolder()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(LayoutPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    DialogInfoRecord record;
    FUZZ_CHECK(ReadLayoutFile(record, LayoutPath(), kDialogId, QStringLiteral("Standard")) == 1);
    FUZZ_CHECK(record.DialogID == 0 || record.DialogID == kDialogId);
    if (record.DialogID == 0) {
        FUZZ_CHECK(record.Ctrls.empty() && record.Strings.empty());
    }
    for (const auto& [id, ctrl] : record.Ctrls) {
        FUZZ_CHECK(id == ctrl.CtrlID);
        // Picture paths stay below the base folder text they were built on.
        FUZZ_CHECK(ctrl.CtrlBGPath.startsWith(BaseFolder()));
    }
    if (!record.DialogBGPath.isEmpty()) {
        FUZZ_CHECK(record.DialogBGPath.startsWith(BaseFolder()));
    }

    // Reading again into the same record gives the same record: the fields that the clearing
    // keeps can only hold what this file put there.
    DialogInfoRecord again = record;
    ReadLayoutFile(again, LayoutPath(), kDialogId, QStringLiteral("Standard"));
    FUZZ_CHECK(again == record);
    return 0;
}
