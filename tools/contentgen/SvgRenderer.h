// Renders SVG art (content/art/) into a canvas with librsvg and cairo, at the
// picture's own size in pixels or scaled to a given size.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <optional>
#include <string>

class SvgRenderer {
public:
    // Largest side accepted for a rendered picture.
    static constexpr int kMaxSide = 4096;

    // The picture at its intrinsic size (its width and height attributes,
    // or its view box). `name` names the source in errors.
    static std::optional<Canvas> render(const std::string& name, const std::string& svg, std::string& error);
    // The picture scaled to fill width x height.
    static std::optional<Canvas> render(const std::string& name, const std::string& svg, int width, int height,
                                        std::string& error);
};
