#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb: a template "Standup" added on the /new_note screen of the
settings window is stored, and after the window is closed the command window's /new_note
writes a note with that template's text."""
import ctypes
import os
import subprocess
import sys
import time

import e2e_support
from e2e_support import output_of, wait_for

# Where things sit, from the top-left corner of the 900 x 600 settings window with the three
# built-in templates, and of the 500 x 600 sheet (the tests' pinned fonts).
NEW_NOTE_ROW = (124, 251)
ADD_TEMPLATE_PLUS = (866, 142)
SHEET_NAME_FIELD = (250, 96)
SHEET_CONTENT = (250, 260)
SHEET_ADD_BUTTON = (368, 561)


def windows_named(session, name):
    return session.xdotool("search", "--onlyvisible", "--name", "^%s$" % name).split()


def click(session, window, point):
    session.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def stored_settings(env):
    with open(os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf"), encoding="utf-8") as conf:
        return conf.read()


class WindowCloser:
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW);
    this display has no window manager."""

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        self.libc = ctypes.CDLL(None)
        self.libc.free.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_connect.restype = ctypes.c_void_p
        self.xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        self.xcb.xcb_intern_atom.restype = ctypes.c_uint
        self.xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
        self.xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(ctypes.c_uint32)
        self.xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        self.xcb.xcb_send_event.restype = ctypes.c_uint
        self.xcb.xcb_send_event.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_char_p]
        self.xcb.xcb_flush.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        self.connection = self.xcb.xcb_connect(display.encode(), None)

    def atom(self, name):
        reply = self.xcb.xcb_intern_atom_reply(
            self.connection, self.xcb.xcb_intern_atom(self.connection, 0, len(name), name.encode()), None)
        # response type, pad, sequence (one word), length (one word), then the atom.
        value = reply[2]
        self.libc.free(reply)
        return value

    def close(self, window):
        event = (ctypes.c_uint32 * 8)()
        event[0] = 33 | (32 << 8)  # XCB_CLIENT_MESSAGE, format 32, sequence 0
        event[1] = int(window)
        event[2] = self.atom("WM_PROTOCOLS")
        event[3] = self.atom("WM_DELETE_WINDOW")
        self.xcb.xcb_send_event(self.connection, 0, int(window), 0, ctypes.cast(event, ctypes.c_char_p))
        self.xcb.xcb_flush(self.connection)

    def disconnect(self):
        self.xcb.xcb_disconnect(self.connection)


def add_standup_template(session, env):
    opened = subprocess.run([session.mirvale, "--settings"], env=env, timeout=20)
    assert opened.returncode == 0
    wait_for(lambda: len(windows_named(session, "Settings")) == 1, "the settings window")
    [settings] = windows_named(session, "Settings")
    click(session, settings, NEW_NOTE_ROW)
    # Showing the screen stores the built-in templates with the first one as the last used.
    wait_for(lambda: "ObsidianTemplates=" in stored_settings(env), "the templates screen to store its list")

    click(session, settings, ADD_TEMPLATE_PLUS)
    wait_for(lambda: len(windows_named(session, "Add New Template")) == 1, "the add-template sheet")
    [sheet] = windows_named(session, "Add New Template")
    time.sleep(0.3)
    click(session, sheet, SHEET_NAME_FIELD)
    session.xdotool("type", "--delay", "20", "Standup")
    click(session, sheet, SHEET_CONTENT)
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "20", "## {{title}}")
    session.xdotool("key", "Return")
    session.xdotool("type", "--delay", "20", "{{content}}")
    click(session, sheet, SHEET_ADD_BUTTON)
    wait_for(lambda: not windows_named(session, "Add New Template"), "the sheet to close")
    wait_for(lambda: "Standup" in stored_settings(env), "the new template to be stored")
    return settings


def run(session):
    session.start_display()
    env = session.env
    app = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")

    settings = add_standup_template(session, env)
    closer = WindowCloser(env["DISPLAY"])
    try:
        # Asked again while the window is still there: a request that comes while the sheet is
        # still closing can be ignored, as a click on the close button would be then.
        for attempt in range(10):
            closer.close(settings)
            try:
                wait_for(lambda: not windows_named(session, "Settings"), "the settings window to close", timeout=1)
                break
            except AssertionError:
                if attempt == 9:
                    raise
    finally:
        closer.disconnect()

    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the command window")
    # A bare /new_note takes the last used template, the one just added.
    note, content = session.create_note("/new_note Standup check")
    assert note.startswith("Standup check - ") and note.endswith(".md"), note
    # The template's own heading line, not the default template's.
    assert content.startswith("## Standup check\n") and "Created:" not in content, repr(content)


def main():
    return e2e_support.main(run, "e2e templates")


if __name__ == "__main__":
    sys.exit(main())
