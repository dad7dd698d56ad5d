// OggStream: decodes an Ogg Vorbis file held in memory piece by piece and
// converts it to the mixer's output format, for sounds too long to decode
// whole before they play (music): one is made per play and the mixer's
// thread pulls from it. Read to its end, it decodes a short sound whole. It
// shares the file's bytes with the stream it plays, so the stream may be
// freed while it still plays.
#pragma once

#include "platform/Mixer.h"

#include <SDL2/SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OggStream : public MixSource {
public:
    // The mixer's output: frames per second, SDL sample format, channels.
    struct Format {
        int rate = 0;
        uint16_t format = 0;
        int channels = 0;
    };
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // The length of an Ogg Vorbis file in seconds; negative when the bytes
    // are not one.
    static double Duration(const uint8_t* data, size_t size);
    // Decodes an Ogg Vorbis file whole as it is stored: 16-bit samples in
    // the machine's order, interleaved, at the file's rate and channels.
    // False (with the reason in `error`) when it does not open, or gives
    // more than `maxBytes`.
    static bool DecodeWhole(const uint8_t* data, size_t size, size_t maxBytes, std::vector<int16_t>& samples, int& rate,
                            int& channels, std::string& error);
    // Null (with a log line) when the file does not open.
    static std::unique_ptr<OggStream> Open(Bytes bytes, const Format& output, bool loop);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Writes `length` bytes of output: the sound, and silence after its end
    // (a looping stream starts again instead). Returns the bytes of sound.
    int Fill(uint8_t* out, int length) override;
    bool Ended() const override { return m_ended; }

private:
    struct Decoder;
    OggStream() = default;
    // Decodes the next piece into the converter; false at the end.
    bool DecodeMore();

    Bytes m_bytes;
    std::unique_ptr<Decoder> m_decoder;
    SDL_AudioStream* m_converter = nullptr;
    bool m_loop = false;
    bool m_ended = false;
    // Decoding errors in a row; the stream ends when they go on.
    int m_errors = 0;
};
