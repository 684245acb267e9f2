#!/usr/bin/env python3
"""Builds the index of a vault with the real mirvale under Xvfb, its data folder on a tmpfs, then
remounts that tmpfs read-only and starts the program again: the store is searched as it stands, and a
full-text search finds every note. Needs root (to mount); skipped otherwise."""
import os
import subprocess
import sys
import tempfile

import e2e_support
from e2e_support import output_of, wait_for, wait_or_show

NOTES = 20


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True).returncode == 0


def can_mount():
    if os.geteuid() != 0:
        return False
    probe = tempfile.mkdtemp(prefix="mirvale-mount-")
    try:
        if not mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", probe):
            return False
        subprocess.run(["umount", probe])
        return True
    finally:
        os.rmdir(probe)


def run(session):
    session.start_display()
    env = session.env
    vault = env["MIRVALE_TEST_VAULT"]
    data = env["XDG_DATA_HOME"]
    for i in range(NOTES):
        with open(os.path.join(vault, "note %d.md" % i), "w", encoding="utf-8") as note:
            note.write("Note %d holds the shared words.\n" % i)
    assert mount("-t", "tmpfs", "-o", "size=16m", "tmpfs", data), "mounting a tmpfs on the data folder"
    try:
        first = session.launch(env)
        built = "Index built successfully: %d files" % NOTES
        wait_or_show(first, lambda: built in output_of(first), "the first build", 30)
        code, _ = e2e_support.terminate(first)
        assert code == 0, "SIGTERM quits cleanly"
        assert mount("-o", "remount,ro", data), "remounting the data folder read-only"

        app = session.launch(env)
        e2e_support.expect_line(app, r"Index database cannot be written, searching it as it is")
        wait_or_show(app, lambda: built in output_of(app), "the build over the read-only store", 30)
        wait_or_show(app, lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")
        assert "searching it as it is: Read-only file system" in output_of(app), output_of(app)
        assert "could not be written" not in output_of(app), output_of(app)

        session.xdotool("key", "ctrl+alt+b")
        wait_for(session.window_visible, "the hotkey to show the window")
        session.xdotool("type", "--delay", "20", "/search_notes shared words")
        wait_or_show(app, lambda: ", %d results" % NOTES in output_of(app), "every note found by its words")
        code, _ = e2e_support.terminate(app)
        assert code == 0, "SIGTERM quits cleanly"
    finally:
        subprocess.run(["umount", "-l", data])


def main():
    if not can_mount():
        print("e2e read-only store: mounting a tmpfs needs root, skipped")
        return e2e_support.SKIP
    return e2e_support.main(run, "e2e read-only store")


if __name__ == "__main__":
    sys.exit(main())
