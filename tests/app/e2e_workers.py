#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb with its worker threads limited to 2 (MIRVALE_WORKER_THREADS):
a search typed during the first build of 20,000 notes gets results, and SIGTERM then ends the
program within 2 seconds."""
import os
import re
import sys

import e2e_support
from e2e_support import output_of, wait_for

NOTES = 20000
FOLDERS = 20
WORDS = ["alpha", "beta", "gamma", "delta", "omega", "river", "stone", "cloud", "ember", "quartz"]


def write_vault(vault):
    for folder in range(FOLDERS):
        os.makedirs(os.path.join(vault, "folder %02d" % folder), exist_ok=True)
    for i in range(NOTES):
        words = " ".join(WORDS[(i + k) % len(WORDS)] for k in range(40))
        path = os.path.join(vault, "folder %02d" % (i % FOLDERS), "Note %05d.md" % i)
        with open(path, "w", encoding="utf-8") as note:
            note.write("# Note %d\n\n%s #tag%d\n" % (i, words, i % 50))


def results_of_searches(app):
    return [int(count) for count in re.findall(r"Search completed: .*, (\d+) results", output_of(app))]


def run(session):
    session.start_display()
    env = dict(session.env, MIRVALE_WORKER_THREADS="2")
    write_vault(env["MIRVALE_TEST_VAULT"])
    app = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(app), "the hotkey grab", 30)
    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window")
    assert "Index built successfully" not in output_of(app), "the first build is still running"

    session.xdotool("type", "--delay", "20", "/search_notes note")
    # The search waits at most 3 s for the build, then answers from what the index holds.
    wait_for(lambda: any(count > 0 for count in results_of_searches(app)), "results of the search", 20)
    # Whether the build ends before or after that answer depends on the machine; that it ends at all,
    # with searches waiting beside it on two threads, is what starved before.
    wait_for(lambda: "Index built successfully" in output_of(app), "the build to end", 60)

    code, took = e2e_support.terminate(app, timeout=10)
    assert code == 0, "SIGTERM quits cleanly"
    assert took < 2.0, "SIGTERM took %.2f s" % took


def main():
    return e2e_support.main(run, "e2e workers")


if __name__ == "__main__":
    sys.exit(main())
