/*
 * POSIX versions of the terminal helpers, each working on a stream's file descriptor. fstat and
 * isatty tell what a stream leads to, and read() fetches the bytes that are ready. Descriptors 0
 * to 2 that were closed at start are filled again from /dev/null.
 */
#include "cli/terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace cli {

bool isTerminal(std::FILE *stream) {
    return ::isatty(::fileno(stream)) == 1;
}

bool isRegularFile(std::FILE *stream) {
    struct stat info {};
    return ::fstat(::fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

bool sameFile(std::FILE *a, std::FILE *b) {
    struct stat first {
    }, second{};
    // Device and inode name the file; st_rdev is also compared, for device files such as
    // terminals.
    return ::fstat(::fileno(a), &first) == 0 && ::fstat(::fileno(b), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino &&
           first.st_rdev == second.st_rdev;
}

std::ptrdiff_t readAvailable(std::FILE *stream, char *buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(::fileno(stream), buffer, size);
        // A read interrupted by a signal is retried; end of file, bytes read and any other error
        // return at once.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

ClosedDescriptors holdClosedStandardDescriptors() {
    bool closed[3] = {};
    for (int fd = 0; fd < 3; ++fd) {
        // Only EBADF marks a descriptor as closed; any other fcntl failure leaves the descriptor
        // as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closed[fd] = true;
        // The lowest free number: this one, as the lower ones are open by now.
        const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // If open returns some other number, that descriptor is closed again, so nothing extra is
        // left open.
        if (held != fd && held >= 0)
            ::close(held);
    }
    return {closed[0], closed[1], closed[2]};
}

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void setBinaryMode(std::FILE *) {} // POSIX streams never translate

} // namespace cli
