// Draws the sample textures by name: the menu background, the interface
// atlas (buttons, check boxes, field, list row, scroll bar, cursor), the
// panels and dialogs, the particle sprites, the logo label and the plate
// (the one texture stored as JPEG-2000).
#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/FontBuilder.h"

#include <optional>
#include <string>
#include <vector>

class TextureFactory {
public:
    // `labelFont` draws the text of labelled textures.
    explicit TextureFactory(FontBuilder& labelFont) : m_labelFont(labelFont) {}

    // The image of a registered texture name, or nothing for an unknown name.
    std::optional<Canvas> draw(const std::string& name);

    // True for textures written as ".jp2" instead of ".png".
    static bool isJpeg2000(const std::string& name);

private:
    FontBuilder& m_labelFont;
};
