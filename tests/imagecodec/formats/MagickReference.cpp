/*
 * Runs ImageMagick's command-line program as an independent reference for the codec tests. Convert
 * writes the input into a temporary directory, builds a shell command with every argument
 * single-quoted, runs it and reads the output file back. Decode converts any file to an 8-bit PAM
 * and parses its header into a Picture, widening grey to RGB. FromImage reads a CRaster into the
 * same top-row-first RGBA layout, so SamePixels can compare the two channel by channel. Convert
 * and Decode give an empty result when the program is absent or a step fails.
 */
#include "tests/imagecodec/formats/MagickReference.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "imagecodec/core/Raster.h"
#include "tests/support/TempDir.h"

namespace magick {
namespace {

// The real program, not whatever else answers to its name on the path.
const char* Program()
{
    // Only these two fixed paths are checked; the search path is never consulted.
    static const char* const kCandidates[] = {"/usr/bin/convert", "/usr/bin/magick"};
    for (const char* p : kCandidates)
        if (std::filesystem::exists(p))
            return p;
    return nullptr;
}

std::string Quote(const std::string& s)
{
    // Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's turns into
    // 'it'\''s'.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Bytes ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

bool Available()
{
    return Program() != nullptr;
}

Bytes Convert(const Bytes& input, const std::string& inputFormat, const std::vector<std::string>& options,
              const std::string& outputFormat)
{
    if (!Available())
        return {};
    TempDir dir;
    const auto in = dir.WriteFile("in", std::string(input.begin(), input.end()));
    const auto out = dir / "out";
    std::string command = Quote(Program());
    // An empty inputFormat leaves the file name bare, so ImageMagick detects the format on its
    // own.
    command += " " + Quote((inputFormat.empty() ? "" : inputFormat + ":") + in.string());
    for (const std::string& o : options)
        command += " " + Quote(o);
    // Error output is discarded, so a nonzero exit status is the only sign of failure.
    command += " " + Quote(outputFormat + ":" + out.string()) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadAll(out);
}

Picture Decode(const Bytes& file, const std::string& format)
{
    Picture picture;
    const Bytes pam = Convert(file, format, {"-auto-orient", "-depth", "8"}, "pam");
    // The header end is searched for only in the first 256 bytes; a longer header counts as a
    // failure.
    std::string header(pam.begin(), pam.begin() + std::min<size_t>(pam.size(), 256));
    const size_t end = header.find("ENDHDR\n");
    if (end == std::string::npos)
        return picture;
    std::istringstream fields(header.substr(0, end));
    std::string key;
    int maxval = 0;
    while (fields >> key) {
        if (key == "WIDTH")
            fields >> picture.width;
        else if (key == "HEIGHT")
            fields >> picture.height;
        else if (key == "DEPTH")
            fields >> picture.channels;
        else if (key == "MAXVAL")
            fields >> maxval;
    }
    // 7 is the length of "ENDHDR\n".
    const size_t start = end + 7;
    const size_t bytes = size_t(picture.width) * picture.height * picture.channels;
    // Only 8-bit samples are accepted; a body shorter than width * height * channels also yields
    // an empty Picture with width 0.
    if (maxval != 255 || pam.size() < start + bytes)
        return Picture{};
    picture.pixels.assign(pam.begin() + start, pam.begin() + start + bytes);
    // Grey pictures come as one or two channels: widen to RGB(A).
    if (picture.channels <= 2) {
        Bytes wide;
        // A two-channel pair (g, a) becomes g, g, g, a; a one-channel sample g becomes g, g, g.
        for (size_t i = 0; i < bytes; i += picture.channels) {
            wide.insert(wide.end(), 3, picture.pixels[i]);
            if (picture.channels == 2)
                wide.push_back(picture.pixels[i + 1]);
        }
        picture.channels += 2;
        picture.pixels = std::move(wide);
    }
    return picture;
}

Picture FromImage(const CRaster& image)
{
    Picture picture{int(image.GetWidth()), int(image.GetHeight()), 4, {}};
    // Starting at y = height - 1 puts the top row first in the output, the order Picture promises.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const CRaster::RGBQUAD c = image.GetPixelColor(x, y, true);
            picture.pixels.push_back(c.rgbRed);
            picture.pixels.push_back(c.rgbGreen);
            picture.pixels.push_back(c.rgbBlue);
            // Without an alpha plane every pixel reads as opaque, whatever rgbReserved holds.
            picture.pixels.push_back(image.AlphaIsValid() ? c.rgbReserved : 255);
        }
    }
    return picture;
}

::testing::AssertionResult SamePixels(const Picture& ours, const Picture& reference, bool compareAlpha,
                                      uint8_t mask)
{
    if (ours.width != reference.width || ours.height != reference.height)
        return ::testing::AssertionFailure() << "size " << ours.width << "x" << ours.height << " against "
                                             << reference.width << "x" << reference.height;
    // Each picture is indexed by its own channel count; a channel the reference lacks, such as
    // alpha in a 3-channel picture, counts as 255.
    for (int i = 0; i < ours.width * ours.height; ++i) {
        for (int c = 0; c < (compareAlpha ? 4 : 3); ++c) {
            const int a = ours.pixels[size_t(i) * ours.channels + c];
            const int b = c < reference.channels ? reference.pixels[size_t(i) * reference.channels + c] : 255;
            // With mask 0xF8, 200 and 207 match because they differ only in the low three bits.
            if ((a & mask) != (b & mask))
                return ::testing::AssertionFailure() << "pixel (" << i % ours.width << ", " << i / ours.width
                                                     << ") top-down, channel " << c << ": " << a << " against " << b;
        }
    }
    return ::testing::AssertionSuccess();
}

Bytes RandomPam(int width, int height, unsigned seed, bool withAlpha)
{
    const int channels = withAlpha ? 4 : 3;
    // The seeded generator makes the body deterministic: the same width, height, seed and alpha
    // choice always give the same bytes.
    std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                         "\nDEPTH " + std::to_string(channels) + "\nMAXVAL 255\nTUPLTYPE " +
                         (withAlpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
    Bytes out(header.begin(), header.end());
    std::mt19937 rng(seed);
    for (int i = 0; i < width * height * channels; ++i)
        out.push_back(uint8_t(rng()));
    return out;
}

} // namespace magick
