#pragma once

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <mutex>
#include <utility>

namespace app {

// Counts the changes of the program's language, which app::useLanguage makes (and nothing else
// installs a translator): a text read before a change is translated again.
inline std::atomic<unsigned> languageChanges{0};

// A fixed text of the program kept as its Italian source and read in the program's language
// each time it is used: a constant made before the language was chosen still speaks it.
// Mark the source for lupdate, in the context "message":
//   inline const app::Text kBadDate{QT_TRANSLATE_NOOP("message", "Data di nascita non valida.")};
// The translation is kept until the language changes: a batch uses the same texts row after row,
// on several threads.
class Text {
public:
    // Not constexpr: MinGW's std::mutex is made at run time.
    explicit Text(const char *source) : source_(source) {}
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;

    QString toString() const {
        const unsigned now = languageChanges.load(std::memory_order_acquire);
        const std::lock_guard lock(cache_.mutex);
        // 0: not read yet.
        if (cache_.language != now + 1) {
            cache_.text = QCoreApplication::translate("message", source_);
            cache_.language = now + 1;
        }
        return cache_.text;
    }
    operator QString() const { return toString(); }
    template <typename... Args> QString arg(Args &&...args) const {
        return toString().arg(std::forward<Args>(args)...);
    }

private:
    struct Cache {
        std::mutex mutex;
        unsigned language = 0;
        QString text;
    };
    const char *source_;
    mutable Cache cache_;
};

} // namespace app
