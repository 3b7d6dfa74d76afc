// The registry, the file search and the program start of Windows.
#include "about/sys_info.h"
#include "about/sys_info_message.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>
#include <vector>

namespace about {
namespace {

// Root keys are 32-bit values that Windows widens with their sign (HKEY_LOCAL_MACHINE is
// 0x80000002 as a LONG).
HKEY rootKey(std::uint32_t root) {
    return reinterpret_cast<HKEY>(
        static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(root))));
}

class WindowsPlatform final : public SysInfoPlatform {
public:
    long openKey(std::uint32_t root, const std::string &keyName, std::uint32_t options,
                 std::uint32_t access, KeyHandle &key) override {
        HKEY opened = nullptr;
        const LONG result = RegOpenKeyExA(rootKey(root), keyName.c_str(), options, access, &opened);
        if (result == ERROR_SUCCESS) {
            key = reinterpret_cast<KeyHandle>(opened);
        }
        return result;
    }

    long queryValue(KeyHandle key, const std::string &valueName, std::uint32_t &type, char *buffer,
                    std::uint32_t &size) override {
        DWORD valueType = 0;
        DWORD valueSize = size;
        const LONG result =
            RegQueryValueExA(reinterpret_cast<HKEY>(key), valueName.c_str(), nullptr, &valueType,
                             reinterpret_cast<LPBYTE>(buffer), &valueSize);
        type = valueType;
        size = valueSize;
        return result;
    }

    long closeKey(KeyHandle key) override {
        if (key == 0) {
            return ERROR_INVALID_HANDLE;
        }
        return RegCloseKey(reinterpret_cast<HKEY>(key));
    }

    std::string findFile(const std::string &path) override {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return {};
        }
        std::string name;
        do {
            // Like a search with no attributes asked: plain files only.
            constexpr DWORD skipped =
                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
            if ((found.dwFileAttributes & skipped) == 0) {
                name = found.cFileName;
                break;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return name;
    }

    void startProgram(const std::string &path, int windowStyle) override {
        if (path.empty()) {
            throw std::runtime_error("no program to start");
        }
        // The whole path names the program, so that a path with blanks cannot start another
        // program that happens to match its first words.
        std::vector<char> commandLine;
        commandLine.push_back('"');
        commandLine.insert(commandLine.end(), path.begin(), path.end());
        commandLine.push_back('"');
        commandLine.push_back('\0');
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(windowStyle);
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            throw std::runtime_error("the program could not be started");
        }
        // Not waited for, not tracked.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    void showMessage(const std::string &text) override { showSysInfoMessage(text); }
};

} // namespace

SysInfoPlatform &systemPlatform() {
    static WindowsPlatform platform;
    return platform;
}

} // namespace about
