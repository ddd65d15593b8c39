// SPDX-License-Identifier: MIT
#pragma once

// Device texts as bytes and as they are shown, the one table that the Qt-free conversion and
// the window's are tested with, on Linux and (cross-built, under Wine) on Windows. UTF-8
// stands as it is; other bytes are read in the system's code page: Latin-1 on Linux in a UTF-8
// or C locale, Windows' 1252 under Wine in an English or C locale.
struct DeviceTextCase {
    const char* bytes;
    const char* linux;    // as UTF-8
    const char* windows;  // as UTF-8; null when the same as on Linux
};

inline constexpr DeviceTextCase kDeviceTextCases[] = {
    {"office-nas", "office-nas", nullptr},
    {"\xe5\xad\x98\xe5\x82\xa8\xe6\x9c\x8d\xe5\x8a\xa1\xe5\x99\xa8", "存储服务器", nullptr},
    {"Speicher-\xc3\xa4", "Speicher-ä", nullptr},
    {"\xef\xbf\xbd", "\xef\xbf\xbd", nullptr},  // U+FFFD itself is UTF-8
    {"Speicher-\xe4", "Speicher-ä", nullptr},   // ä in the code page
    {"caf\xe9 \xff", "café ÿ", nullptr},
    {"\xc3", "Ã", nullptr},                      // a cut sequence
    {"\xed\xa0\x80", "í\xc2\xa0\xc2\x80", "í\xc2\xa0€"},  // a surrogate's bytes
    {"\x80\x9f", "\xc2\x80\xc2\x9f", "€Ÿ"},    // C1 in Latin-1, letters in 1252
};

inline const char* ExpectedDeviceText(const DeviceTextCase& c) {
#ifdef _WIN32
    return c.windows != nullptr ? c.windows : c.linux;
#else
    return c.linux;
#endif
}
