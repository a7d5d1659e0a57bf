#!/usr/bin/env python3
"""tamberlune-mots convertir on an Access file with a database password, at a
real terminal (a pseudo-terminal of its own, its controlling one):
 - the password is asked for, and what is typed is never shown: the
   terminal's echo is off while it is read, and on again afterwards, also
   when Ctrl+C ends the tool at the question;
 - the right password converts; a wrong one is refused with exit 7 and the
   word file as it was;
 - without a terminal (the input from /dev/null) nothing is asked, and the
   refusal says where it would be.

   tool_password_terminal.py <tamberlune-mots> <Access file> <its password>
"""

import os
import shutil
import subprocess
import sys
import tempfile

from at_terminal import at_terminal

tool, access, password = sys.argv[1:4]
PROMPT = "Mot de passe de la liste Access"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def word_file(folder):
    with open(os.path.join(folder, "BD.mdb"), "rb") as f:
        return f.read()


def fresh_folder(root, name):
    """A portable copy of the tool with its own word file, and the Access
    file beside it."""
    folder = os.path.join(root, name)
    os.makedirs(folder)
    shutil.copy(tool, os.path.join(folder, "tamberlune-mots"))
    shutil.copy(access, os.path.join(folder, "liste.mdb"))
    made = subprocess.run([os.path.join(folder, "tamberlune-mots"), "restaurer"], stdin=subprocess.DEVNULL,
                          capture_output=True, cwd=root)
    if made.returncode != 0:
        fail(f"no word file to start from: {made.stderr.decode()}")
    return folder


with tempfile.TemporaryDirectory() as root:
    # The right password, typed where the echo is off.
    folder = fresh_folder(root, "juste")
    before = word_file(folder)
    _, shown, asked = at_terminal(
        ["/bin/sh", "-c", './tamberlune-mots convertir liste.mdb; echo "status $?"; stty -a'],
        password.encode() + b"\r", folder)
    if not asked:
        fail(f"no password was asked for: {shown}")
    if password in shown:
        fail(f"the password was shown: {shown}")
    if "status 0" not in shown or "ont été copiés" not in shown:
        fail(f"the right password did not convert: {shown}")
    if " -echo " in shown or " echo " not in shown:
        fail(f"the terminal's echo is not on again afterwards: {shown}")
    if word_file(folder) == before:
        fail("the word file did not change")
    print("the right password, not shown, converted the list; the echo is on again")

    # A wrong one: refused, nothing changed.
    folder = fresh_folder(root, "faux")
    before = word_file(folder)
    wrong = password + "x"
    status, shown, asked = at_terminal([os.path.join(folder, "tamberlune-mots"), "convertir", "liste.mdb"],
                                       wrong.encode() + b"\r", folder)
    if wrong in shown:
        fail(f"the password was shown: {shown}")
    if not asked or status != 7 or "n'est pas celui" not in shown:
        fail(f"a wrong password was not refused (status {status}): {shown}")
    if word_file(folder) != before or sorted(os.listdir(folder)) != ["BD.mdb", "liste.mdb", "tamberlune-mots"]:
        fail(f"a wrong password changed the folder: {sorted(os.listdir(folder))}")
    print("a wrong password was refused with exit 7, nothing changed")

    # Ctrl+C at the question ends the tool, and the echo is on again.
    folder = fresh_folder(root, "interrompu")
    before = word_file(folder)
    _, shown, asked = at_terminal(
        ["/bin/sh", "-c", "trap true INT; ./tamberlune-mots convertir liste.mdb; echo \"status $?\"; stty -a"],
        b"\x03", folder)
    if not asked or "status 130" not in shown:
        fail(f"Ctrl+C did not end the tool: {shown}")
    if " -echo " in shown or " echo " not in shown:
        fail(f"the terminal's echo is not on again after Ctrl+C: {shown}")
    if word_file(folder) != before:
        fail("Ctrl+C changed the word file")
    print("Ctrl+C at the question ended the tool, the echo on again, nothing changed")

    # No terminal: nothing asked, the refusal says where it would be.
    folder = fresh_folder(root, "sans-terminal")
    before = word_file(folder)
    run = subprocess.run([os.path.join(folder, "tamberlune-mots"), "convertir", "liste.mdb"],
                         stdin=subprocess.DEVNULL, capture_output=True, cwd=folder, start_new_session=True,
                         timeout=60)
    said = run.stderr.decode()
    if run.returncode != 7 or "lancé dans un terminal" not in said:
        fail(f"without a terminal (status {run.returncode}): {said}")
    if PROMPT in said + run.stdout.decode() or word_file(folder) != before:
        fail(f"without a terminal, a password was asked for or the list changed: {said}")
    print("without a terminal, nothing was asked and the list stayed as it was")

print("PASS")
