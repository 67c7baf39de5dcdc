"""A Wayland session for the end-to-end tests: sway, the bus and fcitx5.

A WaylandSession is a Session (see harness.py) whose screen is a headless sway
compositor instead of Xvfb, and whose programs run natively on Wayland
(QT_QPA_PLATFORM=wayland, no X server at all: sway runs without XWayland):

  * sway refuses to run as root, so when the tests run as root sway alone runs
    as an unprivileged user (through setpriv), in a folder of its own handed
    to that user; everything else (bus, fcitx5, the programs, wtype, grim)
    runs as the tests do and reaches sway by the absolute path of its socket
    (WAYLAND_DISPLAY, SWAYSOCK), so the build folder need not be open to that
    user;
  * fcitx5 keeps its Wayland addons; the programs reach it through its Qt
    module over the session bus, as on X11;
  * keys go in through wtype (a virtual keyboard), screenshots through grim.
    The compositor has no pointer: everything is done with the keyboard, as
    a learner without a mouse would (menus by their access keys, buttons by
    Tab and Space). NumLock belongs to the compositor: the keypad's keys are
    sent as the keysyms they carry (KP_8, or KP_Up with NumLock off).
"""

import glob
import os
import pwd
import subprocess

from harness import Failure, Session, _log, wait_until

# fcitx5's addons that a headless session has no use for (Wayland's stay on).
FCITX5_ADDONS_OFF = "kimpanel,notificationitem,ibusfrontend,fcitx4frontend,xcb"
SESSION_USER = "nobody"
SCREEN = (1024, 768)

# What each keypad key sends (wtype names keysyms, not key codes).
KEYPAD_KEYSYMS = {"0": "KP_0", "1": "KP_1", "2": "KP_2", "3": "KP_3", "4": "KP_4",
                  "5": "KP_5", "6": "KP_6", "7": "KP_7", "8": "KP_8", "9": "KP_9",
                  "/": "KP_Divide", "*": "KP_Multiply", "-": "KP_Subtract", "+": "KP_Add",
                  ".": "KP_Decimal"}
# The modifiers that xdotool-style key names ("ctrl+a") use: wtype's name of
# the modifier and the key that a keyboard presses for it.
MODIFIERS = {"shift": ("shift", "Shift_L"), "ctrl": ("ctrl", "Control_L"),
             "control": ("ctrl", "Control_L"), "alt": ("alt", "Alt_L"),
             "super": ("logo", "Super_L")}


class WaylandSession(Session):
    """One private sway compositor, bus and fcitx5, and the programs of one test."""

    def __init__(self, name, build_dir, budget=120):
        super().__init__(name, build_dir, budget)
        self.wayland = None
        self.env.update({"QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"})

    def _run_quietly(self, argv):
        return subprocess.run(list(argv), env=self.env, capture_output=True,
                              timeout=10).returncode

    # --- compositor, bus, input method --------------------------------------
    def start(self, numlock=True):
        """Starts sway, the bus and fcitx5 with the Tessel input method; the
        compositor owns NumLock, so `numlock` is for the keys to say."""
        del numlock
        self.install_input_method()
        self.start_bus()
        self.start_compositor()
        self.start_fcitx5(FCITX5_ADDONS_OFF)
        _log(f"[{self.name}] sway ({self.wayland}), bus and fcitx5 up in {self.elapsed():.1f} s")

    def start_compositor(self):
        # sway's own folder (its runtime folder and home), its user's alone.
        folder = os.path.join(self.work, "sway")
        os.makedirs(folder, mode=0o700)
        config = os.path.join(folder, "sway.conf")
        with open(config, "w") as f:
            # Every window floats at its own size, as on a desktop that stacks
            # them; no XWayland: the programs can only run on Wayland.
            f.write(f"output HEADLESS-1 resolution {SCREEN[0]}x{SCREEN[1]}\n"
                    "xwayland disable\n"
                    "seat seat0 keyboard_grouping none\n"
                    'for_window [app_id=".*"] floating enable\n')
        argv = ["sway", "-c", config]
        if os.geteuid() == 0:
            user = pwd.getpwnam(SESSION_USER)
            # The work folder is made private to root: sway must enter it.
            os.chmod(self.work, 0o711)
            for path in (folder, config):
                os.chown(path, user.pw_uid, user.pw_gid)
            # setpriv changes the user, then runs sway; the parent-death signal
            # is set again after the change, which clears it.
            argv = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                    "--clear-groups", "--pdeathsig", "KILL", "--", *argv]
        env = dict(self.env)
        env.update({"HOME": folder, "XDG_RUNTIME_DIR": folder, "WLR_BACKENDS": "headless",
                    "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        proc = self._spawn("sway", argv, env=env)

        def sockets():
            if proc.poll() is not None:
                raise Failure(f"sway exited (code {proc.poll()}) while starting")
            wayland = [p for p in glob.glob(os.path.join(folder, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(folder, "sway-ipc.*.sock"))
            return wayland and ipc and (wayland[0], ipc[0])
        wayland, swaysock = wait_until("sway to offer its sockets", sockets, 15)
        # Absolute paths: the session's other processes have runtime folders
        # of their own.
        self.env["WAYLAND_DISPLAY"] = wayland
        self.env["SWAYSOCK"] = swaysock
        self.wayland = os.path.basename(wayland)
        self.display = wayland
        wait_until("sway to answer",
                   lambda: self._run_quietly(["swaymsg", "-t", "get_outputs"]) == 0, 10)

    def take_screenshot(self, path):
        if not self.wayland:
            return False
        self._tool("grim", path)
        return True

    # --- keys -------------------------------------------------------------------
    def _tool(self, *argv):
        return self._x_tool(*argv)

    def set_numlock(self, on):
        raise Failure("the compositor owns NumLock: send the keypad's keysyms instead")

    def numlock(self):
        raise Failure("the compositor owns NumLock: a client cannot read it")

    def focus_window(self, window_id):
        # sway gives a new window the focus by itself; nothing else to ask.
        del window_id

    def close_window(self, window_id):
        """Closes the focused window as a window manager's close button does."""
        del window_id
        self._tool("swaymsg", "kill")

    def click_at(self, rect):
        raise Failure("the Wayland session has no pointer: use the keyboard")

    press_at = click_at

    def release(self):
        raise Failure("the Wayland session has no pointer: use the keyboard")

    def type_text(self, text):
        self._tool("wtype", "-d", "40", "--", text)

    def key(self, *keys):
        """Presses keys in turn; "shift+Tab" holds Shift as a keyboard does: its
        key goes down (fcitx5 follows the modifiers by their keys) and the
        modifier is on while Tab is pressed, then both go."""
        argv = ["wtype"]
        for key in keys:
            *mods, name = key.split("+")
            mods = [MODIFIERS[m.lower()] for m in mods]
            for modifier, modifier_key in mods:
                argv += ["-P", modifier_key, "-M", modifier]
            argv += ["-k", name]
            for modifier, modifier_key in reversed(mods):
                argv += ["-m", modifier, "-p", modifier_key]
            argv += ["-s", "40"]
        self._tool(*argv)

    def key_down(self, key):
        raise Failure("wtype lets go of every key when it ends: hold no key in a Wayland case")

    key_up = key_down

    def type_keypad(self, digits):
        self.key(*(KEYPAD_KEYSYMS[d] for d in digits))


# --- the keyboard in place of the mouse ----------------------------------------

def press_button(s, program, window, name, limit=30):
    """Moves the focus to a button with Tab and presses it with Space."""
    for _ in range(limit):
        if program.state()["focus"] == name:
            break
        before = program.state()["focus"]
        s.key("Tab")
        wait_until(f"Tab to move the focus on from {before!r}",
                   lambda: program.state()["focus"] != before, 5)
    else:
        raise Failure(f"Tab does not reach {window}.{name}")
    s.key("space")


def open_menu_entry(s, program, access_key, path, window):
    """Opens a window from the menu bar with the keyboard: Alt+access_key, then
    through the pop-up menus to each named entry in turn (Down to it, Return)."""
    program.note_contexts()
    s.key(f"alt+{access_key}")
    for name in path:
        entries = wait_until(f"a menu with the entry {name}",
                             lambda: (e := program.state()["popupEntries"])
                             and any(x["name"] == name for x in e) and e, 10)
        index = [x["name"] for x in entries if x["enabled"]].index(name)
        popup = program.state()["popup"]
        s.key(*(["Down"] * index), "Return")
        if name != path[-1]:
            wait_until(f"the menu {name} to open",
                       lambda: program.state()["popup"] not in ("", popup), 10)
    return program.wait_window(window, timeout=20, opened=True)
