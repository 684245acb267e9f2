#!/usr/bin/env python3
"""The floating window on a bare X server (no window manager, no compositor) over a window of the
test's own: a click beside the card reaches that window, the window is cut to the card while no
compositing manager runs and keeps only its input shape once one does, and a drag on the card's
background moves the window, which the next show centres again."""
import ctypes

import e2e_support
from e2e_support import output_of, wait_for

SCREEN = (1280, 1024)
WINDOW = (860, 600)
# The card's top-left corner in the window while neither dropdown nor results show.
CARD = (30, (600 - 164) // 2)


class Under:
    """A plain window of the test's own, under the floating one, that records where it is pressed;
    it can also own the compositing manager's selection as a compositor does."""

    BUTTON_PRESS = 4

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        self.shape = ctypes.CDLL("libxcb-shape.so.0")
        self.libc = ctypes.CDLL(None)
        self.libc.free.argtypes = [ctypes.c_void_p]
        x = self.xcb
        x.xcb_connect.restype = ctypes.c_void_p
        x.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        x.xcb_get_setup.restype = ctypes.c_void_p
        x.xcb_get_setup.argtypes = [ctypes.c_void_p]
        x.xcb_setup_roots_iterator.restype = e2e_support.XKeyboard._RootsIterator
        x.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        x.xcb_generate_id.restype = ctypes.c_uint32
        x.xcb_generate_id.argtypes = [ctypes.c_void_p]
        x.xcb_create_window.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
            ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32, ctypes.c_uint32,
            ctypes.POINTER(ctypes.c_uint32)]
        x.xcb_map_window.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        x.xcb_flush.argtypes = [ctypes.c_void_p]
        x.xcb_poll_for_event.restype = ctypes.c_void_p
        x.xcb_poll_for_event.argtypes = [ctypes.c_void_p]
        x.xcb_intern_atom.restype = ctypes.c_uint
        x.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
        x.xcb_intern_atom_reply.restype = ctypes.POINTER(ctypes.c_uint32 * 3)
        x.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        x.xcb_set_selection_owner.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
        x.xcb_disconnect.argtypes = [ctypes.c_void_p]
        self.shape.xcb_shape_query_extents.restype = ctypes.c_uint
        self.shape.xcb_shape_query_extents.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        self.shape.xcb_shape_query_extents_reply.restype = ctypes.POINTER(ctypes.c_uint8 * 32)
        self.shape.xcb_shape_query_extents_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]

        self.connection = x.xcb_connect(display.encode(), None)
        self.root = x.xcb_setup_roots_iterator(x.xcb_get_setup(self.connection)).data[0]
        self.window = x.xcb_generate_id(self.connection)
        event_mask = (ctypes.c_uint32 * 1)(self.BUTTON_PRESS)
        x.xcb_create_window(self.connection, 0, self.window, self.root, 0, 0, SCREEN[0], SCREEN[1], 0, 1, 0,
                            0x800, event_mask)  # XCB_CW_EVENT_MASK: ButtonPress
        x.xcb_map_window(self.connection, self.window)
        x.xcb_flush(self.connection)
        self.pressed_at = []

    def presses(self):
        """The screen positions of the presses so far, in the order the server sent them."""
        while True:
            event = self.xcb.xcb_poll_for_event(self.connection)
            if not event:
                return list(self.pressed_at)
            if ctypes.cast(event, ctypes.POINTER(ctypes.c_uint8))[0] & 0x7F == self.BUTTON_PRESS:
                root_x, root_y = ctypes.cast(ctypes.c_void_p(event + 20), ctypes.POINTER(ctypes.c_int16 * 2)).contents
                self.pressed_at.append((root_x, root_y))
            self.libc.free(event)

    def become_compositor(self):
        name = b"_NET_WM_CM_S0"
        reply = self.xcb.xcb_intern_atom_reply(
            self.connection, self.xcb.xcb_intern_atom(self.connection, 0, len(name), name), None)
        atom = reply.contents[2]
        self.libc.free(reply)
        self.xcb.xcb_set_selection_owner(self.connection, self.window, atom, 0)
        self.xcb.xcb_flush(self.connection)

    def bounding_shaped(self, window):
        reply = self.shape.xcb_shape_query_extents_reply(
            self.connection, self.shape.xcb_shape_query_extents(self.connection, window), None)
        shaped = bool(reply.contents[8])
        self.libc.free(reply)
        return shaped

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


def floating_window(session):
    return int(session.xdotool("search", "--onlyvisible", "--name", "^Mirvale$").split()[0])


def position_of(session, window):
    values = dict(line.split("=") for line in session.xdotool("getwindowgeometry", "--shell", str(window)).split())
    return int(values["X"]), int(values["Y"])


def click(session, x, y):
    session.xdotool("mousemove", str(x), str(y))
    session.xdotool("click", "1")


def run(session):
    session.start_display()
    env = session.env
    under = Under(env["DISPLAY"])
    try:
        app = session.launch(env)
        wait_for(lambda: "Global key monitoring started" in output_of(app), "the hotkey grab")
        session.xdotool("key", "ctrl+alt+b")
        wait_for(session.window_visible, "the hotkey to show the window")
        window = floating_window(session)
        left, top = position_of(session, window)
        assert (left, top) == ((SCREEN[0] - WINDOW[0]) // 2, (SCREEN[1] - WINDOW[1]) // 2), (left, top)

        # No compositing manager: cut to the card, and a click beside it is the window's below.
        wait_for(lambda: under.bounding_shaped(window), "the window to be cut to its card")
        beside, on_card = (left + 10, top + 300), (left + CARD[0] + 5, top + CARD[1] + 5)
        click(session, *beside)
        click(session, *on_card)
        # The server sends presses in order: once the one after it has come, the card's would have too.
        after = (left + 12, top + 310)
        click(session, *after)
        wait_for(lambda: after in under.presses(), "the clicks beside the card to reach the window below")
        assert under.presses() == [beside, after], under.presses()

        # A compositor starts: the whole frame is drawn again, the clicks beside the card still go through.
        under.become_compositor()
        wait_for(lambda: not under.bounding_shaped(window), "the cut to go once a compositor runs", timeout=5)
        right = (left + WINDOW[0] - 10, top + 300)
        click(session, *right)
        wait_for(lambda: right in under.presses(), "a click beside the card with a compositor running")

        # A drag on the card's background moves the window.
        session.xdotool("mousemove", str(left + CARD[0] + 5), str(top + CARD[1] + 5))
        session.xdotool("mousedown", "1")
        for step in range(1, 11):
            session.xdotool("mousemove", str(left + CARD[0] + 5 + 12 * step), str(top + CARD[1] + 5 + 8 * step))
        session.xdotool("mouseup", "1")
        wait_for(lambda: position_of(session, window) == (left + 120, top + 80), "the drag to move the window")

        session.xdotool("key", "Escape")
        wait_for(lambda: not session.window_visible(), "Escape to hide the window")
        session.xdotool("key", "ctrl+alt+b")
        wait_for(session.window_visible, "the hotkey to show the window again")
        wait_for(lambda: position_of(session, window) == (left, top), "the window to come back centred")
        app.terminate()
        assert app.wait(timeout=15) == 0
    finally:
        under.close()


def main():
    return e2e_support.main(run, "e2e floating")


if __name__ == "__main__":
    import sys
    sys.exit(main())
