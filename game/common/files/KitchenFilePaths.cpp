/*
 * Builds the paths of the kitchen data files. When the game property holding a test level's path
 * is set, these paths are redirected to that level and its folder. Each call reads the property
 * again through TestLevelPath, so the redirection follows the property's current value.
 */
#include "game/common/files/KitchenFilePaths.h"

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"

namespace {

constexpr const char* kProperty = "TestLevelFromLevelEditor";
constexpr const char* kBinaryFolder = "Binary\\";

}  // namespace

std::string TestLevelPath()
{
    const std::u16string value = GF::GetGameProperties()->GetString(kProperty);
    // An unset or empty property means no level is being tested, and every path keeps the Binary
    // folder.
    if (value.empty())
        return {};
    std::string path = GF::Utf16ToUtf8(value);
    // A path cut to fit a buffer would name another file: refuse it whole.
    if (path.size() > kMaxTestLevelPath) {
        GF::EngineLog("Kitchen files: the test level path is longer than %zu bytes; playing the numbered level",
                kMaxTestLevelPath);
        return {};
    }
    return path;
}

std::string FolderOfPath(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    // Keeps the separator: C:\lv\a.bin gives C:\lv\. A bare a.bin gives an empty folder, so
    // KitchenFilePath then returns the file name alone.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string KitchenFilePath(const char* fileName)
{
    const std::string test = TestLevelPath();
    return (test.empty() ? std::string(kBinaryFolder) : FolderOfPath(test)) + fileName;
}

std::string LevelFilePath(int level)
{
    std::string test = TestLevelPath();
    if (!test.empty())
        return test;
    return std::string(kBinaryFolder) + "level_" + std::to_string(level) + ".bin";
}

std::string BonusFilePath(int level)
{
    return std::string(kBinaryFolder) + "bonus_" + std::to_string(level) + ".bin";
}
