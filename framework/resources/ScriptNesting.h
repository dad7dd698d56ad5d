// How deeply a description script nests, measured on its text before the
// script library compiles it. The library's parser and compiler recurse once
// per level of brackets, blocks, if/else chains, assignments, unary
// operators and conditionals, and run out of stack (or, for conditionals,
// of time) on texts that nest a few thousand levels; a script nested beyond
// a sane depth is refused instead of being compiled.
#pragma once

#include <cstddef>
#include <string_view>

namespace GF::Eng {

struct ScriptNesting {
    // The most tokens that can each open a level of the library's recursion,
    // counted over the enclosing blocks and the statement at hand (an upper
    // bound: operators that do not recurse are counted too).
    size_t depth = 0;
    // The most "?" conditionals within one statement.
    size_t conditionals = 0;
};

// Measures `text`, skipping comments and string literals.
ScriptNesting MeasureScriptNesting(std::string_view text);

}  // namespace GF::Eng
