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
#include "tests/support/RecordingEngine.h"

using namespace GF;
using namespace GF::Eng;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PPP_LOG", "/dev/null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingEngine* engine = [] {
        auto* e = new RecordingEngine();
        engInstall(e);
        return e;
    }();
    static const std::string byteCode = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/ppp-fuzz-script-" + std::to_string(getpid()) + ".bs";
    }();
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
