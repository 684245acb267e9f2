#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb with its index built over one vault, then replaces the vault on
the settings screen the way a user does with a path on the clipboard: select all, Backspace (the
empty path is stored), paste the other folder. The other folder is built, and /search_notes answers
from it alone."""
import os
import sys
import time

import e2e_support
from e2e_support import output_of, wait_for, wait_or_show

# Where the vault row and field of the settings window sit, from its top-left corner.
VAULT_ROW = (120, 97)
VAULT_FIELD = (520, 110)


def write_notes(folder, count):
    os.makedirs(folder, exist_ok=True)
    for number in range(count):
        with open(os.path.join(folder, "Canvas %d.md" % number), "w", encoding="utf-8") as note:
            note.write("# Canvas %d\n\nA sketch\n" % number)


def stored_settings(env):
    with open(os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf"), encoding="utf-8") as conf:
        return conf.read()


def last_search(app):
    searches = [line for line in output_of(app).splitlines() if "Search completed" in line]
    return searches[-1] if searches else ""


def show_command_window(session):
    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the command window")


def run(session):
    session.start_display()
    env = session.env
    write_notes(env["MIRVALE_TEST_VAULT"], 50)
    other_vault = os.path.join(env["HOME"], "other")
    write_notes(other_vault, 15)
    app = session.launch(env)
    wait_or_show(app, lambda: "Index built successfully: 50 files" in output_of(app), "the first vault's build", 30)

    # The other folder's path onto the clipboard, copied from the command window's editor.
    show_command_window(session)
    session.xdotool("type", "--delay", "10", other_vault)
    session.xdotool("key", "ctrl+a", "ctrl+c", "BackSpace", "Escape")
    wait_for(lambda: not session.window_visible(), "the command window to hide")

    assert os.spawnve(os.P_WAIT, session.mirvale, [session.mirvale, "--settings"], env) == 0
    wait_for(lambda: session.xdotool("search", "--onlyvisible", "--name", "^Settings$").split(), "the settings window")
    [window] = session.xdotool("search", "--onlyvisible", "--name", "^Settings$").split()
    # A busy machine may still be building the screen when the field is clicked: then it is done again.
    for attempt in range(3):
        session.xdotool("mousemove", "--window", window, *map(str, VAULT_ROW), "click", "1")
        time.sleep(0.5 * (attempt + 1))
        session.xdotool("mousemove", "--window", window, *map(str, VAULT_FIELD), "click", "1")
        session.xdotool("key", "ctrl+a", "BackSpace", "ctrl+v")
        try:
            wait_for(lambda: "ObsidianFolderPath=%s\n" % other_vault in stored_settings(env),
                     "the pasted folder to be stored", timeout=10)
            break
        except AssertionError:
            if attempt == 2:
                print(stored_settings(env))
                raise
    wait_or_show(app, lambda: "Index built successfully: 15 files" in output_of(app), "the pasted folder's build", 30)

    show_command_window(session)
    session.xdotool("type", "--delay", "20", "/search_notes canvas")
    wait_or_show(app, lambda: last_search(app).endswith(", 15 results"), "the search to answer from the new vault", 20)

    code, _ = e2e_support.terminate(app)
    assert code == 0, "SIGTERM quits cleanly"


def main():
    return e2e_support.main(run, "e2e vault follow")


if __name__ == "__main__":
    sys.exit(main())
