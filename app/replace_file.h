#pragma once

// Putting a new file in an old one's place, on the names' exact bytes: what the system does for
// it. The register builder and every list writer go this one way; each says what a failure
// means to its user.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace replace_file {

// The temporary files are named after the target, "Comuni.mdb.nuovo-Ab12Cd": a mark no copy an
// administrator keeps beside it ("Comuni.mdb.backup") has, so that no such copy is taken for one.
inline constexpr char kTemporaryMark[] = ".nuovo-";

// The file a name stands for: a symbolic link is followed, so that the file it points to is
// replaced and the link stays.
QString resolve(const QString &path);

// Why a new file may not go where path says, empty when it may: a link is followed only when
// its owner is the user running or the system's (another user could have planted it), and what
// it names, or path, is a regular file or nothing yet (never a pipe, a device or a folder).
QString refusal(const QString &path);

// Removes the temporary files beside target that no update holds any more (one killed midway).
void removeStale(const QString &target);

// The old file's owner and group where the new one could not be given them, and why.
struct NotKept {
    QString user, group, reason;
};

// A new, empty file beside target, for this update alone: locked while it lives, removed when it
// goes unless it took target's place.
class Temporary {
public:
    explicit Temporary(const QString &target);
    ~Temporary();
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    // Why the file could not be made; empty when it was.
    QString error() const;
    QString path() const;
    // Opens file on the temporary itself, for writing.
    bool open(QFile &file);

    // Gives it old's owner, group and mode; what cannot be kept (owner and group need root) is
    // returned, and the rest is still done.
    std::optional<NotKept> takeAccessOf(const QString &old);
    // A register of its own: the owner writes it, everyone reads it.
    void makeReadable();
    // A new file's mode, as the user's other new files get it.
    void useDefaultMode();
    // Puts it in target's place in one step; the system's reason when it cannot.
    QString replace(const QString &target);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes a whole file through write, which fills the open file and says whether it could:
// checked as refusal() checks, written beside it and renamed over it; an existing file keeps
// its mode. Empty when done, else the reason (after a failed write, the file's).
QString writeFile(const QString &path, const std::function<bool(QFile &)> &write);

} // namespace replace_file
