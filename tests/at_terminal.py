#!/usr/bin/env python3
"""A command run in a terminal of its own (a pseudo-terminal, its controlling
one; for a Windows program under Wine, a console), which answers its
password question: once the terminal shows "Mot de passe", the keys given
are typed. For the checks of tamberlune-mots' password, on Linux
(tool_password_terminal.py) and under Wine (windows/access_wine.sh).

As a command: at_terminal.py LINE COMMAND [ARGUMENTS...] types LINE and
Enter, writes what the terminal showed, and ends with the command's status
(124 when it asked for no password or did not end).
"""

import os
import pty
import select
import sys
import time

QUESTION = "Mot de passe".encode()


def at_terminal(argv, keys, cwd=None, seconds=120):
    """Runs argv in a terminal and types `keys` (bytes) once the question
    shows. Returns (exit status, what the terminal showed, asked)."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            if cwd:
                os.chdir(cwd)
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    shown = b""
    asked = False
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        if not asked and QUESTION in shown:
            # A console sets its input mode once the question is written.
            time.sleep(1)
            os.write(master, keys)
            asked = True
    else:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return os.waitstatus_to_exitcode(status), shown.decode(errors="replace"), asked


if __name__ == "__main__":
    status, shown, asked = at_terminal(sys.argv[2:], sys.argv[1].encode() + b"\r")
    sys.stdout.write(shown)
    sys.exit(status if asked else 124)
