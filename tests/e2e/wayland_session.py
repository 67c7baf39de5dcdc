"""A Wayland session for the end-to-end tests: sway, the bus and fcitx5.

A WaylandSession is a Session (see harness.py) whose screen is a headless sway
compositor instead of Xvfb, and whose programs run natively on Wayland
(QT_QPA_PLATFORM=wayland, no X server at all: sway runs without XWayland):

  * sway refuses to run as root, so when the tests run as root the whole
    session (bus, compositor, fcitx5, the programs and every tool that talks
    to them) runs as an unprivileged user through setpriv, with the session's
    folders handed to that user; the harness itself stays root and reads the
    programs' test hooks and data as before;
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
        self.swaysock = None
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam(SESSION_USER)
            # The work folder is made private to root: the session's user
            # needs to enter it, and owns its home and runtime folders.
            os.chmod(self.work, 0o755)
            for folder in (self.home, self.runtime):
                os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        self.env.update({"QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"})

    # --- running things as the session's user -------------------------------
    def command(self, argv):
        if not self.user:
            return list(argv)
        # setpriv changes the user before it runs argv; the parent-death
        # signal is set again after the change, which clears it.
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--clear-groups", "--pdeathsig", "KILL", "--", *argv]

    def make_folder(self, path):
        missing = []
        head = path
        while not os.path.isdir(head):
            missing.append(head)
            head = os.path.dirname(head)
        os.makedirs(path, mode=0o700, exist_ok=True)
        if self.user:
            for folder in missing:
                os.chown(folder, self.user.pw_uid, self.user.pw_gid)

    def check_build_readable(self):
        """The session's user must be able to run the build's programs."""
        tessel = os.path.join(self.build_dir, "bin", "tessel")
        if self.user and self._run_quietly(["test", "-x", tessel]) != 0:
            raise Failure(f"{SESSION_USER} cannot run {tessel}: the build folder and the "
                          "folders above it must be open to every user for the Wayland session")

    def _run_quietly(self, argv):
        return subprocess.run(self.command(argv), env=self.env, capture_output=True,
                              timeout=10).returncode

    # --- compositor, bus, input method --------------------------------------
    def start(self, numlock=True):
        """Starts the bus, sway and fcitx5 with the Tessel input method; the
        compositor owns NumLock, so `numlock` is for the keys to say."""
        del numlock
        self.check_build_readable()
        self.make_folder(self.env["XDG_DATA_HOME"])
        self.make_folder(self.env["XDG_CONFIG_HOME"])
        self.install_input_method()
        self.start_bus()
        self.start_compositor()
        self.start_fcitx5(FCITX5_ADDONS_OFF)
        _log(f"[{self.name}] sway ({self.wayland}), bus and fcitx5 up in {self.elapsed():.1f} s")

    def start_compositor(self):
        config = os.path.join(self.work, "sway.conf")
        with open(config, "w") as f:
            # Every window floats at its own size, as on a desktop that stacks
            # them; no XWayland: the programs can only run on Wayland.
            f.write(f"output HEADLESS-1 resolution {SCREEN[0]}x{SCREEN[1]}\n"
                    "xwayland disable\n"
                    "seat seat0 keyboard_grouping none\n"
                    'for_window [app_id=".*"] floating enable\n')
        env = dict(self.env)
        env.update({"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman"})
        proc = self._spawn("sway", ["sway", "-c", config], env=env)

        def sockets():
            if proc.poll() is not None:
                raise Failure(f"sway exited (code {proc.poll()}) while starting")
            wayland = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            return wayland and ipc and (wayland[0], ipc[0])
        wayland, self.swaysock = wait_until("sway to offer its sockets", sockets, 15)
        self.wayland = os.path.basename(wayland)
        self.env["WAYLAND_DISPLAY"] = self.wayland
        self.env["SWAYSOCK"] = self.swaysock
        self.display = self.wayland
        wait_until("sway to answer", lambda: self._run_quietly(["swaymsg", "-t", "get_outputs"])
                   == 0, 10)

    def take_screenshot(self, path):
        if not self.wayland:
            return False
        # grim writes as the session's user: into its own folder, then here.
        shot = os.path.join(self.runtime, "screenshot.png")
        self._tool("grim", shot)
        os.replace(shot, path)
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
