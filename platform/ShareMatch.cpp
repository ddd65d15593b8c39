// SPDX-License-Identifier: MIT
#include "platform/ShareMatch.h"

#include <algorithm>

namespace {

constexpr qsizetype kMaxHostTextLength = 31;

// The host of an authority, without userinfo and port.
QStringView AuthorityHost(QStringView authority) {
    const qsizetype at = authority.lastIndexOf(u'@');
    QStringView host = at < 0 ? authority : authority.mid(at + 1);
    const qsizetype colon = host.indexOf(u':');
    return colon < 0 ? host : host.left(colon);
}

// text is `lead`, then exactly the address, then the end or `separator`.
bool NamesHostAfter(QStringView text, QStringView lead, QStringView address, QChar separator) {
    if (address.isEmpty() || !text.startsWith(lead)) {
        return false;
    }
    const QStringView rest = text.mid(lead.size());
    if (!rest.startsWith(address)) {
        return false;
    }
    return rest.size() == address.size() || rest[address.size()] == separator;
}

}  // namespace

bool IsPlainHostChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
           u == '-';
}

bool IsPlainHostText(QStringView text) {
    return !text.isEmpty() && text.size() <= kMaxHostTextLength &&
           std::all_of(text.begin(), text.end(), IsPlainHostChar);
}

bool IsDeviceSmbUri(QStringView uri, QStringView address) {
    constexpr QStringView kScheme = u"smb://";
    if (address.isEmpty() || !uri.startsWith(kScheme, Qt::CaseInsensitive)) {
        return false;
    }
    QStringView rest = uri.mid(kScheme.size());
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#') {
        ++end;
    }
    return AuthorityHost(rest.left(end)) == address;
}

bool IsDeviceMountSource(QStringView source, QStringView address) {
    return NamesHostAfter(source, u"//", address, u'/');
}

bool IsDeviceRemoteName(QStringView remoteName, QStringView address) {
    return NamesHostAfter(remoteName, u"\\\\", address, u'\\');
}

bool TitleNamesDevice(QStringView title, QStringView address) {
    if (address.isEmpty()) {
        return false;
    }
    for (qsizetype at = title.indexOf(address); at >= 0; at = title.indexOf(address, at + 1)) {
        const qsizetype after = at + address.size();
        const bool startsWord = at == 0 || !IsPlainHostChar(title[at - 1]);
        const bool endsWord = after == title.size() || !IsPlainHostChar(title[after]);
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}
