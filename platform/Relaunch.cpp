/*
 * Keeps the launch arguments and a relaunch flag in function-local statics, and replaces the
 * process through execv. RememberLaunchArguments must run before RelaunchNow for the new copy to
 * get the same arguments.
 */
#include "platform/Relaunch.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

bool& Requested()
{
    static bool requested = false;
    return requested;
}

}  // namespace

void RememberLaunchArguments(int argc, const char* const* argv)
{
    auto& arguments = Arguments();
    arguments.clear();
    // Stops at argc or at the first null entry; a null argv leaves the list empty.
    for (int i = 0; argv && i < argc && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
}

const std::vector<std::string>& LaunchArguments()
{
    return Arguments();
}

void RequestRelaunch()
{
    Requested() = true;
}

bool RelaunchRequested()
{
    return Requested();
}

bool ExecProgram(const char* program, const std::vector<std::string>& arguments)
{
    if (!program || !*program) {
        LogLine("Relaunch: no program to start");
        return false;
    }
    // execv takes mutable strings; a program is always given its own name
    // as the first argument.
    std::vector<std::string> copy = arguments;
    // With no arguments remembered, RelaunchNow passes argv {"/proc/self/exe"}.
    if (copy.empty())
        copy.emplace_back(program);
    std::vector<char*> argv;
    argv.reserve(copy.size() + 1);
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    LogLine("Relaunch: starting \"%s\"", program);
    // Buffered stdio output would be lost when execv replaces the image.
    std::fflush(nullptr);
    execv(program, argv.data());
    // Reached only when execv failed; errno is still its error.
    LogLine("Relaunch: can't start \"%s\": %s", program, std::strerror(errno));
    return false;
}

bool RelaunchNow()
{
    return ExecProgram("/proc/self/exe", Arguments());
}
