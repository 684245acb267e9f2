"""What the end-to-end tests share: an Xvfb display of their own, isolated folders and settings
for each instance, xdotool, and a client of their own on the display."""
import ctypes
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Every Qt message line begins with its level (QT_MESSAGE_PATTERN below), and the program's own
# lines name a failure in these words: such a line fails the run unless the run expected it.
TROUBLE = re.compile(r"\b(warning|error|critical|fatal)\b", re.IGNORECASE)
MESSAGE_PATTERN = ("%{if-debug}debug%{endif}%{if-info}info%{endif}%{if-warning}warning%{endif}"
                   "%{if-critical}critical%{endif}%{if-fatal}fatal%{endif}: "
                   "%{if-category}%{category}: %{endif}%{message}")


def wait_for(predicate, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class Session:
    def __init__(self, mirvale, root):
        self.mirvale = mirvale
        self.root = root
        self.xvfb = None
        self.env = None
        self.launched = []

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise AssertionError("Xvfb did not start")
        self.env = self.environment(display, "a")

    def environment(self, display, name):
        home = os.path.join(self.root, name)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "WAYLAND"))}
        env.update(DISPLAY=":" + display, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
                   ASAN_OPTIONS="detect_leaks=0", QT_MESSAGE_PATTERN=MESSAGE_PATTERN,
                   # No session bus unless a run starts its own: neither the user's bus nor one that
                   # D-Bus would launch for the display.
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(home, "run", "no-session-bus"))
        vault = os.path.join(home, "vault")
        for folder in ("config/Mirvale", "data", "cache", "run", "vault"):
            os.makedirs(os.path.join(home, folder), exist_ok=True)
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        with open(os.path.join(home, "config/Mirvale/Mirvale.conf"), "w") as conf:
            conf.write("[General]\nObsidianFolderPath=%s\nOnboardingCompleted=true\n" % vault)
        env["MIRVALE_TEST_VAULT"] = vault
        return env

    def launch(self, env, *args):
        # A log of each launch's own, so that a later launch with the same home neither empties
        # an earlier one's log nor adds its lines to it.
        log = open(os.path.join(env["HOME"], "stdout-%d.txt" % len(self.launched)), "w+")
        process = subprocess.Popen([self.mirvale, *args], env=env, stdout=log, stderr=subprocess.STDOUT)
        process.log = log
        process.expected_lines = []
        self.launched.append(process)
        return process

    def unexpected_lines(self):
        """The lines of every launched program's log that name a warning or an error that the
        run did not expect (expect_line)."""
        unexpected = []
        for process in self.launched:
            for line in output_of(process).splitlines():
                if TROUBLE.search(line) and not any(pattern.search(line) for pattern in process.expected_lines):
                    unexpected.append(line)
        return unexpected

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    def window_visible(self):
        return self.xdotool("search", "--onlyvisible", "--name", "^Mirvale$").strip() != ""

    def create_note(self, line):
        """Types a /new_note line into the shown command window and sends it; returns the name
        and text of the one note it writes into the vault."""
        self.xdotool("type", "--delay", "20", line)
        self.xdotool("key", "ctrl+Return")
        vault = self.env["MIRVALE_TEST_VAULT"]
        wait_for(lambda: any(name.endswith(".md") for name in os.listdir(vault)), "the note file")
        [note] = os.listdir(vault)
        with open(os.path.join(vault, note), encoding="utf-8") as text:
            return note, text.read()

    def close(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


class XKeyboard:
    """A client of its own on the display, through libxcb: rebinds keys as a change of keyboard
    layout does, and asks the server whether another client holds a key combination."""

    CONTROL_ALT = 0x4 | 0x8  # ControlMask | Mod1Mask
    # Xvfb's default keymap (evdev): the B key.
    B_KEYCODE = 56
    XK_b = 0x62
    XK_x = 0x78

    class _RootsIterator(ctypes.Structure):
        _fields_ = [("data", ctypes.POINTER(ctypes.c_uint32)), ("rem", ctypes.c_int), ("index", ctypes.c_int)]

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        self.xcb.xcb_connect.restype = ctypes.c_void_p
        self.xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        self.xcb.xcb_get_setup.restype = ctypes.c_void_p
        self.xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_setup_roots_iterator.restype = self._RootsIterator
        self.xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_change_keyboard_mapping.restype = ctypes.c_uint
        self.xcb.xcb_change_keyboard_mapping.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint8, ctypes.c_uint8, ctypes.POINTER(ctypes.c_uint32)]
        self.xcb.xcb_grab_key_checked.restype = ctypes.c_uint
        self.xcb.xcb_grab_key_checked.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint16, ctypes.c_uint8, ctypes.c_uint8,
            ctypes.c_uint8]
        self.xcb.xcb_ungrab_key.restype = ctypes.c_uint
        self.xcb.xcb_ungrab_key.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint16]
        self.xcb.xcb_request_check.restype = ctypes.c_void_p
        self.xcb.xcb_request_check.argtypes = [ctypes.c_void_p, ctypes.c_uint]
        self.xcb.xcb_get_input_focus.restype = ctypes.c_uint
        self.xcb.xcb_get_input_focus.argtypes = [ctypes.c_void_p]
        self.xcb.xcb_get_input_focus_reply.restype = ctypes.c_void_p
        self.xcb.xcb_get_input_focus_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        self.xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        self.libc = ctypes.CDLL(None)
        self.libc.free.argtypes = [ctypes.c_void_p]
        self.connection = self.xcb.xcb_connect(display.encode(), None)
        self.root = self.xcb.xcb_setup_roots_iterator(self.xcb.xcb_get_setup(self.connection)).data[0]

    def bind(self, keycode, keysym):
        keysyms = (ctypes.c_uint32 * 2)(keysym, keysym)
        self.xcb.xcb_change_keyboard_mapping(self.connection, 1, keycode, 2, keysyms)
        # A round trip: the server has made the change when the reply comes.
        self.libc.free(self.xcb.xcb_get_input_focus_reply(
            self.connection, self.xcb.xcb_get_input_focus(self.connection), None))

    def is_held(self, keycode, modifiers):
        error = self.xcb.xcb_request_check(
            self.connection, self.xcb.xcb_grab_key_checked(self.connection, 1, self.root, modifiers, keycode, 1, 1))
        if error:
            self.libc.free(error)
            return True
        self.xcb.xcb_ungrab_key(self.connection, keycode, self.root, modifiers)
        return False

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


class XTrayOwner:
    """The panel's tray as a client of its own on the display, through libxcb: takes the
    _NET_SYSTEM_TRAY_S0 selection, announces it to the root window, waits for a dock request
    and gives the docked icon a place on screen."""

    CLIENT_MESSAGE = 33
    REQUEST_DOCK = 0

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        x = self.xcb
        x.xcb_connect.restype = ctypes.c_void_p
        x.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        x.xcb_get_setup.restype = ctypes.c_void_p
        x.xcb_get_setup.argtypes = [ctypes.c_void_p]
        x.xcb_setup_roots_iterator.restype = XKeyboard._RootsIterator
        x.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        x.xcb_generate_id.restype = ctypes.c_uint32
        x.xcb_generate_id.argtypes = [ctypes.c_void_p]
        x.xcb_create_window.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
            ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32, ctypes.c_uint32,
            ctypes.c_void_p]
        x.xcb_intern_atom.restype = ctypes.c_uint
        x.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
        x.xcb_intern_atom_reply.restype = ctypes.POINTER(ctypes.c_uint32)
        x.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        x.xcb_set_selection_owner.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
        x.xcb_send_event.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                                     ctypes.c_char_p]
        x.xcb_map_window.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        x.xcb_reparent_window.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
                                          ctypes.c_int16]
        x.xcb_flush.argtypes = [ctypes.c_void_p]
        x.xcb_poll_for_event.restype = ctypes.POINTER(ctypes.c_uint8 * 32)
        x.xcb_poll_for_event.argtypes = [ctypes.c_void_p]
        x.xcb_disconnect.argtypes = [ctypes.c_void_p]
        self.libc = ctypes.CDLL(None)
        self.libc.free.argtypes = [ctypes.c_void_p]
        self.connection = x.xcb_connect(display.encode(), None)
        self.root = x.xcb_setup_roots_iterator(x.xcb_get_setup(self.connection)).data[0]
        self.icon = None

    def atom(self, name):
        reply = self.xcb.xcb_intern_atom_reply(
            self.connection, self.xcb.xcb_intern_atom(self.connection, 0, len(name), name.encode()), None)
        value = reply[2]
        self.libc.free(reply)
        return value

    def take_selection(self):
        """Owns the tray from now on; the owner window is 64 x 64 at the top left corner."""
        selection = self.atom("_NET_SYSTEM_TRAY_S0")
        self.opcode = self.atom("_NET_SYSTEM_TRAY_OPCODE")
        self.window = self.xcb.xcb_generate_id(self.connection)
        self.xcb.xcb_create_window(self.connection, 0, self.window, self.root, 0, 0, 64, 64, 0, 1, 0, 0, None)
        self.xcb.xcb_map_window(self.connection, self.window)
        self.xcb.xcb_set_selection_owner(self.connection, self.window, selection, 0)
        # The announcement of the manager specification, to every client that watches the root.
        event = struct.pack("=BBHII5I", self.CLIENT_MESSAGE, 32, 0, self.root, self.atom("MANAGER"), 0, selection,
                            self.window, 0, 0)
        STRUCTURE_NOTIFY = 1 << 17
        self.xcb.xcb_send_event(self.connection, 0, self.root, STRUCTURE_NOTIFY, event)
        self.xcb.xcb_flush(self.connection)

    def docked_icon(self):
        """The icon window of a dock request received so far, placed in the tray; None before."""
        while True:
            event = self.xcb.xcb_poll_for_event(self.connection)
            if not event:
                return self.icon
            data = bytes(event.contents)
            self.libc.free(event)
            kind, _, _, _, message_type, _, opcode, window = struct.unpack("=BBHIIIII", data[:24])
            if kind & 0x7f == self.CLIENT_MESSAGE and message_type == self.opcode and opcode == self.REQUEST_DOCK:
                self.icon = window
                self.xcb.xcb_reparent_window(self.connection, window, self.window, 0, 0)
                self.xcb.xcb_map_window(self.connection, window)
                self.xcb.xcb_flush(self.connection)

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


def terminate(process, timeout=15):
    """Sends SIGTERM and waits for the end: the exit code and the seconds it took."""
    asked = time.monotonic()
    process.send_signal(signal.SIGTERM)
    code = process.wait(timeout=timeout)
    return code, time.monotonic() - asked


def expect_line(process, pattern):
    """Lets the process's log hold warning or error lines that match the pattern."""
    process.expected_lines.append(re.compile(pattern))


def output_of(process):
    process.log.flush()
    process.log.seek(0)
    return process.log.read()


def wait_or_show(app, predicate, what, timeout=10.0):
    """wait_for, printing what the program wrote when the wait fails."""
    try:
        wait_for(predicate, what, timeout)
    except AssertionError:
        print(output_of(app))
        raise


def main(run, name):
    """Runs run(session) on a display of its own; returns the exit code CTest expects."""
    mirvale = os.path.abspath(sys.argv[1])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("Xvfb or xdotool missing: run scripts/setup")
        return SKIP
    root = tempfile.mkdtemp(prefix="mirvale-e2e-")
    session = Session(mirvale, root)
    try:
        run(session)
        unexpected = session.unexpected_lines()
        if unexpected:
            raise AssertionError("the program logged what no step expected:\n" + "\n".join(unexpected))
    finally:
        session.close()
        shutil.rmtree(root, ignore_errors=True)
    print(name + ": all steps passed")
    return 0
