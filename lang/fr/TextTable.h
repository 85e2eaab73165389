#pragma once
// Looks up a text in a table of lines "number TAB text" (UTF-8, LF line
// ends, blanks kept as they stand). Allocates nothing and never throws, so
// that it can serve a plain C export.

#include <charconv>
#include <cstddef>
#include <string_view>

namespace textserver {

// The text of `number` in `table`; false when the table has no such line.
inline bool findText(std::string_view table, int number, std::string_view &text)
{
    while (!table.empty()) {
        const std::size_t eol = table.find('\n');
        const std::string_view line = table.substr(0, eol);
        table = eol == std::string_view::npos ? std::string_view() : table.substr(eol + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        int n = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, n);
        if (ec != std::errc() || end != line.data() + tab || n != number)
            continue;
        text = line.substr(tab + 1);
        return true;
    }
    return false;
}

} // namespace textserver
