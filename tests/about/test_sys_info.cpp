/*
 * Tests GetKeyValue and StartSysInfo against FakePlatform, an in-memory registry and file set that
 * records every key opened, access mask, file search, program start and message. The GetKeyValue
 * rows pin how a stored value reaches KeyVal: the trailing NUL, the buffer size, how numbers are
 * written, and how KeyVal is cleared on failure. The StartSysInfo rows pin the lookup order: the
 * PATH value under the first key, and the MSINFO folder under the second key only when the first
 * has no value. Any case that starts nothing ends in one message. Three tests also check that
 * every handle opened was closed, even when a read throws.
 */
#include "test_sys_info.h"

#include "about/sys_info.h"
#include "app/notifier.h"

#include "test_fakes.h"

#include <QTest>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

using namespace about;

namespace {

// Its PATH value names the tool's file itself, which is started only when findFile finds it.
const std::string firstKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Read only when the first key has no PATH value; its MSINFO value is a folder, and the
// second-location row shows the started path is that folder joined with the file name.
const std::string secondKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// A registry value as stored: its type and raw bytes, with no terminator added.
struct Value {
    std::uint32_t type = REG_SZ_TYPE;
    std::string bytes;
};

// Adds the NUL that a stored string normally carries, so "abc" becomes 4 bytes.
Value text(const std::string &s) {
    return {REG_SZ_TYPE, s + '\0'};
}

// A registry whose keys the user may read but not write, a file system of plain files, a
// program start that fails for a file that is not there, and a message box that only records.
class FakePlatform final : public SysInfoPlatform {
public:
    // Key name to value name to value; a key with no values can be opened, but every query on it
    // reports not found.
    std::map<std::string, std::map<std::string, Value>> keys;
    // Full paths that findFile and startProgram treat as existing files.
    std::set<std::string> files;

    // Only successful opens, in order; accessMasks records every attempt, refused ones included.
    std::vector<std::string> openedKeys;
    std::vector<std::uint32_t> accessMasks;
    // Handles opened and not yet closed; an empty set at the end means every open was matched by a
    // close.
    std::set<KeyHandle> openHandles;
    std::vector<std::string> searched;
    std::vector<std::string> started;
    std::vector<std::string> messages;

    // Refuses a root other than local machine, nonzero options or an unknown key as not found. It
    // then refuses any request for write rights, and hands out handles counting up from 1.
    long openKey(std::uint32_t root, const std::string &keyName, std::uint32_t options,
                 std::uint32_t access, KeyHandle &key) override {
        accessMasks.push_back(access);
        if (root != HKEY_LOCAL_MACHINE_VALUE || options != 0 || !keys.contains(keyName)) {
            return ERROR_FILE_NOT_FOUND_CODE;
        }
        constexpr std::uint32_t writeRights = 0x2 | 0x4 | 0x20; // set, create sub-key, link
        if ((access & writeRights) != 0) {
            return ERROR_ACCESS_DENIED_CODE;
        }
        openedKeys.push_back(keyName);
        key = nextHandle++;
        handleKeys[key] = keyName;
        openHandles.insert(key);
        return ERROR_SUCCESS_CODE;
    }

    // Works like the registry's two-step read: when the stored bytes exceed the caller's size, it
    // reports the needed size and MORE_DATA without copying. The type is set even then.
    long queryValue(KeyHandle key, const std::string &valueName, std::uint32_t &type, char *buffer,
                    std::uint32_t &size) override {
        // at throws for a handle that openKey never handed out.
        const auto &values = keys.at(handleKeys.at(key));
        const auto found = values.find(valueName);
        if (found == values.end()) {
            return ERROR_FILE_NOT_FOUND_CODE;
        }
        const Value &value = found->second;
        type = value.type;
        if (value.bytes.size() > size) {
            size = static_cast<std::uint32_t>(value.bytes.size());
            return ERROR_MORE_DATA_CODE;
        }
        std::copy(value.bytes.begin(), value.bytes.end(), buffer);
        size = static_cast<std::uint32_t>(value.bytes.size());
        return ERROR_SUCCESS_CODE;
    }

    long closeKey(KeyHandle key) override {
        openHandles.erase(key);
        return ERROR_SUCCESS_CODE;
    }

    // Gives the part after the last backslash for a known path, C:\Tools\msinfo32.exe giving
    // msinfo32.exe, and an empty string otherwise. A path with no backslash gives itself, since
    // rfind's npos plus one is 0.
    std::string findFile(const std::string &path) override {
        searched.push_back(path);
        return files.contains(path) ? path.substr(path.rfind('\\') + 1) : std::string();
    }

    // The window style must be 1; an unknown file throws, as a failed program start would.
    void startProgram(const std::string &path, int windowStyle) override {
        QCOMPARE(windowStyle, 1);
        if (!files.contains(path)) {
            throw std::runtime_error("file not found");
        }
        started.push_back(path);
    }

    void showMessage(const std::string &message) override { messages.push_back(message); }

private:
    KeyHandle nextHandle = 1;
    // Lets queryValue find a handle's key without the caller passing the name again.
    std::map<KeyHandle, std::string> handleKeys;
};

} // namespace

// QTest columns can carry only types registered as metatypes.
Q_DECLARE_METATYPE(std::optional<Value>)
Q_DECLARE_METATYPE(std::string)

void TestSysInfo::getKeyValue_data() {
    // A row without a value leaves PATH absent; KeyVal starts as before and must end as after.
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<std::optional<Value>>("value");
    QTest::addColumn<std::string>("before");
    QTest::addColumn<bool>("result");
    QTest::addColumn<std::string>("after");

    // 1023 characters plus NUL make 1024 bytes and fit, while 1024 plus NUL make 1025 and do not,
    // so GetKeyValue offers a 1024-byte buffer.
    const std::string x1023(1023, 'x');
    const std::string x1024(1024, 'x');
    using V = std::optional<Value>;
    QTest::newRow("string with its NUL")
        << true << V(text("C:\\a b")) << std::string("old") << true << std::string("C:\\a b");
    // Only a trailing NUL is dropped: without one, all three characters stay.
    QTest::newRow("string without NUL keeps last character")
        << true << V(Value{REG_SZ_TYPE, "abc"}) << std::string() << true << std::string("abc");
    QTest::newRow("1023 characters fit")
        << true << V(text(x1023)) << std::string() << true << x1023;
    QTest::newRow("1024 characters do not fit")
        << true << V(text(x1024)) << std::string("old") << false << std::string();
    QTest::newRow("1024 characters without NUL fit")
        << true << V(Value{REG_SZ_TYPE, x1024}) << std::string() << true << x1024;
    // Type 2 is neither REG_SZ_TYPE nor REG_DWORD_TYPE; the call succeeds but KeyVal keeps its old
    // text.
    QTest::newRow("other type leaves KeyVal")
        << true << V(Value{2, "%windir%\\x.exe" + std::string(1, '\0')}) << std::string("old")
        << true << std::string("old");
    // The four bytes are read little-endian, 0 + 1×256 = 256, and written in decimal.
    QTest::newRow("number") << true << V(Value{REG_DWORD_TYPE, std::string("\x00\x01\x00\x00", 4)})
                            << std::string() << true << std::string("256");
    // All bits set gives 4294967295, the largest unsigned 32-bit value, with no sign.
    QTest::newRow("largest number")
        << true << V(Value{REG_DWORD_TYPE, std::string("\xff\xff\xff\xff", 4)}) << std::string()
        << true << std::string("4294967295");
    // A missing value and a missing key both return false and empty KeyVal.
    QTest::newRow("missing value clears KeyVal")
        << true << V() << std::string("old") << false << std::string();
    QTest::newRow("missing key clears KeyVal")
        << false << V() << std::string("old") << false << std::string();
}

void TestSysInfo::getKeyValue() {
    QFETCH(bool, keyExists);
    QFETCH(std::optional<Value>, value);
    QFETCH(std::string, before);
    QFETCH(bool, result);
    QFETCH(std::string, after);

    FakePlatform platform;
    if (keyExists) {
        // operator[] creates the key with no values, so it exists but holds nothing.
        platform.keys[firstKey];
    }
    if (value) {
        platform.keys[firstKey]["PATH"] = *value;
    }
    std::string KeyVal = before;
    QCOMPARE(GetKeyValue(platform, HKEY_LOCAL_MACHINE_VALUE, firstKey, "PATH", KeyVal), result);
    QCOMPARE(KeyVal, after);
    QVERIFY(platform.openHandles.empty());
}

// A value with zero bytes makes GetKeyValue throw, and the key must still be closed.
void TestSysInfo::valueWithoutDataFailsAndClosesKey() {
    FakePlatform platform;
    platform.keys[firstKey]["PATH"] = Value{REG_SZ_TYPE, {}};
    std::string KeyVal = "old";
    QVERIFY_THROWS_EXCEPTION(
        std::exception, GetKeyValue(platform, HKEY_LOCAL_MACHINE_VALUE, firstKey, "PATH", KeyVal));
    QVERIFY(platform.openHandles.empty());
}

void TestSysInfo::keyIsOpenedForReadingOnly() {
    FakePlatform platform;
    platform.keys[firstKey]["PATH"] = text("C:\\Tools\\msinfo32.exe");
    platform.files = {"C:\\Tools\\msinfo32.exe"};
    StartSysInfo(platform);
    // The one mask requested shares no bit with the refused write rights 0x26, and a single entry
    // shows the second key was never tried.
    QCOMPARE(platform.accessMasks, std::vector<std::uint32_t>{0x20019});
    QCOMPARE(platform.started, std::vector<std::string>{"C:\\Tools\\msinfo32.exe"});
}

void TestSysInfo::startSysInfo_data() {
    QTest::addColumn<std::optional<Value>>("first");
    QTest::addColumn<std::optional<Value>>("second");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("started");
    QTest::addColumn<bool>("secondRead");

    using V = std::optional<Value>;
    const QString tool = u"C:\\Tools\\msinfo32.exe"_qs;
    const QString shared = u"C:\\Shared\\MSINFO32.EXE"_qs;
    QTest::newRow("first location found")
        << V(text("C:\\Tools\\msinfo32.exe")) << V(text("C:\\Shared")) << QStringList{tool, shared}
        << tool << false;
    // The first key names a file that is not there: the message shows and the second key stays
    // unread, though its file exists.
    QTest::newRow("first location names a missing file")
        << V(text("C:\\Tools\\msinfo32.exe")) << V(text("C:\\Shared")) << QStringList{shared}
        << QString() << false;
    // A value of another type leaves the path empty, so nothing starts and there is no fallback.
    QTest::newRow("first location of another type")
        << V(Value{2, std::string("C:\\Tools\\msinfo32.exe") + '\0'}) << V(text("C:\\Shared"))
        << QStringList{tool, shared} << QString() << false;
    // Here GetKeyValue throws on the empty value, yet StartSysInfo still ends in the message
    // without reading the second key.
    QTest::newRow("first location without data")
        << V(Value{REG_SZ_TYPE, {}}) << V(text("C:\\Shared")) << QStringList{tool, shared}
        << QString() << false;
    QTest::newRow("second location with the file")
        << V() << V(text("C:\\Shared")) << QStringList{shared} << shared << true;
    QTest::newRow("second location without the file")
        << V() << V(text("C:\\Shared")) << QStringList{tool} << QString() << true;
    // Files exist, but with neither value present nothing names them, so only the message remains.
    QTest::newRow("both missing") << V() << V() << QStringList{tool, shared} << QString() << true;
}

void TestSysInfo::startSysInfo() {
    QFETCH(std::optional<Value>, first);
    QFETCH(std::optional<Value>, second);
    QFETCH(QStringList, files);
    QFETCH(QString, started);
    QFETCH(bool, secondRead);

    FakePlatform platform;
    // Both keys always exist, so secondRead tells whether StartSysInfo opened the second key, not
    // whether the key was there.
    platform.keys[firstKey];
    platform.keys[secondKey];
    if (first) {
        platform.keys[firstKey]["PATH"] = *first;
    }
    if (second) {
        platform.keys[secondKey]["MSINFO"] = *second;
    }
    for (const QString &file : files) {
        platform.files.insert(file.toStdString());
    }

    StartSysInfo(platform);

    // An empty expected path means no start and exactly one message, SYS_INFO_UNAVAILABLE.
    if (started.isEmpty()) {
        QVERIFY(platform.started.empty());
        QCOMPARE(platform.messages, std::vector<std::string>{SYS_INFO_UNAVAILABLE});
    } else {
        QCOMPARE(platform.started, std::vector<std::string>{started.toStdString()});
        QVERIFY(platform.messages.empty());
    }
    const bool secondOpened = std::find(platform.openedKeys.begin(), platform.openedKeys.end(),
                                        secondKey) != platform.openedKeys.end();
    QCOMPARE(secondOpened, secondRead);
    QVERIFY(platform.openHandles.empty());
}

// Runs StartSysInfo on the real platform, so the message must arrive through the notifier.
void TestSysInfo::withoutRegistryTheMessageShows() {
#ifdef Q_OS_WIN
    // The real registry: where it names the tool (an ordinary Windows), the tool would start.
    std::string path;
    // Skips where either real key reads; off Windows this check is not compiled and the message is
    // expected outright.
    if (GetKeyValue(systemPlatform(), HKEY_LOCAL_MACHINE_VALUE, firstKey, "PATH", path) ||
        GetKeyValue(systemPlatform(), HKEY_LOCAL_MACHINE_VALUE, secondKey, "MSINFO", path))
        QSKIP("this system names its system information tool");
#endif
    testing::ScopedNotifier notifier;
    StartSysInfo();
    QCOMPARE(notifier->events,
             QStringList{u"Le informazioni sul sistema non sono disponibili in questa fase"_qs});
}
