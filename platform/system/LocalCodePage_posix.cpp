// SPDX-License-Identifier: MIT
#include "platform/system/LocalCodePage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <utility>


#include "platform/system/Utf8.h"

namespace {

// The encoding of the environment's locale (LC_ALL, LC_CTYPE, LANG), without touching the
// process's own locale; empty when the locale is not installed.
std::string LocaleEncoding() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return {};
    }
    std::string encoding = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return encoding;
}

bool Converted(const std::string& encoding, std::string_view text, std::string& utf8) {
    const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string in(text);
    std::string out(text.size() * 4 + 4, '\0');
    char* inPos = in.data();
    char* outPos = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool whole = iconv(converter, &inPos, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1) &&
                       inLeft == 0;
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    if (!whole || !IsWellFormedUtf8(out)) {
        return false;
    }
    utf8 = std::move(out);
    return true;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string utf8;
    for (const char c : text) {
        AppendUtf8(utf8, static_cast<unsigned char>(c));
    }
    return utf8;
}

}  // namespace

std::string CodePageToUtf8(std::string_view text) {
    const std::string encoding = LocaleEncoding();
    std::string utf8;
    if (!encoding.empty() && encoding != "UTF-8" && encoding != "ANSI_X3.4-1968" &&
        Converted(encoding, text, utf8)) {
        return utf8;
    }
    return Latin1ToUtf8(text);
}
