#!/usr/bin/python3
"""The real program as a screen reader sees it, through the accessibility
bus (AT-SPI): the names and roles of the controls, and the events that
announce the end of a batch and each status text of the word management
window. Run in a display and a session bus of their own:

    in_xvfb.sh --accessibility accessibility.py <tamberlune> <make_starter_db> <word list>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

NBSP = "\u00a0"
NNBSP = "\u202f"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets the events of the bus through for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def find(root, wanted, depth=0):
    """The first object under root (itself included) for which wanted is true."""
    try:
        if wanted(root):
            return root
        if depth > 20:
            return None
        for child in root:
            if child is None:
                continue
            found = find(child, wanted, depth + 1)
            if found is not None:
                return found
    except Exception:  # an object gone meanwhile
        return None
    return None


def wait_for(what, get, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = get()
        if found is not None:
            return found
        pump(0.1)
    fail(what + " did not come")


def window_named(application, title):
    return find(application, lambda o: o.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG) and o.name == title)


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except Exception:
            pass
    return None


def showing_entry(application, name):
    def wanted(o):
        return (o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == name
                and o.getState().contains(pyatspi.STATE_SHOWING))
    return find(application, wanted)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def role_named(accessible, role, name):
    return find(accessible, lambda o: o.getRole() == role and o.name == name)


class Heard:
    """The name changes the bus forwards: (role of the source, new name)."""

    def __init__(self):
        self.names = []
        pyatspi.Registry.registerEventListener(self.heard, "object:property-change:accessible-name")

    def heard(self, event):
        try:
            self.names.append((event.source.getRole(), event.source.name))
        except Exception:
            pass

    def expect(self, role, name, what):
        end = time.monotonic() + 15
        while time.monotonic() < end:
            if (role, name) in self.names:
                return
            pump(0.1)
        fail("%s: no announcement %r; heard %r" % (what, name, self.names))

    def expect_once(self, role, name, what):
        """Announced, and once only."""
        self.expect(role, name, what)
        pump(0.5)
        if self.names.count((role, name)) != 1:
            fail("%s: %r announced %d times" % (what, name, self.names.count((role, name))))


class Focused:
    """What the focus events the bus forwards say: (role, name), as the
    event brings them."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.heard, "focus:")

    def heard(self, event):
        try:
            self.seen.append((event.source.getRole(), event.source.name))
        except Exception:  # an object gone meanwhile
            pass


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def focus(title):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    if not ids:
        fail("no window " + title)
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=False)
    time.sleep(0.3)


def start(program, folder):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([os.path.join(folder, "tamberlune")], cwd=folder, env=environment)
    application = wait_for("the program on the accessibility bus", lambda: application_of(process.pid))
    window = wait_for("the main window", lambda: window_named(application, "Tamberlune generator"))
    return process, application, window


def main():
    program, make_db, words = sys.argv[1:4]
    work = tempfile.mkdtemp()
    processes = []
    try:
        heard = Heard()
        full = os.path.join(work, "liste")
        os.makedirs(full)
        shutil.copy(program, os.path.join(full, "tamberlune"))
        subprocess.run([make_db, words, os.path.join(full, "BD.mdb")], check=True, stdout=subprocess.DEVNULL)

        process, application, window = start(program, full)
        processes.append(process)

        # The main window's controls.
        if role_named(window, pyatspi.ROLE_PUSH_BUTTON, "Générer") is None:
            fail("no button Générer")
        count = find(window, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name == "Nombre de phrases à générer :")
        if count is None:
            fail("no text Nombre de phrases à générer :")
        line = find(window, lambda o: o.getRole() == pyatspi.ROLE_SEPARATOR)
        if line is None:
            fail("the line is no separator")
        if find(window, lambda o: o.name == "Ligne de séparation") is not None:
            fail("the line still has a name of its own")
        sentences = role_named(window, pyatspi.ROLE_TEXT, "Phrases")
        if sentences is None:
            fail("no text Phrases")
        print("main window: button, count, separator and sentences as a screen reader sees them")

        # The end of a batch is announced.
        pump(0.5)
        focus("Tamberlune generator")
        keys("Return")
        heard.expect(pyatspi.ROLE_STATUS_BAR, "2" + NBSP + "phrases générées.", "a batch of 2")
        if len(text_of(sentences).split("\n")) != 2:
            fail("the sentences are not 2 lines: %r" % text_of(sentences))
        print("a batch of 2 is announced")

        # The word management window, from its menu entry once the menu is
        # up (a key sent before would go to the main window).
        keys("alt+o")
        wait_for("the menu Outils", lambda: showing_entry(application, "Géstion des mots utilisés"))
        keys("Return")
        management = wait_for("the management window",
                              lambda: window_named(application, "Gestion des mots de la base de données"))
        group = find(management, lambda o: o.name == "Type du mot")
        if group is None:
            fail("no group Type du mot")
        if group.getRole() not in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING):
            fail("Type du mot is a %s" % group.getRoleName())
        options = [child.name for child in group if child.getRole() == pyatspi.ROLE_RADIO_BUTTON]
        if options != ["Nom", "Adjectif", "Verbe"]:
            fail("the group holds %r" % options)
        empty = role_named(management, pyatspi.ROLE_PUSH_BUTTON, "Vider la base de données")
        if empty is None or empty.description != (
                "Supprime tous les mots de la liste, après deux confirmations" + NNBSP
                + "; cela ne peut pas être annulé."):
            fail("Vider says: %r" % (empty.description if empty else None))
        if role_named(management, pyatspi.ROLE_STATUS_BAR, "Barre d'état") is None:
            fail("no status bar Barre d'état")
        print("management window: the group Type du mot, Vider's description, the status bar")

        focus("Gestion des mots de la base de données")
        keys("Z", "e", "b", "r", "e", "Return")
        heard.expect_once(pyatspi.ROLE_STATUS_BAR, "\"Zebre\" a été ajouté", "an added word")
        keys("z", "e", "b", "r", "e", "Return")
        heard.expect_once(pyatspi.ROLE_STATUS_BAR, "\"Zebre\" déjà présent", "a word already there")
        print("each status text is announced once")
        process.terminate()
        process.wait(10)

        # An empty list: lines of spaces, no box, and the announcement says
        # that no sentence is complete.
        bare = os.path.join(work, "vide")
        os.makedirs(bare)
        shutil.copy(program, os.path.join(bare, "tamberlune"))
        nothing = os.path.join(work, "rien.txt")
        open(nothing, "w").close()
        subprocess.run([make_db, nothing, os.path.join(bare, "BD.mdb")], check=True, stdout=subprocess.DEVNULL)
        process, application, window = start(program, bare)
        processes.append(process)
        sentences = role_named(window, pyatspi.ROLE_TEXT, "Phrases")
        pump(0.5)
        focus("Tamberlune generator")
        keys("Return")
        heard.expect(pyatspi.ROLE_STATUS_BAR,
                     "2" + NBSP + "phrases générées, aucune complète" + NBSP + ": la liste n'a pas assez de mots.",
                     "a batch from an empty list")
        if text_of(sentences) != "    \n    ":
            fail("the sentences of an empty list: %r" % text_of(sentences))
        if find(application, lambda o: o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)) is not None:
            fail("a box came with the empty list")
        print("a batch from an empty list: lines of spaces, no box, and the announcement")
        process.terminate()
        process.wait(10)

        # A long batch: its progress window, which takes no focus, is told
        # as the place of the focus, named after what runs (the count so far
        # is its value, which tst_frmmain reads). Esc then stops the batch.
        focused = Focused()
        long_list = os.path.join(work, "longue")
        os.makedirs(long_list)
        shutil.copy(program, os.path.join(long_list, "tamberlune"))
        # 300,000 words of each type: the window then lasts long enough for
        # the bus to ask it what it is.
        many = os.path.join(work, "beaucoup.txt")
        with open(many, "w") as out:
            for word_type in (1, 2, 3):
                for i in range(300000):
                    out.write("%d\tmot%d_%d\n" % (word_type, word_type, i))
        subprocess.run([make_db, many, os.path.join(long_list, "BD.mdb")], check=True, stdout=subprocess.DEVNULL)
        process, application, window = start(program, long_list)
        processes.append(process)
        pump(0.5)
        focus("Tamberlune generator")
        keys("ctrl+a", "3", "2", "7", "6", "6", "Return")
        end = time.monotonic() + 15
        told = None
        while time.monotonic() < end and told is None:
            told = next((seen for seen in focused.seen if seen[0] == pyatspi.ROLE_PROGRESS_BAR), None)
            pump(0.05)
        if told is None:
            fail("the progress window was not told; focus went to %r" % focused.seen)
        if told[1] != "Génération des phrases…":
            fail("the progress window was told as %r" % (told,))
        keys("Escape")
        print("a long batch: its progress window told as the place of the focus")
        print("PASS")
    finally:
        for process in processes:
            if process.poll() is None:
                process.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
