// Platforms without the Windows registry: none of the tool's values is there, so the
// launcher always ends in its message.
#include "about/sys_info.h"
#include "about/sys_info_message.h"

#include <stdexcept>

namespace about {
namespace {

class NoRegistryPlatform final : public SysInfoPlatform {
public:
    long openKey(std::uint32_t, const std::string &, std::uint32_t, std::uint32_t,
                 KeyHandle &) override {
        return ERROR_FILE_NOT_FOUND_CODE;
    }
    long queryValue(KeyHandle, const std::string &, std::uint32_t &, char *,
                    std::uint32_t &) override {
        return ERROR_FILE_NOT_FOUND_CODE;
    }
    long closeKey(KeyHandle) override { return ERROR_SUCCESS_CODE; }
    std::string findFile(const std::string &) override { return {}; }
    void startProgram(const std::string &, int) override {
        throw std::runtime_error("no system information tool on this platform");
    }
    void showMessage(const std::string &text) override { showSysInfoMessage(text); }
};

} // namespace

SysInfoPlatform &systemPlatform() {
    static NoRegistryPlatform platform;
    return platform;
}

} // namespace about
