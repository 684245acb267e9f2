#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb with its own settings and vault and drives it with xdotool:
the global hotkey, a new note, Escape, --toggle, a second start, a keyboard layout without the
hotkey's key and back, a refused grab and SIGTERM."""
import os
import signal
import subprocess
import sys
import time

import e2e_support
from e2e_support import XKeyboard, output_of, wait_for


def check_command_line(mirvale):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for argument, expected in (("--help", "Usage: mirvale"), ("--version", "Mirvale ")):
        result = subprocess.run([mirvale, argument], env=env, capture_output=True, text=True, timeout=20)
        assert result.returncode == 0 and expected in result.stdout, (argument, result)


def run(session):
    session.start_display()
    env = session.env
    app = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")
    wait_for(lambda: "No system tray on this desktop" in output_of(app), "the no-tray line")
    assert not session.window_visible(), "the window starts hidden"

    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window")

    note, content = session.create_note("/new_note E2E capture")
    assert note.startswith("E2E capture - ") and note.endswith(".md"), note
    assert content.startswith("# E2E capture\n") and "\n---\nCreated: " in content, content

    session.xdotool("key", "Escape")
    wait_for(lambda: not session.window_visible(), "Escape to hide the window")
    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window again")

    # A layout without the B key, then back: the hotkey is grabbed again and works.
    keyboard = XKeyboard(env["DISPLAY"])
    try:
        keyboard.bind(XKeyboard.B_KEYCODE, XKeyboard.XK_x)
        wait_for(lambda: "Failed to grab the hotkey after a keyboard mapping change" in output_of(app),
                 "the lost key to be reported")
        assert not keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT)
        keyboard.bind(XKeyboard.B_KEYCODE, XKeyboard.XK_b)
        # Probing the grab now could take the combination just before mirvale does: wait for its word.
        wait_for(lambda: "Grabbed the hotkey again after a keyboard mapping change" in output_of(app),
                 "the hotkey to be grabbed again")
        assert keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT)
    finally:
        keyboard.close()
    # A press within 0.1 s of the last one taken counts as the same press.
    time.sleep(0.2)
    session.xdotool("key", "ctrl+alt+b")
    wait_for(lambda: not session.window_visible(), "the hotkey to work after the layout came back")
    time.sleep(0.2)
    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window once more")

    toggle = subprocess.run([session.mirvale, "--toggle"], env=env, timeout=20)
    assert toggle.returncode == 0
    wait_for(lambda: not session.window_visible(), "--toggle to hide the window")

    second = subprocess.run([session.mirvale], env=env, timeout=20)
    assert second.returncode == 0, "a second start hands over and ends"
    wait_for(session.window_visible, "a second start to show the window")
    assert app.poll() is None, "the first instance runs on"

    # Another user session on the same display cannot take the combination the first holds.
    other = session.launch(session.environment(env["DISPLAY"][1:], "b"))
    wait_for(lambda: "Another program already uses this key combination" in output_of(other),
             "the refused grab to be reported")
    assert "Global key monitoring started" not in output_of(other)
    other.send_signal(signal.SIGTERM)
    assert other.wait(timeout=15) == 0

    app.send_signal(signal.SIGTERM)
    assert app.wait(timeout=15) == 0, "SIGTERM quits cleanly"


def main():
    check_command_line(os.path.abspath(sys.argv[1]))
    return e2e_support.main(run, "e2e shell")


if __name__ == "__main__":
    sys.exit(main())
