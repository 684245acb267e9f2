#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb and records a new global hotkey on the settings window's
hotkey screen with xdotool: Ctrl+Alt+J is recorded and saved, then toggles the command window
while Ctrl+Alt+B no longer does, the settings file holds the new key, and the status row stays
green. A second run, while another X client holds Ctrl+Alt+J, shows the hotkey as not active
(violet) until the other client lets go and Try Again is pressed."""
import ctypes
import os
import signal
import subprocess
import sys
import time

import e2e_support
from e2e_support import XKeyboard, output_of, wait_for

# Points of the hotkey screen, from the settings window's top-left corner: the trailing end
# of the recorder row, where "Record Shortcut" and then "Save" sit; the trailing end of the
# status row, where "Try Again" sits while the hotkey is not active; and the status dot.
RECORDER_BUTTONS = (828, 114)
TRY_AGAIN = (828, 208)
# The dot sits higher while the row holds no button.
STATUS_DOT = (303, 188, 15, 26)
GREEN = (52, 199, 89)
VIOLET = (139, 108, 238)

# Xvfb's default keymap (evdev).
J_KEYCODE = 44
# Ctrl+Alt with every Caps Lock and Num Lock variant, as a grabbing client takes them.
LOCK_VARIANTS = (0, 0x2, 0x10, 0x12)


def settings_window(session):
    windows = session.xdotool("search", "--onlyvisible", "--name", "^Settings$").split()
    return windows[0] if len(windows) == 1 else None


def click(session, window, point):
    session.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def stored_settings(env):
    with open(os.path.join(env["XDG_CONFIG_HOME"], "Mirvale", "Mirvale.conf"), encoding="utf-8") as conf:
        return conf.read()


def press_hotkey(session, keys):
    # Two presses closer than 0.1 s count as one.
    time.sleep(0.2)
    session.xdotool("key", keys)


def record(session, window, app, keys, saved_line, while_recording):
    """Record Shortcut, the keys, Save; retried while a busy machine is still drawing the screen."""
    for attempt in range(3):
        session.xdotool("windowfocus", "--sync", window)
        click(session, window, RECORDER_BUTTONS)
        try:
            while_recording()
            session.xdotool("key", keys)
            time.sleep(0.2)
            click(session, window, RECORDER_BUTTONS)
            wait_for(lambda: saved_line in output_of(app), "the recorded " + keys + " to be saved", timeout=5)
            return
        except AssertionError:
            if attempt == 2:
                raise


class HeldCombination:
    """Another X client that holds Ctrl+Alt and a key, as a program with the same shortcut does."""

    def __init__(self, keyboard, keycode):
        self.keyboard = keyboard
        self.keycode = keycode
        xcb = keyboard.xcb
        for locks in LOCK_VARIANTS:
            error = xcb.xcb_request_check(keyboard.connection, xcb.xcb_grab_key_checked(
                keyboard.connection, 1, keyboard.root, XKeyboard.CONTROL_ALT | locks, keycode, 1, 1))
            assert not error, "the other client could not take the combination"

    def release(self):
        for locks in LOCK_VARIANTS:
            self.keyboard.xcb.xcb_ungrab_key(
                self.keyboard.connection, self.keycode, self.keyboard.root, XKeyboard.CONTROL_ALT | locks)
        # A round trip: the server has let go when the reply comes.
        self.keyboard.libc.free(self.keyboard.xcb.xcb_get_input_focus_reply(
            self.keyboard.connection, self.keyboard.xcb.xcb_get_input_focus(self.keyboard.connection), None))


def shows_colour(keyboard, window, area, colour, tolerance=12):
    """Whether a pixel of the window's area (x, y, width, height) is of the colour."""
    xcb = keyboard.xcb
    xcb.xcb_get_image.restype = ctypes.c_uint
    xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
                                  ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
    xcb.xcb_get_image_reply.restype = ctypes.c_void_p
    xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
    xcb.xcb_get_image_data.restype = ctypes.POINTER(ctypes.c_uint8)
    xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_image_data_length.restype = ctypes.c_int
    xcb.xcb_get_image_data_length.argtypes = [ctypes.c_void_p]
    x, y, width, height = area
    z_pixmap = 2
    reply = xcb.xcb_get_image_reply(keyboard.connection, xcb.xcb_get_image(
        keyboard.connection, z_pixmap, int(window), x, y, width, height, 0xFFFFFFFF), None)
    if not reply:
        return False
    try:
        data = xcb.xcb_get_image_data(reply)
        length = xcb.xcb_get_image_data_length(reply)
        # 24-bit depth on 32 bits a pixel: blue, green, red, unused.
        for offset in range(0, length - 3, 4):
            pixel = (data[offset + 2], data[offset + 1], data[offset])
            if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)):
                return True
        return False
    finally:
        keyboard.libc.free(reply)


def run(session):
    session.start_display()
    env = session.env
    keyboard = XKeyboard(env["DISPLAY"])
    try:
        first_run(session, env, keyboard)
        second_run(session, env, keyboard)
    finally:
        keyboard.close()


def first_run(session, env, keyboard):
    app = session.launch(env)
    wait_for(lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")
    opened = subprocess.run([session.mirvale, "--settings"], env=env, timeout=20)
    assert opened.returncode == 0
    wait_for(lambda: settings_window(session), "the settings window on its hotkey screen")
    window = settings_window(session)
    wait_for(lambda: shows_colour(keyboard, window, STATUS_DOT, GREEN), "the green dot of an active hotkey")

    # While a recording runs, the current hotkey is let go, so that its keys could be recorded.
    record(session, window, app, "ctrl+alt+j", "Saved shortcut: keyCode=38, modifiers=1572864",
           lambda: wait_for(lambda: not keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT),
                            "the hotkey to be let go during the recording", timeout=3))
    assert "Posted GlobalHotkeyChanged notification" in output_of(app)
    settings = stored_settings(env)
    assert "GlobalHotkeyCode=38\n" in settings and "GlobalHotkeyModifiers=1572864\n" in settings, settings
    assert keyboard.is_held(J_KEYCODE, XKeyboard.CONTROL_ALT), "Mirvale holds the new combination"
    assert not keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT), "and let the old one go"
    assert shows_colour(keyboard, window, STATUS_DOT, GREEN), "the status stays active"

    press_hotkey(session, "ctrl+alt+j")
    wait_for(session.window_visible, "the new hotkey to show the command window")
    # Had the old hotkey hidden the window, the new one would show it again.
    press_hotkey(session, "ctrl+alt+b")
    press_hotkey(session, "ctrl+alt+j")
    wait_for(lambda: not session.window_visible(), "the new hotkey alone to hide the command window")

    app.send_signal(signal.SIGTERM)
    assert app.wait(timeout=15) == 0, "SIGTERM quits cleanly"


def second_run(session, env, keyboard):
    other = HeldCombination(keyboard, J_KEYCODE)
    app = session.launch(env, "--settings")
    wait_for(lambda: "Loaded settings - keyCode: 38, modifiers: 1572864" in output_of(app), "the saved hotkey")
    wait_for(lambda: settings_window(session), "the settings window on its hotkey screen")
    window = settings_window(session)
    wait_for(lambda: shows_colour(keyboard, window, STATUS_DOT, VIOLET), "the violet dot of a hotkey not active")
    assert "Global key monitoring started" not in output_of(app)

    other.release()
    click(session, window, TRY_AGAIN)
    wait_for(lambda: "Keyboard access has been granted!" in output_of(app), "the freed combination to be taken")
    wait_for(lambda: shows_colour(keyboard, window, STATUS_DOT, GREEN), "the dot to turn green without a restart")
    press_hotkey(session, "ctrl+alt+j")
    wait_for(session.window_visible, "the hotkey taken late to show the command window")

    app.send_signal(signal.SIGTERM)
    assert app.wait(timeout=15) == 0


def main():
    return e2e_support.main(run, "e2e hotkey settings")


if __name__ == "__main__":
    sys.exit(main())
