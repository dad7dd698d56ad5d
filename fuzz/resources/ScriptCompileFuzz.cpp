// The description-script compiler: any bytes as "Animation\effects.as",
// checked, compiled by the script library and run, as the game loads its
// descriptions when it has no byte code. The byte code of what builds goes
// to a file of the fuzzer's own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/resources/ResourceReader.h"
#include "fuzz/FuzzEngine.h"

using namespace GF;
using namespace GF::Eng;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietFuzzLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingEngine* const engine = FuzzEngine();
    static const std::string byteCode = FuzzScratchPath("script") + ".bs";
    engine->AddFile(CResourceReader::kScriptName, std::vector<uint8_t>(data, data + size));
    {
        THolder<CResourceReader> reader(new CResourceReader(nullptr));
        reader->SetByteCodePath(byteCode);
        if (reader->Load())
            reader->FillResource();
    }
    unlink(byteCode.c_str());
    engine->ClearRecords();
    return 0;
}
