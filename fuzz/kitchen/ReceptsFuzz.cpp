// Feeds arbitrary bytes to the recipe reader and walks every recipe it
// accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/MemoryInputStream.h"
#include "game/common/files/ReceptRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GF::CMemoryInputStream in(data, size);
    std::vector<GF::THolder<CRecept>> read;
    if (!ReadRecepts(in, "fuzz.bin", read))
        return 0;
    for (const GF::THolder<CRecept>& recept : read) {
        // A stored price that differs from the one ReceptPrice derives from the ingredients
        // aborts, so the fuzzer reports it.
        if (recept->price != ReceptPrice(recept->ingredients))
            std::abort();
        // Every ingredient the count claims is touched, so a sanitizer sees any access the count
        // leads to.
        for (size_t i = 0; i < recept->IngredientCount(); ++i)
            (void)recept->Ingredient(i).objectName.size();
    }
    return 0;
}
