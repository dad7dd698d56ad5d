// Renders a TrueType font with FreeType into the bitmap-font format: a ".fnt"
// description (magic "ENGFN10", big-endian 16-bit fields, one record per
// glyph) and page textures holding the glyphs white with coverage as alpha.
// Also draws text straight onto a canvas for labelled textures.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FontBuilder {
public:
    struct Result {
        std::vector<uint8_t> fnt;
        std::vector<Canvas> pages;
    };

    // Size of each page texture.
    static constexpr int kPageSize = 256;

    FontBuilder();
    ~FontBuilder();
    FontBuilder(const FontBuilder&) = delete;
    FontBuilder& operator=(const FontBuilder&) = delete;

    // Loads the face at the pixel height; false with `error` set on failure.
    bool open(const std::string& path, int pixelHeight, std::string& error);

    // The characters every font carries: ASCII 32..126 and accented letters.
    static std::vector<char32_t> characterSet();

    bool build(Result& out, std::string& error);

    // Draws the text with its baseline at `baselineY`, starting at x.
    // Returns the pen's x after the text.
    int drawText(Canvas& canvas, int x, int baselineY, const std::u32string& text, Rgba colour);
    int textWidth(const std::u32string& text);
    int ascender() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
