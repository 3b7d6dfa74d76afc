"""What the screen-reader tests share: a display and an accessibility bus of their own, in the
D-Bus session the test runs in (dbus-run-session), the program started for the bus, and nothing
left running at the end."""
import atexit
import os
import subprocess
import sys

# Exit status of a machine without the stack; under CI it is a failure.
SKIP = 1 if os.environ.get("CI") == "true" else 77

# Everything started, stopped in the reverse order when the test ends.
helpers = []


def skip(reason):
    print("SKIP:", reason, flush=True)
    sys.exit(SKIP)


@atexit.register
def stop_helpers():
    """Whatever happened, nothing started here outlives the test (ctest waits for its output)."""
    for helper in reversed(helpers):
        stop(helper)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


def bus_launcher():
    """The AT-SPI bus launcher of the machine, or None."""
    for folder in ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2"):
        path = os.path.join(folder, "at-spi-bus-launcher")
        if os.access(path, os.X_OK):
            return path
    return None


def start_display(screen):
    """An Xvfb of the given screen ("1024x768x24"), in DISPLAY from now on."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    helpers.append(xvfb)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        skip("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number.decode().strip()


def start_accessibility_bus(launcher):
    helpers.append(subprocess.Popen([launcher, "--launch-immediately"],
                                    stderr=subprocess.DEVNULL))


def start_program(program, language, *arguments):
    """The program on the display, in the language, talking to the accessibility bus."""
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QUENDRA_LINGUA=language,
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    process = subprocess.Popen([program, *arguments], env=environment)
    helpers.append(process)
    return process
