// The resource pack, the data folder on disk and PNG textures.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/PngImage.h"
#include "platform/ResourcePack.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

// Writes a zip with the given entries (stored uncompressed when store).
std::string MakeZip(const TempDir& dir, const std::string& name, const std::map<std::string, std::string>& entries,
                    bool store = false)
{
    std::string path = (dir / name).string();
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    if (!z)
        return path;
    for (const auto& [entry, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        if (store)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

std::string LoadText(IEngine* engine, const char* name, uint32_t* sizeOut = nullptr)
{
    uint32_t size = 12345;
    void* data = engine->Resource_Load(name, &size);
    if (sizeOut)
        *sizeOut = size;
    if (!data) {
        EXPECT_EQ(size, 0u) << name;
        return "<none>";
    }
    std::string text(static_cast<const char*>(data), size);
    EXPECT_EQ(static_cast<const char*>(data)[size], '\0') << "loaded blocks end with a zero byte";
    engine->Resource_Free(data);
    return text;
}

class PackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_.WriteFile("Data/Mixed Case.txt", "disk");
        data_.WriteFile("only/OnDisk.txt", "disk only");
        engine_ = engCreate(ENG_VERSION);
        ASSERT_NE(engine_, nullptr);
    }
    void TearDown() override
    {
        engine_->Resource_AttachPack(nullptr, nullptr);
        engine_->Release();
    }

    TempDir data_;
    ScopedEnv dataEnv_{"PPP_DATA_DIR", data_.path().string()};
    IEngine* engine_ = nullptr;
};

TEST_F(PackTest, NamesMatchWithEitherSlashAndAnyCasePackBeforeDisk)
{
    MakeZip(data_, "resource.dat", {{"Data/Mixed Case.TXT", "pack"}, {"Texture/1.png", "x"}});
    // A relative pack name is found in the data folder.
    ASSERT_TRUE(engine_->Resource_AttachPack("resource.dat", nullptr));

    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Data\\Mixed Case.txt", "pack"},
        {"data/mixed case.TXT", "pack"},
        {"DATA\\MIXED CASE.TXT", "pack"},
        {"\\data\\mixed case.txt", "pack"},
        {"Only\\ondisk.TXT", "disk only"},
        {"only/OnDisk.txt", "disk only"},
        {"texture\\1.PNG", "x"},
        {"missing.txt", "<none>"},
        {"Data\\Mixed", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadText(engine_, c.name), c.expected) << c.name;
    uint32_t size = 7;
    EXPECT_EQ(engine_->Resource_Load(nullptr, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(engine_->Resource_Load("missing", nullptr), nullptr);

    // Without the pack the disk answers.
    engine_->Resource_AttachPack(nullptr, nullptr);
    EXPECT_EQ(LoadText(engine_, "data\\mixed case.txt"), "disk");
}

TEST_F(PackTest, DamagedPacksAreRefusedOrTheirEntriesReportedMissing)
{
    LogCapture log;
    data_.WriteFile("garbage.dat", std::string(2000, '\x5A'));
    EXPECT_FALSE(engine_->Resource_AttachPack((data_ / "garbage.dat").c_str(), nullptr));
    EXPECT_FALSE(engine_->Resource_AttachPack((data_ / "absent.dat").c_str(), nullptr));
    EXPECT_TRUE(log.Contains("Can't open resource pack"));

    // A pack cut short.
    std::string whole = MakeZip(data_, "whole.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", "bbb"}});
    std::string bytes = TempDir::ReadFile(whole);
    data_.WriteFile("cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(engine_->Resource_AttachPack((data_ / "cut.zip").c_str(), nullptr));
    EXPECT_EQ(LoadText(engine_, "b.txt"), "<none>");

    // An entry whose stored bytes were damaged fails its check.
    std::string stored = MakeZip(data_, "stored.zip", {{"c.txt", "0123456789abcdef0123456789abcdef"}}, true);
    bytes = TempDir::ReadFile(stored);
    size_t at = bytes.find("0123456789abcdef");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = 'X';
    data_.WriteFile("damaged.zip", bytes);
    log.Clear();
    ASSERT_TRUE(engine_->Resource_AttachPack((data_ / "damaged.zip").c_str(), nullptr));
    EXPECT_EQ(LoadText(engine_, "c.txt"), "<none>");
    EXPECT_TRUE(log.Contains("damaged"));
}

// What the pack says when it cannot be used, or an entry cannot be read,
// names the actual fault: never "No such file" for a file that is there,
// "File already exists" for a name given twice, or "No error".
TEST(ResourcePackErrors, EachRefusalSaysWhatIsWrong)
{
    TempDir dir;
    const std::string whole = MakeZip(dir, "whole.zip", {{"a.txt", std::string(4000, 'a')}, {"b.txt", "bbb"}});
    const std::string bytes = TempDir::ReadFile(whole);
    std::string twice = bytes;
    for (size_t at = twice.find("b.txt"); at != std::string::npos; at = twice.find("b.txt", at))
        twice.replace(at, 5, "a.txt");
    dir.WriteFile("twice.zip", twice);
    dir.WriteFile("garbage.zip", std::string(3000, 'Z'));
    std::filesystem::create_directories(dir / "folder.zip");
    ASSERT_EQ(mkfifo((dir / "fifo.zip").c_str(), 0600), 0);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"absent.zip", "it is not there"},
        {"folder.zip", "it is not a file"},
        {"fifo.zip", "it is not a file"},
        {"garbage.zip", "it is damaged"},
        {"twice.zip", "two of its entries have the same name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const LogCapture log;
        ResourcePack pack;
        EXPECT_FALSE(pack.Open((dir / c.file).string(), nullptr));
        EXPECT_NE(pack.LastError().find(c.says), std::string::npos) << pack.LastError();
        EXPECT_TRUE(log.Contains(c.says));
        EXPECT_FALSE(log.Contains("No such file"));
        EXPECT_FALSE(log.Contains("already exists"));
    }

    // A compressed entry whose stream is broken: its reason, not "No error".
    std::string broken = bytes;
    const size_t local = broken.find(std::string("PK\x03\x04", 4));
    ASSERT_NE(local, std::string::npos);
    const size_t nameLength = static_cast<uint8_t>(broken[local + 26]) | static_cast<uint8_t>(broken[local + 27]) << 8;
    const size_t data = local + 30 + nameLength;
    for (size_t i = data + 2; i < data + 12 && i < broken.size(); ++i)
        broken[i] = static_cast<char>(0xFF);
    dir.WriteFile("broken.zip", broken);
    const LogCapture log;
    ResourcePack pack;
    ASSERT_TRUE(pack.Open((dir / "broken.zip").string(), nullptr));
    std::vector<uint8_t> out;
    EXPECT_FALSE(pack.Read("a.txt", out));
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(log.Contains("No error"));
    EXPECT_TRUE(pack.Read("b.txt", out));
}

TEST_F(PackTest, EntryClaimingHugeSizeIsRefusedWithoutAllocating)
{
    std::string path = MakeZip(data_, "big.zip", {{"big.bin", std::string(16, 'b')}}, true);
    std::string bytes = TempDir::ReadFile(path);
    // Claim 2 GiB in both the local and the central header.
    auto patch = [&](const char* signature, size_t offset) {
        size_t at = bytes.find(std::string(signature, 4));
        ASSERT_NE(at, std::string::npos);
        const uint32_t huge = 0x7FFFFFF0u;
        std::memcpy(&bytes[at + offset], &huge, 4);
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    data_.WriteFile("big.zip", bytes);
    LogCapture log;
    ASSERT_TRUE(engine_->Resource_AttachPack((data_ / "big.zip").c_str(), nullptr));
    EXPECT_EQ(LoadText(engine_, "big.bin"), "<none>");
    EXPECT_TRUE(log.Contains("too large"));
}

// A zip of one deflated entry of `megabytes` MiB of zeros, made without
// holding them: a mebibyte deflated after a full flush gives the same bytes
// each time, so the stream is that piece repeated. `recorded`, when not 0,
// is written as the entry's size instead of the true one.
std::string ZerosArchive(const std::string& name, uint32_t megabytes, uint32_t recorded = 0)
{
    const std::string zeros(1u << 20, '\0');
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    auto piece = [&](int flush) {
        std::string out(deflateBound(&z, zeros.size()) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = flush == Z_FINISH ? 0 : static_cast<uInt>(zeros.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const uLong before = z.total_out;
        deflate(&z, flush);
        out.resize(z.total_out - before);
        return out;
    };
    const std::string first = piece(Z_FULL_FLUSH);
    const std::string next = piece(Z_FULL_FLUSH);
    EXPECT_EQ(piece(Z_FULL_FLUSH), next);
    std::string stream = first;
    for (uint32_t i = 1; i < megabytes; ++i)
        stream += next;
    stream += piece(Z_FINISH);
    deflateEnd(&z);
    const uLong oneCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong crc = 0;
    for (uint32_t i = 0; i < megabytes; ++i)
        crc = crc32_combine(crc, oneCrc, static_cast<z_off_t>(zeros.size()));
    const uint32_t size = recorded != 0 ? recorded : megabytes << 20;

    auto le = [](std::string& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto fields = [&](std::string& b) {
        le(b, 20, 2);  // version needed
        le(b, 0, 2);   // flags
        le(b, 8, 2);   // deflated
        le(b, 0, 4);   // time, date
        le(b, static_cast<uint32_t>(crc), 4);
        le(b, static_cast<uint32_t>(stream.size()), 4);
        le(b, size, 4);
        le(b, static_cast<uint32_t>(name.size()), 2);
        le(b, 0, 2);  // extra field
    };
    std::string zip;
    le(zip, 0x04034b50, 4);
    fields(zip);
    zip += name + stream;
    const uint32_t directory = static_cast<uint32_t>(zip.size());
    le(zip, 0x02014b50, 4);
    le(zip, 20, 2);  // made by
    fields(zip);
    le(zip, 0, 2);   // comment
    le(zip, 0, 2);   // disk
    le(zip, 0, 2);   // internal attributes
    le(zip, 0, 4);   // external attributes
    le(zip, 0, 4);   // local header offset
    zip += name;
    const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directory;
    le(zip, 0x06054b50, 4);
    le(zip, 0, 4);  // disks
    le(zip, 1, 2);
    le(zip, 1, 2);
    le(zip, directorySize, 4);
    le(zip, directory, 4);
    le(zip, 0, 2);
    return zip;
}

// A reader with a limit of its own below the pack's has it held while the
// entry is read: an entry recorded as larger is refused before anything is
// allocated, one whose data inflates past its recorded size at its first
// byte over, and a loose file on disk by its size; the reader learns which
// refusals were for size. Entries within the limit, and the pack's own
// limit for readers without one, are as before.
TEST_F(PackTest, AReadersLimitHoldsWhileTheEntryIsRead)
{
    constexpr uint64_t limit = 4u << 20;
    data_.WriteFile("large.zip", ZerosArchive("Animation/effects.as", 8));
    data_.WriteFile("forged.zip", ZerosArchive("Animation/effects.as", 8, 1u << 20));
    data_.WriteFile("fits.zip", ZerosArchive("Animation/effects.as", 4));
    data_.WriteFile("Loose/big.bin", std::string(limit + 1, 'x'));
    const struct {
        const char* pack;
        const char* name;
        bool loads;
        bool tooLarge;
        const char* says;
    } cases[] = {
        {"large.zip", "Animation\\effects.as", false, true, "too large"},
        {"forged.zip", "Animation\\effects.as", false, false, "runs past its recorded size"},
        {"fits.zip", "Animation\\effects.as", true, false, nullptr},
        {"fits.zip", "Loose\\big.bin", false, true, "at most"},
        {"fits.zip", "absent.bin", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.name);
        ASSERT_TRUE(engine_->Resource_AttachPack((data_ / c.pack).c_str(), nullptr));
        LogCapture log;
        uint32_t size = 7;
        bool tooLarge = !c.tooLarge;
        void* data = engine_->Resource_LoadAtMost(c.name, limit, &size, &tooLarge);
        EXPECT_EQ(data != nullptr, c.loads);
        EXPECT_EQ(size, c.loads ? limit : 0u);
        EXPECT_EQ(tooLarge, c.tooLarge);
        if (c.says) {
            EXPECT_TRUE(log.Contains(c.says));
        }
        engine_->Resource_Free(data);
    }
    // Without a limit of its own the pack's holds: the larger entry loads.
    ASSERT_TRUE(engine_->Resource_AttachPack((data_ / "large.zip").c_str(), nullptr));
    uint32_t size = 0;
    void* data = engine_->Resource_Load("Animation\\effects.as", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 8u << 20);
    engine_->Resource_Free(data);
}

// The description script read from a pack whose entry holds 200 MiB of
// zeros (under 1 MB in the pack) is refused by the script's 4 MiB limit
// before it is inflated: the child's memory grows by less than 10 MiB.
TEST(ResourcePackLimits, AHugeEntryIsRefusedWithinAFewMegabytes)
{
    // ThreadSanitizer's shadow memory counts every byte touched several
    // times over; 40 MiB there still lies far below the 200 MiB inflated.
#if defined(__SANITIZE_THREAD__)
    constexpr long kGrowthLimitKiB = 40 * 1024;
#else
    constexpr long kGrowthLimitKiB = 10 * 1024;
#endif
    TempDir dir;
    const auto path = dir.WriteFile("bomb.zip", ZerosArchive("Animation/effects.as", 200));
    // The same, its size recorded as 4 MiB: refused at the first byte past.
    const auto forged = dir.WriteFile("forged.zip", ZerosArchive("Animation/effects.as", 200, 4u << 20));
    EXPECT_LT(TempDir::ReadFile(path).size(), 1u << 20);
    const int child = RunInChild(
        [&] {
            ResourcePack pack;
            ResourcePack forgedPack;
            if (!pack.Open(path.string(), nullptr) || !forgedPack.Open(forged.string(), nullptr))
                return 1;
            struct rusage before{};
            getrusage(RUSAGE_SELF, &before);
            std::vector<uint8_t> out;
            bool tooLarge = false;
            if (pack.Read("Animation\\effects.as", out, 4u << 20, &tooLarge) || !tooLarge)
                return 2;
            if (forgedPack.Read("Animation\\effects.as", out, 4u << 20, &tooLarge) || tooLarge)
                return 4;
            struct rusage after{};
            getrusage(RUSAGE_SELF, &after);
            return after.ru_maxrss - before.ru_maxrss < kGrowthLimitKiB ? 0 : 3;
        },
        30);
    EXPECT_EQ(child, 0);
}

TEST(ResourcePackNames, NormalizeLowersAndTurnsBackslashes)
{
    EXPECT_EQ(ResourcePack::NormalizeName("Animation\\Effects.AS"), "animation/effects.as");
    EXPECT_EQ(ResourcePack::NormalizeName("/A/B"), "a/b");
    EXPECT_EQ(ResourcePack::NormalizeName(""), "");
}

std::vector<uint8_t> EncodeTestPng(int w, int h, const std::vector<uint32_t>& px, bool alpha = true)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(PngImage::Encode(px.data(), w, h, static_cast<size_t>(w) * 4, alpha, out));
    return out;
}

TEST(PngImageTest, RoundTripKeepsPixelsAndOrientation)
{
    std::vector<uint32_t> px = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF102030, 0xFFFFFFFF, 0x7F7F7F7F};
    auto png = EncodeTestPng(3, 2, px);
    PngImage image;
    ASSERT_TRUE(image.Decode(png.data(), png.size()));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixels(), px);

    // Without alpha every pixel comes back opaque.
    auto rgb = EncodeTestPng(3, 2, px, false);
    ASSERT_TRUE(image.Decode(rgb.data(), rgb.size()));
    EXPECT_EQ(image.Pixels()[1], 0xFF00FF00u);
}

TEST(PngImageTest, BadInputIsRefused)
{
    std::vector<uint32_t> px(16, 0xFFFFFFFF);
    auto png = EncodeTestPng(4, 4, px);
    PngImage image;
    EXPECT_FALSE(image.Decode(nullptr, 0));
    EXPECT_FALSE(image.Decode("not a png at all", 16));
    EXPECT_FALSE(image.Decode(png.data(), png.size() / 2)) << "cut short";
    EXPECT_FALSE(image.Decode(png.data(), 8)) << "signature only";

    // A header claiming 100000 x 100000 pixels (with a valid checksum).
    auto huge = png;
    const uint8_t size[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
    std::memcpy(&huge[16], size, 8);
    uLong crc = crc32(0, &huge[12], 17);
    huge[29] = static_cast<uint8_t>(crc >> 24);
    huge[30] = static_cast<uint8_t>(crc >> 16);
    huge[31] = static_cast<uint8_t>(crc >> 8);
    huge[32] = static_cast<uint8_t>(crc);
    EXPECT_FALSE(image.Decode(huge.data(), huge.size()));
    EXPECT_EQ(image.Width(), 0);
    EXPECT_TRUE(image.Pixels().empty());
}

class TextureLoadTest : public RealEngineTest {
protected:
    TempDir data_;
    ScopedEnv dataEnv_{"PPP_DATA_DIR", data_.path().string()};
};

TEST_F(TextureLoadTest, PngFromDiskAndMemoryAndFailures)
{
    std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0x80808080, 0x00000000};
    auto png = EncodeTestPng(3, 2, px);
    data_.WriteFile("Texture/Pic.png", std::string(png.begin(), png.end()));

    EngTexture tex = engine_->Texture_Load("texture\\PIC.png", 0);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(engine_->Texture_GetWidth(tex, true), 3);
    EXPECT_EQ(engine_->Texture_GetHeight(tex, true), 2);
    int stride = engine_->Texture_GetWidth(tex, false);
    const uint32_t* p = engine_->Texture_Lock(tex, true, 0, 0, 3, 2);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(p[y * stride + x], px[static_cast<size_t>(y * 3 + x)]) << x << "," << y;
    engine_->Texture_Unlock(tex);

    EngTexture fromMemory =
        engine_->Texture_Load(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()));
    EXPECT_NE(fromMemory, 0u);
    EXPECT_NE(fromMemory, tex);

    LogCapture log;
    data_.WriteFile("Texture/bad.png", std::string(reinterpret_cast<const char*>(png.data()), 40));
    data_.WriteFile("Texture/text.png", "hello");
    EXPECT_EQ(engine_->Texture_Load("Texture\\bad.png", 0), 0u);
    EXPECT_EQ(engine_->Texture_Load("Texture\\text.png", 0), 0u);
    EXPECT_EQ(engine_->Texture_Load("Texture\\none.png", 0), 0u);
    EXPECT_EQ(engine_->Texture_Load(nullptr, 0), 0u);
    EXPECT_TRUE(log.Contains("Texture_Load: can't decode Texture\\bad.png"));
    // The loader tries the PNG before other formats: a missing one is quiet.
    EXPECT_FALSE(log.Contains("none.png"));
}

// The PNG's header with another size and its checksum made good again.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, &png[12], 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// A texture larger than the engine may make (a side beyond the renderer's
// largest, or more than 64 MiB of pixels) is refused from its header, with
// a line that says so, before anything is decoded; one that fits is decoded
// (here it fails there: the file holds 3 x 2 pixels).
TEST_F(TextureLoadTest, PngLargerThanATextureMayBeIsRefusedFromItsHeader)
{
    const auto png = EncodeTestPng(3, 2, std::vector<uint32_t>(6, 0xFF102030));
    struct Case {
        uint32_t width, height;
        bool refused;
    };
    const Case cases[] = {{8192, 8192, true}, {4097, 4096, true}, {60000, 1, true}, {4096, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto file = WithHeaderSize(png, c.width, c.height);
        data_.WriteFile("Texture/large.png", std::string(file.begin(), file.end()));
        LogCapture log;
        EXPECT_EQ(engine_->Texture_Load("Texture\\large.png", 0), 0u);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(log.Contains("Texture_Load: Texture\\large.png is " + size + ", larger than a texture may be"),
                  c.refused);
        EXPECT_EQ(log.Contains("can't decode Texture\\large.png"), !c.refused);
        EXPECT_EQ(engine_->Texture_Fits(static_cast<int>(c.width), static_cast<int>(c.height)), !c.refused);
    }
    // 64 MiB of pixels is the most a texture may hold.
    EXPECT_TRUE(engine_->Texture_Fits(4096, 4096));
}

}  // namespace
