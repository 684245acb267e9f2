#!/usr/bin/env python3
"""Runs the real mirvale under Xvfb as the desktop around it changes: a tray that appears only
after it started, a notification service on a session bus of the test's own that receives what
no window shows, --toggle and Qt's own options without a display, a stored hotkey without a
modifier, and a Wayland session where Qt runs on Xwayland."""
import os
import shutil
import subprocess
import sys
import threading
import time

import e2e_support
from e2e_support import XKeyboard, XTrayOwner, output_of, terminate, wait_for, wait_or_show


class NotificationServer:
    """The helper program that owns org.freedesktop.Notifications; its lines are read as they come."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "READY", "the notification service did not start"
        self.notifications = []
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "NOTIFY":
                self.notifications.append(fields[1:])

    def received(self, text):
        return [n for n in self.notifications if text in n[2]]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=15)


def start_bus():
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           text=True)
    return bus, bus.stdout.readline().strip()


def configure(env, lines):
    with open(os.path.join(env["HOME"], "config/Mirvale/Mirvale.conf"), "a") as conf:
        conf.write("".join(line + "\n" for line in lines))


def check_tray_and_hidden_window_outcome(session, env, server):
    # Nothing answers on this port: the check fails at once, and no check runs by itself.
    configure(env, ["UpdateFeedURL=https://127.0.0.1:9/feed.json", "AutomaticallyChecksForUpdates=false"])
    app = session.launch(env)
    wait_or_show(app, lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")
    wait_or_show(app, lambda: "No system tray on this desktop" in output_of(app), "the no-tray line")

    tray = XTrayOwner(env["DISPLAY"])
    try:
        tray.take_selection()
        wait_or_show(app, lambda: tray.docked_icon() is not None, "the icon to dock in a tray started later")
        # The icon's menu: Open, Settings, Check for Updates..., Quit.
        time.sleep(0.5)
        session.xdotool("mousemove", "8", "8", "click", "3")
        time.sleep(0.5)
        session.xdotool("key", "Down", "Down", "Down", "Return")
        wait_or_show(app, lambda: server.received("Failed to check for updates: "),
                     "the failed check to reach the desktop's notifications")
    finally:
        tray.close()
    [notification] = server.received("Failed to check for updates: ")
    assert notification[:2] == ["Mirvale", "org.mirvale.Mirvale"], notification
    assert notification[3:] == ["2", "3000"], notification  # an error: critical, for its 3 s
    assert not session.window_visible()
    return app


def check_toggle_without_display(session, env, app):
    headless = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    toggle = subprocess.run([session.mirvale, "--toggle"], env=headless, capture_output=True, text=True, timeout=30)
    assert toggle.returncode == 0, toggle
    wait_or_show(app, session.window_visible, "--toggle without a display to show the window")
    version = subprocess.run([session.mirvale, "-platform", "offscreen", "--version"], env=headless,
                             capture_output=True, text=True, timeout=30)
    assert version.returncode == 0 and version.stdout.startswith("Mirvale "), version
    unknown = subprocess.run([session.mirvale, "--togle"], env=headless, capture_output=True, text=True, timeout=30)
    assert unknown.returncode == 2 and "unknown option --togle" in unknown.stderr, unknown


def check_bare_key_hotkey(session):
    env = session.environment(session.env["DISPLAY"][1:], "bare")
    configure(env, ["GlobalHotkeyModifiers=1"])
    app = session.launch(env)
    wait_or_show(app, lambda: "Global key monitoring started" in output_of(app), "the default hotkey's grab")
    assert "The stored hotkey has no Ctrl, Alt or Super key" in output_of(app)
    keyboard = XKeyboard(env["DISPLAY"])
    try:
        assert not keyboard.is_held(XKeyboard.B_KEYCODE, 0), "a plain B is left to every program"
        assert keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT), "Ctrl+Alt+B serves instead"
    finally:
        keyboard.close()
    code, _ = terminate(app)
    assert code == 0


def check_wayland_session(session, address, server):
    env = session.environment(session.env["DISPLAY"][1:], "wayland")
    # Qt runs on xcb under Xwayland; no portal answers on this bus.
    env.update(XDG_SESSION_TYPE="wayland", DBUS_SESSION_BUS_ADDRESS=address)
    app = session.launch(env, "-platform", "xcb")
    wait_or_show(app, lambda: "offers no global shortcuts" in output_of(app), "the hotkey's help")
    wait_or_show(app, lambda: server.received("Global hotkey requires keyboard access"),
                 "the start-up warning to reach the desktop's notifications")
    assert "Global key monitoring started" not in output_of(app)
    keyboard = XKeyboard(env["DISPLAY"])
    try:
        assert not keyboard.is_held(XKeyboard.B_KEYCODE, XKeyboard.CONTROL_ALT), "no X11 grab on Wayland"
    finally:
        keyboard.close()
    code, _ = terminate(app)
    assert code == 0


def run(session):
    if not shutil.which("dbus-daemon"):
        print("dbus-daemon missing: run scripts/setup")
        sys.exit(e2e_support.SKIP)
    session.start_display()
    bus, address = start_bus()
    server = None
    try:
        env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=address)
        server = NotificationServer(sys.argv[2], env)
        app = check_tray_and_hidden_window_outcome(session, env, server)
        check_toggle_without_display(session, env, app)
        code, _ = terminate(app)
        assert code == 0
        check_bare_key_hotkey(session)
        check_wayland_session(session, address, server)
    finally:
        if server:
            server.close()
        bus.terminate()
        bus.wait(timeout=15)


if __name__ == "__main__":
    sys.exit(e2e_support.main(run, "e2e_desktop"))
