#pragma once

// Putting a new register in the old one's place, on the names' exact bytes: what the system does
// for it. The builder's main says what each failure means to the user.

#include <QString>

#include <memory>
#include <optional>

namespace replace_file {

// The temporary files are named after the target, "Comuni.mdb.nuovo-Ab12Cd": a mark no copy an
// administrator keeps beside it ("Comuni.mdb.backup") has, so that no such copy is taken for one.
inline constexpr char kTemporaryMark[] = ".nuovo-";

// The file a name stands for: a symbolic link is followed, so that the file it points to is
// replaced and the link stays.
QString resolve(const QString &path);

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

    // Gives it old's owner, group and mode; what cannot be kept (owner and group need root) is
    // returned, and the rest is still done.
    std::optional<NotKept> takeAccessOf(const QString &old);
    // A register of its own: the owner writes it, everyone reads it.
    void makeReadable();
    // Puts it in target's place in one step; the system's reason when it cannot.
    QString replace(const QString &target);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace replace_file
