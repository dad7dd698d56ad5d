// Runs the description script's FillResource against a recorder instead of
// the game's reader: every call the script makes is kept with its
// arguments, so the content's registrations can be checked without the
// engine. The recorder offers the reader's script interface exactly as the
// game registers it.
#pragma once

#include <string>
#include <vector>

class ScriptRecorder {
public:
    // One recorded call: the method and its arguments as text or numbers.
    struct Call {
        std::string method;
        std::vector<std::string> strings;
        std::vector<double> numbers;
    };

    // The reader's methods as the script sees them.
    static const std::vector<const char*>& Declarations();

    // Builds and runs the script; false (with the script library's
    // messages in Messages()) when it does not build or run.
    bool Run(const std::string& script);

    const std::vector<Call>& Calls() const { return m_calls; }
    const std::string& Messages() const { return m_messages; }

    // The animations the script describes, "module.item", in order.
    std::vector<std::string> AnimationNames() const;

private:
    std::vector<Call> m_calls;
    std::string m_messages;

    friend struct ScriptRecorderAccess;
};
