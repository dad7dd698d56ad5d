// JPEG-2000 decoding from memory for the texture loader, built on OpenJPEG.
// Opens a JP2 file or a raw codestream, reports its header and decodes it to
// rows of 32-bit pixels whose bytes are blue, green, red, alpha in memory
// (the engine's texture layout; alpha is the high byte of the little-endian
// 32-bit value).
//
// Every call is bounded: truncated, corrupt or oversized input gives an error
// code (and a text for it), never a crash or a huge allocation. Decoded images
// are limited to J2K_MAX_PIXEL_BYTES of 32-bit pixels, and the samples the
// codec keeps for all components together to four times that pixel count.
// The codestream's tile grid is checked before the codec reads the header:
// at most 4096 tiles, and 16384 tile-components; so is the coding state the
// codec would allocate for the precincts, code-blocks and packets its coding
// style markers ask for (priced per object, at most J2K_MAX_PIXEL_BYTES).
#pragma once

#include <cstddef>
#include <cstdint>

struct J2K_Decoder;
using J2K_Handle = J2K_Decoder*;  // nullptr = no decoder

// Header of an opened image.
struct J2K_Info {
    int32_t width;        // full-resolution size in pixels
    int32_t height;
    int32_t components;   // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA (more are ignored)
    int32_t precision;    // bits per sample of the first component
    int32_t resolutions;  // resolution levels; reduce factors 0 .. resolutions - 1 exist
    int32_t jp2;          // 1 for a JP2 file, 0 for a raw codestream
};

// Result codes. 0 is success; J2K_WARN_RESOLUTION is a warning of
// J2K_GetResolutionDimensionsByStr (the full size was given instead).
enum : int {
    J2K_OK = 0,
    J2K_ERR_ARGUMENT = 1,     // null handle or pointer, bad option text
    J2K_ERR_FORMAT = 2,       // neither a JP2 file nor a JPEG-2000 codestream
    J2K_ERR_HEADER = 3,       // the header cannot be read
    J2K_ERR_TOO_LARGE = 4,    // the image exceeds the decoder's size limit
    J2K_ERR_UNSUPPORTED = 5,  // component layout or precision not handled
    J2K_ERR_DECODE = 6,       // the image data is corrupt or truncated
    J2K_ERR_MEMORY = 7,       // an allocation failed
    J2K_WARN_RESOLUTION = 10, // resolution text not understood; full size reported
};

// Largest decoded image, in bytes of 32-bit pixels (256 MiB).
constexpr uint64_t J2K_MAX_PIXEL_BYTES = 256ull << 20;

// Opens a decoder over a copy of the bytes and reads the header. Returns
// nullptr when the bytes are not a readable JPEG-2000 image; the reason is
// then given by J2K_getLastError (per thread).
J2K_Handle J2K_OpenMemory(const void* data, size_t size);

// Error code of the last failed J2K_OpenMemory on this thread (0 after a
// successful one).
int J2K_getLastError();

// A short English text for a result code (never null).
const char* J2K_getErrorStr(int code);

// Fills the header record. 0 on success, J2K_ERR_ARGUMENT without a handle or
// record.
int J2K_GetInfoEx(J2K_Handle handle, J2K_Info* info);

// Size of the image at a resolution. `resolution` is null or empty for the
// full image, or a decimal reduce factor ("1" halves each side, rounding up).
// A text that is not such a number, or a factor the image does not have,
// gives the full size and J2K_WARN_RESOLUTION.
int J2K_GetResolutionDimensionsByStr(J2K_Handle handle, const char* resolution, int32_t* width,
                                     int32_t* height);

// Decodes the image. `options` is null or empty for the full image, or a
// decimal reduce factor as above (an unusable one is J2K_ERR_ARGUMENT). On
// success *buffer points to height rows of *pitch bytes (width × 4), *size is
// the buffer's byte count; the buffer belongs to the decoder and stays valid
// until J2K_Close or the next J2K_Decode with another reduce factor. On
// failure the out values are left untouched.
int J2K_Decode(J2K_Handle handle, uint8_t** buffer, uint32_t* size, const char* options,
               int32_t* pitch);

// Releases the decoder and its pixel buffer; null is allowed.
void J2K_Close(J2K_Handle handle);
