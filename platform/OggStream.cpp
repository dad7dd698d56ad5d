/*
 * Decodes Ogg Vorbis data held in memory with libvorbisfile, which reads it through callbacks over
 * a MemoryFile instead of a file. Duration and DecodeWhole open a temporary Decoder on the
 * caller's bytes. Open makes a stream that keeps its bytes alive and decodes them piece by piece
 * in DecodeMore; each piece passes through an SDL audio stream that converts it to the mixer's
 * format. Fill pulls converted bytes, asks DecodeMore for more when the converter runs dry,
 * flushes the converter at the end and pads the rest with silence. Runs of errors, counted against
 * kMaxErrors, end decoding instead of retrying forever.
 */
#include "platform/OggStream.h"

#include "platform/Log.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

// Reading the file from memory for the decoder.
struct MemoryFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Hands out whole items only: with size 4 and 10 bytes left, at most 2 items (8 bytes) are copied.
// A return of 0 at the end of the data is what the decoder takes as the end of the file.
size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0)
        return 0;
    const size_t items = std::min(count, (file->size - file->position) / size);
    std::memcpy(out, file->data + file->position, items * size);
    file->position += items * size;
    return items;
}

// Fails for an unknown whence or for a target before the start or past the end; seeking exactly to
// the end is allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(file->position);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(file->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size))
        return -1;
    file->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

// There is no close callback, so ov_clear leaves the bytes alone; they belong to the caller or to
// the stream's shared buffer.
const ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// Decoded pieces of this many bytes at a time.
constexpr int kPieceBytes = 4096;
// Errors in a row after which a damaged stream ends.
constexpr int kMaxErrors = 8;

}  // namespace

struct OggStream::Decoder {
    MemoryFile file;
    OggVorbis_File vorbis{};
    bool open = false;
    // ov_clear runs only after a successful open, so each early return in the callers frees the
    // decoder's state exactly when that state exists.
    ~Decoder()
    {
        if (open)
            ov_clear(&vorbis);
    }
};

double OggStream::Duration(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return -1;
    Decoder decoder;
    decoder.file = MemoryFile{data, size, 0};
    if (ov_open_callbacks(&decoder.file, &decoder.vorbis, nullptr, 0, kMemoryCallbacks) != 0)
        return -1;
    decoder.open = true;
    const double seconds = ov_time_total(&decoder.vorbis, -1);
    return seconds >= 0 ? seconds : -1;
}

bool OggStream::DecodeWhole(const uint8_t* data, size_t size, size_t maxBytes, std::vector<int16_t>& samples, int& rate,
                            int& channels, std::string& error)
{
    samples.clear();
    if (!data || size == 0) {
        error = "the file is empty";
        return false;
    }
    Decoder decoder;
    decoder.file = MemoryFile{data, size, 0};
    if (ov_open_callbacks(&decoder.file, &decoder.vorbis, nullptr, 0, kMemoryCallbacks) != 0) {
        error = "the Ogg Vorbis file does not open";
        return false;
    }
    decoder.open = true;
    const vorbis_info* info = ov_info(&decoder.vorbis, -1);
    if (!info || info->channels <= 0 || info->channels > 8 || info->rate <= 0 || info->rate > 384000) {
        error = "the Ogg Vorbis file has no valid format";
        return false;
    }
    rate = static_cast<int>(info->rate);
    channels = info->channels;
    constexpr size_t kPieceSamples = kPieceBytes / sizeof(int16_t);
    int errors = 0;
    for (;;) {
        const size_t at = samples.size();
        // The limit is checked before each piece is added. With maxBytes 8192, pieces start at
        // sample 0 and sample 2048, but a third would reach 12288 bytes, so the decode fails and
        // returns no samples.
        if ((at + kPieceSamples) * sizeof(int16_t) > maxBytes) {
            error = "the decoded sound is too long";
            samples.clear();
            return false;
        }
        samples.resize(at + kPieceSamples);
        int section = 0;
        // Asks for 16-bit signed samples in the machine's byte order.
        const long got = ov_read(&decoder.vorbis, reinterpret_cast<char*>(samples.data() + at), kPieceBytes,
                                 SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        // A negative result (a hole or damage) adds nothing to the buffer but is counted below.
        samples.resize(at + (got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0));
        // A file whose sections change format cannot be one buffer.
        const vorbis_info* now = ov_info(&decoder.vorbis, -1);
        if (got > 0 && (!now || now->channels != channels || now->rate != rate)) {
            error = "the Ogg Vorbis file changes format";
            samples.clear();
            return false;
        }
        if (got > 0) {
            errors = 0;
        } else if (got == 0 || ++errors >= kMaxErrors) {
            break;  // the end, or damage that goes on
        }
    }
    // Whole frames only.
    samples.resize(samples.size() / static_cast<size_t>(channels) * static_cast<size_t>(channels));
    return true;
}

std::unique_ptr<OggStream> OggStream::Open(Bytes bytes, const Format& output, bool loop)
{
    if (!bytes || bytes->empty())
        return nullptr;
    // The stream takes the bytes before the decoder is opened on them, so the MemoryFile's pointer
    // stays valid for the stream's lifetime. On any failure below, the unique_ptr frees the partly
    // built stream.
    std::unique_ptr<OggStream> stream(new OggStream);
    stream->m_bytes = std::move(bytes);
    stream->m_loop = loop;
    stream->m_decoder = std::make_unique<Decoder>();
    Decoder& d = *stream->m_decoder;
    d.file = MemoryFile{stream->m_bytes->data(), stream->m_bytes->size(), 0};
    if (ov_open_callbacks(&d.file, &d.vorbis, nullptr, 0, kMemoryCallbacks) != 0) {
        LogLine("Can't open a streamed sound");
        return nullptr;
    }
    d.open = true;
    const vorbis_info* info = ov_info(&d.vorbis, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        LogLine("A streamed sound has no valid format");
        return nullptr;
    }
    // The source side is fixed at little-endian 16-bit because DecodeMore asks ov_read for
    // little-endian samples.
    stream->m_converter =
        SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                           output.format, static_cast<Uint8>(output.channels), output.rate);
    if (!stream->m_converter) {
        LogLine("Can't convert a streamed sound: %s", SDL_GetError());
        return nullptr;
    }
    return stream;
}

OggStream::~OggStream()
{
    if (m_converter)
        SDL_FreeAudioStream(m_converter);
}

bool OggStream::DecodeMore()
{
    char piece[kPieceBytes];
    while (m_errors < kMaxErrors) {
        int section = 0;
        const long got = ov_read(&m_decoder->vorbis, piece, sizeof piece, 0, 2, 1, &section);
        if (got > 0) {
            m_errors = 0;
            // A failed put into the converter is reported as the end of the sound.
            return SDL_AudioStreamPut(m_converter, piece, static_cast<int>(got)) == 0;
        }
        if (got == 0) {
            // The end: a loop starts again from the first sample.
            if (m_loop && ov_pcm_seek(&m_decoder->vorbis, 0) == 0) {
                ++m_errors;  // a file that gives nothing at all still ends
                continue;
            }
            return false;
        }
        ++m_errors;  // a hole or a damaged page: try the next one
    }
    return false;
}

int OggStream::Fill(uint8_t* out, int length)
{
    int filled = 0;
    // Each round takes what the converter holds. Only when it gives nothing is another piece
    // decoded, and once decoding has ended, an empty converter ends the fill.
    while (filled < length && m_converter) {
        const int got = SDL_AudioStreamGet(m_converter, out + filled, length - filled);
        if (got < 0)
            break;
        filled += got;
        if (filled >= length)
            break;
        if (got == 0) {
            if (m_ended)
                break;
            if (!DecodeMore()) {
                // What the converter still holds comes out before the silence.
                m_ended = true;
                SDL_AudioStreamFlush(m_converter);
            }
        }
    }
    // The rest is silence, so the mixer always receives length bytes, while the return value
    // counts only real sound.
    if (filled < length)
        std::memset(out + filled, 0, static_cast<size_t>(length - filled));
    return filled;
}
