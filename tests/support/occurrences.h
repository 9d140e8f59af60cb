// How often a text stands in another, overlapping ones counted: for tests
// that count what a file or a program's output holds.
#pragma once

#include <cstddef>
#include <string_view>

inline size_t Occurrences(std::string_view text, std::string_view what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
