#pragma once

#include <memory>

namespace app {

// A side effect the user sees, behind one replaceable implementation for the whole program:
// tests install a stand-in and put the previous one back. Interface provides makeDefault(), the
// real implementation, which also comes back when null is installed.
template <class Interface> class Seam {
public:
    static Interface &instance() { return *current(); }

    // Replaces the implementation; returns the previous one.
    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> replacement) {
        std::unique_ptr<Interface> previous = std::move(current());
        current() = replacement ? std::move(replacement) : Interface::makeDefault();
        return previous;
    }

private:
    static std::unique_ptr<Interface> &current() {
        static std::unique_ptr<Interface> implementation = Interface::makeDefault();
        return implementation;
    }
};

} // namespace app
