// The byte-code stream handed to the script library when it loads or saves a
// module: reads come from a block of memory and never run past its end,
// writes collect in memory so that a file is written only once the whole
// byte code is known to be good.
#pragma once

#include <angelscript.h>

#include <cstdint>
#include <span>
#include <vector>

namespace GF::Eng {

class CBinaryStreamHelp : public AngelScript::asIBinaryStream {
public:
    CBinaryStreamHelp() = default;
    explicit CBinaryStreamHelp(std::span<const uint8_t> input) : m_input(input) {}

    // Copies size bytes from the read position; when fewer remain, the buffer
    // is zeroed, nothing is consumed and -1 reports the end of data.
    int Read(void* ptr, AngelScript::asUINT size) override;
    // Appends to the output; returns the number of bytes written.
    int Write(const void* ptr, AngelScript::asUINT size) override;

    size_t Remaining() const { return m_input.size() - m_position; }
    const std::vector<uint8_t>& Output() const { return m_output; }

private:
    std::span<const uint8_t> m_input;
    size_t m_position = 0;
    std::vector<uint8_t> m_output;
};

}  // namespace GF::Eng
