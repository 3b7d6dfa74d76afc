#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace municipality::sources {

// Splits one line of a register source (without its line end) into its fields. Fields are
// separated by `separator`; a field may stand in double quotes, inside which the separator is
// text and "" is one quote. The line must be valid UTF-8 without control characters; an
// unterminated quote, a quote inside an unquoted field or text after a closing quote make it
// malformed. On a malformed line returns false and says why in `why` (Italian, for the
// builder's messages); `fields` is then unspecified.
bool splitCsvLine(std::string_view line, char separator, std::vector<std::string> &fields,
                  std::string &why);

// The byte-order mark some sources carry before their header.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace municipality::sources
