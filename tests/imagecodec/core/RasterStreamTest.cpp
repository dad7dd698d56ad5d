// The memory and file streams, the memory stream checked against a simple
// model over random operation sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/core/RasterMemFile.h"

namespace {

// What a memory stream should hold: its bytes and its position.
struct Model {
    std::vector<uint8_t> data;
    int64_t pos = 0;
};

TEST(RasterMemFile, MatchesModelOverRandomOperations)
{
    // The fixed seed makes any failing sequence replay the same way on every run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        CRasterMemFile file;
        ASSERT_TRUE(file.Open());
        Model model;
        for (int step = 0; step < 300; ++step) {
            // Draws of 4 and 5 fall to the default and change nothing, so some steps only recheck
            // the invariants below against an unchanged stream.
            switch (rng() % 6) {
            case 0: { // write
                // The length runs from 0 to 699, so zero-length writes are covered; they must
                // return 0 and leave the position alone.
                std::vector<uint8_t> bytes(rng() % 700);
                for (auto& b : bytes)
                    b = static_cast<uint8_t>(rng());
                const size_t written = file.Write(bytes.data(), 1, bytes.size());
                if (bytes.empty()) {
                    ASSERT_EQ(written, 0u);
                    break;
                }
                ASSERT_EQ(written, bytes.size());
                // A write that starts past the end (after a forward seek) grows the model with
                // zero bytes in the gap. For example, size 10, position 15 and 3 bytes give size
                // 18, with bytes 10 to 14 zero; the final buffer comparison checks that the stream
                // does the same.
                if (model.data.size() < model.pos + bytes.size())
                    model.data.resize(model.pos + bytes.size(), 0);
                std::copy(bytes.begin(), bytes.end(), model.data.begin() + model.pos);
                model.pos += bytes.size();
                break;
            }
            case 1: { // read in items
                const size_t item = 1 + rng() % 5;
                const size_t count = rng() % 200;
                // The extra byte keeps the buffer non-empty when count is 0, so out.data() points
                // at real memory.
                std::vector<uint8_t> out(item * count + 1);
                const size_t got = file.Read(out.data(), item, count);
                // Clamped at 0 because a seek may have left the position past the end.
                const int64_t left = std::max<int64_t>(0, int64_t(model.data.size()) - model.pos);
                const int64_t copied = std::min<int64_t>(left, int64_t(item * count));
                // Read reports whole items only, yet the position moves by every byte copied. For
                // example, with 10 bytes left, item 4 and count 5, it copies 10 bytes, returns 2
                // and advances by 10.
                ASSERT_EQ(got, size_t(copied) / item);
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + copied, model.data.begin() + model.pos));
                model.pos += copied;
                break;
            }
            case 2: { // seek
                const int origin = rng() % 3;
                // Offsets span -1500 to 1499, and origins 0, 1 and 2 are start, current position
                // and end.
                const int32_t offset = int32_t(rng() % 3000) - 1500;
                ASSERT_TRUE(file.Seek(offset, origin));
                const int64_t base = origin == 0 ? 0 : origin == 1 ? model.pos : int64_t(model.data.size());
                // A target before the start is clamped to 0 and Seek still reports success; a
                // target past the end is kept as is.
                model.pos = std::max<int64_t>(0, base + offset);
                break;
            }
            case 3: { // byte-wise
                if (rng() % 2) {
                    const uint8_t b = static_cast<uint8_t>(rng());
                    ASSERT_TRUE(file.PutC(b));
                    // Like Write, a PutC past the end fills the gap with zeros before storing its
                    // byte.
                    if (model.data.size() < size_t(model.pos) + 1)
                        model.data.resize(model.pos + 1, 0);
                    model.data[model.pos++] = b;
                } else {
                    const int32_t c = file.GetC();
                    // GetC at or past the end returns -1 and does not move the position.
                    if (model.pos >= int64_t(model.data.size())) {
                        ASSERT_EQ(c, -1);
                    } else {
                        ASSERT_EQ(c, model.data[model.pos++]);
                    }
                }
                break;
            }
            default:
                break;
            }
            // After every step, position, size, end flag and error flag must all agree with the
            // model.
            ASSERT_EQ(file.Tell(), model.pos);
            ASSERT_EQ(file.Size(), int32_t(model.data.size()));
            ASSERT_EQ(file.Eof(), model.pos >= int64_t(model.data.size()));
            // Error is 1 only when the position lies strictly past the end; sitting exactly at the
            // end sets Eof but not Error.
            ASSERT_EQ(file.Error(), model.pos > int64_t(model.data.size()) ? 1 : 0);
        }
        const uint8_t* buffer = file.GetBuffer(false);
        // The whole contents, zero-filled gaps included, must equal the model byte for byte.
        ASSERT_TRUE(std::equal(model.data.begin(), model.data.end(), buffer));
    }
}

TEST(RasterMemFile, ReadSeekAndGrowthEdges)
{
    uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    CRasterMemFile file(six, sizeof(six));
    uint32_t items[10];
    // Six bytes hold one whole 4-byte item, so Read returns 1, but the position still moves to 6
    // over the partial second item.
    EXPECT_EQ(file.Read(items, 4, 10), 1u);
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_EQ(file.GetC(), -1);
    EXPECT_EQ(file.Tell(), 6);
    // Seeking to -5 from the start clamps to 0 and succeeds.
    EXPECT_TRUE(file.Seek(-5, 0));
    EXPECT_EQ(file.Tell(), 0);
    // Seeking 10 past a 6-byte end is allowed: the position becomes 16, Eof is true, Error is 1,
    // and a read there returns 0.
    EXPECT_TRUE(file.Seek(10, 2));
    EXPECT_EQ(file.Tell(), 16);
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Error(), 1);
    EXPECT_EQ(file.Read(items, 1, 1), 0u);
    // Origin 3 is none of start, current or end, so Seek refuses it.
    EXPECT_FALSE(file.Seek(0, 3));
    // Positions cannot overflow the 32-bit interface.
    EXPECT_TRUE(file.Seek(INT32_MAX, 0));
    // From INT32_MAX one more byte cannot be represented, so this relative seek fails. PutC and
    // Write at that position are refused the same way.
    EXPECT_FALSE(file.Seek(1, 1));
    EXPECT_EQ(file.PutC(1), false);
    EXPECT_EQ(file.Write(six, 1, 1), 0u);

    // Open with no block gives an empty stream that grows its own memory.
    CRasterMemFile grown;
    ASSERT_TRUE(grown.Open());
    std::vector<uint8_t> bytes(5000, 7);
    EXPECT_EQ(grown.Write(bytes.data(), 1, bytes.size()), bytes.size());
    EXPECT_EQ(grown.Size(), 5000);
    // GetBuffer(true) hands the block over: it survives Close, and the caller releases it with
    // std::free.
    uint8_t* block = grown.GetBuffer(true);
    grown.Close();
    EXPECT_EQ(block[4999], 7); // still ours after Close
    std::free(block);
}

TEST(RasterMemFile, CallersBufferIsNeverReallocatedOrChanged)
{
    std::vector<uint8_t> caller(16, 0xAB);
    {
        CRasterMemFile file(caller.data(), uint32_t(caller.size()));
        // The position is 10 in a 16-byte block, so a 20-byte write needs 30 bytes and cannot fit
        // in the caller's memory.
        ASSERT_TRUE(file.Seek(10, 0));
        // Writing past the caller's block moves the data into the stream's
        // own memory; the caller's vector stays valid and keeps its bytes.
        const uint8_t more[20] = {1, 2, 3};
        ASSERT_EQ(file.Write(more, 1, sizeof(more)), sizeof(more));
        // 30 = 10 + 20. Bytes 0 to 9 keep the caller's 0xAB, and the write begins at byte 10.
        EXPECT_EQ(file.Size(), 30);
        EXPECT_NE(file.GetBuffer(false), caller.data());
        EXPECT_EQ(file.GetBuffer(false)[0], 0xAB);
        EXPECT_EQ(file.GetBuffer(false)[10], 1);
    }
    // Once the stream is gone, the caller's byte 10 still holds its old value, so the write never
    // touched that vector.
    EXPECT_EQ(caller[10], 0xAB);

    // A read-only block is copied before the first write, even in place.
    const std::vector<uint8_t> constant(8, 0x11);
    // Built over const data, the first PutC must copy all 8 bytes even though it writes inside
    // them, and the size stays 8.
    CRasterMemFile readonly(constant.data(), uint32_t(constant.size()));
    ASSERT_TRUE(readonly.PutC(0x22));
    EXPECT_EQ(constant[0], 0x11);
    EXPECT_EQ(readonly.GetBuffer(false)[0], 0x22);
    EXPECT_EQ(readonly.GetBuffer(false)[7], 0x11);
    EXPECT_EQ(readonly.Size(), 8);

    // Item counts whose byte count overflows are refused.
    uint8_t one = 0;
    // SIZE_MAX / 2 times 4 wraps a size_t, so both calls must return 0 instead of copying a
    // wrapped byte count.
    EXPECT_EQ(readonly.Read(&one, SIZE_MAX / 2, 4), 0u);
    EXPECT_EQ(readonly.Write(&one, SIZE_MAX / 2, 4), 0u);
}

// A block claimed larger than the 32-bit interface reaches is taken as
// long as the interface can tell: sizes and positions stay positive.
TEST(RasterMemFile, OversizedClaimIsCutToTheLargestSize)
{
    uint8_t bytes[4] = {9, 8, 7, 6};
    for (uint32_t claim : {0x80000000u, 0xFFFFFFFFu}) {
        // Claims of 2^31 or more do not fit a positive int32, so Size reports INT32_MAX while
        // reads still start at the real first byte.
        CRasterMemFile file(bytes, claim);
        EXPECT_EQ(file.Size(), INT32_MAX) << claim;
        EXPECT_FALSE(file.Eof()) << claim;
        EXPECT_EQ(file.GetC(), 9) << claim;
    }
}

// The file stream's size leaves the position where it was, and seeks only
// from the three origins.
TEST(RasterIOFile, SizeKeepsThePositionAndSeeksFromKnownOrigins)
{
    FILE* fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    const uint8_t bytes[5] = {'a', 'b', 'c', 'd', 'e'};
    // Five bytes are written and the handle is rewound, so the stream starts reading at 'a'.
    ASSERT_EQ(std::fwrite(bytes, 1, sizeof(bytes), fp), sizeof(bytes));
    ASSERT_EQ(std::fseek(fp, 0, SEEK_SET), 0);
    CRasterIOFile file(fp);
    EXPECT_EQ(file.GetC(), 'a');
    EXPECT_EQ(file.GetC(), 'b');
    // Size is measured without disturbing the read position: after two reads it reports 5 and Tell
    // is still 2.
    EXPECT_EQ(file.Size(), 5);
    EXPECT_EQ(file.Tell(), 2);
    EXPECT_EQ(file.GetC(), 'c');
    // Origins outside 0 to 2 fail, and the position stays at 3.
    for (int origin : {-1, 3, 99}) {
        EXPECT_FALSE(file.Seek(0, origin)) << origin;
        EXPECT_EQ(file.Tell(), 3) << origin;
    }
    // One byte back from the end lands on 'e'. The following GetC returns -1 and sets Eof.
    EXPECT_TRUE(file.Seek(-1, 2));
    EXPECT_EQ(file.GetC(), 'e');
    EXPECT_EQ(file.GetC(), -1);
    EXPECT_TRUE(file.Eof());
    // The stream was handed an open handle, so the test closes that handle itself.
    std::fclose(fp);
}

TEST(RasterIOFile, BorrowedHandleStaysOpen)
{
    FILE* fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    {
        // Close on a stream wrapping a handle it did not open returns true but leaves fp open; the
        // reads below show the handle still works.
        CRasterIOFile file(fp);
        EXPECT_TRUE(file.PutC('x'));
        EXPECT_EQ(file.Size(), 1);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(std::fseek(fp, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(fp), 'x');
    std::fclose(fp);

    // With no handle at all, Size is -1, Eof is true and GetC returns -1.
    CRasterIOFile none;
    EXPECT_EQ(none.Size(), -1);
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(none.GetC(), -1);
    // Opening a path inside a missing directory fails.
    EXPECT_FALSE(none.Open("/nonexistent/dir/file", "rb"));
}

} // namespace
