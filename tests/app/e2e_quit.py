#!/usr/bin/env python3
"""Quits the real mirvale under Xvfb with SIGTERM once its index is built: the process ends within
2 s with exit code 0, and the index database is closed on the way out (SQLite folds its
write-ahead log back into the database at the close)."""
import os
import sys

import e2e_support
from e2e_support import output_of, wait_for

QUIT_LIMIT = 2.0


def write_notes(vault, count):
    for number in range(count):
        with open(os.path.join(vault, "Note %05d.md" % number), "w", encoding="utf-8") as note:
            note.write("# Note %d\n\n#tag%d some words to index, and more words %d\n" % (number, number % 50, number))


def database_of(env):
    return os.path.join(env["XDG_DATA_HOME"], "Mirvale", "Mirvale", "TagIndex.db")


def run(session):
    session.start_display()
    env = session.env
    write_notes(env["MIRVALE_TEST_VAULT"], 300)
    app = session.launch(env)
    wait_for(lambda: "Index built successfully" in output_of(app), "the index build", timeout=30)
    code, took = e2e_support.terminate(app)
    assert code == 0, output_of(app)
    assert took < QUIT_LIMIT, "SIGTERM took %.2f s" % took
    assert os.path.exists(database_of(env))
    assert not os.path.exists(database_of(env) + "-wal"), "the index database is closed"


if __name__ == "__main__":
    sys.exit(e2e_support.main(run, "e2e quit"))
