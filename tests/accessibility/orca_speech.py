#!/usr/bin/env python3
"""What Orca really says while the card and the list window are used by the keyboard alone.

Run inside a D-Bus session of its own (dbus-run-session). Starts Xvfb, the AT-SPI bus, a speech
dispatcher whose only voice writes nothing, and Orca with its debug log: the log's SPEECH OUTPUT
lines are the transcript. Keys go in through the X server (xdotool) as a clerk's would, and each
step waits, bounded, until Orca has said its words. Exit status 0 when every step is heard, 1
with the steps that were not, 77 where Orca cannot start (a failure instead under CI=true).

    dbus-run-session -- orca_speech.py build/bin/quendra [--keep DIR]
"""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (bus_launcher, helpers, skip, start_accessibility_bus, start_display,
                     start_program, stop)

QUENDRA = sys.argv[1]
KEEP = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--keep" else None
failures = []
passed = 0


def last_words(name):
    """The end of a helper's own error output, for the reason it did not start."""
    try:
        with open(os.path.join(home, name), errors="replace") as err:
            return " ".join(err.read().split()[-40:]) or "no word from it"
    except OSError:
        return "no word from it"


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() >= end:
            return result
        time.sleep(0.05)


launcher = bus_launcher()
missing = [tool for tool in ("Xvfb", "openbox", "orca", "speech-dispatcher", "xdotool")
           if not shutil.which(tool)]
if not launcher:
    missing.append("at-spi-bus-launcher")
if missing:
    skip("Orca cannot start here, missing: " + ", ".join(missing))
if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
    skip("Orca needs a D-Bus session of the test's own (dbus-run-session)")

# Orca, the speech dispatcher and the program keep their settings, sockets and logs here.
home = KEEP or tempfile.mkdtemp(prefix="quendra-orca-")
if KEEP:
    shutil.rmtree(KEEP, ignore_errors=True)
    os.makedirs(KEEP)
else:
    atexit.register(shutil.rmtree, home, True)
for folder in ("config/speech-dispatcher/modules", "data", "cache", "runtime", "orca"):
    os.makedirs(os.path.join(home, folder), exist_ok=True)
os.chmod(os.path.join(home, "runtime"), 0o700)
os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                  XDG_DATA_HOME=os.path.join(home, "data"),
                  XDG_CACHE_HOME=os.path.join(home, "cache"),
                  XDG_RUNTIME_DIR=os.path.join(home, "runtime"))


def start_speech_dispatcher():
    """A dispatcher whose one voice runs a command that says nothing, on ALSA's null device."""
    config = os.path.join(home, "config", "speech-dispatcher")
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                   'AddModule "silent" "sd_generic" "silent.conf"\nDefaultModule silent\n')
    with open(os.path.join(config, "modules", "silent.conf"), "w") as conf:
        conf.write('GenericExecuteSynth "true"\n'
                   'AddVoice "it" "MALE1" "it"\nAddVoice "en" "MALE1" "en"\n')
    socket = os.path.join(home, "runtime", "speechd.sock")
    log = open(os.path.join(home, "speech-dispatcher.err"), "w")
    dispatcher = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0",
                                   "--config-dir", config, "--communication-method",
                                   "unix_socket", "--socket-path", socket, "--log-dir", home],
                                  stdout=log, stderr=log)
    helpers.append(dispatcher)
    if not wait_for(lambda: os.path.exists(socket) or dispatcher.poll() is not None, 20) \
            or dispatcher.poll() is not None:
        skip("the speech dispatcher did not start: " + last_words("speech-dispatcher.err"))
    os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket


class Transcript:
    """What Orca speaks, read from its debug log as it grows."""
    # An utterance may hold line ends; its settings follow it ('...'{ or '...' [{ or voice=).
    SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\[?\{", re.S)
    START = "SPEECH OUTPUT: '"

    def __init__(self, path):
        self.path = path
        self.spoken = []
        self.offset = 0
        self.pending = ""

    def read(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                chunk = log.read()
        except FileNotFoundError:
            return self.spoken
        self.offset += len(chunk)
        self.pending += chunk.decode("utf-8", "replace")
        while True:
            found = self.SPOKEN.search(self.pending)
            if not found:
                break
            self.spoken.append(" ".join(found.group(1).split()))
            self.pending = self.pending[found.end():]
        # Kept: an utterance Orca is still writing.
        start = self.pending.rfind(self.START)
        self.pending = self.pending[start:] if start >= 0 else ""
        return self.spoken

    def mark(self):
        return len(self.read())

    def since(self, mark):
        return self.read()[mark:]


def start_orca():
    log = os.path.join(home, "orca.log")
    # Orca's own hook for its user's code: the log written a line at a time, so that the
    # transcript is there when Orca has spoken, not when a buffer fills.
    with open(os.path.join(home, "orca", "orca-customizations.py"), "w") as hook:
        hook.write("from orca import debug\nif debug.debugFile:\n"
                   "    debug.debugFile.reconfigure(line_buffering=True)\n")
    orca = subprocess.Popen(["orca", "--user-prefs", os.path.join(home, "orca"),
                             "--debug-file", log],
                            stdout=subprocess.DEVNULL, stderr=open(os.path.join(home, "orca.err"),
                                                                  "w"))
    helpers.append(orca)
    transcript = Transcript(log)
    if not wait_for(lambda: transcript.read() or orca.poll() is not None, 60) or \
            orca.poll() is not None:
        # Orca runs once per user: another one (not ours to stop) keeps this one out.
        skip("Orca did not start: " + last_words("orca.err"))
    with open(log, encoding="utf-8", errors="replace") as text:
        if "SPEECH: Not available" in text.read():
            skip("Orca found no speech dispatcher")
    return transcript


start_display("1280x800x24")
# A window manager hands the keyboard to each new window, as on a desktop.
helpers.append(subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL))
start_accessibility_bus(launcher)
start_speech_dispatcher()
transcript = start_orca()


def settle(seconds=15.0):
    """Waits until Orca has written nothing for a moment: it has dealt with every event so
    far. Orca drops events of other objects than the focused one when too many wait (a flood),
    so keys go no faster than it listens."""
    log = transcript.path
    end = time.monotonic() + seconds
    size, changed = os.path.getsize(log), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now, grown = time.monotonic(), os.path.getsize(log)
        if grown != size:
            size, changed = grown, now
        elif now - changed >= 0.3:
            return True
    return False


def keys(*names):
    for name in names:
        settle()
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def type_text(text):
    """Typed as a person types: a key at a time, each once the reader has taken the last."""
    for letter in text:
        settle()
        subprocess.run(["xdotool", "type", letter], check=True)


def heard(mark, pattern, seconds):
    """What Orca said since the mark, utterances joined by " | ", once it holds the pattern."""
    wanted = re.compile(pattern)

    def match():
        said = " | ".join(transcript.since(mark))
        return said if wanted.search(said) else None
    return wait_for(match, seconds)


def step(what, action, pattern, seconds=15.0):
    """Does the action and checks that Orca says what matches the pattern, waiting for it a
    while."""
    settle()
    mark = transcript.mark()
    action()
    said = heard(mark, pattern, seconds)
    check(said, f"{what}: {said}" if said else
          f"{what}: wanted /{pattern}/, Orca said {transcript.since(mark)}")
    return said


def check(condition, what):
    global passed
    if condition:
        passed += 1
        print(f"ok: {what}", flush=True)
    else:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)


def alone(text):
    """An utterance that is the text and nothing else."""
    return r"(?:^|\| )" + re.escape(text) + r"\.?(?: \||$)"


def start(language, *arguments):
    process = start_program(QUENDRA, language, *arguments)
    # The clerk brings the new window to the front, as a desktop does for what was just started
    # (the window manager may not, right after another program's window went away).
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(process.pid)], capture_output=True, text=True, timeout=30)
        for window in found.stdout.split()[:1]:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=10,
                           stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pass  # the step that waits for the window's words says what is missing
    return process


def spelled(code):
    """The code whole or letter by letter, as a reader may say it."""
    return r"\s?".join(code)


# The program's own words in each language, as the clerk hears them.
WORDS = {
    "it": dict(surname="Cognome", name="Nome", date="Data di nascita", sex="Sesso",
               place="Luogo di nascita", compute="Elabora", compute_key="alt+e",
               code="Codice fiscale", miss="Comune non in elenco", to_check="3 DA CONTROLLARE",
               verdict="DA CONTROLLARE", saved="Salvato in", open="Apri un elenco",
               about="Per informazioni:", version="Quendra Vers. "),
    "en": dict(surname="Surname", name="Given name", date="Date of birth", sex="Sex",
               place="Place of birth", compute="Compute", compute_key="alt+o", code="Tax code",
               miss="Municipality not in the register", to_check="3 TO CHECK",
               verdict="TO CHECK", saved="Saved to", open="Open a list",
               about="Contact:", version="Quendra Vers. "),
}
CODE = "RSSMRA80C15F205P"


def card(language):
    w = WORDS[language]
    started = []
    step(f"{language}: the card opens on the surname", lambda: started.append(start(language)),
         w["surname"], seconds=30)
    process = started[0]
    type_text("Rossi")
    step(f"{language}: Tab says the next field", lambda: keys("Tab"), alone(w["name"] + " text"))
    type_text("Mario")
    step(f"{language}: Tab says the date", lambda: keys("Tab"), alone(w["date"] + " text"))
    type_text("15/03/1980")
    step(f"{language}: Tab says the sex", lambda: keys("Tab"), w["sex"] + " combo box")
    step(f"{language}: Down on the sex list says F", lambda: keys("Down"), alone("F"))
    step(f"{language}: Up says M", lambda: keys("Up"), alone("M"))
    step(f"{language}: Tab says the birthplace", lambda: keys("Tab"), w["place"] + " text")
    step(f"{language}: mil typed says the place, province and code",
         lambda: type_text("mil"), r"MILANO, \w+ MI, .*F205")
    step(f"{language}: Tab to the compute button", lambda: keys("Tab"), w["compute"])
    step(f"{language}: Return on it says the code", lambda: keys("Return"),
         re.escape(w["code"]) + ": " + spelled(CODE))
    step(f"{language}: Shift+Tab back to the birthplace", lambda: keys("shift+Tab"), w["place"])
    step(f"{language}: its access key from a field says the code again",
         lambda: keys(w["compute_key"]), re.escape(w["code"]) + ": " + spelled(CODE))
    keys("ctrl+a", "BackSpace")
    step(f"{language}: milx typed says the miss", lambda: type_text("milx"), re.escape(w["miss"]))
    step(f"{language}: F1 reads the About dialog with the version", lambda: keys("F1"),
         re.escape(w["version"]) + r"\d")
    step(f"{language}: Tab reads the mail link with its caption", lambda: keys("Tab"),
         re.escape(w["about"]) + r".*@.*link")
    stop(process)


LIST = ("Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Codice fiscale\r\n"
        "Rossi;Mario;15/03/1980;M;Milano;RSSMRA80C15F205P\r\n"
        "Bianchi;Anna;02/11/1975;F;Torino;BNCNNA75S42L219C\r\n"
        "Verdi;Luca;30/06/1990;M;Roma;VRDLCU90H30H501X\r\n"
        "Neri;Sara;12/01/1985;F;Napoli;NRESRA85A52F205Z\r\n"
        "Gallo;Paolo;05/05/1970;M;Firenze;GLLPLA70E05D612A\r\n")


def list_window(language):
    w = WORDS[language]
    path = os.path.join(home, f"classe-{language}.csv")
    with open(path, "w", encoding="utf-8", newline="") as sheet:
        sheet.write(LIST)
    started = []
    step(f"{language}: a list of five with three to check says its counts",
         lambda: started.append(start(language, "--elenco", path)), re.escape(w["to_check"]),
         seconds=30)
    process = started[0]
    keys("Down", "Down")
    step(f"{language}: a row to check is heard with its surname", lambda: keys("Down"),
         r"Verdi\..*" + re.escape(w["verdict"]))
    keys("Right", "Right", "Right", "Right")
    # Orca names the column as the cursor enters it: the file's code, then Quendra's, each by a
    # name of its own.
    header = r"(?:^|\| )([^|]+?) column header VRDLCU90H30H501"
    files = step(f"{language}: the file's code column", lambda: keys("Right"), header + "X")
    ours = step(f"{language}: Quendra's code column", lambda: keys("Right"), header + "C")
    names = [re.search(header + last, said).group(1)
             for said, last in ((files, "X"), (ours, "C")) if said]
    check(len(names) == 2 and names[0] != names[1],
          f"{language}: the two code columns have names of their own ({names})")
    step(f"{language}: Tab leaves the table for the first button after it", lambda: keys("Tab"),
         alone(w["open"] + " push button"))
    # Ctrl+S asks where (the suggested name), Return saves there.
    step(f"{language}: save asks for a name", lambda: keys("ctrl+s"), r"text")
    step(f"{language}: saved", lambda: keys("Return"), re.escape(w["saved"]))
    stop(process)


for language in ("it", "en"):
    card(language)
    list_window(language)

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
