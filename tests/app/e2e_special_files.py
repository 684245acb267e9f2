#!/usr/bin/env python3
"""Starts the real mirvale under Xvfb on a vault that holds, beside an ordinary note, a FIFO and a
link to /dev/zero named like notes: the build ends, the ordinary note is found by its text, and
SIGTERM ends the program within 2 seconds."""
import os
import sys

import e2e_support
from e2e_support import output_of, wait_for, wait_or_show


def run(session):
    session.start_display()
    env = session.env
    vault = env["MIRVALE_TEST_VAULT"]
    with open(os.path.join(vault, "ordinary note.md"), "w", encoding="utf-8") as note:
        note.write("Some findable words in an ordinary note.\n")
    os.mkfifo(os.path.join(vault, "pipe.md"))
    os.symlink("/dev/zero", os.path.join(vault, "zeros.md"))

    app = session.launch(env)
    # A first start on a loaded machine can take a while.
    wait_or_show(app, lambda: "Index built successfully: 1 files" in output_of(app), "the build of the vault", 30)
    wait_or_show(app, lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")

    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window")
    session.xdotool("type", "--delay", "20", "/search_notes findable words")
    wait_or_show(app, lambda: "Search completed" in output_of(app) and ", 1 results" in output_of(app),
                 "the ordinary note to be found")

    code, took = e2e_support.terminate(app)
    assert code == 0, "SIGTERM quits cleanly"
    assert took < 2.0, "SIGTERM took %.2f s" % took


def main():
    return e2e_support.main(run, "e2e special files")


if __name__ == "__main__":
    sys.exit(main())
