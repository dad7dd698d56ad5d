/*
 * Checks a built content folder against everything that asks for content and writes the findings
 * into a report. Run gathers what the pack holds: its files, and the animation names registered by
 * a recorded run of Animation/effects.as. It then collects demands from string literals in the
 * game's .cpp and .h files, from builtNames, and from the kitchen's object sounds and level
 * backgrounds. The `need` lambda takes each demand and keeps the first place asking for an absent
 * name, unless the known-missing list holds that name. CheckTextLayouts compares the source text
 * layouts with the built text table and the recorded AddTextInfo calls. Run succeeds only when no
 * name is missing and the text layouts raise no finding.
 */
#include "tools/contentgen/ContentCheck.h"

#include "tools/contentgen/JsonSource.h"
#include "tools/contentgen/ScriptFragments.h"
#include "tools/contentgen/ScriptRecorder.h"
#include "tools/contentgen/TextLayouts.h"
#include "tools/contentgen/SourceFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Extensions that make a dotted literal a file name, not an animation.
const std::set<std::string> kFileExtensions = {"obj", "bin", "fgp", "txt", "as",  "ogg", "dat", "png", "jp2",
                                               "gif", "fnt", "psi", "sav", "wav", "json", "svg", "ini", "cfg"};

// One string literal, together with the line it stands on and that line's number, counted from 1.
struct Literal {
    std::string text;
    std::string line;  // the whole source line, for the context of sounds
    int number = 0;
    bool joined = false;  // a '+' follows or goes before: a part of a built name
};

// The string literals of a C++ source, line by line, outside comments.
std::vector<Literal> Literals(const std::string& source)
{
    // `block` carries an open block comment across lines, and a line comment ends the scan of its
    // line. Each string is read up to its closing quote, so comment signs inside strings are not
    // taken as comments.
    std::vector<Literal> out;
    bool block = false;
    int number = 0;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        ++number;
        for (size_t i = 0; i < line.size(); ++i) {
            if (block) {
                if (line.compare(i, 2, "*/") == 0) {
                    block = false;
                    ++i;
                }
                continue;
            }
            if (line.compare(i, 2, "//") == 0)
                break;
            if (line.compare(i, 2, "/*") == 0) {
                block = true;
                ++i;
                continue;
            }
            // A backslash inside the character literal skips the character after it, so an escaped
            // quote does not end it.
            if (line[i] == '\'') {  // a character literal ('"' among them)
                for (++i; i < line.size() && line[i] != '\''; ++i)
                    if (line[i] == '\\')
                        ++i;
                continue;
            }
            if (line[i] != '"')
                continue;
            std::string text;
            // The last non-blank character before the opening quote decides whether a '+' goes
            // before the literal.
            const size_t before = line.find_last_not_of(" \t", i == 0 ? 0 : i - 1);
            const bool after = i > 0 && before != std::string::npos && line[before] == '+';
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // An escape keeps the character after the backslash as it stands: an escaped quote
                // does not end the literal, and an escaped n is stored as the letter n. A literal
                // left open runs to the end of the line.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    text += line[i] == '\\' ? '\\' : line[i];
                    continue;
                }
                text += line[i];
            }
            // A '+' after the closing quote also marks the literal as joined, as in "goal" + rank.
            const size_t next = line.find_first_not_of(" \t", i + 1);
            const bool joined = after || (next != std::string::npos && line[next] == '+');
            out.push_back({text, line, number, joined});
        }
    }
    return out;
}

// The set of names a list file holds.
std::set<std::string> ReadList(const std::string& path, std::string& error)
{
    std::set<std::string> names;
    // With no list named, the result is an empty set and no error. A file that cannot be read also
    // gives an empty set, with `error` set for Run to report.
    if (path.empty())
        return names;
    std::string text;
    if (!readSourceFile(path, text, error))
        return names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Text from '#' on is a comment, spaces, tabs and carriage returns around a name are
        // trimmed, and blank lines add nothing.
        line = line.substr(0, line.find('#'));
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty())
            names.insert(line);
    }
    return names;
}

bool IsSoundContext(const std::string& line)
{
    // The whole line is searched for a mention of CGameSound, or a call to PlayMusic, PlaySound or
    // PlayInterfaceSound. An assignment to a name that starts with k and contains Sound or Music,
    // such as kClickSound =, also counts.
    static const std::regex kContext(
        R"(CGameSound|PlayMusic\s*\(|PlaySound\s*\(|PlayInterfaceSound\s*\(|\bk\w*(Sound|Music)\w*\s*=)");
    return std::regex_search(line, kContext);
}

// The keys of a built text table in file order (UTF-16LE with its BOM, a key
// line and a text line per entry). False when the bytes are not such a file.
bool BuiltTextKeys(const std::string& bytes, std::vector<std::string>& keys)
{
    keys.clear();
    // The first two bytes must be the UTF-16LE byte order mark FF FE.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
        return false;
    std::string line;
    bool keyLine = true;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Each little-endian 16-bit unit keeps only its low byte, which reproduces ASCII keys
        // exactly.
        const unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit != '\n') {
            line += static_cast<char>(unit & 0xFF);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines alternate key, text, key, text, with a carriage return before each line feed
        // dropped. Units after the last line feed form no line.
        if (keyLine)
            keys.push_back(line);
        keyLine = !keyLine;
        line.clear();
    }
    // An odd number of lines ends on a key that has no text, and that key is dropped.
    if (!keyLine)
        keys.pop_back();  // a key line without its text
    return true;
}

// The text layouts: each names its text by a key of the table, once there,
// and is built with that key's number.
void CheckTextLayouts(const ContentCheck::Options& options, const ScriptRecorder& recorder,
                      std::vector<std::string>& findings)
{
    const fs::path fragmentsDir = fs::path(options.sourceDir) / "Animation";
    // Without a source folder or its Animation fragments there is nothing to check and no finding.
    if (options.sourceDir.empty() || !fs::exists(fragmentsDir))
        return;
    std::string error;
    ScriptFragments fragments;
    if (!fragments.load(fragmentsDir, error)) {
        findings.push_back(error);
        return;
    }
    const std::vector<TextLayouts::Layout> layouts = TextLayouts::find(fragments.script());
    if (layouts.empty())
        return;
    std::string bytes;
    std::vector<std::string> keys;
    // A missing or unreadable table, or one without the FF FE mark, is a single finding and ends
    // the check, since no number could then be compared.
    if (!readSourceFile(fs::path(options.builtDir) / "Binary" / "textdata.txt", bytes, error) ||
        !BuiltTextKeys(bytes, keys)) {
        findings.push_back("Binary/textdata.txt: no text table the text layouts can name their texts in");
        return;
    }
    std::map<std::string, size_t> numbers;
    // A key that appears twice is reported with both positions; its first position stays the key's
    // number.
    for (size_t i = 0; i < keys.size(); ++i)
        if (const auto [first, added] = numbers.emplace(keys[i], i); !added)
            findings.push_back("Binary/textdata.txt: the key \"" + keys[i] + "\" is there twice (texts " +
                               std::to_string(first->second) + " and " + std::to_string(i) + ")");

    std::vector<double> built;
    // Only AddTextInfo calls with five numbers count, and their fifth number is the text number.
    // The calls are matched to the source layouts by position, so the i-th call belongs to the
    // i-th layout. A different count means the built script does not match the sources.
    for (const ScriptRecorder::Call& call : recorder.Calls())
        if (call.method == "AddTextInfo" && call.numbers.size() == 5)
            built.push_back(call.numbers[4]);
    if (built.size() != layouts.size())
        findings.push_back("Animation/effects.as: " + std::to_string(built.size()) + " text layouts built from " +
                           std::to_string(layouts.size()) + " in the sources; build the content again");
    for (size_t i = 0; i < layouts.size(); ++i) {
        const TextLayouts::Layout& layout = layouts[i];
        const std::string where = fragments.where(layout.line) + ": text layout \"" + layout.name + "\"";
        if (layout.key.empty()) {
            findings.push_back(where + " names its text as " + layout.text + "; name it by its key: TEXT(\"key\")");
            continue;
        }
        const auto found = numbers.find(layout.key);
        if (found == numbers.end()) {
            findings.push_back(where + ": no text \"" + layout.key + "\" in the text table");
            continue;
        }
        // A layout beyond the recorded calls has no built number to compare.
        if (i >= built.size())
            continue;
        const double number = built[i];
        // A layout keyed "title", whose key is at position 3 but which is built with number 5,
        // names the key found at 5. When 5 is not below the key count, it is reported as past the
        // table.
        if (number != static_cast<double>(found->second)) {
            const bool inside = number >= 0 && number < static_cast<double>(keys.size());
            findings.push_back(where + " is built with text number " + std::to_string(static_cast<long long>(number)) +
                               (inside ? " (\"" + keys[static_cast<size_t>(number)] + "\")" : " (past the table)") +
                               ", not its key \"" + layout.key + "\" (number " + std::to_string(found->second) + ")");
        }
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ContentCheck::GameBuiltNames()
{
    // These are names the game builds at run time and the literal scan skips: level files 1 to 50
    // and the music of restaurants 1 to 6. Each comes with the reason reported when it is absent.
    std::vector<std::pair<std::string, std::string>> names;
    for (int n = 1; n <= 50; ++n)
        names.emplace_back("Binary/level_" + std::to_string(n) + ".bin", "the level file of level " + std::to_string(n));
    for (int n = 1; n <= 6; ++n)
        names.emplace_back("Sound/music_" + std::to_string(n) + ".ogg",
                           "the music of restaurant " + std::to_string(n));
    return names;
}

bool ContentCheck::Run(const Options& options, std::string& report)
{
    report.clear();
    std::string error;
    // ReadList leaves `error` empty on success, so a non-empty error means the list file could not
    // be read.
    const std::set<std::string> known = ReadList(options.knownMissing, error);
    if (!error.empty()) {
        report = error + "\n";
        return false;
    }

    // What the pack holds: its files, and the animations its script describes.
    std::set<std::string> files;
    std::error_code ec;
    // Paths are made relative to the built folder with forward slashes, such as "Sound/click.ogg",
    // the form every needFile lookup uses.
    for (fs::recursive_directory_iterator it(options.builtDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.insert(fs::relative(it->path(), options.builtDir).generic_string());
    if (ec) {
        report = "cannot list " + options.builtDir + ": " + ec.message() + "\n";
        return false;
    }
    std::string script;
    if (!readSourceFile(fs::path(options.builtDir) / "Animation" / "effects.as", script, error)) {
        report = error + "\n";
        return false;
    }
    ScriptRecorder recorder;
    // Running the script registers the animations; a script that fails to run stops the check with
    // the recorder's messages.
    if (!recorder.Run(script)) {
        report = "effects.as does not run:\n" + recorder.Messages();
        return false;
    }
    const std::vector<std::string> animationList = recorder.AnimationNames();
    const std::set<std::string> animations(animationList.begin(), animationList.end());

    std::map<std::string, std::string> missing;  // name -> the first place that asks for it
    std::set<std::string> used;
    // Every demand marks its name as used, whether found or not. Only the first place asking for a
    // missing name is kept, and the map orders the report by name.
    auto need = [&](bool present, const std::string& name, const std::string& where, const std::string& what) {
        used.insert(name);
        if (!present && !known.count(name) && !missing.count(name))
            missing[name] = where + ": no " + what + " \"" + name + "\" in the pack";
    };
    auto needFile = [&](const std::string& file, const std::string& name, const std::string& where,
                        const std::string& what) { need(files.count(file) > 0, name, where, what); };

    // The literals of the game's code.
    if (!options.codeDir.empty()) {
        std::vector<fs::path> sources;
        for (fs::recursive_directory_iterator it(options.codeDir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && (it->path().extension() == ".cpp" || it->path().extension() == ".h"))
                sources.push_back(it->path());
        if (ec) {
            report = "cannot list " + options.codeDir + ": " + ec.message() + "\n";
            return false;
        }
        // Sorting the paths makes the reported first place the same on every run.
        std::sort(sources.begin(), sources.end());
        // The patterns are tried in order with regex_match, so each must match the whole literal.
        // "Particle/smoke.fgp" is a particle effect, "Binary/level_1.bin" is a data file and
        // "main_menu.menu_frame" is an animation. "notes.txt" fits the animation pattern, but its
        // extension is in kFileExtensions, so it is ignored.
        static const std::regex kAnimation(R"(([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z0-9_]+))");
        static const std::regex kParticle(R"(Particle[\\/]+([^\\/]+)\.fgp)");
        static const std::regex kBinary(R"(Binary[\\/]+([^\\/]+\.(bin|obj|txt)))");
        static const std::regex kSoundName(R"([A-Za-z][A-Za-z0-9_ ]*)");
        for (const fs::path& path : sources) {
            std::string text;
            if (!readSourceFile(path, text, error)) {
                report = error + "\n";
                return false;
            }
            const fs::path codeDir = fs::path(options.codeDir).lexically_normal();
            // The reported file starts with the code folder's own name. A folder given with a
            // trailing slash has no filename after normalising, so the last part of its path is
            // used: "game/src/" and a file in it give "src/Foo.cpp".
            const std::string file =
                (codeDir.has_filename() ? codeDir.filename() : codeDir.parent_path().filename()).generic_string() +
                "/" + fs::relative(path, codeDir).generic_string();
            for (const Literal& lit : Literals(text)) {
                // Parts of names built at run time ("goal" + rank, "interfaces.pers_"
                // + number): the built names are given in builtNames.
                if (lit.joined || (!lit.text.empty() && lit.text.back() == '_'))
                    continue;
                const std::string where = file + ":" + std::to_string(lit.number);
                std::smatch m;
                if (std::regex_match(lit.text, m, kParticle)) {
                    needFile("Particle/" + m[1].str() + ".fgp", lit.text, where, "particle effect");
                } else if (std::regex_match(lit.text, m, kBinary)) {
                    needFile("Binary/" + m[1].str(), lit.text, where, "data file");
                } else if (std::regex_match(lit.text, m, kAnimation)) {
                    if (!kFileExtensions.count(m[2].str()))
                        need(animations.count(lit.text) > 0, lit.text, where, "animation");
                } else if (IsSoundContext(lit.line) && std::regex_match(lit.text, kSoundName)) {
                    // A literal counts as a sound only on a line that plays or declares sounds,
                    // and only when it starts with a letter and holds just letters, digits,
                    // underscores and spaces. The pack must then hold Sound/<name>.ogg.
                    needFile("Sound/" + lit.text + ".ogg", lit.text, where, "sound");
                }
            }
        }
    }
    // builtNames are whole pack paths, each paired with the reason reported in place of a source
    // location.
    for (const auto& [file, why] : options.builtNames)
        needFile(file, file, why, "file");

    // The kitchen's sources: device sounds and level backgrounds.
    if (!options.sourceDir.empty()) {
        const fs::path objects = fs::path(options.sourceDir) / "kitchen" / "objects.json";
        if (fs::exists(objects)) {
            JsonSource src;
            if (!src.load(objects.string(), error)) {
                report = error + "\n";
                return false;
            }
            // Each element of the objects array with a non-empty "sound" string needs that sound,
            // and the place reported is the line of that JSON pointer.
            for (size_t i = 0; src.root().is_array() && i < src.root().size(); ++i) {
                const nlohmann::json& sound = src.at("/" + std::to_string(i) + "/sound");
                if (sound.is_string() && !sound.get<std::string>().empty()) {
                    const std::string name = sound.get<std::string>();
                    const std::string where = "kitchen/objects.json:" + std::to_string(src.lineOf("/" + std::to_string(i) + "/sound"));
                    needFile("Sound/" + name + ".ogg", name, where, "sound");
                }
            }
        }
        const fs::path levels = fs::path(options.sourceDir) / "kitchen" / "levels";
        std::vector<fs::path> levelFiles;
        // Only files whose names start with level_ and end in .json are read, in sorted order.
        // Each level's "name" must be a registered animation.
        for (fs::directory_iterator it(levels, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json" && it->path().filename().string().rfind("level_", 0) == 0)
                levelFiles.push_back(it->path());
        std::sort(levelFiles.begin(), levelFiles.end());
        for (const fs::path& path : levelFiles) {
            JsonSource src;
            if (!src.load(path.string(), error)) {
                report = error + "\n";
                return false;
            }
            const nlohmann::json& name = src.at("/name");
            const std::string background = name.is_string() ? name.get<std::string>() : std::string();
            need(animations.count(background) > 0, background,
                 "kitchen/levels/" + path.filename().string() + ":" + std::to_string(src.lineOf("/name")),
                 "kitchen background");
        }
    }

    std::vector<std::string> textFindings;
    CheckTextLayouts(options, recorder, textFindings);
    for (const std::string& line : textFindings)
        report += line + "\n";

    // Findings come in a fixed order: text layout findings, then the missing names sorted by name,
    // then the hint about the known-missing list.
    for (const auto& [name, line] : missing)
        report += line + "\n";
    if (!missing.empty() && !options.knownMissing.empty())
        report += "(a name whose content is still to come goes on " + options.knownMissing + ")\n";
    // A known-missing name that the scan asked for and that is now present gets a note. It counts
    // as present as an animation, as a named sound or as a pack file. Notes alone do not fail the
    // check.
    for (const std::string& name : known)
        if (used.count(name) && !missing.count(name)) {
            const bool present = animations.count(name) || files.count("Sound/" + name + ".ogg") || files.count(name);
            if (present)
                report += "note: \"" + name + "\" is in the pack now; take it off " + options.knownMissing + "\n";
        }
    return missing.empty() && textFindings.empty();
}
