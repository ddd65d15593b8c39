// SPDX-License-Identifier: MIT
#include "tools/scan/JsonText.h"

#include <cstdio>

#include "tools/scan/ScanText.h"

namespace {

constexpr int kIndentStep = 4;

// The short escapes the library writes; every other control character as \u00XX.
char ShortEscape(char32_t c) {
    switch (c) {
        case U'"':
            return '"';
        case U'\\':
            return '\\';
        case U'\b':
            return 'b';
        case U'\f':
            return 'f';
        case U'\n':
            return 'n';
        case U'\r':
            return 'r';
        case U'\t':
            return 't';
        default:
            return 0;
    }
}

}  // namespace

CJsonWriter::CJsonWriter(std::string& out, bool pretty, int level)
    : out(out), pretty(pretty), level(level) {}

void CJsonWriter::BeginObject() {
    Begin('{');
}

void CJsonWriter::EndObject() {
    End('}');
}

void CJsonWriter::BeginArray() {
    Begin('[');
}

void CJsonWriter::EndArray() {
    End(']');
}

void CJsonWriter::Key(std::string_view key) {
    StartValue();
    AppendJsonString(out, key);
    out += pretty ? ": " : ":";
    afterKey = true;
}

void CJsonWriter::String(std::string_view text) {
    StartValue();
    AppendJsonString(out, text);
}

void CJsonWriter::Number(std::int64_t value) {
    StartValue();
    out += std::to_string(value);
}

void CJsonWriter::StartValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (empty.empty()) {
        return;  // the document's own value
    }
    if (!empty.back()) {
        out += ',';
    }
    empty.back() = false;
    NewLine();
}

void CJsonWriter::Begin(char bracket) {
    StartValue();
    out += bracket;
    empty.push_back(true);
    ++level;
}

void CJsonWriter::End(char bracket) {
    --level;
    const bool wasEmpty = empty.back();
    empty.pop_back();
    if (!wasEmpty) {
        NewLine();
    }
    out += bracket;
}

void CJsonWriter::NewLine() {
    if (pretty) {
        out += '\n';
        out.append(static_cast<std::size_t>(level * kIndentStep), ' ');
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);  // most of every text
            ++pos;
            continue;
        }
        const char32_t c = NextCodePoint(text, pos);
        if (const char escape = ShortEscape(c)) {
            out += '\\';
            out += escape;
        } else if (ActsOnTerminal(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
}
