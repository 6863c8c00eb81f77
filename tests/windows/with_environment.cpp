// Starts a program with environment variables of its own and waits for it:
//   with_environment NAME=VALUE... -- PROGRAM ARGUMENT...
// Wine hands no QT_ variable of the Linux side to a Windows program; the
// suite's runner (wine-run) passes them through this instead. The program
// gets this one's standard handles, and its exit code is this one's.
#include <windows.h>

#include <string>

namespace {

// `argument` quoted so that the C runtime's parser gives it back unchanged.
std::wstring Quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        quoted.push_back(*it);
    }
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    int at = 1;
    for (; at < argc && std::wstring(argv[at]) != L"--"; ++at) {
        const std::wstring setting = argv[at];
        const std::size_t equals = setting.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            return 2;
        SetEnvironmentVariableW(setting.substr(0, equals).c_str(),
                                setting.substr(equals + 1).c_str());
    }
    if (at + 1 >= argc)
        return 2;
    std::wstring command;
    for (int i = at + 1; i < argc; ++i)
        command += (i > at + 1 ? L" " : L"") + Quoted(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 127;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
