#include "tools/contentgen/ContentBuilder.h"

#include "imagecodec/core/Raster.h"

#include "tools/contentgen/EffectBuilder.h"
#include "tools/contentgen/FontBuilder.h"
#include "tools/contentgen/Jp2Writer.h"
#include "tools/contentgen/NamedSoundBuilder.h"
#include "tools/contentgen/ParticleFile.h"
#include "tools/contentgen/PngWriter.h"
#include "tools/contentgen/ScriptFragments.h"
#include "tools/contentgen/ScriptManifest.h"
#include "tools/contentgen/SourceFile.h"
#include "tools/contentgen/SvgRenderer.h"
#include "tools/contentgen/KitchenCompiler.h"
#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/TextLayouts.h"
#include "tools/contentgen/TextTableWriter.h"
#include "tools/contentgen/TextureFactory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct FontSpec {
    const char* name;
    const char* file;
    int pixelHeight;
};

const FontSpec kFonts[] = {
    {"main", "DejaVuSans.ttf", 18},
    {"title", "DejaVuSans-Bold.ttf", 28},
    {"button", "DejaVuSans-Bold.ttf", 20},
    {"text", "DejaVuSans.ttf", 22},
    {"small", "DejaVuSansCondensed-Bold.ttf", 12},
};

const FontSpec* findFont(const std::string& name)
{
    for (const FontSpec& spec : kFonts)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

bool encodePng(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error)
{
    return PngWriter::encode(canvas, out, error);
}

// The alpha mask of a JPEG-2000 texture: a grey GIF whose grey value at each
// pixel is the texture's alpha there, rows in the canvas's order.
bool encodeAlphaMask(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error)
{
    const auto width = static_cast<uint32_t>(canvas.width());
    const auto height = static_cast<uint32_t>(canvas.height());
    std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
    const auto& px = canvas.pixels();
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = px[i * 4 + 3];

    // An 8-bit image with the grey palette: index = grey level. Flipped, so
    // that the canvas's first row becomes the image's top row.
    CRaster mask;
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (!mask.CreateFromArray(grey.data(), width, height, 8, width, true) || !mask.Encode(bytes, size, 2)) {
        error = std::string("cannot encode the alpha mask: ") + mask.GetLastError();
        return false;
    }
    out.assign(bytes, bytes + size);
    CRaster::FreeMemory(bytes);
    return true;
}

// The sounds played by name only: speech and ambient sounds.
bool addNamedSounds(const fs::path& sourcePath, PackWriter& pack, std::string& error)
{
    if (!fs::exists(sourcePath))
        return true;  // a content folder without named sounds
    JsonSource source;
    std::vector<NamedSoundBuilder::Sound> sounds;
    if (!source.load(sourcePath.string(), error) || !NamedSoundBuilder::build(source, sounds, error))
        return false;
    for (NamedSoundBuilder::Sound& sound : sounds) {
        std::vector<uint8_t> ogg;
        if (!SoundSynth::encodeVorbis(sound.samples, ogg, error) ||
            !pack.add("Sound/" + sound.name + ".ogg", std::move(ogg), error))
            return false;
    }
    return true;
}

// The game's particle effects, "Particle/<name>.fgp".
bool addEffects(const fs::path& sourcePath, const std::vector<std::string>& textures, PackWriter& pack,
                std::string& error)
{
    if (!fs::exists(sourcePath))
        return true;  // a content folder without particle effects
    JsonSource source;
    std::vector<EffectBuilder::Effect> effects;
    if (!source.load(sourcePath.string(), error) || !EffectBuilder::build(source, textures, effects, error))
        return false;
    for (EffectBuilder::Effect& effect : effects)
        if (!pack.add("Particle/" + effect.name + ".fgp", std::move(effect.bytes), error))
            return false;
    return true;
}

}  // namespace

bool ContentBuilder::generate(const Options& options, PackWriter& pack, std::string& error)
{
    const fs::path src = options.sourceDir;
    // The description script, joined from its fragments.
    ScriptFragments fragments;
    if (!fragments.load(src / "Animation", error))
        return false;
    // The texts first: the script's text layouts name their texts by key,
    // and the script is built with the keys' numbers.
    std::string textSource;
    std::vector<TextTableWriter::Entry> texts;
    if (!readSourceFile(src / "Binary" / "textdata.txt", textSource, error))
        return false;
    if (!TextTableWriter::parse(textSource, texts, error)) {
        error = "textdata.txt: " + error;
        return false;
    }
    std::map<std::string, size_t> textNumbers;
    for (size_t i = 0; i < texts.size(); ++i)
        textNumbers.emplace(texts[i].key, i);
    std::string script;
    if (!TextLayouts::resolve(fragments.script(), textNumbers, script, error)) {
        error = fragments.locate(error);
        return false;
    }
    ScriptManifest manifest;
    if (!ScriptManifest::parse(script, manifest, error)) {
        error = "effects.as: " + fragments.locate(error);
        return false;
    }

    // Fonts first: the label font also draws texture text.
    FontBuilder labelFont;
    if (!labelFont.open((fs::path(options.fontDir) / "DejaVuSans-Bold.ttf").string(), 40, error))
        return false;

    TextureFactory textures(labelFont);
    for (size_t i = 0; i < manifest.textures.size(); ++i) {
        const std::string& name = manifest.textures[i];
        // A texture drawn as SVG art (content/art/<name>.svg) is rendered
        // from it; the first textures are still drawn by code.
        std::optional<Canvas> canvas;
        const fs::path art = src / "art" / (name + ".svg");
        if (fs::exists(art)) {
            std::string svg;
            if (!readSourceFile(art, svg, error) || !(canvas = SvgRenderer::render("art/" + name + ".svg", svg, error)))
                return false;
        } else {
            canvas = textures.draw(name);
        }
        if (!canvas) {
            error = "no generator for texture \"" + name + "\"";
            return false;
        }
        std::vector<uint8_t> bytes;
        const bool jp2 = TextureFactory::isJpeg2000(name);
        // A JPEG-2000 texture carries colour only; its alpha is the grey GIF
        // mask "m_<index>" beside it, as the texture loader reads it.
        if (!(jp2 ? Jp2Writer::encode(*canvas, bytes, error, false) : encodePng(*canvas, bytes, error)))
            return false;
        if (!pack.add("Texture/" + std::to_string(i) + (jp2 ? ".jp2" : ".png"), std::move(bytes), error))
            return false;
        if (jp2) {
            std::vector<uint8_t> mask;
            if (!encodeAlphaMask(*canvas, mask, error) ||
                !pack.add("Texture/m_" + std::to_string(i) + ".gif", std::move(mask), error))
                return false;
        }
    }

    for (size_t i = 0; i < manifest.fonts.size(); ++i) {
        const FontSpec* spec = findFont(manifest.fonts[i]);
        if (!spec) {
            error = "no generator for font \"" + manifest.fonts[i] + "\"";
            return false;
        }
        FontBuilder font;
        FontBuilder::Result result;
        if (!font.open((fs::path(options.fontDir) / spec->file).string(), spec->pixelHeight, error) ||
            !font.build(result, error))
            return false;
        const std::string n = std::to_string(i);
        if (!pack.add("Font/" + n + ".fnt", std::move(result.fnt), error))
            return false;
        for (size_t page = 0; page < result.pages.size(); ++page) {
            char pageName[96];
            std::snprintf(pageName, sizeof pageName, "Font/%zu/%zu_%03zu.png", i, i, page);
            std::vector<uint8_t> bytes;
            if (!encodePng(result.pages[page], bytes, error) || !pack.add(pageName, std::move(bytes), error))
                return false;
        }
    }

    for (size_t i = 0; i < manifest.sounds.size(); ++i) {
        const std::string& name = manifest.sounds[i];
        std::vector<float> samples;
        if (!SoundSynth::synthesise(name, samples)) {
            error = "no generator for sound \"" + name + "\"";
            return false;
        }
        std::vector<uint8_t> ogg;
        if (!SoundSynth::encodeVorbis(samples, ogg, error))
            return false;
        // Numbered sounds are looked up without an extension, named ones with ".ogg".
        const std::string n = std::to_string(i);
        if (!pack.add("Sound/" + n, ogg, error) || !pack.add("Sound/" + n + ".ogg", ogg, error) ||
            !pack.add("Sound/" + name + ".ogg", std::move(ogg), error))
            return false;
    }

    if (!addNamedSounds(src / "sound" / "sounds.json", pack, error) ||
        !addEffects(src / "particles" / "effects.json", manifest.textures, pack, error))
        return false;

    const std::vector<ParticleFile> systems = ParticleFile::samples();
    for (size_t i = 0; i < systems.size(); ++i)
        if (!pack.add("Particle/" + std::to_string(i) + ".psi", systems[i].serialise(), error))
            return false;

    if (!pack.add("Binary/textdata.txt", TextTableWriter::serialise(texts), error))
        return false;

    if (!KitchenCompiler::compileAll(options.sourceDir, pack, error))
        return false;

    return pack.add("Animation/effects.as", std::vector<uint8_t>(script.begin(), script.end()), error);
}

bool ContentBuilder::build(const Options& options, std::string& error)
{
    PackWriter pack;
    if (!generate(options, pack, error))
        return false;
    std::error_code ec;
    fs::create_directories(options.outputDir, ec);
    if (ec) {
        error = "cannot create " + options.outputDir + ": " + ec.message();
        return false;
    }
    // Loose copies first: the pack is the build's output and must come last,
    // so an interrupted build is rebuilt.
    return pack.writeLoose(options.outputDir, error) &&
           pack.writePack((fs::path(options.outputDir) / "resource.dat").string(), error);
}
