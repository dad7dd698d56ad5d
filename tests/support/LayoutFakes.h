// Fake layouts for screens and controls: layout objects that record what is
// played on them (FakeAnim), slots that hold one substituted element
// (FakeSlot), a text part with a font of fixed character widths (FakeText,
// FakeFont), descriptions handing out prepared roots and named parts
// (FakeLayoutData), a layout builder (Layout) and text-table bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/IScene.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/animation/TextSprite.h"
#include "framework/media/Font.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/TextDescription.h"
#include "tests/support/RecordingScene.h"

namespace uifakes {

using namespace GF;

// A layout object: records the parts played on it, keeps part texts and
// visibility, has named children and a settable rectangle and placement.
// PlayByName marks it unfinished until a test sets `finished`.
class FakeAnim : public CAnimationObject {
public:
    bool PlayByName(const std::string& part, int repeat, bool) override
    {
        played.push_back(part);
        repeats.push_back(repeat);
        finished = autoFinish;
        if (onPlay)
            onPlay(part);
        return true;
    }
    bool PlayByNameNow(const std::string& part, int repeat, bool stopAfter) override
    {
        return PlayByName(part, repeat, stopAfter);
    }
    bool IsFinished() override { return finished; }
    TSmartIPtr<IDrawable, IID_DRAWABLE> FindChildByName(const std::string& name) override
    {
        for (const auto& [childName, child] : children) {
            if (childName == name)
                return child;
        }
        return {};
    }
    TSmartIPtr<IDrawable, IID_DRAWABLE> ChildByIndex(int index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= children.size())
            return {};
        return children[static_cast<size_t>(index)].second;
    }
    int ChildCount() override { return static_cast<int>(children.size()); }
    bool SetPartText(const std::string& name, const std::u16string& text) override
    {
        texts[name] = text;
        return true;
    }
    const char16_t* GetPartText(const std::string& name) override
    {
        auto it = texts.find(name);
        return it == texts.end() ? nullptr : it->second.c_str();
    }
    void SetPartVisible(const std::string& name, bool visible) override { partVisible[name] = visible; }
    TRect<int> GetBoundingRect() override { return rect; }
    void SetChildrenVisible(bool visible) override
    {
        childrenVisible = visible;
        visibleCalls.push_back(visible);
    }
    void SetVisible(bool visible) override { shown = visible; }
    void Dispose() override { ++disposed; }
    void ReleaseLinks() override { ++released; }
    void ShowFrame(float time) override
    {
        frames.push_back(time);
        if (onShowFrame)
            onShowFrame(time);
    }
    const float& GetEndTime() override { return endTime; }
    const float& GetStartTime() override { return startTime; }
    const CPropertiesTransform& GetTransform() override { return transform; }
    void SetX(float x) override { transform.x = x; }
    void SetY(float y) override { transform.y = y; }
    using CAnimationObject::SetPosition;
    void SetPosition(float x, float y) override
    {
        transform.x = x;
        transform.y = y;
    }
    void UpdateTransform() override {}
    void PlayFrom(float time) override
    {
        playedFrom.push_back(time);
        CAnimationObject::PlayFrom(time);
    }
    THolder<IAnimationData> GetObjectData() override { return objectData; }
    void SetScene(const THolder<IScene>& s) override { scene = s; }
    void SetDrawablesScene(const THolder<IScene>&) override {}

    // The last part played, or "".
    std::string Last() const { return played.empty() ? std::string() : played.back(); }
    // Count of plays of a part.
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& p : played)
            n += p == part ? 1 : 0;
        return n;
    }

    std::vector<std::string> played;
    std::vector<int> repeats;
    bool finished = true;
    // Every part ends at once (for screens whose phases do not matter).
    bool autoFinish = false;
    std::vector<std::pair<std::string, TSmartIPtr<IDrawable, IID_DRAWABLE>>> children;
    std::map<std::string, std::u16string> texts;
    std::map<std::string, bool> partVisible;
    TRect<int> rect{};
    bool childrenVisible = true;
    std::vector<bool> visibleCalls;
    bool shown = true;
    int disposed = 0;
    int released = 0;
    std::vector<float> frames;
    // Times PlayFrom was asked to play from, in order.
    std::vector<float> playedFrom;
    // What GetObjectData answers (empty unless a test sets it).
    THolder<IAnimationData> objectData;
    std::function<void(float)> onShowFrame;
    std::function<void(const std::string&)> onPlay;
    float startTime = 0.0f;
    float endTime = 99.0f;
    CPropertiesTransform transform;
    THolder<IScene> scene;
};

inline THolder<FakeAnim> MakeAnim()
{
    return THolder<FakeAnim>(new FakeAnim());
}

// A drawable slot holding one substituted element (an item, a row, a
// cursor); its own rectangle serves as a "_button_rect".
class FakeSlot : public TRefCounted<ISubstitutedContainer, IDrawable> {
public:
    explicit FakeSlot(THolder<IAnimation> element = {}) : m_element(std::move(element)) {}
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(static_cast<ISubstitutedContainer*>(this), out);
        if (id == IID_SUBSTITUTED_CONTAINER)
            return ProvideInterface<ISubstitutedContainer>(this, out);
        if (id == IID_DRAWABLE)
            return ProvideInterface<IDrawable>(this, out);
        *out = nullptr;
        return false;
    }
    THolder<IAnimation> CreateSubstAnimation(const std::string&, const std::string&) override { return {}; }
    THolder<IAnimation> CreateSubstAnimation(const std::string&) override { return {}; }
    void Detach() override {}
    THolder<IAnimation> GetSubstAnimation(int index) override { return index == 0 ? m_element : THolder<IAnimation>(); }
    THolder<IAnimation> FindSubstAnimation(const std::string&) override { return {}; }
    const CPropertiesTransform& GetTransform() override { return m_transform; }
    bool RemoveSubstAnimation(const std::string&) override { return false; }
    bool RemoveSubstAnimationObject(const THolder<IAnimation>&) override { return false; }
    void Draw() override {}
    int GetLayer() override { return 0; }
    TRect<int> GetBoundingRect() override { return rect; }
    THolder<IScene> GetScene() override { return {}; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>&) override {}
    void SetVisible(bool) override {}

    TRect<int> rect{};

private:
    THolder<IAnimation> m_element;
    CPropertiesTransform m_transform;
};

// A font in which every character has a fixed width from a table (8 by
// default; characters listed with 0 cannot be drawn).
class FakeFont : public IFont {
public:
    void Render(const float&, const float&, const char16_t*, int) override {}
    void Printf(float, float, const char16_t*, ...) override {}
    float GetWidth(const char16_t* text) override
    {
        float total = 0.0f;
        for (; text != nullptr && *text != 0; ++text) {
            auto it = widths.find(*text);
            total += it == widths.end() ? 8.0f : it->second;
        }
        return total;
    }
    float GetLineHeight() override { return 16.0f; }
    int GetLowerHeight() override { return 0; }
    void SetCharSpacing(int) override {}
    void SetLineSpacing(int) override {}
    void SetAlpha(const float&) override {}
    float GetAlpha() override { return 1.0f; }
    bool Load(int) override { return true; }
    bool IsReady(int) override { return true; }
    void SetColor(const engColor& c) override { m_color = c; }
    const engColor& GetColor() override { return m_color; }
    void SetScale(const TPoint<float>&) override {}
    void SetBlendMode(int) override {}
    void SetRotation(float) override {}
    float GetRotation() override { return 0.0f; }
    int GetCharSpacing() override { return 0; }
    int GetLineSpacing() override { return 0; }

    std::map<char16_t, float> widths;

private:
    engColor m_color{};
};

// A text part: a drawable text sprite with a font and an alignment.
class FakeText : public TRefCounted<IDrawable, ITextSprite> {
public:
    FakeText(THolder<IFont> font, int alignment)
        : m_font(std::move(font)),
          m_description(new Eng::CTextDescription(0, 0, 0, alignment, "text", 0))
    {
    }
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(static_cast<IDrawable*>(this), out);
        if (id == IID_DRAWABLE)
            return ProvideInterface<IDrawable>(this, out);
        if (id == IID_TEXT_SPRITE)
            return ProvideInterface<ITextSprite>(this, out);
        *out = nullptr;
        return false;
    }
    void Detach() override {}
    void Draw() override {}
    int GetLayer() override { return 0; }
    TRect<int> GetBoundingRect() override { return rect; }
    THolder<IScene> GetScene() override { return {}; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>&) override {}
    void SetVisible(bool) override {}
    const std::u16string& GetText() override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    void SetText(const char16_t* t) override { text = t != nullptr ? t : u""; }
    void SetNumber(int32_t) override {}
    uint32_t GetColor() override { return 0; }
    void SetColor(uint32_t) override {}
    THolder<ITextDescrition> GetTextDescription() override { return m_description; }
    THolder<IFont> GetFont() override { return m_font; }

    std::u16string text;
    // Where the text stands on the screen (empty unless a test sets it).
    TRect<int> rect{};

private:
    THolder<IFont> m_font;
    THolder<ITextDescrition> m_description;
};

// A description whose object is a prepared root (each CreateAnimationObject
// hands out the next prepared root, then fresh empty ones, or with `reuse`
// the last prepared root again).
class FakeLayoutData : public IAnimationData {
public:
    THolder<CAnimationObject> CreateAnimationObject() override
    {
        if (next < roots.size())
            return roots[next++];
        if (reuse && !roots.empty())
            return roots.back();
        return THolder<CAnimationObject>(new FakeAnim());
    }
    const char* GetName() override { return "layout"; }
    THolder<INamedPart> FindNamedPart(const char* name) override
    {
        auto it = name != nullptr ? parts.find(name) : parts.end();
        return it == parts.end() ? THolder<INamedPart>() : it->second;
    }
    THolder<IObjectData> GetObjectData(int) override { return {}; }
    int GetObjectDataCount() override { return 0; }

    // Adds a named part from `start` to `end`.
    void AddPart(const std::string& name, float start, float end)
    {
        parts[name] = THolder<INamedPart>(new Eng::CNamedPart(start, end, 1, name));
    }

    std::vector<THolder<CAnimationObject>> roots;
    size_t next = 0;
    bool reuse = false;
    // The named parts FindNamedPart finds.
    std::map<std::string, THolder<INamedPart>> parts;
};

// A screen layout under construction: a root with "_item_<name>" slots.
struct Layout {
    THolder<FakeAnim> root = MakeAnim();

    // Adds the item of control `name` with a rectangle; returns the item.
    THolder<FakeAnim> AddItem(const std::string& name, TRect<int> rect)
    {
        THolder<FakeAnim> item = MakeAnim();
        item->rect = rect;
        AddChild(root, "_item_" + name, THolder<IAnimation>(item));
        return item;
    }
    static THolder<FakeSlot> AddChild(const THolder<FakeAnim>& parent, const std::string& name,
                                      THolder<IAnimation> element)
    {
        THolder<FakeSlot> slot(new FakeSlot(std::move(element)));
        parent->children.emplace_back(name, TSmartIPtr<IDrawable, IID_DRAWABLE>(slot.Get()));
        return slot;
    }
};

// UTF-16LE text-table bytes of key/text pairs (texts carry the eight
// characters the table skips).
inline std::vector<uint8_t> TextTableBytes(const std::vector<std::pair<std::string, std::u16string>>& entries)
{
    std::u16string all;
    for (const auto& [key, text] : entries) {
        for (char c : key)
            all += static_cast<char16_t>(c);
        all += u'\n';
        all += u"########";
        all += text;
        all += u'\n';
    }
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char16_t c : all) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

}  // namespace uifakes
