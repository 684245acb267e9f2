#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb and opens its settings window from the command line, as a
desktop without a tray does: `mirvale --settings` opens one window titled "Settings"; on the
vault screen a typed folder is stored in the settings file and built once the typing ends; with
no Mirvale running, `mirvale --settings` starts it with the window open."""
import os
import signal
import subprocess
import sys
import time

import e2e_support
from e2e_support import output_of, wait_for

# Where the rows and the field of the settings window sit, from its top-left corner.
VAULT_ROW = (120, 97)
VAULT_FIELD = (520, 110)


def settings_windows(session):
    return session.xdotool("search", "--onlyvisible", "--name", "^Settings$").split()


def click(session, window, point):
    session.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def stored_settings(env):
    with open(os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf"), encoding="utf-8") as conf:
        return conf.read()


def last_build(app):
    builds = [line for line in output_of(app).splitlines() if "Index built successfully" in line]
    return builds[-1].split("TagIndex: ")[-1].split(" in ")[0] if builds else None


def run(session):
    session.start_display()
    env = session.env
    app = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(app), "the application to start")
    wait_for(lambda: "Index built successfully: 0 files" in output_of(app), "the start-up build of the empty vault",
             timeout=30)

    other_vault = os.path.join(env["HOME"], "notes")
    os.makedirs(other_vault)
    for name in ("One", "Two", "Three"):
        with open(os.path.join(other_vault, name + ".md"), "w", encoding="utf-8") as note:
            note.write("# %s\n\nA note #e2e\n" % name)

    opened = subprocess.run([session.mirvale, "--settings"], env=env, timeout=20)
    assert opened.returncode == 0, "--settings hands over to the running instance and ends"
    wait_for(lambda: len(settings_windows(session)) == 1, "the settings window")
    [window] = settings_windows(session)
    assert not session.window_visible(), "--settings leaves the command window alone"

    # A busy machine may still be building the screen when the field is clicked: then the
    # whole entry is typed again (it replaces the field's text).
    for attempt in range(3):
        click(session, window, VAULT_ROW)
        time.sleep(0.5 * (attempt + 1))
        click(session, window, VAULT_FIELD)
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", "--delay", "10", other_vault)
        try:
            wait_for(lambda: "ObsidianFolderPath=%s\n" % other_vault in stored_settings(env),
                     "the typed folder to be stored", timeout=10)
            break
        except AssertionError:
            if attempt == 2:
                raise
    # The last build is the typed folder's. (A prefix on the way is built only if the typing
    # itself pauses for the settling time, which a loaded machine can do; the widget test
    # covers the rule.)
    wait_for(lambda: last_build(app) == "Index built successfully: 3 files", "the typed folder to be built",
             timeout=30)

    again = subprocess.run([session.mirvale, "--settings"], env=env, timeout=20)
    assert again.returncode == 0
    time.sleep(0.5)
    assert settings_windows(session) == [window], "a second --settings brings the same window forward"

    app.send_signal(signal.SIGTERM)
    assert app.wait(timeout=15) == 0, "SIGTERM quits cleanly"
    wait_for(lambda: not settings_windows(session), "the settings window to go with the application")

    # With no Mirvale running, --settings starts it with the window open.
    first = session.launch(env, "--settings")
    try:
        wait_for(lambda: len(settings_windows(session)) == 1, "a first start with --settings to open the window",
                 timeout=20)
    except AssertionError:
        print("mirvale --settings wrote:\n" + output_of(first))
        raise
    assert "ObsidianFolderPath=%s\n" % other_vault in stored_settings(env)
    first.send_signal(signal.SIGTERM)
    assert first.wait(timeout=15) == 0


def main():
    return e2e_support.main(run, "e2e settings")


if __name__ == "__main__":
    sys.exit(main())
