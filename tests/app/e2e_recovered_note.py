#!/usr/bin/env python3
"""Starts the real mirvale under Xvfb on a vault that holds the hidden temporary file of a note write
that was killed two minutes ago and one of a write begun just now: the old one becomes a visible note
named after its time, which the build indexes; the new one stays as it is."""
import os
import sys
import time

import e2e_support
from e2e_support import output_of, wait_or_show


def run(session):
    session.start_display()
    env = session.env
    vault = env["MIRVALE_TEST_VAULT"]
    old = os.path.join(vault, ".mirvale-note-00000000000000aa.tmp")
    young = os.path.join(vault, ".mirvale-note-00000000000000bb.tmp")
    for path, text in ((old, "the only copy of a note"), (young, "a note being written")):
        with open(path, "w", encoding="utf-8") as leftover:
            leftover.write(text)
    written = time.time() - 120
    os.utime(old, (written, written))
    recovered = "Recovered note - %s.md" % time.strftime("%Y-%m-%d %H%M%S", time.localtime(written))

    app = session.launch(env)
    # A first start on a loaded machine can take a while.
    wait_or_show(app, lambda: "Index built successfully: 1 files" in output_of(app), "the build of the vault", 30)
    assert "[ObsidianService] Recovered an unsaved note as" in output_of(app), output_of(app)
    assert sorted(os.listdir(vault)) == sorted([os.path.basename(young), recovered]), os.listdir(vault)
    with open(os.path.join(vault, recovered), encoding="utf-8") as note:
        assert note.read() == "the only copy of a note"

    code, _ = e2e_support.terminate(app)
    assert code == 0, "SIGTERM quits cleanly"


def main():
    return e2e_support.main(run, "e2e recovered note")


if __name__ == "__main__":
    sys.exit(main())
