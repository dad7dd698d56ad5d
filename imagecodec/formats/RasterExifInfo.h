// CRasterExifInfo: reads the marker segments of a JPEG file up to the start
// of scan (and optionally the compressed data behind it), interprets the EXIF
// block, the comment and the frame header into a record of camera data, and
// writes a JPEG file again from the segments it holds. The JPEG codec takes
// the resolution from it and carries EXIF data over into files it re-encodes.
//
// Every offset, count and link of the EXIF block is checked against the
// block before use; directory links are followed at most kMaxDirectories
// times and never into a directory already read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CRasterFile;

class CRasterExifInfo {
public:
    // Decoded camera data.
    struct tag_ExifInfo {
        char Version[5];
        char CameraMake[32];
        char CameraModel[40];
        char DateTime[20];
        int32_t Height;
        int32_t Width;
        int32_t Orientation;
        int32_t IsColor;
        int32_t Process;
        int32_t FlashUsed;
        float FocalLength;
        float ExposureTime;
        float ApertureFNumber;
        float Distance;
        float CCDWidth;
        float ExposureBias;
        int32_t Whitebalance;
        int32_t MeteringMode;
        int32_t ExposureProgram;
        int32_t ISOequivalent;
        int32_t CompressionLevel;
        float FocalplaneXRes;
        float FocalplaneYRes;
        float FocalplaneUnits;
        float Xresolution;
        float Yresolution;
        float ResolutionUnit;
        float Brightness;
        char Comments[1000];
        const uint8_t* ThumbnailPointer;
        int32_t ThumbnailSize;
        bool IsExif;
    };

    struct Section {
        std::vector<uint8_t> Data; // the two length bytes, then the segment
        int32_t Type = 0;
        int32_t Size = 0;
    };

    static constexpr int kMaxSections = 20;
    static constexpr int kMaxDirectories = 32;
    // Read modes of DecodeExif.
    static constexpr int kReadExif = 1;
    static constexpr int kReadImage = 2;
    static constexpr int kReadAll = 3;
    // Type of the section that holds the compressed data after start of scan.
    static constexpr int32_t kCompressedData = 0x123;

    // A null record makes the reader keep a zeroed record of its own.
    explicit CRasterExifInfo(tag_ExifInfo* info = nullptr);
    ~CRasterExifInfo();
    CRasterExifInfo(const CRasterExifInfo&) = delete;
    CRasterExifInfo& operator=(const CRasterExifInfo&) = delete;

    bool DecodeExif(CRasterFile* file, int nReadMode = kReadExif);
    bool EncodeExif(CRasterFile* file);
    void DiscardAllButExif();
    // First section of the type among all but the last, or null.
    Section* FindSection(int32_t sectionType);

    const tag_ExifInfo* GetInfo() const { return m_info; }
    const char* GetLastError() const { return m_lastError; }
    int32_t GetSectionCount() const { return m_sectionsRead; }
    const Section& GetSection(int32_t i) const { return m_sections[static_cast<size_t>(i)]; }

    bool process_EXIF(uint8_t* data, uint32_t length);
    void process_COM(const uint8_t* data, int32_t length);
    void process_SOFn(const uint8_t* data, int32_t length, int32_t marker);

protected:
    // One EXIF block: the TIFF header and everything after it.
    struct Block {
        uint8_t* base;
        uint32_t length;
    };

    bool ProcessExifDir(const Block& block, uint32_t dirOffset, int depth);
    double ConvertAnyFormat(const uint8_t* valuePtr, uint32_t available, int format) const;
    static int32_t Get16m(const uint8_t* p);
    int32_t Get16u(const uint8_t* p) const;
    int32_t Get32s(const uint8_t* p) const;
    uint32_t Get32u(const uint8_t* p) const;

private:
    void SetLastError(const char* text);
    bool Fail(const char* text);
    void DropSection();

    tag_ExifInfo* m_info;
    char m_lastError[256] = {};
    int32_t m_exifImageWidth = 0;
    int32_t m_motorolaOrder = 0;
    std::array<Section, kMaxSections> m_sections;
    int32_t m_sectionsRead = 0;
    bool m_ownsInfo = false;
    bool m_haveComment = false;
    std::vector<uint32_t> m_visited; // directories read in the current block
};
