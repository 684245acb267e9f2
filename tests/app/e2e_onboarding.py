#!/usr/bin/env python3
"""A first start of the real mirvale under Xvfb with an empty config folder: the wizard opens,
"Choose..." opens Qt's own folder dialog, where xdotool chooses the vault, Continue leads
to the last page and Get Started completes: the settings hold the vault and the flag, the wizard
is gone, the vault's note is found through the hotkey and /search_notes, and a second start shows
no wizard."""
import ctypes
import os
import signal
import sys
import time

import e2e_support
from e2e_support import output_of, wait_for, wait_or_show

WIZARD_TITLE = "^Welcome to Mirvale$"
DIALOG_TITLE = "^Select your Obsidian vault folder$"
# Centres of the wizard's buttons and of its step circles in its 600 x 600 window.
CONTINUE = (525, 561)
CHOOSE = (506, 384)
STEP_CIRCLES = [(156 + 72 * i, 59) for i in range(5)]


class ScreenPixels:
    """Reads pixels of the display through a client of its own, to see what the wizard shows."""

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        self.xcb.xcb_connect.restype = ctypes.c_void_p
        self.xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        self.xcb.xcb_get_image.restype = ctypes.c_uint
        self.xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16,
                                           ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
        self.xcb.xcb_get_image_reply.restype = ctypes.c_void_p
        self.xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        self.xcb.xcb_get_image_data.restype = ctypes.POINTER(ctypes.c_uint8)
        self.xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        self.libc = ctypes.CDLL(None)
        self.libc.free.argtypes = [ctypes.c_void_p]
        self.connection = self.xcb.xcb_connect(display.encode(), None)

    def rgb(self, window, point):
        """The colour at a point of a window, as (red, green, blue)."""
        z_pixmap = 2
        reply = self.xcb.xcb_get_image_reply(self.connection, self.xcb.xcb_get_image(
            self.connection, z_pixmap, int(window), point[0], point[1], 1, 1, 0xFFFFFFFF), None)
        if not reply:
            return (0, 0, 0)
        data = self.xcb.xcb_get_image_data(reply)
        blue, green, red = data[0], data[1], data[2]
        self.libc.free(reply)
        return (red, green, blue)

    def is_accent(self, window, point):
        red, _, blue = self.rgb(window, point)
        return blue - red > 60

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


def visible_window(session, title):
    found = session.xdotool("search", "--onlyvisible", "--name", title).split()
    return found[0] if found else None


def click(session, window, point):
    session.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def settings_of(env):
    path = os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as conf:
        return conf.read()


def walk_the_wizard(session, screen, wizard):
    """Each click waits for the wizard to show its outcome: a click while the folder dialog is
    still modal would be lost."""
    wait_for(lambda: screen.is_accent(wizard, CONTINUE), "the wizard to be drawn")
    click(session, wizard, CONTINUE)
    wait_for(lambda: screen.is_accent(wizard, STEP_CIRCLES[1]), "page 2")
    assert not screen.is_accent(wizard, CONTINUE), "Continue is disabled without a vault"
    click(session, wizard, CHOOSE)
    wait_for(lambda: visible_window(session, DIALOG_TITLE), "the folder dialog")
    dialog = visible_window(session, DIALOG_TITLE)
    # With no window manager nobody else hands it the keyboard.
    session.xdotool("windowfocus", "--sync", dialog)
    # The dialog opens in the program's working folder, the vault: Return chooses it. Typing the
    # path instead races the name field's completer, whose pop-up takes some of the keys.
    session.xdotool("key", "Return")
    wait_for(lambda: not visible_window(session, DIALOG_TITLE), "the folder dialog to close")
    wait_for(lambda: screen.is_accent(wizard, CONTINUE), "Continue enabled by the chosen vault")
    for step in (3, 4, 5):
        click(session, wizard, CONTINUE)
        wait_for(lambda: screen.is_accent(wizard, STEP_CIRCLES[step - 1]), "page %d" % step)
    click(session, wizard, CONTINUE)


def run(session):
    session.start_display()
    env = session.env
    # A first start: nothing stored yet.
    os.remove(os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf"))
    vault = env["MIRVALE_TEST_VAULT"]
    with open(os.path.join(vault, "Lighthouse keeper.md"), "w", encoding="utf-8") as note:
        note.write("# Lighthouse keeper\n\nThe foghorn schedule for winter.\n")

    started_in = os.getcwd()
    os.chdir(vault)
    try:
        app = session.launch(env)
    finally:
        os.chdir(started_in)
    # A first start on a loaded machine can take a while.
    wait_or_show(app, lambda: visible_window(session, WIZARD_TITLE), "the wizard at a first start", 30)
    wizard = visible_window(session, WIZARD_TITLE)
    screen = ScreenPixels(env["DISPLAY"])
    try:
        walk_the_wizard(session, screen, wizard)
    finally:
        screen.close()
    wait_for(lambda: "OnboardingCompleted=true" in settings_of(env), "the flag in the settings")
    assert "ObsidianFolderPath=" + vault + "\n" in settings_of(env), settings_of(env)
    assert "TemplatesFolderPath" not in settings_of(env), settings_of(env)
    wait_for(lambda: not visible_window(session, WIZARD_TITLE), "the wizard to close")
    wait_for(lambda: "Index built successfully: 1 files" in output_of(app), "the index build of the vault")

    session.xdotool("key", "ctrl+alt+b")
    wait_for(session.window_visible, "the hotkey to show the window")
    session.xdotool("type", "--delay", "20", "/search_notes lighthouse")
    wait_or_show(app, lambda: "Search completed" in output_of(app) and ", 1 results" in output_of(app),
                 "the vault's note to be found")

    app.send_signal(signal.SIGTERM)
    assert app.wait(timeout=15) == 0

    again = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(again), "the second start")
    # The wizard would open during start-up, before the hotkey is watched.
    time.sleep(0.5)
    assert not visible_window(session, WIZARD_TITLE), "no wizard once it has been completed"
    again.send_signal(signal.SIGTERM)
    assert again.wait(timeout=15) == 0


def main():
    return e2e_support.main(run, "e2e onboarding")


if __name__ == "__main__":
    sys.exit(main())
