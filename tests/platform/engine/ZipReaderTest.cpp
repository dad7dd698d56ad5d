// The zip reader on small archives made byte by byte here: well-formed ones
// (stored, deflated, empty, encrypted, with a comment, names in code page
// 437) and each kind of damage its checks refuse.
#include "platform/ZipReader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ResourcePack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Builds small zip archives in memory and checks how ZipReader and ResourcePack read them or
// refuse them. Little-endian field writers, a raw deflater and a separate encrypting cipher feed
// BuildArchive, which lays out each entry's local header and data, then the directory records,
// then the end record, and returns the offsets of all of them. The damage cases use those offsets
// to change single fields before ZipFiles writes the bytes to a temporary file and opens it. Tests
// then compare entry names, contents and error wording, and check that a failed entry leaves the
// reader usable.
void Put16(std::string& bytes, size_t at, uint32_t value)
{
    // Low byte first, as zip stores its numbers: 0x1234 becomes the bytes 0x34, 0x12.
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    // Low half first, then high half, so 0x04034b50 lands as 0x50 0x4B 0x03 0x04.
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

void Append16(std::string& bytes, uint32_t value)
{
    // Put16 only indexes and never grows the string, so the two bytes are added first and then
    // overwritten.
    bytes.append(2, '\0');
    Put16(bytes, bytes.size() - 2, value);
}

void Append32(std::string& bytes, uint32_t value)
{
    bytes.append(4, '\0');
    Put32(bytes, bytes.size() - 4, value);
}

// Negative window bits make zlib write raw deflate with no zlib header or checksum. deflateBound
// sizes the output so one Z_FINISH call finishes the stream, and the string is then cut to
// total_out.
std::string RawDeflate(const std::string& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The traditional PKWARE cipher's encrypting side, written out apart from
// the reader's so that a fault in one is not repeated in the other.
class TestCipher {
public:
    // The keys start from fixed constants and are stepped once per password byte, so equal
    // passwords give equal key streams.
    explicit TestCipher(const std::string& password)
    {
        for (char c : password)
            Update(static_cast<uint8_t>(c));
    }
    std::string Encrypt(const std::string& plain)
    {
        std::string out = plain;
        for (char& c : out) {
            // The key stream byte comes only from k2. The cipher is then stepped with the plain
            // byte, so later bytes depend on the data already encrypted.
            const uint32_t t = (m_k2 | 2) & 0xFFFF;
            const uint8_t p = static_cast<uint8_t>(c);
            c = static_cast<char>(p ^ static_cast<uint8_t>((t * (t ^ 1)) >> 8));
            Update(p);
        }
        return out;
    }

private:
    void Update(uint8_t p)
    {
        // zlib's crc32 inverts its running value on entry and on exit; inverting around the call
        // leaves one raw table step of the CRC applied to k0 (and to k2 below).
        m_k0 = static_cast<uint32_t>(crc32(~m_k0, &p, 1)) ^ 0xFFFFFFFFu;
        // Adds k0's low byte to k1, then takes one multiply-and-add step that wraps modulo 2^32.
        m_k1 = (m_k1 + (m_k0 & 0xFF)) * 134775813u + 1;
        const uint8_t top = static_cast<uint8_t>(m_k1 >> 24);
        m_k2 = static_cast<uint32_t>(crc32(~m_k2, &top, 1)) ^ 0xFFFFFFFFu;
    }
    uint32_t m_k0 = 0x12345678u, m_k1 = 0x23456789u, m_k2 = 0x34567890u;
};

// Positional initialisers fill name, data, deflate, password and flags in that order; the fields
// after them are only set by designated initialisers.
struct HandEntry {
    std::string name;
    std::string data;
    bool deflate = false;
    std::string password = {};  // encrypted with it when not empty
    // General-purpose bits ORed into those BuildArchive sets itself; bit 11 marks a UTF-8 name.
    uint16_t flags = 0;
    std::string localExtra = {};  // an extra field in the local header only
    std::string comment = {};     // the entry's comment in its directory record
    bool described = false;       // CRC and sizes in a descriptor after the data
};

// An archive and where its parts lie, for the cases to damage.
struct HandArchive {
    // The whole archive file.
    std::string bytes;
    std::vector<size_t> local;    // each entry's local header
    std::vector<size_t> central;  // each entry's directory record
    // Offset of the first directory record, which also goes into the end record.
    size_t directory = 0;
    size_t end = 0;  // the end record
};

// Local headers and data are appended as each entry is built, while its directory record goes into
// `records`. The records follow the last entry's data, and the end record and archive comment come
// last.
HandArchive BuildArchive(const std::vector<HandEntry>& entries, const std::string& comment = "")
{
    HandArchive a;
    std::string records;
    for (const HandEntry& e : entries) {
        // The CRC is of the uncompressed data, whether or not the entry is stored deflated.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        std::string stored = e.deflate ? RawDeflate(e.data) : e.data;
        uint16_t flags = e.flags;
        if (e.described)
            flags |= 1u << 3;
        if (!e.password.empty()) {
            // Bit 0 marks the entry as encrypted.
            flags |= 1;
            // The check byte: the CRC's top byte, or the time's when the
            // CRC follows the data.
            std::string header = "0123456789A";
            // 0x6000 >> 8 is 0x60, the high byte of the time written into the header below.
            header.push_back(static_cast<char>(e.described ? 0x6000 >> 8 : crc >> 24));
            // Eleven filler bytes plus the check byte form a 12-byte header. A fresh cipher
            // encrypts it together with the data, so the stored length is 12 more than the plain
            // or deflated bytes.
            stored = TestCipher(e.password).Encrypt(header + stored);
        }
        const uint16_t method = e.deflate ? 8 : 0;
        // A local header with a descriptor leaves its CRC and sizes zero.
        auto fixed = [&](std::string& out, bool local) {
            const bool zeroed = local && e.described;
            Append16(out, 20);  // version needed
            Append16(out, flags);
            Append16(out, method);
            Append16(out, 0x6000);  // time
            Append16(out, 0x2A21);  // date
            Append32(out, zeroed ? 0 : crc);
            // This is stored.size(), the 12-byte encryption header included; the next field is the
            // plain data's length.
            Append32(out, zeroed ? 0 : static_cast<uint32_t>(stored.size()));
            Append32(out, zeroed ? 0 : static_cast<uint32_t>(e.data.size()));
            Append16(out, static_cast<uint32_t>(e.name.size()));
            // Directory records always get an extra-field length of zero, so their 46-byte size
            // below needs no extra term.
            Append16(out, local ? static_cast<uint32_t>(e.localExtra.size()) : 0);  // extra field
        };
        a.local.push_back(a.bytes.size());
        // Kept for the directory record, which points back at this header at offset 42.
        const size_t localOffset = a.bytes.size();
        Append32(a.bytes, 0x04034b50);
        fixed(a.bytes, true);
        // Name, then local extra field, then data: the data starts at 30 + name length + extra
        // length from the header.
        a.bytes += e.name + e.localExtra + stored;
        if (e.described) {
            // The descriptor carries its own signature, then repeats the CRC and both sizes that
            // the local header left zero.
            Append32(a.bytes, 0x08074b50);
            Append32(a.bytes, crc);
            Append32(a.bytes, static_cast<uint32_t>(stored.size()));
            Append32(a.bytes, static_cast<uint32_t>(e.data.size()));
        }

        std::string record;
        Append32(record, 0x02014b50);
        Append16(record, 0x031E);  // made by
        fixed(record, false);
        Append16(record, static_cast<uint32_t>(e.comment.size()));
        Append16(record, 0);  // disk
        Append16(record, 0);  // internal attributes
        Append32(record, 0);  // external attributes
        Append32(record, static_cast<uint32_t>(localOffset));
        records += record + e.name + e.comment;
    }
    // The directory starts right after the last entry's data or descriptor.
    a.directory = a.bytes.size();
    size_t at = a.directory;
    // Record offsets are worked out from the fixed 46 bytes plus name and comment. For 12-byte
    // names and no comments this gives 58 bytes per record.
    for (size_t i = 0; i < entries.size(); ++i) {
        a.central.push_back(at);
        at += 46 + entries[i].name.size() + entries[i].comment.size();
    }
    a.bytes += records;
    a.end = a.bytes.size();
    // The end record is 22 bytes. Disk numbers are at +4 and +6, the entry counts for this disk
    // and for all disks at +8 and +10, the directory size at +12, its offset at +16 and the
    // comment length at +20. The damage cases patch these offsets.
    Append32(a.bytes, 0x06054b50);
    Append16(a.bytes, 0);
    Append16(a.bytes, 0);
    Append16(a.bytes, static_cast<uint32_t>(entries.size()));
    Append16(a.bytes, static_cast<uint32_t>(entries.size()));
    Append32(a.bytes, static_cast<uint32_t>(records.size()));
    Append32(a.bytes, static_cast<uint32_t>(a.directory));
    Append16(a.bytes, static_cast<uint32_t>(comment.size()));
    // The comment is the last thing in the file, so any byte appended after it is trailing data.
    a.bytes += comment;
    return a;
}

// Sets a field in both copies of an entry's record (local header offset,
// directory record offset).
void PutBoth32(HandArchive& a, size_t entry, size_t localField, size_t centralField, uint32_t value)
{
    // Changing both copies keeps the local header matching its directory record, so the reader's
    // later check on the field is what fails.
    Put32(a.bytes, a.local[entry] + localField, value);
    Put32(a.bytes, a.central[entry] + centralField, value);
}

void PutBoth16(HandArchive& a, size_t entry, size_t localField, size_t centralField, uint32_t value)
{
    Put16(a.bytes, a.local[entry] + localField, value);
    Put16(a.bytes, a.central[entry] + centralField, value);
}

// Field offsets: local header, directory record.
constexpr size_t kLocalFlags = 6, kCentralFlags = 8;
constexpr size_t kLocalMethod = 8, kCentralMethod = 10;
constexpr size_t kLocalCrc = 14, kCentralCrc = 16;
constexpr size_t kLocalCompressed = 18, kCentralCompressed = 20;
constexpr size_t kLocalSize = 22, kCentralSize = 24;
constexpr size_t kLocalNameLength = 26, kCentralNameLength = 28;
// The directory record has its extra length at 30 and its comment length at 32 (both patched
// below), the disk at 34, and then 2 + 4 bytes of attributes, which puts the local header offset
// at 42.
constexpr size_t kCentralDisk = 34, kCentralOffset = 42;

const std::string kText =
    "The quick brown fox jumps over the lazy dog, twice: the quick brown fox jumps over the lazy dog.";

// An extended time stamp field, as archivers add to local headers.
const std::string kTimeStamp("UT\x05\x00\x01\x78\x56\x34\x12", 9);

// A stored entry, a deflated one and one more after them, names of one length.
std::vector<HandEntry> ThreeEntries(const std::string& password = "")
{
    // All three entries share the password. The third, "last", is read after each damaged entry to
    // show that the reader still works.
    return {{"Data/one.txt", kText, false, password},
            {"Data/two.txt", kText + kText + kText, true, password},
            {"Data/end.txt", "last", false, password}};
}

// Where entry `i`'s data starts: after its header and its 12-byte name.
size_t DataOf(const HandArchive& a, size_t i)
{
    // There is no local extra field in these entries. For encrypted entries this offset is where
    // the 12-byte encryption header begins.
    return a.local[i] + 30 + 12;
}

class ZipFiles {
public:
    // Opens `bytes` written to a file; the reader owns the descriptor.
    bool Open(ZipReader& reader, const std::string& bytes, std::string& error)
    {
        // A new name for each archive, so that files opened one after another in the same
        // directory don't clash.
        const auto path = m_dir.WriteFile("archive" + std::to_string(m_count++) + ".zip", bytes);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // EXPECT rather than ASSERT, so a failed open still hands -1 to the reader.
        EXPECT_GE(fd, 0);
        return reader.Open(fd, error);
    }

private:
    TempDir m_dir;
    int m_count = 0;
};

std::string AsText(const std::vector<uint8_t>& bytes)
{
    // Byte for byte into a string, so contents compare directly with the expected text.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ZipReader, ReadsWellFormedArchives)
{
    // 200000 bytes plus kText, enough that inflating runs over several chunks.
    const std::string bigger(200000, 'x');
    const struct {
        const char* what;
        std::vector<HandEntry> entries;
        std::string comment;
        std::string password;
    } cases[] = {
        {"stored and deflated", ThreeEntries(), "", ""},
        {"empty entries", {{"empty.txt", ""}, {"empty.z", "", true}, {"folder/", ""}}, "", ""},
        {"a comment holding an end signature", ThreeEntries(), std::string("PK\x05\x06 not the end", 17), ""},
        {"deflated over several chunks", {{"big.bin", bigger + kText, true}}, "", ""},
        {"encrypted", {{"s.txt", kText, false, "secret"}, {"d.txt", kText, true, "secret"}}, "", "secret"},
        {"an unencrypted entry read with a password", ThreeEntries(), "", "unused"},
        {"an empty encrypted entry", {{.name = "e.txt", .data = "", .password = "secret"}}, "", "secret"},
        // Writers add fields of their own (time stamps) to the local headers
        // alone, and comments to the directory's records.
        {"extra fields in the local headers only",
         {{.name = "s.txt", .data = kText, .localExtra = kTimeStamp},
          {.name = "d.txt", .data = kText, .deflate = true, .localExtra = kTimeStamp}},
         "",
         ""},
        {"comments on the entries",
         {{.name = "s.txt", .data = kText, .comment = "first"},
          {.name = "d.txt", .data = kText, .deflate = true, .comment = "a longer second comment"}},
         "",
         ""},
        {"CRC and sizes after the data",
         {{.name = "d.txt", .data = kText, .deflate = true, .described = true},
          {.name = "s.txt", .data = "stored", .described = true}},
         "",
         ""},
        {"encrypted, CRC and sizes after the data",
         {{.name = "d.txt", .data = kText, .deflate = true, .password = "secret", .described = true},
          {.name = "s.txt", .data = "stored", .password = "secret", .described = true}},
         "",
         "secret"},
    };
    ZipFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HandArchive archive = BuildArchive(c.entries, c.comment);
        ZipReader reader;
        std::string error;
        ASSERT_TRUE(files.Open(reader, archive.bytes, error)) << error;
        ASSERT_EQ(reader.Entries().size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(reader.Entries()[i].name, c.entries[i].name);
            // Filled beforehand, so the check shows that Read replaces the contents rather than
            // appending to them.
            std::vector<uint8_t> out{1, 2, 3};
            // A cap of 1 MiB is above every entry's size here, so the cap never decides these
            // cases.
            EXPECT_TRUE(reader.Read(i, uint64_t{1} << 20, c.password, out, error))
                << c.entries[i].name << ": " << error;
            EXPECT_EQ(AsText(out), c.entries[i].data);
        }
        std::vector<uint8_t> out;
        // An index equal to the entry count is one past the last entry and must be refused.
        EXPECT_FALSE(reader.Read(c.entries.size(), uint64_t{1} << 20, c.password, out, error));
    }
}

TEST(ZipReader, NamesNotMarkedUtf8ReadAsCodePage437UnlessTheyAreUtf8)
{
    const struct {
        std::string stored;
        uint16_t flags;
        std::string expected;
    } cases[] = {
        {"plain/ascii.txt", 0, "plain/ascii.txt"},
        {"caf\x82.txt", 0, "caf\xC3\xA9.txt"},        // 0x82 is é in code page 437
        {"\xE1\xF8.txt", 0, "\xC3\x9F\xC2\xB0.txt"},  // ß°
        {"caf\xC3\xA9.txt", 0, "caf\xC3\xA9.txt"},    // already UTF-8
        {"caf\x82.txt", 1u << 11, "caf\x82.txt"},     // marked UTF-8: kept as stored
        {"\xE2\x94.txt", 0, "\xCE\x93\xC3\xB6.txt"},  // a cut UTF-8 sequence is code page 437
        {"name\xE2\x94", 0, "name\xCE\x93\xC3\xB6"},  // also when the name ends inside it
        {"\xC0\xAF", 0, "\xE2\x94\x94\xC2\xBB"},      // an overlong form is not UTF-8
    };
    ZipFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ZipReader reader;
        std::string error;
        // One stored entry holding "x" with no password, its name bytes and flags taken from the
        // case.
        ASSERT_TRUE(files.Open(reader, BuildArchive({{c.stored, "x", false, "", c.flags}}).bytes, error)) << error;
        ASSERT_EQ(reader.Entries().size(), 1u);
        EXPECT_EQ(reader.Entries()[0].name, c.expected);
    }
}

// Each case starts from a fresh three-entry archive with one change. Open must fail with the given
// phrase in its error and leave the reader closed and without entries.
TEST(ZipReader, RefusesDamagedArchivesWithTheReason)
{
    const struct {
        const char* what;
        std::function<void(HandArchive&)> damage;
        const char* says;
    } cases[] = {
        {"shorter than an end record", [](HandArchive& a) { a.bytes.resize(10); }, "does not read as a zip archive"},
        {"cut short", [](HandArchive& a) { a.bytes.resize(a.bytes.size() - 5); }, "does not read as a zip archive"},
        {"cut before its end record", [](HandArchive& a) { a.bytes.resize(a.end); }, "does not read as a zip archive"},
        {"end record missing", [](HandArchive& a) { a.bytes[a.end] = 'X'; }, "does not read as a zip archive"},
        {"comment longer than the file", [](HandArchive& a) { Put16(a.bytes, a.end + 20, 5); },
         "does not read as a zip archive"},
        {"trailing bytes after the end record", [](HandArchive& a) { a.bytes += "junk"; },
         "does not read as a zip archive"},
        {"directory offset past the end",
         [](HandArchive& a) { Put32(a.bytes, a.end + 16, static_cast<uint32_t>(a.bytes.size())); },
         "its directory lies outside the file"},
        {"directory offset near 4 GiB", [](HandArchive& a) { Put32(a.bytes, a.end + 16, 0xFFFFFF00u); },
         "its directory lies outside the file"},
        {"directory size past the end", [](HandArchive& a) { Put32(a.bytes, a.end + 12, 0x7FFFFFFFu); },
         "its directory lies outside the file"},
        {"more entries than the directory holds",
         [](HandArchive& a) { Put16(a.bytes, a.end + 10, 4), Put16(a.bytes, a.end + 8, 4); },
         "its directory does not match its entries"},
        {"fewer entries than the directory holds",
         [](HandArchive& a) { Put16(a.bytes, a.end + 10, 1), Put16(a.bytes, a.end + 8, 1); },
         "its directory does not match its entries"},
        {"a directory record's signature", [](HandArchive& a) { a.bytes[a.central[1]] = 'Q'; },
         "its directory does not match its entries"},
        {"name length past the directory",
         [](HandArchive& a) { Put16(a.bytes, a.central[1] + kCentralNameLength, 0xFFFF); },
         "a name in its directory runs past the directory's end"},
        {"extra field past the directory", [](HandArchive& a) { Put16(a.bytes, a.central[0] + 30, 0x8000); },
         "a name in its directory runs past the directory's end"},
        {"entry comment past the directory", [](HandArchive& a) { Put16(a.bytes, a.central[0] + 32, 0x8000); },
         "a name in its directory runs past the directory's end"},
        {"entry's header past the data",
         [](HandArchive& a) { Put32(a.bytes, a.central[1] + kCentralOffset, static_cast<uint32_t>(a.directory)); },
         "an entry's data lies outside the file"},
        {"entry's compressed size past the data",
         [](HandArchive& a) { Put32(a.bytes, a.central[0] + kCentralCompressed, 0x7FFFFF00u); },
         "an entry's data lies outside the file"},
        {"two entries of the same name", [](HandArchive& a) { a.bytes.replace(a.central[1] + 46 + 5, 3, "one"); },
         "two of its entries have the same name"},
        {"ZIP64 locator",
         [](HandArchive& a) {
             // A 20-byte ZIP64 locator (signature plus 16 zero bytes) put just before the end
             // record. The directory offset still points at the real records.
             std::string locator("PK\x06\x07", 4);
             locator.append(16, '\0');
             a.bytes.insert(a.end, locator);
         },
         "ZIP64"},
        {"ZIP64 size", [](HandArchive& a) { Put32(a.bytes, a.central[0] + kCentralSize, 0xFFFFFFFFu); }, "ZIP64"},
        {"ZIP64 offset", [](HandArchive& a) { Put32(a.bytes, a.central[0] + kCentralOffset, 0xFFFFFFFFu); }, "ZIP64"},
        {"fewer entries on this disk than in all", [](HandArchive& a) { Put16(a.bytes, a.end + 8, 1); },
         "split over several files"},
        {"end record of another disk", [](HandArchive& a) { Put16(a.bytes, a.end + 4, 1); },
         "split over several files"},
        {"entry on another disk", [](HandArchive& a) { Put16(a.bytes, a.central[1] + kCentralDisk, 2); },
         "split over several files"},
    };
    // The two entry counts at +8 and +10 are set together in the count cases, so the reader gets
    // past the check that refuses split archives.
    ZipFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandArchive archive = BuildArchive(ThreeEntries());
        c.damage(archive);
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(files.Open(reader, archive.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_TRUE(reader.Entries().empty());
    }
}

// Each case damages one entry of a fresh archive. Reading it must fail with the phrase and an
// emptied buffer, while entry 2 still reads afterwards.
TEST(ZipReader, RefusesDamagedEntriesWithTheReason)
{
    // Entry 1's uncompressed length, three copies of kText, which the size cases move by one
    // either way.
    const uint32_t deflatedSize = 3 * static_cast<uint32_t>(kText.size());
    const struct {
        const char* what;
        size_t entry;  // 0 stored, 1 deflated
        std::function<void(HandArchive&)> damage;
        const char* says;
        // When set, the archive is built with "secret" on every entry; `password` is what the
        // damaged entry is read with.
        bool encrypted = false;
        const char* password = "";
    } cases[] = {
        {"stored byte changed", 0, [](HandArchive& a) { a.bytes[DataOf(a, 0) + 4] ^= 1; }, "CRC-32"},
        {"deflated CRC", 1, [](HandArchive& a) { PutBoth32(a, 1, kLocalCrc, kCentralCrc, 0x12345678u); }, "CRC-32"},
        {"unknown method", 1, [](HandArchive& a) { PutBoth16(a, 1, kLocalMethod, kCentralMethod, 12); }, "method 12"},
        {"size larger than the inflated data", 1,
         [=](HandArchive& a) { PutBoth32(a, 1, kLocalSize, kCentralSize, deflatedSize + 1); },
         "ends before its recorded size"},
        {"size smaller than the inflated data", 1,
         [=](HandArchive& a) { PutBoth32(a, 1, kLocalSize, kCentralSize, deflatedSize - 1); },
         "runs past its recorded size"},
        {"deflated size zero with data", 1, [](HandArchive& a) { PutBoth32(a, 1, kLocalSize, kCentralSize, 0); },
         "runs past its recorded size"},
        {"huge declared size", 0, [](HandArchive& a) { PutBoth32(a, 0, kLocalSize, kCentralSize, 0xFFFFFFF0u); },
         "too large"},
        {"stored size differs from the stored bytes", 0,
         [](HandArchive& a) { PutBoth32(a, 0, kLocalSize, kCentralSize, static_cast<uint32_t>(kText.size()) - 1); },
         "stored size does not match"},
        {"compressed size shorter than the stream", 1,
         [](HandArchive& a) {
             // With no descriptor, entry 1's compressed bytes run from its data up to entry 2's
             // local header.
             const size_t compressed = a.local[2] - DataOf(a, 1);
             PutBoth32(a, 1, kLocalCompressed, kCentralCompressed, static_cast<uint32_t>(compressed - 1));
         },
         "ends before its recorded size"},
        {"compressed size longer than the stream", 1,
         [](HandArchive& a) {
             const size_t compressed = a.local[2] - DataOf(a, 1);
             PutBoth32(a, 1, kLocalCompressed, kCentralCompressed, static_cast<uint32_t>(compressed + 1));
         },
         "compressed data ends before its recorded compressed size"},
        {"local header signature", 1, [](HandArchive& a) { a.bytes[a.local[1]] = 'Q'; }, "local header does not match"},
        {"local header method", 1, [](HandArchive& a) { Put16(a.bytes, a.local[1] + kLocalMethod, 0); },
         "local header does not match"},
        {"local header size", 0, [](HandArchive& a) { Put32(a.bytes, a.local[0] + kLocalSize, 7); },
         "local header does not match"},
        {"local header CRC", 1, [](HandArchive& a) { Put32(a.bytes, a.local[1] + kLocalCrc, 7); },
         "local header does not match"},
        {"local header marked encrypted", 0, [](HandArchive& a) { Put16(a.bytes, a.local[0] + kLocalFlags, 1); },
         "local header does not match"},
        {"local name length past the data", 1,
         [](HandArchive& a) { Put16(a.bytes, a.local[1] + kLocalNameLength, 0xFFFF); },
         "runs past the end of the archive's data"},
        {"data past the directory's start", 1,
         [](HandArchive& a) {
             // The distance from entry 1's data to the directory; one more makes the data overlap
             // the directory.
             const uint32_t toDirectory = static_cast<uint32_t>(a.directory - DataOf(a, 1));
             PutBoth32(a, 1, kLocalCompressed, kCentralCompressed, toDirectory + 1);
         },
         "runs past the end of the archive's data"},
        {"broken deflate stream", 1,
         [](HandArchive& a) {
             // Bytes 2 to 11 of the deflated data become 0xFF, which inflate must reject.
             for (size_t i = 2; i < 12; ++i)
                 a.bytes[DataOf(a, 1) + i] = static_cast<char>(0xFF);
         },
         "is damaged"},
        {"encrypted without a password", 0, [](HandArchive&) {}, "no password", true},
        {"encrypted, wrong password", 1, [](HandArchive&) {}, "the password is wrong", true, "wrong"},
        {"encryption header cut short", 0,
         [](HandArchive& a) { PutBoth32(a, 0, kLocalCompressed, kCentralCompressed, 11); }, "cut short", true,
         "secret"},
        {"strong encryption", 0, [](HandArchive& a) { PutBoth16(a, 0, kLocalFlags, kCentralFlags, 0x41); },
         "cannot read", true, "secret"},
    };
    ZipFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same password builds the archive and reads entry 2 at the end, whatever the damaged
        // entry is read with.
        const std::string password = c.encrypted ? "secret" : "";
        HandArchive archive = BuildArchive(ThreeEntries(password));
        c.damage(archive);
        ZipReader reader;
        std::string error;
        ASSERT_TRUE(files.Open(reader, archive.bytes, error)) << error;
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(reader.Read(c.entry, uint64_t{1} << 20, c.password, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A failed read leaves the buffer empty even though it started with three bytes.
        EXPECT_TRUE(out.empty());
        // The last entry still reads.
        EXPECT_TRUE(reader.Read(2, uint64_t{1} << 20, password, out, error)) << error;
        EXPECT_EQ(AsText(out), "last");
    }
}

// The pack's index: names match in any case and with either slash, folders
// and names that come to nothing are left out, and of two names that differ
// only in case the first is the one read.
TEST(ZipReader, PackIndexesEachFileByItsNormalName)
{
    TempDir dir;
    // Includes the names "/", "Data/" and "", and two names that differ only in case. The pack is
    // opened with no password.
    const HandArchive archive = BuildArchive({{"/", "root"},
                                              {"Data/", ""},
                                              {"Data/Zest.TXT", "first"},
                                              {"DATA/zest.txt", "second"},
                                              {"", "nameless"},
                                              {"Quiz/AZ.bin", "quiz"}});
    const std::string path = dir.WriteFile("names.zip", archive.bytes).string();
    ResourcePack pack;
    ASSERT_TRUE(pack.Open(path, nullptr)) << pack.LastError();
    const struct {
        const char* name;
        const char* data;  // nullptr: not in the pack
    } cases[] = {
        {"Data\\Zest.TXT", "first"},
        {"data/zest.txt", "first"},
        {"\\DATA\\ZEST.TXT", "first"},
        {"quiz/az.BIN", "quiz"},
        {"Data/", nullptr},
        {"data", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Contains and Read must agree for each name.
        EXPECT_EQ(pack.Contains(c.name), c.data != nullptr);
        std::vector<uint8_t> out;
        EXPECT_EQ(pack.Read(c.name, out), c.data != nullptr);
        // A refused name leaves the buffer empty.
        EXPECT_EQ(AsText(out), c.data ? c.data : "");
    }
}

// The size cap is the largest entry read: one byte more is refused before
// anything is read.
TEST(ZipReader, ReadsEntriesAsLargeAsTheCap)
{
    ZipFiles files;
    ZipReader reader;
    std::string error;
    // A stored entry and a deflated one of the same uncompressed size, so the cap is measured
    // against that size in both cases.
    ASSERT_TRUE(files.Open(reader, BuildArchive({{"s.txt", kText}, {"d.txt", kText, true}}).bytes, error)) << error;
    const struct {
        uint64_t cap;
        bool reads;
    } cases[] = {{kText.size() + 1, true}, {kText.size(), true}, {kText.size() - 1, false}, {0, false}};
    for (const auto& c : cases) {
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", entry " << i);
            std::vector<uint8_t> out;
            EXPECT_EQ(reader.Read(i, c.cap, "", out, error), c.reads) << error;
            EXPECT_EQ(AsText(out), c.reads ? kText : "");
            if (!c.reads) {
                EXPECT_NE(error.find("too large"), std::string::npos) << error;
            }
        }
    }
}

// The pack keeps the password it was opened with for the entries it reads.
TEST(ZipReader, PackReadsEncryptedEntriesWithThePasswordItWasOpenedWith)
{
    TempDir dir;
    const std::string path = dir.WriteFile("secret.zip", BuildArchive(ThreeEntries("secret")).bytes).string();
    const struct {
        const char* password;
        bool reads;
    } cases[] = {{"secret", true}, {nullptr, false}, {"", false}, {"wrong", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "no password");
        ResourcePack pack;
        ASSERT_TRUE(pack.Open(path, c.password)) << pack.LastError();
        std::vector<uint8_t> out;
        // Backslashes and a different case still find "Data/one.txt".
        EXPECT_EQ(pack.Read("DATA\\One.txt", out), c.reads);
        EXPECT_EQ(AsText(out), c.reads ? kText : "");
    }
}

// A directory larger than any pack needs is refused before it is read, even
// when the file is large enough to hold it (a sparse file here).
TEST(ZipReader, RefusesADirectoryLargerThanItsCap)
{
    TempDir dir;
    const std::string path = (dir / "sparse.zip").string();
    // One byte over the cap.
    const uint32_t directorySize = static_cast<uint32_t>(ZipReader::kMaxDirectorySize + 1);
    std::string end;
    Append32(end, 0x06054b50);
    Append16(end, 0);
    Append16(end, 0);
    Append16(end, 1);
    Append16(end, 1);
    // The end record names a directory of that size at offset 0, which lies inside the file once
    // the record is written after it.
    Append32(end, directorySize);
    Append32(end, 0);
    Append16(end, 0);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Writing at offset directorySize leaves a hole before it, so the file holds the whole
    // directory's span without storing it.
    ASSERT_EQ(::pwrite(fd, end.data(), end.size(), directorySize), static_cast<ssize_t>(end.size()));
    ZipReader reader;
    std::string error;
    EXPECT_FALSE(reader.Open(fd, error));
    // This is the only check that can fail, since the directory fits the file's size.
    EXPECT_NE(error.find("its directory is too large"), std::string::npos) << error;
}
