// Registry look-ups by name and id, sounds, player factories and the blob
// reader's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

#include "framework/animation/ObjectAnimation.h"
#include "framework/core/DamagedData.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/BlobReader.h"
#include "framework/resources/EngSprite.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/ObjectAnimationFactory.h"
#include "framework/resources/Resource.h"
#include "framework/resources/SoundObjectData.h"
#include "framework/resources/SpriteObjectData.h"
#include "framework/resources/TextTable.h"
#include "framework/resources/TextureSink.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TextTableFile.h"

using namespace GF;
using namespace GF::Eng;

namespace {

THolder<IAnimationData> AddAnimation(CResource& r, const std::string& module, const std::string& name)
{
    THolder<IAnimationData> data(new CAnimationData(name));
    r.CreateModule(module).Set(name, data);
    return data;
}

}  // namespace

using Registry = RecordingEngineTest;

TEST_F(Registry, AnimationLookUpsByModuleAndResourceName)
{
    // Each test builds its own registry, so module and animation order start empty and the lookups
    // below depend only on the four entries added here.
    THolder<CResource> r(new CResource());
    // Sixty-four 'k' characters joined to printf conversions make keys that would misbehave if a
    // lookup passed them to a formatting call instead of logging them as text.
    const std::string longKey(64, 'k');
    // Calling CreateModule twice with "interfaces" puts both entries into one module, as the count
    // of 2 checked further down expects.
    const auto zakaz = AddAnimation(*r, "interfaces", "zakaz");
    const auto dotted = AddAnimation(*r, "interfaces", "a.b");
    const auto second = AddAnimation(*r, "game", "zakaz");
    const auto percent = AddAnimation(*r, "game", "%s%n%d" + longKey);

    struct Case {
        std::string name;
        IAnimationData* expected;
        const char* log;
    };
    // A name with a dot splits at its first dot into module and resource, so "interfaces.a.b"
    // finds "a.b". A name without a module searches modules in creation order. In the last case,
    // longKey plus "%s" is read as the module name, which does not exist.
    const Case cases[] = {
        {"interfaces.zakaz", zakaz.Get(), nullptr},
        {"zakaz", zakaz.Get(), nullptr},  // first module in creation order
        {"game.zakaz", second.Get(), nullptr},
        {"interfaces.a.b", dotted.Get(), nullptr},
        {"game.%s%n%d" + longKey, percent.Get(), nullptr},
        {"%s%n%d" + longKey, percent.Get(), nullptr},
        {"interfaec.zakaz", nullptr, "Module \"interfaec\" not found"},
        {"interfaces.nope", nullptr, "AnimatioData \"nope\" not found"},
        {"nope", nullptr, "AnimatioData \"nope\" not found"},
        {longKey + "%s.x", nullptr, "not found"},
    };
    for (const Case& c : cases) {
        // Records are cleared per case, so each log check sees only the messages from that one
        // lookup.
        engine.ClearRecords();
        EXPECT_EQ(r->GetAnimationData(c.name).Get(), c.expected) << c.name;
        if (c.log) {
            EXPECT_TRUE(engine.ContainsLog(c.log)) << c.name;
        }
    }
    // After the loop, the records hold only the last case's miss. Finding its key verbatim shows
    // that "%s" reached the log unchanged.
    EXPECT_TRUE(engine.ContainsLog(longKey + "%s")) << "keys reach the log as text, never as a format";

    // Module and animation indices count from 0. An index equal to the count gives an empty name,
    // and an unknown module has no animations rather than failing.
    EXPECT_EQ(r->GetModuleCount(), 2);
    EXPECT_EQ(r->GetModuleName(1), "game");
    EXPECT_EQ(r->GetModuleName(2), "");
    EXPECT_EQ(r->GetAnimationCount("interfaces"), 2);
    EXPECT_EQ(r->GetAnimationName("interfaces", 1), "a.b");
    EXPECT_EQ(r->GetAnimationName("interfaces", 2), "");
    EXPECT_EQ(r->GetAnimationCount("missing"), 0);
    EXPECT_EQ(r->GetAnimationName("missing", 0), "");
}

TEST_F(Registry, SoundsByNameAndId)
{
    THolder<CResource> r(new CResource());
    r->AddSoundName("click");
    r->AddSoundName("over");
    r->AddSoundName("ding");
    // Only these streams exist for the engine to open. "Sound\\3" is one past the three registered
    // names, so it would be picked up only if an unknown name fell through to the next number.
    engine.AddStream("Sound\\2");
    engine.AddStream("Sound\\3");
    engine.AddStream("Sound\\direct.ogg");

    // "direct" is not a registered name, yet it plays, because a file named after the sound is
    // found first.
    auto direct = r->GetSound("direct");
    ASSERT_TRUE(direct);
    EXPECT_NE(direct->GetStream(), 0u);

    // A registered name without its own file plays its numbered sound: the
    // names count from 0, so "ding" is "Sound\\2", never its neighbour.
    for (const auto& [name, file] : {std::pair{"click", "Sound\\0"}, {"ding", "Sound\\2"}}) {
        engine.ClearRecords();
        auto sound = r->GetSound(name);
        ASSERT_TRUE(sound) << name;
        // StreamLoads records every load attempt. Its last entry is the file this lookup asked
        // for, even when that file ("Sound\\0") does not exist.
        ASSERT_FALSE(engine.StreamLoads().empty()) << name;
        EXPECT_EQ(engine.StreamLoads().back(), file) << name;
    }
    auto ding = r->GetSound("ding");
    ASSERT_TRUE(ding);
    EXPECT_NE(ding->GetStream(), 0u);

    engine.ClearRecords();
    // An unregistered name returns no sound at all and logs the name, rather than mapping to the
    // next free number.
    EXPECT_FALSE(r->GetSound("unknown")) << "an unknown name must not play \"Sound\\3\"";
    EXPECT_TRUE(engine.ContainsLog("unknown"));

    // A numbered sound whose file is missing still yields a sound object, with stream 0, so
    // callers can play it without a null check.
    auto missing = r->GetSound(7);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetStream(), 0u);
    EXPECT_TRUE(engine.ContainsLog("[W] SOUND Sound\\7 NOT FOUND"));
    // A negative number is no sound at all: nothing is missing.
    engine.ClearRecords();
    // ClearRecords ran just before, so any "NOT FOUND" here would come from the -1 request alone.
    ASSERT_TRUE(r->GetSound(-1));
    EXPECT_FALSE(engine.ContainsLog("NOT FOUND"));

    // The game plays on without a missing sound and says so once a run,
    // not at every play.
    engine.ClearRecords();
    // Sound 7 already warned above. Asking again returns an object but logs nothing, so the
    // warning is given once per run.
    ASSERT_TRUE(r->GetSound(7));
    EXPECT_FALSE(r->GetSound("unknown"));
    EXPECT_FALSE(engine.ContainsLog("NOT FOUND"));
}

// A description script that cannot be used fails the load even when the
// text table reads well.
TEST_F(Registry, AScriptThatCannotBeUsedFailsTheLoadWhateverTheTexts)
{
    // A table of one text plus its end entry. Size 2 below shows the texts were read even though
    // the load as a whole failed.
    const std::string table = TextTableFile({{"k0", u"text"}}, false);
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"does not build", "void FillResource(CResourceReader@ r) { r.CreateModule( }"},
        {"has nothing to fill with", "void Other(CResourceReader@ r) { r.CreateModule(\"m\"); }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Any damage report left from an earlier case is drained first, so the check below sees
        // only this case's report.
        GF::TakeDamagedData();
        GetTextTable().Clear();
        engine.AddFile("Binary\\textdata.txt", table);
        // The first script does not compile. The second compiles but defines no FillResource, so
        // the registry has nothing to call.
        engine.AddFile("Animation\\effects.as", std::string(c.script));
        THolder<CResource> r(new CResource());
        EXPECT_FALSE(r->LoadAll());
        EXPECT_TRUE(GF::TakeDamagedData().has_value());
        EXPECT_EQ(GetTextTable().Size(), 2u);
        // Clear resets the registry before the next case writes new files under the same names.
        r->Clear();
    }
    GetTextTable().Clear();
}

// A text layout names its text by number: a table that ends before it (cut
// short, or of another version) is damaged data, told by the layout's name.
TEST_F(Registry, ATextTableThatEndsBeforeALayoutsTextIsDamagedData)
{
    // The layout "title" names text number 2 in its last argument, the number the damage message
    // quotes.
    engine.AddFile("Animation\\effects.as",
                   std::string("void FillResource(CResourceReader@ r) { r.AddTextInfo(\"title\", 0, 0, 0, 0, 2); }"));
    // `texts` entries, the last of them the table's end.
    const auto table = [](int texts) {
        std::vector<std::pair<std::string, std::u16string>> entries;
        for (int i = 0; i + 1 < texts; ++i)
            entries.emplace_back("k" + std::to_string(i), u"text");
        return TextTableFile(entries, false);
    };
    for (const int texts : {3, 2}) {
        SCOPED_TRACE(texts);
        GF::TakeDamagedData();
        GetTextTable().Clear();
        engine.AddFile("Binary\\textdata.txt", table(texts));
        THolder<CResource> r(new CResource());
        // Only the three-text table loads. The two-text one fails, and the report below names both
        // the count and the layout.
        EXPECT_EQ(r->LoadAll(), texts == 3);
        const std::optional<std::string> told = GF::TakeDamagedData();
        ASSERT_EQ(told.has_value(), texts == 2);
        if (told) {
            EXPECT_NE(told->find("\"Binary\\textdata.txt\" is damaged (it holds 2 texts; the text \"title\" is "
                                 "number 2)"),
                      std::string::npos)
                << *told;
        }
        r->Clear();
    }
    GetTextTable().Clear();
}

TEST_F(Registry, ImagesAndTextDescriptionsOutsideTheirListsAreEmpty)
{
    THolder<CResource> r(new CResource());
    r->AddImage(THolder<CEngSpriteInfo>(new CEngSpriteInfo("logo", 0, 0, 0, 8, 8)));
    // Image indices are valid only from 0 to one less than the count; here only 0 is valid.
    EXPECT_FALSE(r->GetImage(-1));
    EXPECT_FALSE(r->GetImage(1));
    EXPECT_FALSE(r->GetImage("nope"));
    auto a = r->GetImage("logo");
    auto b = r->GetImage(0);
    ASSERT_TRUE(a && b);
    // The name and the index lead to the same description, but each call returns a separate image
    // object.
    EXPECT_NE(a.Get(), b.Get()) << "every request makes its own image";
    EXPECT_FALSE(r->GetTextDescription(0));

    // A sprite reset to an image number from an animation's track, and an
    // image's texture preloaded, only for numbers of the list.
    THolder<CEngSprite> sprite(new CEngSprite(0, 1.0f, 2.0f, 3.0f, 4.0f));
    // 1 << 30 is far past the list. Both calls refuse every out-of-range id and report false
    // instead of touching the sprite.
    for (int id : {-1, 1, 1 << 30}) {
        EXPECT_FALSE(r->ResetSprite(id, *sprite)) << id;
        EXPECT_FALSE(r->PreloadImageTexture(id)) << id;
    }
    // Index 0 succeeds even though no texture sink has been set on this registry.
    EXPECT_TRUE(r->ResetSprite(0, *sprite));
    EXPECT_TRUE(r->PreloadImageTexture(0));
}

namespace {

// A texture sink of one texture, made by the engine at a given size.
class OneTexture : public ITextureSink {
public:
    // Any file added resolves to index 0, and that index returns the given texture. The fixed file
    // name is what damage reports quote.
    explicit OneTexture(EngTexture texture) : m_texture(texture) {}
    int AddTexture(const std::string&, const std::string&) override { return 0; }
    int GetTextureCount() const override { return 1; }
    void AddToGroup(const std::string&, int) override {}
    EngTexture GetTexture(int index) override { return index == 0 ? m_texture : 0; }
    std::string GetTextureFileName(int) const override { return "Texture\\7"; }

private:
    EngTexture m_texture;
};

}  // namespace

// An image's rectangle lies on its texture's picture: one reaching past its
// right or bottom edge, or starting left of or above it (a picture replaced
// by a valid one of another size), is damaged data named by the texture's
// file, told once per image; a texture that did not load was reported by
// its own load.
TEST_F(Registry, AnImageOutsideItsPictureIsDamagedData)
{
    // The picture is 64 x 32. Each image is measured against the size the engine reports for this
    // texture.
    const EngTexture picture = engine.Texture_Create(64, 32);
    ASSERT_NE(picture, 0u);
    const struct {
        const char* what;
        float x, y, width, height;
        const char* told;  // null: fits
    } cases[] = {
        {"the whole picture", 0, 0, 64, 32, nullptr},
        {"the bottom right corner", 56, 20, 8, 12, nullptr},
        {"one past the right edge", 57, 0, 8, 12, "its picture is 64 x 32, and the image \"face\" at 57, 0 of 8 x 12 lies outside it"},
        {"one past the bottom edge", 0, 21, 8, 12, "the image \"face\" at 0, 21 of 8 x 12 lies outside it"},
        {"left of the picture", -1, 0, 8, 12, "lies outside it"},
        {"above the picture", 0, -0.5f, 8, 12, "lies outside it"},
        {"a width that is not a number", 0, 0, std::nanf(""), 12, "lies outside it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The check must run both when an image is made and when a sprite is reset to it.
        for (const bool byReset : {false, true}) {
            GF::TakeDamagedData();
            // A fresh sink and registry on each pass keep the "told once" state of one pass from
            // hiding the report of the next.
            OneTexture textures(picture);
            THolder<CResource> r(new CResource());
            r->SetTextureSink(&textures);
            r->AddImage(THolder<CEngSpriteInfo>(new CEngSpriteInfo("face", 0, c.x, c.y, c.width, c.height)));
            if (byReset) {
                THolder<CEngSprite> sprite(new CEngSprite(0, 0, 0, 1, 1));
                EXPECT_TRUE(r->ResetSprite(0, *sprite));
            } else {
                EXPECT_TRUE(r->GetImage(0));
            }
            const std::optional<std::string> told = GF::TakeDamagedData();
            ASSERT_EQ(told.has_value(), c.told != nullptr);
            if (told) {
                EXPECT_NE(told->find("\"Texture\\7\" is damaged ("), std::string::npos) << *told;
                EXPECT_NE(told->find(c.told), std::string::npos) << *told;
                // Told once for the image.
                EXPECT_TRUE(r->GetImage(0));
                EXPECT_FALSE(GF::TakeDamagedData());
            }
            r->Clear();
        }
    }
    // A texture that did not load: nothing is measured against it.
    GF::TakeDamagedData();
    // Texture handle 0 stands for a texture that failed to load. An image at 100, 100 would lie
    // outside any loaded picture, yet nothing is reported.
    OneTexture none(0);
    THolder<CResource> r(new CResource());
    r->SetTextureSink(&none);
    r->AddImage(THolder<CEngSpriteInfo>(new CEngSpriteInfo("face", 0, 100, 100, 8, 8)));
    EXPECT_TRUE(r->GetImage(0));
    EXPECT_FALSE(GF::TakeDamagedData());
    r->Clear();
    // The test created this texture itself and frees it at the end.
    engine.Texture_Free(picture);
}

TEST_F(Registry, FontsLoadOnceByIdOrNameAndFailuresAreRetried)
{
    // The sample content's two fonts, served from the built content folder.
    const std::filesystem::path fonts = std::filesystem::path(ContentDir()) / "Font";
    for (const char* name : {"0.fnt", "1.fnt"}) {
        // The real font bytes are copied into the engine's virtual files under "Font\\<n>.fnt".
        const std::string bytes = TempDir::ReadFile(fonts / name);
        ASSERT_FALSE(bytes.empty()) << "no sample font at " << (fonts / name);
        engine.AddFile(std::string("Font\\") + name, bytes);
    }
    // Textures read from unregistered files, such as the fonts' page images, get this size.
    engine.SetUnknownTextureSize(256, 256);  // the fonts' page textures

    THolder<CResource> r(new CResource());
    r->AddFont("main");
    r->AddFont("title");
    // Counting the exact file names requested shows whether a font was cached or read again.
    const auto fontLoads = [this](const std::string& file) {
        const auto& requests = engine.ResourceRequests();
        return std::count(requests.begin(), requests.end(), file);
    };

    // Ids map to "Font\\<id>.fnt", and names map to ids in AddFont order, so "main" is 0 and
    // "title" is 1.
    THolder<IFont> main = r->GetFont(0);
    ASSERT_TRUE(main);
    EXPECT_GT(main->GetLineHeight(), 0.0f) << "the font file was read";
    EXPECT_EQ(r->GetFont(0).Get(), main.Get()) << "one shared font per id";
    EXPECT_EQ(r->GetFont("main").Get(), main.Get());
    // Three lookups by id and by name led to a single request for the file.
    EXPECT_EQ(fontLoads("Font\\0.fnt"), 1);

    THolder<IFont> title = r->GetFont("title");
    ASSERT_TRUE(title);
    EXPECT_NE(title.Get(), main.Get());
    EXPECT_EQ(r->GetFont(1).Get(), title.Get());

    struct Miss {
        std::function<THolder<IFont>()> get;
        const char* log;
    };
    // Names containing '%' are logged literally, and negative or large ids are logged as plain
    // decimals.
    const Miss misses[] = {
        {[&] { return r->GetFont("nope"); }, "Can't find font nope"},
        {[&] { return r->GetFont("%s%n"); }, "Can't find font %s%n"},
        {[&] { return r->GetFont(7); }, "Can't find font 7"},
        {[&] { return r->GetFont(-1); }, "Can't find font -1"},
        {[&] { return r->GetFont(2'000'000'000); }, "Can't find font 2000000000"},
    };
    for (const Miss& miss : misses) {
        engine.ClearRecords();
        EXPECT_FALSE(miss.get()) << miss.log;
        EXPECT_TRUE(engine.ContainsLog(miss.log)) << miss.log;
    }
    engine.ClearRecords();
    // Both calls request the file, so a failed load is not remembered as a miss.
    r->GetFont(7);
    r->GetFont(7);
    EXPECT_EQ(fontLoads("Font\\7.fnt"), 2) << "a font that failed to load is tried again";

    // A damaged font file is refused, not kept, and retried later.
    engine.AddFile("Font\\3.fnt", std::string("\x07ENGFN10\x00", 9));
    EXPECT_FALSE(r->GetFont(3));
    engine.AddFile("Font\\3.fnt", TempDir::ReadFile(fonts / "1.fnt"));
    EXPECT_TRUE(r->GetFont(3));

    // Shutdown lets go of the loaded fonts and their page textures.
    const int mainRefs = main->GetRefCount();
    r->Clear();
    EXPECT_EQ(main->GetRefCount(), mainRefs - 1);
    main.Reset();
    title.Reset();
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
    EXPECT_FALSE(r->GetFont("main")) << "the registry is empty after Clear";
}

TEST_F(Registry, ProcessWideRegistryIsMadeOnFirstAccessAndDroppedByClear)
{
    THolder<CResource> first;
    // The out-parameter form fills the holder with the same object that the plain form and
    // Instance return.
    GetResource(first);
    ASSERT_TRUE(first);
    EXPECT_EQ(GetResource().Get(), first.Get());
    EXPECT_EQ(CResource::Instance().Get(), first.Get());
    const int refs = first->GetRefCount();
    {
        THolder<CResource> another = GetResource();
        // The extra holder's reference is released when the inner scope ends, bringing the count
        // back to refs.
        EXPECT_EQ(first->GetRefCount(), refs + 1) << "each access hands out its own reference";
    }
    first->AddSoundName("click");
    // Clear drops the global reference. The next access therefore builds a new registry, without
    // the sound name added here.
    first->Clear();
    EXPECT_EQ(first->GetRefCount(), refs - 1) << "Clear drops the global reference";
    THolder<CResource> second = GetResource();
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_TRUE(second->SoundNames().empty());
    second->Clear();
}

namespace {

// A minimal player that keeps the object data it is given, so the test can check what the factory
// received.
class FakePlayer : public TRefCounted<IObjectAnimation> {
public:
    bool QueryInterface(const int& id, void** out) override
    {
        // Only the animation interface is provided. Any other id clears the out pointer and
        // reports false.
        if (id == IID_OBJECT_ANIMATION)
            return ProvideInterface<IObjectAnimation>(this, out);
        *out = nullptr;
        return false;
    }
    bool IsPlaying() override { return true; }
    const std::string& GetName() override { return m_data->GetName(); }
    THolder<IObjectData> GetObjectData() override { return m_data; }
    TAnimationPtr GetAnimation() override { return {}; }
    void SetObjectData(const THolder<IObjectData>& data) override { m_data = data; }
    void SetAnimation(const TAnimationPtr&) override {}
    void Detach() override {}
    void SetPlaying(bool) override {}
    bool Update(const float&) override { return true; }

private:
    THolder<IObjectData> m_data;
};

// Resets the sprite factory to empty when the test ends, so a lambda capturing this test's local
// counter cannot run in later tests.
struct FactoryReset {
    ~FactoryReset() { CObjectAnimationFactory::Install(EObjectDataKind::Sprite, {}); }
};

}  // namespace

TEST_F(Registry, ObjectDataCreatesItsPlayerThroughTheInstalledFactory)
{
    FactoryReset reset;
    THolder<IObjectData> sprite(new CSpriteObjectData("spr"));
    THolder<IObjectData> sound(new CSoundObjectData("snd"));
    // Without an installed factory, no player is made and the object data's name is logged.
    EXPECT_FALSE(sprite->CreateObjectAnimation());
    EXPECT_TRUE(engine.ContainsLog("No sprite player available for object data \"spr\""));

    int made = 0;
    CObjectAnimationFactory::Install(EObjectDataKind::Sprite, [&made](const THolder<IObjectData>& data) {
        ++made;
        THolder<IObjectAnimation> player(new FakePlayer());
        player->SetObjectData(data);
        return player;
    });
    auto player = sprite->CreateObjectAnimation();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetObjectData().Get(), sprite.Get());
    EXPECT_EQ(player->GetName(), "spr");
    // The sound data does not reach the sprite factory, which is why the counter stays at 1.
    EXPECT_FALSE(sound->CreateObjectAnimation()) << "the sprite factory makes no sound players";
    EXPECT_EQ(made, 1);
}

// Kinds outside the table install nothing and make nothing.
TEST_F(Registry, FactoriesOfKindsOutsideTheTableAreRefused)
{
    THolder<IObjectData> sprite(new CSpriteObjectData("spr"));
    int made = 0;
    // Count and 99 lie outside the factory table. Install ignores them, so the lambda is never
    // stored or called.
    for (const auto kind : {EObjectDataKind::Count, static_cast<EObjectDataKind>(99)}) {
        CObjectAnimationFactory::Install(kind, [&made](const THolder<IObjectData>&) {
            ++made;
            return THolder<IObjectAnimation>(new FakePlayer());
        });
        EXPECT_FALSE(CObjectAnimationFactory::IsInstalled(kind));
        EXPECT_FALSE(CObjectAnimationFactory::Create(kind, sprite));
    }
    EXPECT_EQ(made, 0);
}

TEST(AnimationDataRecords, NamedPartsAndObjectDataByIndex)
{
    THolder<CAnimationData> data(new CAnimationData("a"));
    data->AddNamedPart(THolder<INamedPart>(new CNamedPart(0, 10, 1, "show")));
    data->AddNamedPart(THolder<INamedPart>(new CNamedPart(20, 30, 2, "show")));
    data->AddNamedPart(THolder<INamedPart>(new CNamedPart(40, 50, 3, "showing")));
    // The lookup returns the first part in insertion order whose name matches exactly. A prefix or
    // a null name finds nothing.
    EXPECT_EQ(data->FindNamedPart("show")->GetRepeatCount(), 1) << "the first of two equal names";
    EXPECT_FALSE(data->FindNamedPart("sho")) << "a prefix is not a match";
    EXPECT_FALSE(data->FindNamedPart(nullptr));
    data->AddObjectData(THolder<IObjectData>(new CSpriteObjectData("s")));
    EXPECT_EQ(data->GetObjectDataCount(), 1);
    EXPECT_TRUE(data->GetObjectData(0));
    // Object data indices are checked against the count, so 1 and -1 return nothing.
    EXPECT_FALSE(data->GetObjectData(1));
    EXPECT_FALSE(data->GetObjectData(-1));
}

using BlobReader = RecordingEngineTest;

TEST_F(BlobReader, NeverReadsPastItsData)
{
    // A five-byte file holding 1 to 5, read through the engine's virtual files.
    engine.AddFile("Binary\\blob.bin", std::string("\x01\x02\x03\x04\x05", 5));
    auto reader = CreateBlobReader();
    ASSERT_TRUE(reader->Open("Binary\\blob.bin"));
    EXPECT_EQ(reader->GetSize(), 5u);

    uint8_t buffer[8] = {};
    // After reading 2 bytes and skipping 1, 2 bytes remain. Reading 8 copies only bytes 4 and 5.
    EXPECT_EQ(reader->Read(buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(reader->Skip(1), 1u);
    EXPECT_EQ(reader->Read(buffer, 8), 2u) << "only what remains";
    EXPECT_EQ(buffer[0], 4);
    buffer[0] = 0xEE;
    // At the end, a read copies nothing and leaves the buffer untouched, which the 0xEE marker
    // shows.
    EXPECT_EQ(reader->Read(buffer, 1), 0u);
    EXPECT_EQ(buffer[0], 0xEE) << "a read at the end leaves the buffer alone";
    // A skip of the largest size_t at the end moves nothing, so the position cannot wrap around.
    EXPECT_EQ(reader->Skip(size_t(-1)), 0u);
    EXPECT_EQ(reader->Remaining(), 0u);

    // A failed Open leaves the reader empty, with size 0, so later reads return nothing.
    EXPECT_FALSE(reader->Open("Binary\\missing.bin"));
    EXPECT_EQ(reader->GetSize(), 0u);
    EXPECT_EQ(reader->Read(buffer, 1), 0u);
    ASSERT_TRUE(reader->Open("Binary\\blob.bin")) << "a reader may be opened again";
    // Reopening starts again from the beginning, and a request of any size is cut down to the
    // file's 5 bytes.
    EXPECT_EQ(reader->Read(buffer, size_t(-1)), 5u);
}
