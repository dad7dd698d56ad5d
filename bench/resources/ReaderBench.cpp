// Start-up cost of the resource descriptions: the sample content's script
// compiled from source against the same module loaded from its guarded byte
// code, each followed by the run that fills the registry. Both run on the
// recording engine, so only the reader's own work is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/Sha256.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceReader.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/ScopedEngine.h"

namespace {

using GF::THolder;
using GF::Eng::CResource;
using GF::Eng::CResourceReader;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The script of the sample content, and a folder for the byte code.
struct Fixture {
    Fixture()
        : script(ReadFile(std::filesystem::path(PPP_CONTENT_BUILT) / "Animation" / "effects.as")),
          folder(std::filesystem::temp_directory_path() / "ppp-reader-bench")
    {
        std::filesystem::create_directories(folder);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::string script;
    std::filesystem::path folder;
};

// One start-up: a fresh registry filled by a fresh reader, which must have
// taken its module the expected way.
bool ReadDescriptions(const std::filesystem::path& byteCode, CResourceReader::ESource expected)
{
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(byteCode);
    const bool ok = reader->Load() && reader->GetLoadSource() == expected && reader->FillResource();
    registry->Clear();
    return ok;
}

void CompileScript(benchmark::State& state)
{
    Fixture fixture;
    RecordingEngine engine;
    ScopedEngine installed(engine);
    engine.AddFile(CResourceReader::kScriptName, fixture.script);
    for (auto _ : state) {
        if (!ReadDescriptions(fixture.folder / "compiled.bs", CResourceReader::ESource::Compiled))
            state.SkipWithError("the sample script does not build");
        state.PauseTiming();
        engine.ClearRecords();
        // Every start compiles: no byte code cached by the one before.
        std::filesystem::remove(fixture.folder / "compiled.bs");
        state.ResumeTiming();
    }
}
BENCHMARK(CompileScript)->Unit(benchmark::kMillisecond);

void LoadByteCode(benchmark::State& state)
{
    Fixture fixture;
    RecordingEngine engine;
    ScopedEngine installed(engine);
    engine.AddFile(CResourceReader::kScriptName, fixture.script);
    // A first start compiles and writes the byte code; later starts load it.
    const std::filesystem::path byteCode = fixture.folder / "effects.bs";
    if (!ReadDescriptions(byteCode, CResourceReader::ESource::Compiled)) {
        state.SkipWithError("the sample script does not build");
        return;
    }
    const auto installedBytes = ReadFile(byteCode);
    engine.AddFile(CResourceReader::kByteCodeName, installedBytes);
    // Installed as the build records it.
    CResourceReader::SetInstalledByteCodeDigest(GF::Sha256Hex(GF::Sha256(
        {reinterpret_cast<const uint8_t*>(installedBytes.data()), installedBytes.size()})));
    for (auto _ : state) {
        if (!ReadDescriptions(fixture.folder / "unused.bs", CResourceReader::ESource::ByteCode))
            state.SkipWithError("the byte code does not load");
        state.PauseTiming();
        engine.ClearRecords();
        state.ResumeTiming();
    }
    CResourceReader::SetInstalledByteCodeDigest({});
}
BENCHMARK(LoadByteCode)->Unit(benchmark::kMillisecond);

}  // namespace
