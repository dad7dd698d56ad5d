// CRaster: the image object of the codec library. One packed
// device-independent bitmap (header, palette, rows bottom-up padded to 32
// bits; 1, 4, 8 or 24 bits per pixel), an info block of attributes, optional
// 8-bit alpha and selection planes. Format classes derive from it and add
// their decoder and encoder; public operations report by result and leave
// the reason in the last-error text.
#pragma once

#include <cstdint>
#include <cstdio>

class CRasterFile;

class CRaster {
public:
    // The packed bitmap's published records.
#pragma pack(push, 1)
    struct BITMAPINFOHEADER {
        uint32_t biSize;
        int32_t biWidth;
        int32_t biHeight;
        uint16_t biPlanes;
        uint16_t biBitCount;
        uint32_t biCompression;
        uint32_t biSizeImage;
        int32_t biXPelsPerMeter;
        int32_t biYPelsPerMeter;
        uint32_t biClrUsed;
        uint32_t biClrImportant;
    };
#pragma pack(pop)
    static_assert(sizeof(BITMAPINFOHEADER) == 40);

    struct RGBQUAD {
        uint8_t rgbBlue;
        uint8_t rgbGreen;
        uint8_t rgbRed;
        uint8_t rgbReserved;
    };
    struct rgb_color {
        uint8_t r, g, b;
    };
    struct RECT {
        int32_t left, top, right, bottom;
    };
    struct POINT {
        int32_t x, y;
    };
    // Packed colour with red in bits 0-7, green 8-15, blue 16-23.
    using COLORREF = uint32_t;

    static constexpr int kMaxFormats = 16;
    static constexpr uint64_t kDefaultMaxMemory = 256ull << 20;

    struct InfoBlock {
        uint32_t effWidth;
        uint8_t* bits;
        CRaster* ghost;
        CRaster* parent;
        uint32_t type;
        char lastError[256];
        int32_t progress;
        int32_t escape;
        int32_t transIndex;
        RGBQUAD transColor;
        uint8_t jpegQuality;
        uint8_t jpegScale;
        int32_t frame;
        int32_t numFrames;
        uint32_t frameDelay;
        int32_t xDPI;
        int32_t yDPI;
        RECT selectionBox;
        uint8_t alphaMax;
        bool alphaPaletteEnabled;
        bool enabled;
        int32_t xOffset;
        int32_t yOffset;
        uint32_t codecOptions[kMaxFormats];
        RGBQUAD nearestColor;
        uint8_t nearestIndex;
        bool nearestValid;
        int32_t numLayers;
        uint32_t flags;
        // Bytes of this image's block and planes charged to the decode that
        // made them (released when the image is destroyed).
        uint64_t decodeHeld;
    };

    explicit CRaster(uint32_t imagetype = 0);
    CRaster(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype = 0);
    CRaster(const CRaster& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    CRaster(CRasterFile* stream, uint32_t imagetype);
    CRaster(const uint8_t* buffer, uint32_t size, uint32_t imagetype);
    CRaster(const char* filename, uint32_t imagetype);
    CRaster(FILE* stream, uint32_t imagetype);
    CRaster& operator=(const CRaster& src);
    virtual ~CRaster();

    // Largest DIB block (and any plane or decoder canvas) the library
    // allocates, in bytes; process-wide, 256 MiB unless set.
    static void SetMaxMemory(uint64_t bytes);
    static uint64_t GetMaxMemory();

    // The metafile format (10) lives in a library of its own
    // (imagecodec/metafile): its renderers bring librsvg, cairo, pango,
    // libwmf and libemf2svg, dozens of shared libraries a program that reads
    // no metafile should not load. A program that links it installs the
    // codec once (InstallMetafileCodec in imagecodec/metafile/RasterWMF.h);
    // until then Decode and Encode treat format 10 as unknown and format
    // detection skips it. Install before decoding starts on other threads.
    struct InstalledCodec {
        // A new codec object (a format class) and its release.
        CRaster* (*create)();
        void (*destroy)(CRaster* codec);
        bool (*decode)(CRaster& codec, CRasterFile* stream);
        bool (*encode)(CRaster& codec, CRasterFile* stream);
    };
    // Null takes the codec away again.
    static void InstallMetafileCodec(const InstalledCodec* codec);

    // One decode is held under the memory cap as a whole: while Decode runs
    // on a thread, the image's block and planes, the codec library's own
    // blocks and any drawing surface are charged to it together. Charge
    // fails (charging nothing) when the sum would pass the cap; outside a
    // decode it only compares `bytes` with the cap.
    static bool ChargeDecode(uint64_t bytes);
    static void ReleaseDecode(uint64_t bytes);
    // What the decode on this thread may still allocate.
    static uint64_t DecodeMemoryLeft();
    // Opens the decode's account for its lifetime (nested scopes share the
    // outermost one's).
    class DecodeScope {
    public:
        DecodeScope();
        ~DecodeScope();
        DecodeScope(const DecodeScope&) = delete;
        DecodeScope& operator=(const DecodeScope&) = delete;
    };

    // Creation, copying, hand-over.
    void* Create(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype = 0);
    bool Destroy();
    void Copy(const CRaster& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    bool Transfer(CRaster& from);
    bool CreateFromArray(const uint8_t* pArray, uint32_t width, uint32_t height, uint32_t bitsperpixel,
                         uint32_t bytesperline, bool flip);
    bool CreateFromMatrix(uint8_t** ppMatrix, uint32_t width, uint32_t height, uint32_t bitsperpixel,
                          uint32_t bytesperline, bool flip);
    uint8_t* GetBits(uint32_t row = 0) const;
    int32_t GetSize() const;
    bool IsInside(int32_t x, int32_t y) const;
    void Clear(uint8_t value = 0);
    static int CompareColors(const void* elem1, const void* elem2);
    static void FreeMemory(void* block);

    // Decoding and encoding by format number (0 detects when decoding).
    bool Decode(CRasterFile* stream, uint32_t imagetype);
    bool Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype);
    bool Decode(FILE* stream, uint32_t imagetype);
    bool Load(const char* filename, uint32_t imagetype = 0);
    bool Encode(CRasterFile* stream, uint32_t imagetype);
    bool Encode(CRasterFile* stream, CRaster** images, uint32_t pagecount, uint32_t imagetype);
    bool Encode(FILE* stream, uint32_t imagetype);
    bool Encode(FILE* stream, CRaster** images, uint32_t pagecount, uint32_t imagetype);
    // Into a new block handed to the caller (release it with FreeMemory);
    // `buffer` must be null on entry.
    bool Encode(uint8_t*& buffer, int32_t& size, uint32_t imagetype);
    bool Encode2RGBA(CRasterFile* stream);
    bool Encode2RGBA(uint8_t*& buffer, int32_t& size);
    bool Save(const char* filename, uint32_t imagetype);

    // Info block.
    uint32_t GetWidth() const { return static_cast<uint32_t>(head.biWidth); }
    uint32_t GetHeight() const { return static_cast<uint32_t>(head.biHeight); }
    uint32_t GetBpp() const { return head.biBitCount; }
    uint32_t GetNumColors() const { return head.biClrUsed; }
    uint32_t GetClrImportant() const { return head.biClrImportant; }
    void SetClrImportant(uint32_t ncolors = 0);
    uint32_t GetEffWidth() const { return info.effWidth; }
    uint32_t GetType() const { return info.type; }
    void* GetDIB() const { return dib; }
    bool IsValid() const { return dib != nullptr; }
    bool IsIndexed() const { return head.biClrUsed != 0; }
    uint8_t GetColorType() const;
    int32_t GetTransIndex() const { return info.transIndex; }
    void SetTransIndex(int32_t index) { info.transIndex = index; }
    bool IsTransparent() const { return info.transIndex >= 0; }
    RGBQUAD GetTransColor() const;
    void SetTransColor(RGBQUAD rgb);
    int32_t GetXDPI() const { return info.xDPI; }
    int32_t GetYDPI() const { return info.yDPI; }
    void SetXDPI(int32_t dpi);
    void SetYDPI(int32_t dpi);
    uint32_t GetFlags() const { return info.flags; }
    void SetFlags(uint32_t flags, bool lockReservedFlags = true);
    uint32_t GetFrameDelay() const { return info.frameDelay; }
    void SetFrameDelay(uint32_t delay) { info.frameDelay = delay; }
    void GetOffset(int32_t* x, int32_t* y) const;
    void SetOffset(int32_t x, int32_t y);
    uint8_t GetJpegQuality() const { return info.jpegQuality; }
    void SetJpegQuality(uint8_t quality) { info.jpegQuality = quality; }
    uint8_t GetJpegScale() const { return info.jpegScale; }
    void SetJpegScale(uint8_t scale) { info.jpegScale = scale; }
    int32_t GetProgress() const { return info.progress; }
    void SetProgress(int32_t progress) { info.progress = progress; }
    int32_t GetEscape() const { return info.escape; }
    void SetEscape(int32_t escape) { info.escape = escape; }
    bool IsEnabled() const { return info.enabled; }
    void Enable(bool enable = true) { info.enabled = enable; }
    int32_t GetNumFrames() const { return info.numFrames; }
    int32_t GetFrame() const { return info.frame; }
    void SetFrame(int32_t frame) { info.frame = frame; }
    const char* GetLastError() const { return info.lastError; }
    static const char* GetVersion();
    static float GetVersionNumber();
    uint32_t GetCodecOption(uint32_t imagetype = 0) const;
    bool SetCodecOption(uint32_t opt, uint32_t imagetype = 0);

    // Palette.
    uint32_t GetPaletteSize() const;
    RGBQUAD* GetPalette() const;
    RGBQUAD GetPaletteColor(uint8_t idx) const;
    bool GetPaletteColor(uint8_t idx, uint8_t* r, uint8_t* g, uint8_t* b) const;
    void SetPaletteColor(uint8_t idx, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha = 0);
    void SetPaletteColor(uint8_t idx, RGBQUAD c);
    void SetPaletteColor(uint8_t idx, COLORREF cr);
    void SetPalette(uint32_t n, const uint8_t* r, const uint8_t* g = nullptr, const uint8_t* b = nullptr);
    void SetPalette(const rgb_color* rgb, uint32_t nColors = 256);
    void SetPalette(const RGBQUAD* pPal, uint32_t nColors = 256);
    void SetGrayPalette();
    void SetStdPalette();
    void BlendPalette(COLORREF cr, int32_t perc);
    bool IsGrayScale() const;
    bool IsSamePalette(const CRaster& img, bool checkAlpha = true) const;
    void SwapIndex(uint8_t idx1, uint8_t idx2);
    uint8_t GetNearestIndex(RGBQUAD c);

    // Pixels; y = 0 is the bottom row.
    uint8_t GetPixelIndex(int32_t x, int32_t y) const;
    void SetPixelIndex(int32_t x, int32_t y, uint8_t i);
    RGBQUAD GetPixelColor(int32_t x, int32_t y, bool bGetAlpha = true) const;
    uint8_t GetPixelGray(int32_t x, int32_t y) const;
    void SetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool bSetAlpha = false);
    void SetPixelColor(int32_t x, int32_t y, COLORREF cr);
    void DrawLine(int32_t StartX, int32_t EndX, int32_t StartY, int32_t EndY, RGBQUAD color,
                  bool bSetAlpha = false);
    void DrawLine(int32_t StartX, int32_t EndX, int32_t StartY, int32_t EndY, COLORREF cr);
    void RGBtoBGR(uint8_t* buffer, int32_t length) const;
    static RGBQUAD RGBtoRGBQUAD(COLORREF cr);
    static COLORREF RGBQUADtoRGB(RGBQUAD c);
    bool IsTransparent(int32_t x, int32_t y) const;

    // Alpha plane: one opacity byte per pixel (255 opaque), rows bottom-up.
    bool AlphaIsValid() const { return alpha != nullptr; }
    bool AlphaCreate();
    void AlphaDelete();
    void AlphaClear();
    void AlphaSet(uint8_t level);
    void AlphaSet(int32_t x, int32_t y, uint8_t level);
    // From a grey-scale image of the same size: its indices become the plane.
    bool AlphaSet(const CRaster& from);
    uint8_t AlphaGet(int32_t x, int32_t y) const;
    uint8_t* AlphaGetPointer(int32_t x = 0, int32_t y = 0) const;
    void AlphaInvert();
    uint8_t AlphaGetMax() const { return info.alphaMax; }
    void AlphaSetMax(uint8_t max) { info.alphaMax = max; }
    bool AlphaCopy(const CRaster& from);
    bool AlphaFlip();
    bool AlphaMirror();
    // The plane as an 8-bit grey image, handed over into `dest`.
    bool AlphaSplit(CRaster* dest) const;
    // Blends every pixel over the transparent colour by its alpha and drops
    // the alpha.
    void AlphaStrip();
    // Alpha kept in the palette entries' reserved bytes.
    void AlphaPaletteEnable(bool enable = true) { info.alphaPaletteEnabled = enable; }
    bool AlphaPaletteIsEnabled() const { return info.alphaPaletteEnabled; }
    bool AlphaPaletteIsValid() const;
    void AlphaPaletteClear();
    bool AlphaPaletteSplit(CRaster* dest) const;

    // Selection plane: 255 selected, 0 not; box with y growing upward.
    bool SelectionIsValid() const { return selection != nullptr; }
    bool SelectionCreate();
    bool SelectionDelete();
    bool SelectionClear();
    bool SelectionInvert();
    bool SelectionCopy(const CRaster& from);
    bool SelectionSplit(CRaster* dest) const;
    bool SelectionIsInside(int32_t x, int32_t y) const;
    void SelectionGetBox(RECT& r) const { r = info.selectionBox; }
    bool SelectionAddRect(RECT r);
    bool SelectionAddEllipse(RECT r);
    // Closed polygons; a point with x = -1 separates one from the next.
    bool SelectionAddPolygon(const POINT* points, int32_t npoints);
    bool SelectionAddColor(RGBQUAD c);
    bool SelectionAddPixel(int32_t x, int32_t y);

    // Raw planes (null when absent).
    uint8_t* GetAlphaPlane() const { return alpha; }
    uint8_t* GetSelectionPlane() const { return selection; }

    // Transforms. Each builds its result in a working image and hands it
    // over into `dst` when given, otherwise into this image; false leaves
    // the image unchanged. Long ones publish `progress` and stop early,
    // keeping the partial result, when `escape` is set.

    // Exact geometry.
    bool Flip();
    bool Mirror();
    bool RotateLeft(CRaster* dst = nullptr);
    bool RotateRight(CRaster* dst = nullptr);
    bool Rotate180(CRaster* dst = nullptr);
    // Top-down rectangle; right and bottom exclusive.
    bool Crop(int32_t left, int32_t top, int32_t right, int32_t bottom, CRaster* dst = nullptr);
    bool Crop(const RECT& rect, CRaster* dst = nullptr);
    bool Expand(int32_t left, int32_t top, int32_t right, int32_t bottom, RGBQUAD canvascolor,
                CRaster* dst = nullptr);
    bool Expand(int32_t newx, int32_t newy, RGBQUAD canvascolor, CRaster* dst = nullptr);
    bool Thumbnail(int32_t newx, int32_t newy, RGBQUAD canvascolor, CRaster* dst = nullptr);

    // Reading between pixel centres and outside the image.
    enum InterpolationMethod : int32_t {
        NearestNeighbour = 1,
        Bilinear = 2,
        BSpline = 3,
        Bicubic = 4,
        GeneralizedBicubic = 5,
        Lanczos = 6,
        Box = 7,
        Hermite = 8,
        Hamming = 9,
        Sinc = 10,
        Blackman = 11,
        Bessel = 12,
        Gaussian = 13,
        Quadratic = 14,
        Mitchell = 15,
        CatmullRom = 16,
    };
    enum OverflowMethod : int32_t {
        OverflowColor = 1,
        OverflowBackground = 2,
        OverflowTransparent = 3,
        OverflowWrap = 4,
        OverflowRepeat = 5,
        OverflowMirror = 6,
    };
    RGBQUAD GetPixelColorInterpolated(float x, float y, InterpolationMethod method = Bilinear,
                                      OverflowMethod ofMethod = OverflowBackground,
                                      const RGBQUAD* rplColor = nullptr);
    RGBQUAD GetAreaColorInterpolated(float xc, float yc, float w, float h, InterpolationMethod method,
                                     OverflowMethod ofMethod = OverflowBackground, const RGBQUAD* rplColor = nullptr);
    RGBQUAD GetPixelColorWithOverflow(int32_t x, int32_t y, OverflowMethod ofMethod = OverflowRepeat,
                                      const RGBQUAD* rplColor = nullptr);
    void OverflowCoordinates(int32_t& x, int32_t& y, OverflowMethod ofMethod) const;
    void OverflowCoordinates(float& x, float& y, OverflowMethod ofMethod) const;
    static float KernelBSpline(float x);
    static float KernelLinear(float t);
    static float KernelCubic(float t);
    static float KernelGeneralizedCubic(float t, float a = -1);
    static float KernelLanczosSinc(float t, float r = 3);
    static float KernelBox(float x);
    static float KernelHermite(float x);
    static float KernelHamming(float x);
    static float KernelSinc(float x);
    static float KernelBlackman(float x);
    static float KernelBessel_J1(float x);
    static float KernelBessel_P1(float x);
    static float KernelBessel_Q1(float x);
    static float KernelBessel_Order1(float x);
    static float KernelBessel(float x);
    static float KernelGaussian(float x);
    static float KernelQuadratic(float x);
    static float KernelMitchell(float x);
    static float KernelCatrom(float x);

    // Resampling. Resample modes: 1 nearest pixel, 2 bicubic B-spline, any
    // other the area average (shrinking 24 bits) or bilinear.
    bool Resample(int32_t newx, int32_t newy, int mode = 1, CRaster* dst = nullptr);
    bool Resample2(int32_t newx, int32_t newy, InterpolationMethod method = BSpline,
                   OverflowMethod ofMethod = OverflowRepeat, CRaster* dst = nullptr, bool disableAveraging = false);
    bool QIShrink(int32_t newx, int32_t newy, CRaster* dst = nullptr);

    // Colour depth and dithering.
    bool GrayScale();
    bool Negative();
    bool DecreaseBpp(uint32_t nbit, bool errordiffusion, const RGBQUAD* ppal = nullptr, uint32_t clrimportant = 0);
    bool IncreaseBpp(uint32_t nbit);
    bool Dither(int32_t method = 0);

    // Free rotation and distortion; angles of Rotate and Rotate2 in degrees
    // (positive turns clockwise as displayed).
    bool Rotate(float angle, CRaster* dst = nullptr);
    bool Rotate2(float angle, CRaster* dst = nullptr, InterpolationMethod method = Bilinear,
                 OverflowMethod ofMethod = OverflowBackground, const RGBQUAD* replColor = nullptr,
                 bool optimizeRightAngles = true, bool keepSize = false);
    // Angle in radians.
    bool CropRotatedRectangle(int32_t topx, int32_t topy, int32_t width, int32_t height, float angle,
                              CRaster* dst = nullptr);
    bool Skew(float xgain, float ygain, int32_t xpivot = 0, int32_t ypivot = 0, bool enableInterpolation = false);
    bool CircleTransform(int type, int32_t rmax = 0, float Koeff = 1.0f);

protected:
    void Startup(uint32_t imagetype);
    void Ghost(const CRaster* src);
    void CopyInfo(const CRaster& src);
    // Before a decode: the info block's results of an earlier decode
    // (transparency, frame count and delay, resolution, offsets, last error,
    // ...) return to their defaults; the caller's settings for this decode
    // (type, frame, escape, codec options, JPEG settings, flags, the enable
    // switch) are kept. Buffer pointers are not touched.
    void ResetDecodeInfo();
    // 16 or 32-bit pixels under bit-field masks into this 24-bit image.
    void Bitfield2RGB(const uint8_t* src, uint32_t redmask, uint32_t greenmask, uint32_t bluemask,
                      uint8_t bpp);
    bool EncodeSafeCheck(CRasterFile* stream);
    uint8_t BlindGetPixelIndex(int32_t x, int32_t y) const;
    RGBQUAD BlindGetPixelColor(int32_t x, int32_t y) const;
    uint8_t* BlindGetPixelPointer(int32_t x, int32_t y) const;
    // Stores the colour at a pixel known to be inside: the nearest palette
    // entry in a palette image, else its blue, green and red, and with
    // bSetAlpha its alpha too.
    void BlindSetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool bSetAlpha);
    uint8_t BlindAlphaGet(int32_t x, int32_t y) const;
    // Byte offset of (x, y) in a plane.
    size_t PlaneIndex(int32_t x, int32_t y) const;
    // The selection box with nothing in it.
    void SelectionResetBox();
    // Copies a text into lastError (at most 255 characters).
    void SetLastError(const char* text);
    // True when `bytes` may be allocated under the memory cap, beside what
    // the decode on this thread holds.
    static bool FitsMemory(uint64_t bytes);
    // Empties `work`, gives it this image's info block and creates it at the
    // given size and depth with this image's type, this image's palette when
    // the depth is the same and, with `withAlpha`, an alpha plane when this
    // image has one; false when it cannot be made (memory cap, memory
    // exhausted).
    bool CreateWorking(CRaster& work, uint32_t width, uint32_t height, uint32_t bpp, bool withAlpha = false) const;
    // A resampler's answer to an unchanged size: a whole copy into `dst`
    // when one is given, else nothing to do.
    bool CopyInto(CRaster* dst) const;
    // Result pixel (x, y) of `work` takes this image's index or colour and
    // alpha at (sx, sy), read with the pixel readers' rules outside.
    void MovePixel(CRaster& work, int32_t x, int32_t y, int32_t sx, int32_t sy) const;
    // Stores a result colour at a pixel known to be inside: the nearest
    // entry or the colour bytes, and its alpha byte into the alpha plane.
    void StoreColor(int32_t x, int32_t y, RGBQUAD c);
    // Runs the in-place distortion `sourceOf(work, x, y, sx, sy)` over the
    // selected pixels of a working copy (keeping selection and alpha) and
    // hands the copy over; true from it moves source pixel (sx, sy) to
    // (x, y), false leaves (x, y) to the callee.
    template <class SourceOf>
    bool DistortSelected(SourceOf sourceOf);
    // Hands a finished working image over into `dst`, or into this image.
    bool HandOver(CRaster& work, CRaster* dst);
    // The rows and columns the selection box spans, clamped to the image.
    void SelectionArea(int32_t& left, int32_t& bottom, int32_t& right, int32_t& top) const;
    // True (and progress published) while the caller has not asked to stop.
    bool KeepGoing(int64_t done, int64_t total);
    void AddAveragingCont(RGBQUAD const& color, float surf, float& rr, float& gg, float& bb, float& aa);
    // The 24-bit area average of Resample2 shrinking in both directions.
    void ResampleAreaDirect(CRaster& work, float xScale, float yScale, OverflowMethod ofMethod);
    // Resample2's kernel interpolation (not averaging) of a 24-bit image;
    // false, with nothing written, when its working rows do not fit in
    // memory.
    bool ResampleKernelDirect(CRaster& work, float xScale, float yScale, InterpolationMethod method,
                              OverflowMethod ofMethod);
    // Resample2's bilinear interpolation (not averaging) of a 24-bit image;
    // false, with nothing written, when its working rows do not fit.
    bool ResampleBilinearDirect(CRaster& work, float xScale, float yScale, OverflowMethod ofMethod);
    bool QuarterTurnInto(CRaster* dst, bool left);
    // The default Resample's area average (24 bits, shrinking both ways).
    void ResampleAreaThousandths(CRaster& work, float xScale, float yScale);
    // A zeroed width x height plane, or null over the cap or out of memory.
    uint8_t* NewPlane();
    // Charges bytes of this image's block or planes to the decode on this
    // thread, or gives them back.
    bool ChargeImage(uint64_t bytes);
    void ReleaseImage(uint64_t bytes);
    // True while a decode runs on this thread.
    static bool InDecode();
    // Decode's trials of the formats, inside the decode's account.
    bool DecodeFormats(CRasterFile* stream, uint32_t imagetype);
    // Creates the image and fills it from source lines: lineAt(y) gives line y
    // of the source (null to leave it blank), stored bottom-up when flip is set.
    // Runs encodeTo(stream) on a fresh memory stream and hands its bytes to
    // the caller (buffer must come in empty; freed with FreeMemory).
    template <class EncodeTo>
    bool EncodeToBuffer(uint8_t*& buffer, int32_t& size, EncodeTo encodeTo);
    template <class LineAt>
    bool CreateFromLines(uint32_t width, uint32_t height, uint32_t bitsperpixel, uint32_t bytesperline, bool flip,
                         LineAt lineAt);

    void* dib;
    BITMAPINFOHEADER head;
    InfoBlock info;
    uint8_t* selection;
    uint8_t* alpha;
    CRaster** layers;
};
