// SPDX-License-Identifier: MIT
// The address a user acts on comes from a device's reply. IsPlainHostText decides whether it
// may reach a location or a command at all; the match rule decides which mounts, GVFS
// locations and windows count as the device's. Input: the address, a newline, then the text
// it is matched against (a location, a title, a mount table or a gio listing).
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>

#include "platform/GvfsMounts.h"
#include "platform/MountTable.h"
#include "platform/ShareMatch.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool InPlainSet(QChar c) {
    static const QString kSet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
    return kSet.contains(c);
}

void CheckPlainHostText(const QString& text) {
    bool plain = !text.isEmpty() && text.size() <= 31;
    for (QChar c : text) {
        plain = plain && InPlainSet(c);
    }
    FUZZ_CHECK(IsPlainHostText(text) == plain);
}

// What Log In builds: a plain address can only ever be the host of the page, never a user,
// a port, a path or another scheme. (Numeric short forms such as 192.022.5 come out in their
// dotted form, as a browser would read them too.)
void CheckWebAddress(const QString& address) {
    const QUrl url(QStringLiteral("http://") + address);
    if (!url.isValid()) {
        return;
    }
    FUZZ_CHECK(url.scheme() == QStringLiteral("http"));
    FUZZ_CHECK(url.userInfo().isEmpty() && url.port() == -1);
    FUZZ_CHECK(url.path().isEmpty() && !url.hasQuery() && !url.hasFragment());
    const QString host = url.host(QUrl::FullyEncoded);
    FUZZ_CHECK(!host.isEmpty());
    for (QChar c : host) {
        FUZZ_CHECK(InPlainSet(c));
    }
}

// A location that matches a plain address matches no longer and no shorter address.
void CheckOnlyThisAddress(bool (*match)(QStringView, QStringView), const QString& text,
                          const QString& address) {
    if (!match(text, address)) {
        return;
    }
    FUZZ_CHECK(text.contains(address));
    for (const QChar extra : {QChar(u'0'), QChar(u'.'), QChar(u'-'), QChar(u'a')}) {
        const QString longer = address + extra;
        FUZZ_CHECK(!IsPlainHostText(longer) || !match(text, longer));
    }
    const QString shorter = address.left(address.size() - 1);
    FUZZ_CHECK(shorter.isEmpty() || !match(text, shorter));
}

void CheckListings(const QString& text, const QString& address) {
    for (const QString& uri : ParseDeviceGvfsUris(text, address)) {
        FUZZ_CHECK(IsDeviceSmbUri(uri, address));
    }
    const QStringList points = ParseDeviceMountPoints(text, address);
    FUZZ_CHECK(points.size() <= text.count(u'\n') + 1);
    if (address.isEmpty()) {
        FUZZ_CHECK(points.isEmpty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString address = newline < 0 ? input : input.left(newline);
    const QString text = newline < 0 ? QString() : input.mid(newline + 1);

    CheckPlainHostText(address);
    CheckPlainHostText(text);
    if (IsPlainHostText(address)) {
        CheckWebAddress(address);
        CheckOnlyThisAddress(IsDeviceSmbUri, text, address);
        CheckOnlyThisAddress(IsDeviceMountSource, text, address);
    }
    if (TitleNamesDevice(text, address)) {
        FUZZ_CHECK(text.contains(address));
    }
    CheckListings(text, address);
    return 0;
}
