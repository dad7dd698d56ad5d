// Feeds arbitrary bytes to the byte-code loader and to the blob reader. The
// first byte picks the reader. For the loader the rest is a byte-code file
// as the game would read it from its cache (fuzz_resources): the file's own
// checks stand in front of the script library. Built with
// PPP_FUZZ_FORGED_BYTE_CODE (fuzz_forged_byte_code), the rest is the payload
// of a byte-code file whose header is made to match (checksum, library and
// interface), so that the input reaches the script library's own reader and
// the run of what it loaded. That reader trusts its input and stops the
// process on much of what it is given: what this finds there is why the game
// runs byte code only from the install and from the user's own cache folder,
// and why that target is not among those CI runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/resources/BlobReader.h"
#include "framework/resources/ByteCodeFile.h"
#include "framework/resources/ResourceReader.h"
#include "tests/support/RecordingEngine.h"

using namespace GF;
using namespace GF::Eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] & 1) {
        THolder<CResourceReader> reader(new CResourceReader(nullptr));
        if (!reader->RegisterInterface())
            return 0;
#ifdef PPP_FUZZ_FORGED_BYTE_CODE
        const std::vector<uint8_t> file = CByteCodeFile::Wrap(rest, reader->GetStamp(0));
#else
        const std::vector<uint8_t>& file = rest;
#endif
        if (reader->LoadByteCodeFile(file))
            reader->FillResource();
        return 0;
    }
    static RecordingEngine engine;
    engInstall(&engine);
    engine.AddFile("Binary\\fuzz.bin", rest);
    auto blob = CreateBlobReader();
    if (blob->Open("Binary\\fuzz.bin")) {
        uint8_t buffer[64];
        const size_t step = rest.empty() ? 1 : rest[0] % (sizeof(buffer) + 1);
        for (int i = 0; i < 64 && blob->Remaining() > 0; ++i) {
            if (i % 3 == 2)
                blob->Skip(step);
            else
                blob->Read(buffer, step);
        }
        blob->Read(buffer, sizeof(buffer));
    }
    blob.Reset();
    engInstall(nullptr);
    return 0;
}
