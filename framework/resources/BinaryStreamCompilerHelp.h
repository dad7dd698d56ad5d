// The output-only byte-code stream of the compile tool: a byte-code stream
// with no input, so reads report the end of data, while writes collect in
// memory until the build is known to be good.
#pragma once

#include "framework/resources/BinaryStreamHelp.h"

namespace GF::Eng {

class CBinaryStreamCompilerHelp : public CBinaryStreamHelp {
public:
    CBinaryStreamCompilerHelp() = default;
};

}  // namespace GF::Eng
