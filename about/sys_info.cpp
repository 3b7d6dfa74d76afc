/*
 * Reads the tool's location from one of two machine-wide registry values and starts it, with every
 * outside step going through the SysInfoPlatform passed in. The first value is taken as the tool's
 * full path; the second as a folder, to which the file name is added once the file is found there.
 * GetKeyValue turns a string or a four-byte number into text, and StartSysInfo ends every failure,
 * thrown ones included, in the one unavailable message.
 */
#include "about/sys_info.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace about {
namespace {

const std::string firstKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string firstValue = "PATH";
const std::string secondKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string secondValue = "MSINFO";
const std::string toolFile = "\\MSINFO32.EXE";

// Closes the key on every way out, the thrown one included.
class KeyCloser {
public:
    KeyCloser(SysInfoPlatform &platform, const KeyHandle &key) : platform_(platform), key_(key) {}
    ~KeyCloser() { platform_.closeKey(key_); }
    KeyCloser(const KeyCloser &) = delete;
    KeyCloser &operator=(const KeyCloser &) = delete;

private:
    SysInfoPlatform &platform_;
    // A reference, not a copy, so that the destructor closes the handle openKey writes after the
    // closer is built; a key still at 0 closes as nothing.
    const KeyHandle &key_;
};

} // namespace

bool GetKeyValue(SysInfoPlatform &platform, std::uint32_t KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal) {
    KeyHandle key = 0;
    // Built before openKey, so the key is closed on the false returns and on the throw alike.
    KeyCloser closer(platform, key);

    if (platform.openKey(KeyRoot, KeyName, 0, KEY_READ_ACCESS, key) != ERROR_SUCCESS_CODE) {
        KeyVal.clear();
        return false;
    }

    std::vector<char> buffer(VALUE_BUFFER_SIZE, '\0');
    std::uint32_t size = VALUE_BUFFER_SIZE;
    std::uint32_t type = 0;
    if (platform.queryValue(key, SubKeyRef, type, buffer.data(), size) != ERROR_SUCCESS_CODE) {
        KeyVal.clear();
        return false;
    }
    if (size == 0 || size > VALUE_BUFFER_SIZE) {
        throw std::runtime_error("registry value without data");
    }

    // Drop the terminating NUL when the value came with one; keep the text whole otherwise.
    const std::string value(buffer.data(), buffer[size - 1] == '\0' ? size - 1 : size);

    if (type == REG_SZ_TYPE) {
        KeyVal = value;
    } else if (type == REG_DWORD_TYPE) {
        // Little-endian bytes, printed as the unsigned decimal number.
        std::uint32_t number = 0;
        // Bytes 2C 01 00 00 give 0x0000012C, stored as "300"; fewer than four bytes fill only the
        // low ones.
        for (std::uint32_t i = std::min<std::uint32_t>(size, 4); i > 0; --i) {
            number = (number << 8) | static_cast<unsigned char>(buffer[i - 1]);
        }
        KeyVal = std::to_string(number);
    }
    return true;
}

void StartSysInfo(SysInfoPlatform &platform) {
    try {
        std::string SysInfoPath;
        if (!GetKeyValue(platform, HKEY_LOCAL_MACHINE_VALUE, firstKey, firstValue, SysInfoPath)) {
            if (!GetKeyValue(platform, HKEY_LOCAL_MACHINE_VALUE, secondKey, secondValue,
                             SysInfoPath)) {
                platform.showMessage(SYS_INFO_UNAVAILABLE);
                return;
            }
            // Only the second value names a folder, so only it is checked for the file before the
            // name is added.
            if (platform.findFile(SysInfoPath + toolFile).empty()) {
                platform.showMessage(SYS_INFO_UNAVAILABLE);
                return;
            }
            SysInfoPath += toolFile;
        }
        platform.startProgram(SysInfoPath, SHOW_NORMAL_FOCUSED);
    } catch (...) {
        // Whatever failed on the way (a program that cannot be started included) ends here.
        platform.showMessage(SYS_INFO_UNAVAILABLE);
    }
}

void StartSysInfo() {
    StartSysInfo(systemPlatform());
}

} // namespace about
