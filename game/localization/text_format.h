#pragma once
// Composite formatting: "{0}", "{1}", ... replaced by the inputs at those positions; "{{" and
// "}}" stand for single braces; an alignment or format part ("{0,5}", "{0:N2}") is ignored.
// A placeholder without an input is logged and left as written, so the fault shows on screen.
#include <string>
#include <string_view>
#include <vector>

namespace game {

std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& inputs);

}  // namespace game
