#!/usr/bin/env python3
"""The window as a screen reader meets it: through the AT-SPI bus, on a display of its own.

Run inside a D-Bus session of its own (dbus-run-session). Starts Xvfb and the accessibility
bus, then the program once per language, and reads it with the AT-SPI client library as Orca
does: names and roles, the completion's events, the computed code, a refusal's message box.
Exit status 0 when everything holds, 1 with the failures listed, 77 when the machine lacks the
stack (a failure instead under CI=true).
"""
import os
import re
import shutil
import sys
import time

from harness import (bus_launcher, skip, start_accessibility_bus, start_display, start_program,
                     stop)

QUENDRA = sys.argv[1]
failures = []
passed = 0


def check(condition, what):
    global passed
    passed += 1 if condition else 0
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


launcher = bus_launcher()
if not launcher or not shutil.which("Xvfb") or "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
    skip("needs Xvfb, at-spi2-core and a D-Bus session (dbus-run-session)")
try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
except (ImportError, ValueError) as error:
    skip(f"no AT-SPI client library: {error}")

start_display("1024x768x24")
start_accessibility_bus(launcher)
time.sleep(0.5)
import pyatspi  # noqa: E402  (connects to the bus the launcher just made)

events = []


def record(event):
    events.append(event)


pyatspi.Registry.registerEventListener(
    record, "object:text-changed", "object:text-selection-changed",
    "object:property-change:accessible-description", "window:create",
    "object:state-changed:showing", "object:state-changed:focused", "object:text-caret-moved")


def pump(seconds):
    """Lets the bus deliver for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def heard(source, kind, seconds=10.0):
    """Whether an event of the kind came from the source (waiting for it a while)."""
    return wait_for(lambda: any(e.source == source and e.type.startswith(kind) for e in events),
                    seconds)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        pump(0.05)
    return condition()


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == process.pid:
            return app
    return None


def state(node, which):
    return node.getState().contains(which)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def start(language, *arguments):
    process = start_program(QUENDRA, language, *arguments)
    app = wait_for(lambda: application(process), 30)
    # Shown, and the card holding the keyboard, so that keys typed now reach it.
    wanted = pyatspi.STATE_SHOWING if arguments else pyatspi.STATE_ACTIVE
    frame = wait_for(lambda: app and app.childCount and state(app.getChildAtIndex(0), wanted), 30)
    if not check(app is not None and frame, language + ": the window reaches the AT-SPI bus"):
        process.kill()
        sys.exit(1)
    return process, app


def named_and_labelled(window, language, what):
    """Every control that takes the focus has a role and a name."""
    focusable = [n for n in walk(window) if state(n, pyatspi.STATE_FOCUSABLE)
                 and state(n, pyatspi.STATE_SHOWING)]
    check(len(focusable) >= 1, f"{language}: {what} has focusable controls")
    for node in focusable:
        check(node.getRole() not in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID),
              f"{language}: {what}: a focusable {node.getRoleName()} has a role")
        check(bool((node.name or "").strip()),
              f"{language}: {what}: the focusable {node.getRoleName()} has a name")
    return focusable


def links_and_picture(window, language, what):
    links = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_LINK]
    check(len(links) == 2, f"{language}: {what}: two links ({len(links)})")
    for link in links:
        check(bool(link.name) and link.description.startswith(("mailto:", "https://")),
              f"{language}: {what}: link {link.name!r} target {link.description!r}")
    pictures = [n for n in walk(window) if n.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON)]
    for picture in pictures:
        check(not state(picture, pyatspi.STATE_SHOWING) and not picture.name,
              f"{language}: {what}: the decorative picture is hidden from the reader")


SURNAME = {"it": "Cognome", "de": "Nachname", "en": "Surname"}

for language in ("it", "de", "en"):
    process, app = start(language)
    window = app.getChildAtIndex(0)
    card_title = window.name
    focusable = named_and_labelled(window, language, "the card")
    names = [n.name for n in focusable]
    check(SURNAME[language] in names, f"{language}: the surname field is named {SURNAME[language]}")
    links_and_picture(window, language, "the card")

    # F1 opens the About dialog: named controls, links, its picture hidden.
    window.queryComponent().grabFocus()
    pyatspi.Registry.generateKeyboardEvent(0xFFBE, None, pyatspi.KEY_SYM)  # F1
    about = wait_for(lambda: app.childCount > 1 and app.getChildAtIndex(1))
    if check(bool(about), f"{language}: F1 opens the About dialog"):
        named_and_labelled(about, language, "the About dialog")
        links_and_picture(about, language, "the About dialog")
        ok = find(about, pyatspi.ROLE_PUSH_BUTTON)
        ok.queryAction().doAction(0)
        check(wait_for(lambda: app.childCount == 1), f"{language}: its button closes it")
    stop(process)

    # The list window, alone as its desktop entry starts it.
    process, app = start(language, "--elenco")
    lists = app.getChildAtIndex(0)
    check(lists.name != card_title, f"{language}: the list window opens ({lists.name!r})")
    named_and_labelled(lists, language, "the list window")
    stop(process)

# The completion, the result and a refusal, as the reader is told of them (Italian).
process, app = start("it")
window = app.getChildAtIndex(0)
fields = {n.name: n for n in walk(window) if n.getRole() == pyatspi.ROLE_TEXT}
birthplace, province = fields["Luogo di nascita"], fields["Provincia"]
result = fields["Codice Fiscale"]
compute = find(window, pyatspi.ROLE_PUSH_BUTTON, "Elabora")

# Tab into a field not yet used: its focus is told before its caret, or Orca takes it for focused
# already and never says its name.
name_field = fields["Nome"]
fields["Cognome"].queryComponent().grabFocus()
check(wait_for(lambda: state(fields["Cognome"], pyatspi.STATE_FOCUSED)), "the surname takes the focus")
pump(0.3)
events.clear()
pyatspi.Registry.generateKeyboardEvent(0xFF09, None, pyatspi.KEY_SYM)  # Tab
wait_for(lambda: state(name_field, pyatspi.STATE_FOCUSED))
pump(0.5)
told = [e.type for e in events if e.source == name_field
        and (e.type == "object:text-caret-moved"
             or (e.type == "object:state-changed:focused" and e.detail1))]
check(told and told[0] == "object:state-changed:focused" and "object:text-caret-moved" in told,
      f"Tab: the field's focus first, then its caret ({told})")

birthplace.queryComponent().grabFocus()
check(wait_for(lambda: state(birthplace, pyatspi.STATE_FOCUSED)), "the birthplace takes the focus")
pump(0.3)
events.clear()
for letter in "mil":
    pyatspi.Registry.generateKeyboardEvent(ord(letter), None, pyatspi.KEY_SYM)
    pump(0.1)
completed = wait_for(lambda: text_of(birthplace).startswith("MIL") and len(text_of(birthplace)) > 3)
check(completed, f"typing mil completes the birthplace ({text_of(birthplace)!r})")
check(heard(birthplace, "object:text-changed:insert"),
      "the completion's text reaches the reader (text-changed)")
check(heard(birthplace, "object:text-selection-changed"),
      "the completion's selection reaches the reader (text-selection-changed)")
selection = birthplace.queryText().getSelection(0)
check(selection[0] == 3 and selection[1] == len(text_of(birthplace)),
      f"the completed remainder is selected ({selection})")
check(re.fullmatch(r"[A-Z]{2}", text_of(province) or ""),
      f"the province is readable ({text_of(province)!r})")
check(re.fullmatch(r"Provincia [A-Z]{2}, codice catastale [A-Z]\d{3}", birthplace.description),
      f"province and code are told in the birthplace's description ({birthplace.description!r})")
check(heard(birthplace, "object:property-change:accessible-description"),
      "and a description change announces them")

for name, value in (("Cognome", "Rossi"), ("Nome", "Mario"), ("Data di nascita", "15/03/1980")):
    fields[name].queryEditableText().setTextContents(value)
pump(0.3)
events.clear()
compute.queryAction().doAction(0)
code = wait_for(lambda: text_of(result))
check(re.fullmatch(r"RSSMRA80C15F205[A-Z]", code or ""), f"the result is readable ({code!r})")
check(wait_for(lambda: any(e.source == result and e.type.startswith("object:text-changed:insert")
                          and e.any_data == code for e in events)),
      "a text event on the result carries the code")
spoken = " ".join(code or "")
check(heard(compute, "object:property-change:accessible-description")
      and spoken in compute.description,
      f"the Elabora button's new description keeps it ({compute.description!r})")


def announced(text):
    """A notification that showed saying the text, in a status bar (read without the word)."""
    return wait_for(lambda: any(
        e.type.startswith("object:state-changed:showing") and e.detail1
        and e.source.getRole() == pyatspi.ROLE_NOTIFICATION and text in (e.source.name or "")
        and e.source.parent.getRole() == pyatspi.ROLE_STATUS_BAR for e in events))


check(announced("Codice fiscale: " + spoken), "a notification announces the code")
events.clear()
compute.queryAction().doAction(0)
check(announced("Codice fiscale: " + spoken), "and again on the next press, the same code")

# A refusal: a real message box, read with its title and text, closed through its button.
fields["Cognome"].queryEditableText().setTextContents("")
pump(0.2)
compute.queryAction().doAction(0)
box = wait_for(lambda: app.childCount > 1 and app.getChildAtIndex(1))
if check(bool(box), "a refusal opens a message box"):
    check(box.name == "Quendra", f"the box's title is read ({box.name!r})")
    texts = [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL]
    check("Cognome non valido." in texts, f"the box's text is read ({texts})")
    button = find(box, pyatspi.ROLE_PUSH_BUTTON)
    check(button is not None and bool(button.name), "its button has a name")
    button.queryAction().doAction(0)
    check(wait_for(lambda: app.childCount == 1), "its button closes it")

# A name in no record: the notice below the field is a notification the reader is told of, and
# the field's description says it too.
birthplace.queryEditableText().setTextContents("")
birthplace.queryComponent().grabFocus()
pump(0.3)
events.clear()
for letter in "milx":
    pyatspi.Registry.generateKeyboardEvent(ord(letter), None, pyatspi.KEY_SYM)
    pump(0.1)
notice = wait_for(lambda: next((n for n in walk(window) if n.getRole() == pyatspi.ROLE_NOTIFICATION
                                and n.name == "Comune non in elenco"), None))
if check(notice is not None, f"a miss shows a notification ({text_of(birthplace)!r})"):
    check(heard(notice, "object:state-changed:showing"), "an event tells the reader it showed")
check(birthplace.description == "Comune non in elenco",
      f"the birthplace's description says it ({birthplace.description!r})")

# Homonyms: the places offered under the field are told in its description, then the one the
# arrows are on; Return takes it.
fields["Data di nascita"].queryEditableText().setTextContents("15/03/1980")
birthplace.queryEditableText().setTextContents("")
birthplace.queryComponent().grabFocus()
pump(0.3)
for letter in "castro":
    pyatspi.Registry.generateKeyboardEvent(ord(letter), None, pyatspi.KEY_SYM)
    pump(0.1)
check(wait_for(lambda: birthplace.description.startswith("3 comuni possibili")),
      f"the places offered are told ({birthplace.description!r})")
pyatspi.Registry.generateKeyboardEvent(0xff54, None, pyatspi.KEY_SYM)  # Down
check(wait_for(lambda: birthplace.description == "CASTRO, provincia BG, codice catastale C337"),
      f"the place the arrow is on is told ({birthplace.description!r})")
pyatspi.Registry.generateKeyboardEvent(0xff0d, None, pyatspi.KEY_SYM)  # Return
check(wait_for(lambda: text_of(birthplace) == "CASTRO (BG)"),
      f"Return takes it ({text_of(birthplace)!r})")

# The agency's code for a birth in a gap: a notification with the whole notice, no box.
fields["Data di nascita"].queryEditableText().setTextContents("09/07/1931")
birthplace.queryEditableText().setTextContents("")
pump(0.3)
events.clear()
for letter in "oratino":
    pyatspi.Registry.generateKeyboardEvent(ord(letter), None, pyatspi.KEY_SYM)
    pump(0.1)
agency = wait_for(lambda: next((n for n in walk(window)
                                if n.getRole() == pyatspi.ROLE_NOTIFICATION
                                and n.name.startswith("ORATINO")
                                and state(n, pyatspi.STATE_SHOWING)), None))
if check(agency is not None, "the agency's notice shows as a notification"):
    check(agency.name.startswith("ORATINO (CB) non era un comune il 09/07/1931")
          and agency.name.endswith("usare quello."), f"it says it whole ({agency.name!r})")
check(not any(state(app.getChildAtIndex(i), pyatspi.STATE_SHOWING)
              for i in range(1, app.childCount)), "no box opens over the card")
stop(process)

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
