// The output-only byte-code stream of the compile tool: reads give nothing,
// writes collect in memory until the build is known to be good.
#pragma once

#include <angelscript.h>

#include <cstdint>
#include <vector>

namespace GF::Eng {

class CBinaryStreamCompilerHelp : public AngelScript::asIBinaryStream {
public:
    // Nothing to read: reports the end of data.
    int Read(void* ptr, AngelScript::asUINT size) override;
    int Write(const void* ptr, AngelScript::asUINT size) override;

    const std::vector<uint8_t>& Output() const { return m_output; }

private:
    std::vector<uint8_t> m_output;
};

}  // namespace GF::Eng
