// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// JSON text written straight into a string, laid out as nlohmann-json dumps a document (the
// form scripts have read): compact, or pretty with four blanks a level. Keys come in the order
// given; callers give them sorted, as the library's objects keep them. No document tree is
// built, so a long list costs only its text.
class CJsonWriter {
public:
    // level: how deep the first value stands (its lines' indent when pretty).
    CJsonWriter(std::string& out, bool pretty, int level = 0);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view text);
    void Number(std::int64_t value);

private:
    // Before a value: the separator and the line's indent, unless the value follows its key.
    void StartValue();
    void Begin(char bracket);
    void End(char bracket);
    void NewLine();

    std::string& out;
    const bool pretty;
    int level;
    bool afterKey = false;
    // Per open container: whether nothing is in it yet.
    std::vector<bool> empty;
};

// text as a JSON string, quotes included. What a terminal would act on (see ActsOnTerminal)
// is written as a \uXXXX escape, as are the other control characters; a byte that starts no
// well-formed UTF-8 sequence becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
