/*
 * Reads a zip archive through a file descriptor the reader owns. Open finds the end record, reads
 * the whole central directory into memory, checks it, and fills m_entries. Read then takes one
 * entry at a time: it checks the entry's local header against its directory record, decrypts the
 * data if needed, copies or inflates it into the caller's buffer, and checks its CRC-32. All file
 * access goes through ReadAt with absolute offsets, so no file position is shared between calls.
 * Every failure leaves a reason clause in `error`. A failed Open also closes the descriptor and
 * clears the entries.
 */
#include "platform/ZipReader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {

// The fixed-field signatures and sizes below are those of the zip format's local header, directory
// record, end record and ZIP64 locator.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kDirectorySignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kDirectoryRecordSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr size_t kEncryptionHeaderSize = 12;
// How much compressed data is read at a time while inflating.
constexpr size_t kChunkSize = 64 * 1024;

constexpr uint16_t kFlagEncrypted = 1u << 0;
constexpr uint16_t kFlagDataDescriptor = 1u << 3;
constexpr uint16_t kFlagStrongEncryption = 1u << 6;
constexpr uint16_t kFlagUtf8 = 1u << 11;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

const char* const kNotAnArchive = "it is damaged: it does not read as a zip archive";
const char* const kDirectoryMismatch = "it is damaged: its directory does not match its entries";

uint16_t Get16(const uint8_t* p)
{
    // Zip fields are little-endian; these read them byte by byte, so they work at any alignment
    // and on any host byte order.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Code page 437's upper half, the encoding of zip names not marked UTF-8.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// A strict check: it rejects overlong forms, surrogates, codes above 0x10FFFF, stray continuation
// bytes and sequences cut off by the end. For example, C0 80 decodes to 0, which is below
// kLeast[1], so it is refused. Plain ASCII always passes.
bool IsUtf8(const uint8_t* p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t c = p[i];
        size_t more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07u;
        } else {
            return false;
        }
        // The lead byte is at i, so `more` continuation bytes need i + more < n; comparing against
        // n - i avoids overflow, and i < n keeps that difference at least 1.
        if (more >= n - i)
            return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[i + k] & 0x3Fu);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// The name as UTF-8: as stored when it is marked UTF-8 or reads as UTF-8,
// else taken as code page 437.
std::string DecodeName(const uint8_t* p, size_t n, uint16_t flags)
{
    // A name not flagged UTF-8 is still kept as stored when its bytes happen to form valid UTF-8.
    if ((flags & kFlagUtf8) != 0 || IsUtf8(p, n))
        return std::string(reinterpret_cast<const char*>(p), n);
    std::string out;
    // Each table entry fits in 16 bits, so one input byte becomes at most three UTF-8 bytes.
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t code = p[i] < 0x80 ? p[i] : kCp437High[p[i] - 0x80u];
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            // For example, code 0xE9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// The traditional PKWARE cipher: three keys stepped by each plain byte.
class PkwareCipher {
public:
    // The keys start from their fixed values and are stepped once by each password byte, so the
    // same password always yields the same starting state.
    explicit PkwareCipher(const std::string& password)
    {
        for (char c : password)
            Step(static_cast<uint8_t>(c));
    }
    // Decrypts in place and steps the keys with each recovered plain byte. The result therefore
    // depends on every byte before it. The 12-byte header and then the data must go through the
    // same object, in file order and without gaps.
    void Decrypt(uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const uint32_t t = (m_keys[2] | 2u) & 0xFFFFu;
            p[i] = static_cast<uint8_t>(p[i] ^ ((t * (t ^ 1u)) >> 8));
            Step(p[i]);
        }
    }

private:
    static uint32_t Crc(uint32_t crc, uint8_t byte)
    {
        uint32_t c = (crc ^ byte) & 0xFFu;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        return c ^ (crc >> 8);
    }
    void Step(uint8_t plain)
    {
        m_keys[0] = Crc(m_keys[0], plain);
        // This relies on uint32_t arithmetic wrapping modulo 2^32.
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFFu)) * 134775813u + 1u;
        m_keys[2] = Crc(m_keys[2], static_cast<uint8_t>(m_keys[1] >> 24));
    }

    uint32_t m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

}  // namespace

ZipReader::~ZipReader()
{
    Close();
}

void ZipReader::Close()
{
    // Close works on an already closed reader: the descriptor is closed once, and the state is
    // reset either way.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_dataEnd = 0;
    m_entries.clear();
}

// pread may return fewer bytes than asked, so it is called again until `length` is done. EINTR is
// retried. A return of 0 means the file ended before the range did.
bool ZipReader::ReadAt(uint64_t offset, void* to, size_t length, std::string& error) const
{
    auto* p = static_cast<uint8_t*>(to);
    while (length > 0) {
        const ssize_t n = ::pread(m_fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n == 0 ? std::string("the file ends early") : std::string(std::strerror(errno));
            return false;
        }
        p += n;
        offset += static_cast<uint64_t>(n);
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool ZipReader::Open(int fd, std::string& error)
{
    // Any earlier archive is dropped first. From here on the reader owns `fd`, so `fail` (through
    // Close) closes it on every error path.
    Close();
    m_fd = fd;
    auto fail = [&](std::string reason) {
        error = std::move(reason);
        Close();
        return false;
    };
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0)
        return fail(std::string("it cannot be read: ") + std::strerror(errno));
    const uint64_t fileSize = static_cast<uint64_t>(end);
    if (fileSize < kEndRecordSize)
        return fail(kNotAnArchive);

    // The end record is the last thing in the file, followed only by its
    // comment; search back for its signature over the longest comment.
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize, kEndRecordSize + kMaxCommentSize));
    std::vector<uint8_t> tail(tailSize);
    std::string readError;
    if (!ReadAt(fileSize - tailSize, tail.data(), tailSize, readError))
        return fail("it cannot be read: " + readError);
    // The search starts where a comment-less end record would begin and walks back. A candidate
    // counts only if its own comment length reaches exactly to the end of the file. So a stray
    // signature inside a comment is passed over unless its numbers line up.
    size_t at = tailSize - kEndRecordSize + 1;
    bool found = false;
    while (at-- > 0) {
        if (Get32(&tail[at]) == kEndSignature && at + kEndRecordSize + Get16(&tail[at + 20]) == tailSize) {
            found = true;
            break;
        }
    }
    if (!found)
        return fail(kNotAnArchive);
    const uint8_t* record = &tail[at];
    // This is the record's absolute offset. For example, a 1000-byte file with no comment has
    // tailSize 1000 and at 978, giving 978.
    const uint64_t endOffset = fileSize - tailSize + at;
    const uint16_t disk = Get16(record + 4);
    const uint16_t directoryDisk = Get16(record + 6);
    const uint16_t countHere = Get16(record + 8);
    const uint16_t count = Get16(record + 10);
    const uint32_t directorySize = Get32(record + 12);
    const uint32_t directoryOffset = Get32(record + 16);

    // The ZIP64 locator sits immediately before the end record, so it is looked for in the 20
    // bytes just ahead of it.
    if (at >= kZip64LocatorSize && Get32(&tail[at - kZip64LocatorSize]) == kZip64LocatorSignature)
        return fail("it is a ZIP64 archive, which the game does not read");
    if (disk != 0 || directoryDisk != 0 || countHere != count)
        return fail("it is split over several files, which the game does not read");
    // The directory must end at or before the end record. The sum is taken in 64 bits, so two
    // large 32-bit fields cannot wrap.
    if (uint64_t{directoryOffset} + directorySize > endOffset)
        return fail("it is damaged: its directory lies outside the file");
    if (directorySize > kMaxDirectorySize)
        return fail("its directory is too large to read");

    std::vector<uint8_t> directory(directorySize);
    if (!ReadAt(directoryOffset, directory.data(), directory.size(), readError))
        return fail("it cannot be read: " + readError);

    // The count is only believed as far as the directory can hold it.
    const size_t expected = std::min<size_t>(count, directory.size() / kDirectoryRecordSize);
    m_entries.reserve(expected);
    std::unordered_set<std::string> names;
    names.reserve(expected);
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        // Checked before the record is read: the fixed part, then its
        // name, extra field and comment, all inside the directory.
        if (directory.size() - pos < kDirectoryRecordSize)
            return fail(kDirectoryMismatch);
        const uint8_t* r = &directory[pos];
        if (Get32(r) != kDirectorySignature)
            return fail(kDirectoryMismatch);
        const size_t nameLength = Get16(r + 28);
        const size_t variable = nameLength + Get16(r + 30) + Get16(r + 32);
        // The check above guarantees at least the fixed part is left, so this subtraction cannot
        // underflow.
        if (directory.size() - pos - kDirectoryRecordSize < variable)
            return fail("it is damaged: a name in its directory runs past the directory's end");
        Entry entry;
        entry.flags = Get16(r + 8);
        entry.method = Get16(r + 10);
        entry.dosTime = Get16(r + 12);
        entry.crc = Get32(r + 16);
        entry.compressedSize = Get32(r + 20);
        entry.size = Get32(r + 24);
        entry.localOffset = Get32(r + 42);
        if (entry.compressedSize == 0xFFFFFFFFu || entry.size == 0xFFFFFFFFu || entry.localOffset == 0xFFFFFFFFu)
            return fail("it is a ZIP64 archive, which the game does not read");
        if (Get16(r + 34) != 0)
            return fail("it is split over several files, which the game does not read");
        // The local header and the data come before the directory.
        if (entry.localOffset + kLocalHeaderSize + entry.compressedSize > directoryOffset)
            return fail("it is damaged: an entry's data lies outside the file");
        entry.name = DecodeName(r + kDirectoryRecordSize, nameLength, entry.flags);
        // Names are compared after decoding, as callers see them.
        if (!names.insert(entry.name).second)
            return fail("it is damaged: two of its entries have the same name");
        m_entries.push_back(std::move(entry));
        pos += kDirectoryRecordSize + variable;
    }
    // The records must fill the directory exactly. Bytes left over mean the count and the
    // directory size disagree.
    if (pos != directory.size())
        return fail(kDirectoryMismatch);
    // This is set only on success. After a failure it stays 0, which no entry's data can fit
    // under.
    m_dataEnd = directoryOffset;
    return true;
}

bool ZipReader::Read(size_t index, uint64_t maxSize, const std::string& password, std::vector<uint8_t>& out,
                     std::string& error, bool* tooLarge) const
{
    out.clear();
    // `tooLarge` is computed before the other checks, so it is also set (to false) when the index
    // is out of range or nothing is open.
    if (tooLarge)
        *tooLarge = m_fd >= 0 && index < m_entries.size() && m_entries[index].size > maxSize;
    if (m_fd < 0 || index >= m_entries.size()) {
        error = "is not in the archive";
        return false;
    }
    if (!ReadEntry(m_entries[index], maxSize, password, out, error)) {
        out.clear();
        // Memory held by a partly filled buffer is given back, not just its size reset.
        out.shrink_to_fit();
        return false;
    }
    return true;
}

bool ZipReader::ReadEntry(const Entry& entry, uint64_t maxSize, const std::string& password, std::vector<uint8_t>& out,
                          std::string& error) const
{
    // This comes before any allocation, so a huge recorded size never reaches out.resize.
    if (entry.size > maxSize) {
        error = "is too large (" + std::to_string(entry.size) + " bytes)";
        return false;
    }
    if ((entry.flags & kFlagStrongEncryption) != 0) {
        error = "is encrypted in a way the game cannot read";
        return false;
    }
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
        error = "is compressed with method " + std::to_string(entry.method) + ", which the game cannot read";
        return false;
    }
    const bool encrypted = (entry.flags & kFlagEncrypted) != 0;
    if (encrypted && password.empty()) {
        error = "is encrypted, and no password was given";
        return false;
    }

    // The local header: its own copy of the record, then the name and an
    // extra field of their own lengths before the data.
    uint8_t local[kLocalHeaderSize];
    std::string readError;
    if (!ReadAt(entry.localOffset, local, sizeof local, readError)) {
        error = "cannot be read: " + readError;
        return false;
    }
    const bool described = (entry.flags & kFlagDataDescriptor) != 0;
    // With the data-descriptor flag, the local copies of CRC and sizes are not compared, since the
    // values come after the data. Method and the encryption bit must still agree.
    if (Get32(local) != kLocalSignature || Get16(local + 8) != entry.method ||
        (Get16(local + 6) & kFlagEncrypted) != (entry.flags & kFlagEncrypted) ||
        (!described && (Get32(local + 14) != entry.crc || Get32(local + 18) != entry.compressedSize ||
                        Get32(local + 22) != entry.size))) {
        error = "is damaged: its local header does not match its directory record";
        return false;
    }
    // The local header's own name and extra lengths are used, since they may differ from the
    // directory record's.
    const uint64_t dataStart = entry.localOffset + kLocalHeaderSize + Get16(local + 26) + Get16(local + 28);
    // m_dataEnd is the directory's offset. Data overlapping the directory, or anything after it,
    // is refused.
    if (dataStart + entry.compressedSize > m_dataEnd) {
        error = "is damaged: its data runs past the end of the archive's data";
        return false;
    }

    uint64_t offset = dataStart;
    uint64_t remaining = entry.compressedSize;
    std::optional<PkwareCipher> cipher;
    if (encrypted) {
        uint8_t header[kEncryptionHeaderSize];
        if (remaining < sizeof header) {
            error = "is damaged: its encryption header is cut short";
            return false;
        }
        if (!ReadAt(offset, header, sizeof header, readError)) {
            error = "cannot be read: " + readError;
            return false;
        }
        cipher.emplace(password);
        // A wrong password can still pass this one-byte test; such a case is left to the CRC-32
        // check at the end.
        cipher->Decrypt(header, sizeof header);
        // The header's last byte repeats the CRC's top byte, or the time's
        // when the sizes follow the data.
        const uint8_t check = header[kEncryptionHeaderSize - 1];
        if (check != entry.crc >> 24 && check != entry.dosTime >> 8) {
            error = "cannot be decrypted: the password is wrong";
            return false;
        }
        offset += sizeof header;
        remaining -= sizeof header;
    }

    if (entry.method == kMethodStored) {
        // A stored entry's compressed size, less the encryption header, must equal its size, so
        // exactly `entry.size` bytes are read.
        if (remaining != entry.size) {
            error = "is damaged: its stored size does not match its size";
            return false;
        }
        out.resize(entry.size);
        if (!ReadAt(offset, out.data(), out.size(), readError)) {
            error = "cannot be read: " + readError;
            return false;
        }
        if (cipher)
            cipher->Decrypt(out.data(), out.size());
    } else {
        out.resize(entry.size);
        z_stream stream{};
        // A negative window size selects raw deflate with no zlib header or trailer, which is how
        // zip stores it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            error = "cannot be read: there is not enough memory to inflate it";
            return false;
        }
        // The chunk is at most 64 KiB and never larger than the data. It is empty for an entry
        // with no compressed bytes, and then no read is made.
        std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(remaining, kChunkSize)));
        // Output past the recorded size lands here and is an error.
        uint8_t overrun = 0;
        stream.next_out = out.data();
        // entry.size is a 32-bit field, so it fits in uInt on zlib's usual 32-bit uInt.
        stream.avail_out = static_cast<uInt>(out.size());
        bool ok = true;
        while (true) {
            if (stream.avail_in == 0 && remaining > 0) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(remaining, chunk.size()));
                if (!ReadAt(offset, chunk.data(), n, readError)) {
                    error = "cannot be read: " + readError;
                    ok = false;
                    break;
                }
                if (cipher)
                    cipher->Decrypt(chunk.data(), n);
                offset += n;
                remaining -= n;
                stream.next_in = chunk.data();
                stream.avail_in = static_cast<uInt>(n);
            }
            if (stream.avail_out == 0) {
                // Once `out` is full, inflate is given the one spare byte. Only if that byte was
                // written does the entry produce more than its recorded size. So output is refused
                // at the first byte over, and a stream that ends exactly at the recorded size is
                // still accepted.
                if (stream.next_out == &overrun + 1) {
                    error = "is damaged: its data runs past its recorded size";
                    ok = false;
                    break;
                }
                stream.next_out = &overrun;
                stream.avail_out = 1;
            }
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                break;
            if (result == Z_OK)
                continue;
            // Z_BUF_ERROR with no input left means inflate needed more data than the entry holds.
            if (result == Z_BUF_ERROR && stream.avail_in == 0 && remaining == 0)
                error = "is damaged: its data ends before its recorded size";
            else
                error = std::string("is damaged: ") + (stream.msg ? stream.msg : "its compressed data is broken");
            ok = false;
            break;
        }
        // total_out includes a byte written into `overrun`. That is how an over-long stream ending
        // with Z_STREAM_END is caught below.
        const uint64_t produced = stream.total_out;
        // Compressed bytes left after the stream's end, whether unread or still in the chunk, mean
        // the deflate stream stopped short of its recorded compressed size.
        const uint64_t leftOver = stream.avail_in + remaining;
        // inflateEnd runs on every path after a successful init, before any return.
        inflateEnd(&stream);
        if (!ok)
            return false;
        if (produced != entry.size) {
            error = produced < entry.size ? "is damaged: its data ends before its recorded size"
                                          : "is damaged: its data runs past its recorded size";
            return false;
        }
        if (leftOver != 0) {
            error = "is damaged: its compressed data ends before its recorded compressed size";
            return false;
        }
    }

    // The CRC is taken over the decrypted, inflated bytes, for both methods. An empty entry gives
    // 0.
    if (crc32_z(0, out.data(), out.size()) != entry.crc) {
        error = "is damaged: its CRC-32 does not match its data";
        return false;
    }
    return true;
}
