// GF::Eng::CAnimationOutlines: the outline of the animations a description
// script describes, read without the engine: each module's animations with
// their named parts (start and end on the description's time line, the
// default repeat count) and their drawn parts (sprites and texts) with the
// animations each substitutes. The script is built from its text and run
// once with a reader of the same interface as the registry's
// (ResourceScriptMethods.h) that keeps only these and passes over the rest,
// under the same limits as the registry's reader: it is refused beyond its
// size, nesting, statement, call-depth, stack and entry limits.
//
// Looks up follow the registry's rules: "module.name" splits at the first
// point, a name without a point is looked for in every module in the order
// they were made, a module made again is the same module, an animation
// described again replaces the earlier one, and the first named part or
// drawn part of a name is the one found.
//
// Depends on: the script library, the script's string type and nesting
// check, the framework's log.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GF::Eng {

struct OutlinePart {
    std::string name;
    float start = 0.0f;
    float end = 0.0f;
    int repeat = 0;
};

// A drawn part of an animation (a sprite or a text) and the animations it
// substitutes, as (module, animation), in the order described.
struct OutlineChild {
    std::string name;
    std::vector<std::pair<std::string, std::string>> substitutions;
};

struct AnimationOutline {
    std::string module;
    std::string name;
    std::vector<OutlinePart> parts;
    std::vector<OutlineChild> children;

    // The first named part or drawn part of that name; null when none.
    const OutlinePart* FindPart(std::string_view part) const;
    const OutlineChild* FindChild(std::string_view child) const;
};

class CAnimationOutlines {
public:
    // The description script's largest size, for every reader of it: the
    // game's whole description is a small part of it, and the script
    // library's compiler aborts the process on scripts of many millions of
    // calls.
    static constexpr size_t kMaxScriptSize = 4u << 20;

    CAnimationOutlines();
    ~CAnimationOutlines();
    CAnimationOutlines(const CAnimationOutlines&) = delete;
    CAnimationOutlines& operator=(const CAnimationOutlines&) = delete;

    // Builds the script from `text` and runs its "void
    // FillResource(CResourceReader@)". False (logged, the outline left
    // empty) when the script is refused, does not build, has no such
    // function or stops before its end.
    bool Read(std::string_view text);
    // Forgets what was read.
    void Clear()
    {
        m_modules.clear();
        m_failure.clear();
    }
    // Why the last Read failed, in a few words (empty after a success).
    const std::string& GetFailure() const { return m_failure; }

    // The animation of a module, or of a resource name "module.name"; null
    // when there is none.
    const AnimationOutline* Find(std::string_view module, std::string_view name) const;
    const AnimationOutline* Find(std::string_view resourceName) const;
    // The animation a drawn part of `parent` shows: the first of its
    // substitutions that is described; null when the part or all of its
    // substitutions are missing.
    const AnimationOutline* Content(const AnimationOutline& parent, std::string_view child) const;
    size_t AnimationCount() const;

    // The script's calls, reached through the script engine.
    struct Recorder;

private:
    struct Module {
        std::string name;
        std::vector<AnimationOutline> animations;
    };

    bool Fail(std::string why);

    std::vector<Module> m_modules;
    std::string m_failure;
    friend struct Recorder;
};

}  // namespace GF::Eng
