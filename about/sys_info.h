#pragma once

#include <cstdint>
#include <string>

// Finds the system information tool through the registry and starts it, or says that it is not
// available. The logic is standard C++ over the six platform operations below, so that a fake
// can stand in for the registry, the file system, the program start and the message box.

namespace about {

using KeyHandle = std::uintptr_t;

inline constexpr std::uint32_t HKEY_LOCAL_MACHINE_VALUE = 0x80000002u;
// Read access only: query value, enumerate sub-keys, notify, read-control.
inline constexpr std::uint32_t KEY_READ_ACCESS = 0x20019u;
inline constexpr std::uint32_t REG_SZ_TYPE = 1;
inline constexpr std::uint32_t REG_DWORD_TYPE = 4;
inline constexpr long ERROR_SUCCESS_CODE = 0;
inline constexpr long ERROR_FILE_NOT_FOUND_CODE = 2;
inline constexpr long ERROR_ACCESS_DENIED_CODE = 5;
inline constexpr long ERROR_MORE_DATA_CODE = 234;
inline constexpr std::uint32_t VALUE_BUFFER_SIZE = 1024;
inline constexpr int SHOW_NORMAL_FOCUSED = 1;

class SysInfoPlatform {
public:
    virtual ~SysInfoPlatform() = default;

    // 0 when opened; key is set only then.
    virtual long openKey(std::uint32_t root, const std::string &keyName, std::uint32_t options,
                         std::uint32_t access, KeyHandle &key) = 0;
    // 0 when read: type and size (bytes written) set. A value larger than size gives 234 and
    // writes nothing.
    virtual long queryValue(KeyHandle key, const std::string &valueName, std::uint32_t &type,
                            char *buffer, std::uint32_t &size) = 0;
    // A handle of 0 (nothing opened) is allowed and does nothing.
    virtual long closeKey(KeyHandle key) = 0;
    // The name of the file found, or empty; hidden and system files are not found.
    virtual std::string findFile(const std::string &path) = 0;
    // Starts the program and returns at once; throws when it cannot be started.
    virtual void startProgram(const std::string &path, int windowStyle) = 0;
    // Modal message with one OK button under the application title.
    virtual void showMessage(const std::string &text) = 0;
};

// Reads one registry value as text into KeyVal. False (and KeyVal emptied) when the key cannot
// be opened or the value not read. A value of a type other than string or number leaves
// KeyVal as it was and still gives true. Throws when the value returns no data at all.
bool GetKeyValue(SysInfoPlatform &platform, std::uint32_t KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal);

void StartSysInfo(SysInfoPlatform &platform);

// The platform's own operations (the registry on Windows; elsewhere a registry without the
// tool's values).
SysInfoPlatform &systemPlatform();
void StartSysInfo();

// Marked for the translation (context "about"), which the message box applies; the same
// definition as Qt's, so the two agree wherever both are seen.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
inline const std::string SYS_INFO_UNAVAILABLE =
    QT_TRANSLATE_NOOP("about", "Le informazioni sul sistema non sono disponibili in questa fase");

} // namespace about
