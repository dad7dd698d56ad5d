// Writes the seeds of the fuzz targets whose inputs only the game's own
// writers make well: a real save file, the game's block of it, data written
// by the save data's encoders, and the description script's byte code as
// the game compiles it. They are made by this build's code, so that they
// keep reaching past each target's first check as the formats and the
// registered interface change.
//
// Usage: fuzz_seed_writer <seeds folder> <built content folder>
// Each seed goes to <seeds folder>/<target>/<name>, with the byte the target
// reads first (the mode, plan or reader it picks) in front.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/resources/ResourceReader.h"
#include "framework/ui/SettingsFile.h"
#include "game/flow/players/Players.h"
#include "game/flow/players/SaveBlock.h"
#include "tests/support/RecordingEngine.h"

namespace fs = std::filesystem;

namespace {

bool g_failed = false;

void Write(const fs::path& seeds, const std::string& target, const std::string& name, uint8_t first,
           const std::vector<uint8_t>& bytes)
{
    const fs::path dir = seeds / target;
    std::error_code error;
    fs::create_directories(dir, error);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(first));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_seed_writer: %s/%s not written\n", target.c_str(), name.c_str());
        g_failed = true;
    }
}

// A table of two players, one of them part way through the game, with the
// default high scores.
void FillPlayers(CPlayers& players)
{
    players.AddPlayer(u"Anna");
    players.AddPlayer(u"Bo");
    PlayerRecord& anna = players.FindOrAddPlayer(u"Anna");
    anna.level = 3;
    anna.levelNumber = 7;
    anna.restaurant = 2;
    anna.totalScore = 12345;
    anna.heartTotal = 17;
    anna.levelRank[0] = 3;
    anna.levelScore[0] = 900;
    anna.bonusScore[0] = 250;
    anna.bonusPlayed[0] = true;
    players.SelectPlayer(u"Anna");
}

std::vector<uint8_t> SaveBlock(CPlayers& players)
{
    GF::CMemoryOutputStream out;
    if (!WriteSaveBlock(players, out))
        g_failed = true;
    return out.GetBytes();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <seeds folder> <built content folder>\n");
        return 2;
    }
    const fs::path seeds = argv[1];
    const fs::path content = argv[2];
    RecordingEngine engine;
    engInstall(&engine);
    {
        GF::THolder<CPlayers> players(new CPlayers());
        FillPlayers(*players);
        // The block alone (read as it stands: mode 0), and the whole file
        // as the game saves it, with a backup beside it and without.
        Write(seeds, "fuzz_save_block", "two-players", 0, SaveBlock(*players));
        const GF::Eng::CSettingsFile::Header header{70, 40, 1, 0};
        const std::vector<uint8_t> file = GF::Eng::CSettingsFile::Build(
            header, [&](const GF::THolder<GF::IDataOutputStream>& out) { WriteSaveBlock(*players, *out); });
        Write(seeds, "fuzz_save_file", "Setting", 0, file);
        Write(seeds, "fuzz_save_file", "Setting-with-backup", 1, file);
    }
    {
        // Each kind of value the decoders read, in the order plan 0 reads
        // them, twice over.
        GF::CMemoryOutputStream out;
        for (int round = 0; round < 2; ++round) {
            GF::WriteInt32BE(out, -123456 * (round + 1));
            GF::WriteInt16BE(out, static_cast<int16_t>(-300 + round));
            GF::WriteInt32LE(out, 987654 + round);
            GF::WriteFloatLE(out, 2.5f + static_cast<float>(round));
            GF::WriteLength7Bit(out, 300u + static_cast<uint32_t>(round));
            GF::WriteString(out, round == 0 ? "Pan Pan Pasta" : "");
            GF::WriteWString(out, round == 0 ? u"Caf\u00e9" : u"");
        }
        Write(seeds, "fuzz_data_encoding", "every-kind", 0, out.GetBytes());
    }
    {
        // The script's byte code as the game compiles it (the loader: an odd
        // first byte), and the script as a blob (an even one).
        const fs::path script = content / "Animation" / "effects.as";
        const fs::path compiled = seeds / "effects.bs";
        if (!GF::Eng::CResourceReader::Compile(script.string(), compiled.string())) {
            std::fprintf(stderr, "fuzz_seed_writer: %s does not compile\n", script.c_str());
            g_failed = true;
        } else {
            std::ifstream in(compiled, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Write(seeds, "fuzz_resources", "effects.bs", 1, bytes);
            std::error_code error;
            fs::remove(compiled, error);
        }
        std::ifstream in(script, std::ios::binary);
        std::vector<uint8_t> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.resize(std::min<size_t>(text.size(), 4096));
        Write(seeds, "fuzz_resources", "script-as-blob", 0, text);
    }
    engInstall(nullptr);
    return g_failed ? 1 : 0;
}
