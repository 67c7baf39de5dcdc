"""End-to-end harness: a private X server, session bus and fcitx5 for one test.

A Session starts, for one test and nothing else:
  * Xvfb on a free display (-displayfd), 1024x768, with the NumLock state the
    test asks for;
  * a session D-Bus with no service directories, so nothing is ever started
    behind the test's back (the bus only knows what the session started);
  * fcitx5 with the Tessel input method installed by the build's
    tessel-install-im into private XDG_DATA_HOME / XDG_CONFIG_HOME folders;
  * the programs under test, each with a private data folder and the test hook
    (TESSEL_TEST_HOOK) through which the harness reads their windows.

Keys and clicks go through the X server with xdotool, as a learner's would.
Every wait polls a condition with a bound; nothing is retried. Everything the
session started is stopped by its process id when the session ends, whether
the test passed, failed, or ran over its time limit; on a failure a screenshot
and the tails of the logs are kept in the session's work folder.
"""

import argparse
import contextlib
import ctypes
import json
import os
import re
import select
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time

# Keycodes of the numeric keypad's digit keys in Xvfb's default (evdev)
# keymap. Sending keycodes, not keysyms, presses the keys a learner presses:
# xdotool would otherwise toggle NumLock around a keysym to reach it.
KEYPAD_KEYCODES = {"7": 79, "8": 80, "9": 81, "4": 83, "5": 84, "6": 85,
                   "1": 87, "2": 88, "3": 89, "0": 90, "/": 106, "*": 63}

FCITX5_ADDONS_OFF = "wayland,waylandim,kimpanel,notificationitem,ibusfrontend,fcitx4frontend"
TESSEL_IM = "tessel4"
# fcitx5's capability flag of an input context whose focus takes no
# input-method text (the Qt module sets it).
FCITX5_CAP_DISABLE = 1 << 40
US_LAYOUT = "keyboard-us"


class Failure(Exception):
    """A step or a check of an end-to-end test failed; the message says why."""


def _log(message):
    print(message, flush=True)


def wait_until(what, condition, timeout, detail=None):
    """Polls condition() until it returns something true; fails after timeout s
    (with detail(), when given, saying what was seen instead)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            seen = f"; {detail()}" if detail else ""
            raise Failure(f"timed out after {timeout:g} s waiting for {what}{seen}")
        time.sleep(0.05)


def _die_with_parent():
    # If the harness itself is killed, every process it started goes too.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _tail(path, lines=25):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def _read_line(fd, timeout, proc, what, log):
    """Reads one line that a starting process writes to fd."""
    data = b""
    deadline = time.monotonic() + timeout
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise Failure(f"{what} did not start within {timeout:g} s")
        ready, _, _ = select.select([fd], [], [], min(remaining, 0.2))
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                break
            data += chunk
        elif proc.poll() is not None:
            break
    if b"\n" not in data:
        with contextlib.suppress(subprocess.TimeoutExpired):
            proc.wait(5)
        raise Failure(f"{what} exited (code {proc.poll()}) before it was ready; its log ends:\n"
                      + _tail(log))
    return data.split(b"\n", 1)[0].decode().strip()


class Program:
    """A program under test: its process and the test hook it listens on."""

    def __init__(self, session, name, proc, hook_path, log_path):
        self.session = session
        self.name = name
        # fcitx5 lists the program's input contexts under its file name.
        self.program = os.path.basename(proc.args[0])
        self.proc = proc
        self.hook_path = hook_path
        self.log_path = log_path
        self._sock = None
        self._buffer = b""
        self._contexts_before = set()

    # --- the test hook ---------------------------------------------------
    def _connect(self):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(10)
        try:
            sock.connect(self.hook_path)
        except OSError:
            sock.close()
            return None
        return sock

    def wait_ready(self, timeout=20):
        def connected():
            self.assert_running()
            self._sock = self._connect()
            return self._sock
        wait_until(f"{self.name} to offer its test hook", connected, timeout)

    def state(self):
        """The program's windows and controls, as its test hook reports them."""
        self.assert_running()
        try:
            self._sock.sendall(b"state\n")
            while b"\n" not in self._buffer:
                chunk = self._sock.recv(65536)
                if not chunk:
                    self._hook_lost("closed its test hook")
                self._buffer += chunk
        except socket.timeout:
            raise Failure(f"{self.name} did not answer its test hook within 10 s (hung?)")
        except OSError as e:
            self._hook_lost(f"broke its test hook ({e})")
        line, self._buffer = self._buffer.split(b"\n", 1)
        return json.loads(line)

    def _hook_lost(self, what):
        # Usually the program is going down: say how it ended.
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.proc.wait(5)
        self.assert_running()
        raise Failure(f"{self.name} {what} while still running")

    def assert_running(self):
        code = self.proc.poll()
        if code is not None:
            how = f"signal {-code}" if code < 0 else f"code {code}"
            raise Failure(f"{self.name} ended unexpectedly ({how}); its log:\n"
                          + _tail(self.log_path))

    # --- windows and controls -------------------------------------------
    @staticmethod
    def find_window(state, name):
        for window in state["windows"]:
            if window["name"] == name:
                return window
        return None

    @staticmethod
    def find_control(window, name):
        for control in window["controls"]:
            if control["name"] == name:
                return control
        return None

    def window(self, name):
        return self.find_window(self.state(), name)

    def wait_window(self, name, timeout=10, active=True, opened=False):
        """Waits until the window is shown and returns it. With active, the
        window then gets the keyboard focus as a window manager would give it
        to a new window (the X server runs without one). With opened (a
        window the last click, or the keys after note_contexts(), opened), it
        also waits until fcitx5 has set up an input context for it, as it has
        long before a person can click in a window that has just appeared:
        until then keys bypass the input method."""
        window = wait_until(f"window {name} to show", lambda: self.window(name), timeout)
        if active and not window["active"]:
            self.session.focus_window(window["winId"])
            window = wait_until(f"window {name} to be active",
                                lambda: (w := self.window(name)) and w["active"] and w, 5)
        if opened:
            wait_until(f"fcitx5 to set up the input context of {name}",
                       lambda: set(self.session.fcitx5_contexts()) - self._contexts_before,
                       10)
        return window

    def note_contexts(self):
        """Notes fcitx5's contexts before keys open a window (see wait_window)."""
        self._contexts_before = set(self.session.fcitx5_contexts())

    def in_step_with_fcitx5(self, state=None):
        """Whether fcitx5 has taken in the program's keyboard focus: when the
        focus widget takes input-method text, a context of the program has
        fcitx5's focus and is enabled for it (the Qt module tells fcitx5 of
        the focus and then of the widget's capabilities). Qt does that over
        the input module's own bus connection (for a new window only once the
        module has created the window's context), so fcitx5 can lag behind
        the program; keys typed in that gap bypass the input method, and a
        switch of input method acts on the context fcitx5 had focused
        before. A focus widget that takes no input-method text gets its keys
        straight from Qt: nothing to wait for."""
        state = state or self.state()
        return not state.get("focusTakesIm") or self.session.fcitx5_focus(self.program)

    def wait_fcitx5_in_step(self, what, timeout=10):
        wait_until(f"fcitx5 to take in the focus on {what}", self.in_step_with_fcitx5, timeout,
                   lambda: f"the focus is on {self.state()['focus']!r} (takes input-method text: "
                           f"{self.state().get('focusTakesIm')}); fcitx5: "
                           f"{self.session.fcitx5_call('DebugInfo')}")

    def wait_window_gone(self, name, timeout=10):
        wait_until(f"window {name} to close", lambda: self.window(name) is None, timeout)

    def control(self, window_name, name):
        window = self.window(window_name)
        if window is None:
            raise Failure(f"window {window_name} is not shown")
        control = self.find_control(window, name)
        if control is None:
            raise Failure(f"window {window_name} has no control {name}")
        return control

    def click(self, window_name, name):
        """Clicks the middle of a visible, enabled control with the mouse.

        A button is held down, as a hand holds it for a moment, until the
        program shows it pressed and, when the press moved the keyboard focus,
        until fcitx5 has taken in that focus move (in_step_with_fcitx5); only
        then is it released, so that what the button does starts from the
        focus fcitx5 knows."""
        state = self.state()
        window = self.find_window(state, window_name)
        control = window and self.find_control(window, name)
        if not control:
            raise Failure(f"{window_name}.{name} is not shown")
        if not control["visible"] or not control["enabled"]:
            raise Failure(f"{window_name}.{name} cannot be clicked: visible="
                          f"{control['visible']} enabled={control['enabled']}")
        # A window this click opens is new to fcitx5 when it has a context
        # that is not among these.
        self.note_contexts()
        if "down" not in control:
            self.session.click_at(control["rect"])
            if control["class"] == "QLineEdit" and not control["focus"]:
                # A text box clicked into takes the focus; what is typed next
                # goes through the input method only once fcitx5 has it too.
                wait_until(f"the focus to move on a click in {window_name}.{name}",
                           lambda: self.state()["focus"] != state["focus"], 5)
                self.wait_fcitx5_in_step(f"{window_name}.{name}")
            return
        self.session.press_at(control["rect"])
        try:
            def pressed():
                now = self.state()
                shown = self.find_window(now, window_name)
                button = shown and self.find_control(shown, name)
                return now if button and button["down"] else None
            if wait_until(f"{window_name}.{name} to show pressed", pressed, 10)["focus"] \
                    != state["focus"]:
                self.wait_fcitx5_in_step(f"{window_name}.{name}")
        finally:
            self.session.release()

    def wait_focus(self, name, timeout=5):
        wait_until(f"the focus on {name}", lambda: self.state()["focus"] == name, timeout)


class Session:
    """One private X server, bus and fcitx5, and the programs of one test."""

    def __init__(self, name, build_dir, budget=120):
        self.name = name
        self.build_dir = os.path.abspath(build_dir)
        self.budget = budget
        root = os.path.join(self.build_dir, "e2e")
        os.makedirs(root, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix=f"{name}-", dir=root)
        self.home = os.path.join(self.work, "home")
        self.runtime = os.path.join(self.work, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            # No accessibility bus: the session bus would have nothing to start it.
            "NO_AT_BRIDGE": "1",
        }
        self.display = None
        self._procs = []  # (what, Popen), in start order
        self._programs = []
        self._started = time.monotonic()
        self._saved_handlers = {}

    # --- lifetime ---------------------------------------------------------
    def __enter__(self):
        def over_time(signum, frame):
            raise Failure(f"the test ran over its time limit of {self.budget} s")

        def stopped(signum, frame):
            raise Failure(f"the test was stopped (signal {signum})")

        self._saved_handlers = {
            signal.SIGALRM: signal.signal(signal.SIGALRM, over_time),
            signal.SIGTERM: signal.signal(signal.SIGTERM, stopped),
            signal.SIGINT: signal.signal(signal.SIGINT, stopped),
        }
        signal.alarm(self.budget)
        _log(f"[{self.name}] work folder {self.work}")
        return self

    def __exit__(self, exc_type, exc, tb):
        signal.alarm(0)
        failed = exc_type is not None
        try:
            if failed:
                self._report_failure(exc)
        finally:
            self.stop_all()
            for signum, handler in self._saved_handlers.items():
                signal.signal(signum, handler)
        if not failed and not os.environ.get("E2E_KEEP"):
            shutil.rmtree(self.work, ignore_errors=True)
        _log(f"[{self.name}] {'FAILED' if failed else 'passed'} in {self.elapsed():.1f} s")
        return False

    def log(self, message):
        _log(f"[{self.name} {self.elapsed():5.1f} s] {message}")

    def elapsed(self):
        return time.monotonic() - self._started

    def _report_failure(self, exc):
        _log(f"[{self.name}] failure: {exc}")
        shot = os.path.join(self.work, "failure.png")
        try:
            if self.take_screenshot(shot):
                _log(f"[{self.name}] screenshot: {shot}")
        except (OSError, subprocess.SubprocessError) as e:
            _log(f"[{self.name}] no screenshot ({e})")
        for what, _ in self._procs:
            log = os.path.join(self.work, f"{what}.log")
            text = _tail(log)
            if text.strip():
                _log(f"---- {log} (tail)\n{text}")
        _log(f"[{self.name}] logs kept in {self.work}")

    def take_screenshot(self, path):
        """A picture of the whole screen; False when there is no screen yet."""
        if not self.display:
            return False
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.env, timeout=15, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return True

    def _spawn(self, what, argv, env=None, pass_fds=()):
        log = open(os.path.join(self.work, f"{what}.log"), "wb")
        try:
            proc = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                    preexec_fn=_die_with_parent)
        except FileNotFoundError:
            raise Failure(f"{argv[0]} is not installed (scripts/setup.sh installs it)")
        finally:
            log.close()
        self._procs.append((what, proc))
        return proc

    def stop_process(self, proc, grace=5):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def stop_all(self):
        # Newest first: programs, then fcitx5, the bus and the X server.
        for what, proc in reversed(self._procs):
            if what == "fcitx5" and proc.poll() is None:
                # fcitx5 saves its state and leaves cleanly when asked.
                with contextlib.suppress(Failure, OSError, subprocess.SubprocessError):
                    self.fcitx5_call("Exit")
                with contextlib.suppress(subprocess.TimeoutExpired):
                    proc.wait(3)
            self.stop_process(proc)

    # --- X server, bus, input method ----------------------------------------
    def start(self, numlock):
        """Starts Xvfb, the bus and fcitx5 with the Tessel input method."""
        self.start_x()
        self.set_numlock(numlock)
        self.install_input_method()
        self.start_bus()
        self.start_fcitx5()
        _log(f"[{self.name}] X server {self.display}, bus and fcitx5 up in "
             f"{self.elapsed():.1f} s")

    def _start_reporting(self, what, label, argv_for, timeout):
        """Starts a process that writes one line to a pipe once it is ready
        (Xvfb its display number, dbus-daemon its address); returns the line."""
        read_end, write_end = os.pipe()
        try:
            proc = self._spawn(what, argv_for(write_end), pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            return _read_line(read_end, timeout, proc, label,
                              os.path.join(self.work, f"{what}.log"))
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def start_x(self):
        number = self._start_reporting(
            "xvfb", "Xvfb",
            lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", "1024x768x24",
                        "-nolisten", "tcp", "-noreset"], 15)
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display

    def start_bus(self):
        config = os.path.join(self.work, "session-bus.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={self.runtime}/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        address = self._start_reporting(
            "dbus", "the session bus (dbus-daemon)",
            lambda fd: ["dbus-daemon", "--nofork", f"--config-file={config}",
                        f"--print-address={fd}"], 10)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def install_input_method(self):
        """Installs the shipped Tessel table with the build's own install command."""
        tool = os.path.join(self.build_dir, "bin", "tessel-install-im")
        env = {k: v for k, v in self.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        result = subprocess.run([tool], env=env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"tessel-install-im failed ({result.returncode}): {result.stderr}")

    def start_fcitx5(self, addons_off=FCITX5_ADDONS_OFF):
        proc = self._spawn("fcitx5", ["fcitx5", f"--disable={addons_off}"])

        def on_bus():
            if proc.poll() is not None:
                raise Failure(f"fcitx5 exited (code {proc.poll()}) while starting; its log ends:\n"
                              + _tail(os.path.join(self.work, "fcitx5.log")))
            reply = self.gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.NameHasOwner", "org.fcitx.Fcitx5")
            return "true" in reply
        wait_until("fcitx5 to appear on the session bus", on_bus, 15)
        listed = self.fcitx5_call("AvailableInputMethods")
        if f"'{TESSEL_IM}', 'Tessel输入法第四版'" not in listed:
            raise Failure(f"fcitx5 does not list the Tessel input method: {listed[:400]}")
        group = self.fcitx5_call("InputMethodGroupInfo", "Default")
        if f"('{TESSEL_IM}', " not in group:
            raise Failure(f"the Tessel input method is not in fcitx5's group: {group}")

    def gdbus(self, dest, path, method, *args):
        argv = ["gdbus", "call", "--session", "--dest", dest, "--object-path", path,
                "--method", method, *args]
        try:
            result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                    timeout=10)
        except FileNotFoundError:
            raise Failure("gdbus is not installed (scripts/setup.sh installs it)")
        except subprocess.TimeoutExpired:
            raise Failure(f"D-Bus call {method} did not answer within 10 s")
        if result.returncode != 0:
            return ""
        return result.stdout.strip()

    def fcitx5_call(self, method, *args):
        return self.gdbus("org.fcitx.Fcitx5", "/controller",
                          f"org.fcitx.Fcitx.Controller1.{method}", *args)

    def fcitx5_contexts(self, program=None):
        """fcitx5's input contexts (of the program, when given):
        {uuid: (focused, enabled)}; a context without "cap:" counts as enabled."""
        info = self.fcitx5_call("DebugInfo")
        return {uuid: (focus == "1", not int(cap or "0", 16) & FCITX5_CAP_DISABLE)
                for uuid, name, cap, focus in re.findall(
                    r"IC \[([0-9a-f]+)\] program:(.*?) frontend:\S*(?: cap:([0-9a-f]+))?"
                    r" focus:(\d)", info)
                if program is None or name == program}

    def fcitx5_focus(self, program):
        """Whether fcitx5 has a context of the program with the keyboard focus,
        enabled for input-method text."""
        return any(focused and enabled
                   for focused, enabled in self.fcitx5_contexts(program).values())

    def current_input_method(self):
        """The input method of the focused input context, as fcitx5 says."""
        reply = self.fcitx5_call("CurrentInputMethod")  # ('tessel4',)
        return reply.strip("(),'") if reply else ""

    def wait_input_method(self, name, timeout=5):
        """Waits until fcitx5 reports the input method. fcitx5 reports it for
        the context it has focused, or had focused last: so only once it has
        taken in the programs' focus does the answer speak for the focused
        window."""
        started = time.monotonic()
        nudged = False

        def reached():
            nonlocal nudged
            running = [p for p in self._programs if p.proc.poll() is None]
            if (not nudged and time.monotonic() - started > 1.0
                    and any(p.state().get("focusTakesIm") for p in running)
                    and not any(focused for focused, _ in self.fcitx5_contexts().values())):
                # fcitx5's Qt module at times does not tell fcitx5 of a
                # just-opened window's focus until the next key (a fault in
                # the module): the program's switch then waits for that key.
                # A lone Ctrl, which no fcitx5 hotkey and no window uses, is
                # that key.
                self.log("fcitx5 has no focused context: Ctrl tapped to pass the focus on")
                self.key("Control_L")
                nudged = True
            return all(p.in_step_with_fcitx5() for p in running) \
                and self.current_input_method() == name
        wait_until(f"fcitx5's input method to be {name}", reached, timeout,
                   lambda: f"it is {self.current_input_method() or 'unknown'}; programs "
                           f"whose focus takes input-method text: "
                           f"{[p.name for p in self._programs if p.state().get('focusTakesIm')]}; "
                           f"fcitx5: {self.fcitx5_call('DebugInfo')}")

    # --- NumLock, keys and the mouse ------------------------------------------
    def _x_tool(self, *argv):
        try:
            result = subprocess.run(list(argv), env=self.env, capture_output=True, text=True,
                                    timeout=20)
        except FileNotFoundError:
            raise Failure(f"{argv[0]} is not installed (scripts/setup.sh installs it)")
        if result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.strip()}")
        return result.stdout

    def set_numlock(self, on):
        self._x_tool("numlockx", "on" if on else "off")
        if self.numlock() != on:
            raise Failure(f"NumLock could not be turned {'on' if on else 'off'}")

    def numlock(self):
        return "on" in self._x_tool("numlockx", "status")

    def focus_window(self, window_id):
        self._x_tool("xdotool", "windowfocus", "--sync", str(window_id))

    def close_window(self, window_id):
        """Asks a window to close as a window manager's close button does
        (a WM_DELETE_WINDOW message); xdotool 3.2016 can only destroy it."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):  # XClientMessageEvent, padded to an XEvent
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]

        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise Failure(f"cannot open the X display {self.display}")
        try:
            event = ClientMessage()
            event.type = 33  # ClientMessage
            event.window = int(window_id)
            event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.format = 32
            event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.data[1] = 0  # CurrentTime
            x11.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    def click_at(self, rect):
        x, y, w, h = rect
        self._x_tool("xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2),
                     "click", "1")

    def press_at(self, rect):
        x, y, w, h = rect
        self._x_tool("xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2),
                     "mousedown", "1")

    def release(self):
        self._x_tool("xdotool", "mouseup", "1")

    def type_text(self, text):
        """Types on the main keyboard (digits from the row above the letters)."""
        self._x_tool("xdotool", "type", "--delay", "40", text)

    def key(self, *keys):
        self._x_tool("xdotool", "key", "--delay", "40", *keys)

    def key_down(self, key):
        self._x_tool("xdotool", "keydown", key)

    def key_up(self, key):
        self._x_tool("xdotool", "keyup", key)

    def type_keypad(self, digits):
        """Types digits (and "/", "*") on the numeric keypad, as the physical keys send them."""
        self.key(*(str(KEYPAD_KEYCODES[d]) for d in digits))

    # --- programs -----------------------------------------------------------
    def start_program(self, name, argv, extra_env=None):
        hook = os.path.join(self.runtime, f"{name}-hook.sock")
        env = dict(self.env)
        env["TESSEL_TEST_HOOK"] = hook
        env.update(extra_env or {})
        for folder in ("XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(env[folder], mode=0o700, exist_ok=True)
        proc = self._spawn(name, argv, env=env)
        program = Program(self, name, proc, hook, os.path.join(self.work, f"{name}.log"))
        program.wait_ready()
        self._programs.append(program)
        return program

    def start_tessel(self, extra_env=None):
        return self.start_program("tessel", [os.path.join(self.build_dir, "bin", "tessel")],
                                  extra_env)

    def tessel_data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "tessel")


# --- the shipped input-method table --------------------------------------------

class Table:
    """The compiled Tessel table as fcitx5 reads it, candidates in their order.

    The table is dumped back to text with libime_tabledict once per build (the
    fixture does it) and read from that copy afterwards."""

    def __init__(self, build_dir):
        dict_path = os.path.join(build_dir, "share/fcitx5/table/tessel4.main.dict")
        dump = os.path.join(build_dir, "e2e", "tessel4-table.txt")
        if not os.path.exists(dump) or \
                os.path.getmtime(dump) < os.path.getmtime(dict_path):
            os.makedirs(os.path.dirname(dump), exist_ok=True)
            # A name of its own: two cases run side by side may both dump it.
            partial = f"{dump}.{os.getpid()}.part"
            try:
                subprocess.run(["libime_tabledict", "-d", dict_path, partial], check=True,
                               timeout=120, capture_output=True)
            except FileNotFoundError:
                raise Failure("libime_tabledict is not installed (scripts/setup.sh installs it)")
            except subprocess.CalledProcessError as e:
                raise Failure(f"cannot read the compiled table {dict_path}: {e.stderr}")
            os.replace(partial, dump)
        self.candidates = {}
        with open(dump, encoding="utf-8") as f:
            in_data = False
            for line in f:
                line = line.rstrip("\n")
                if not in_data:
                    in_data = line == "[Data]"
                    continue
                code, _, word = line.partition(" ")
                if word:
                    self.candidates.setdefault(code, []).append(word)

    def first_candidate(self, code):
        words = self.candidates.get(code)
        return words[0] if words else None

    def wrong_code(self, length, avoid):
        """A six-digit code whose only candidate has `length` characters and
        is not `avoid`: typed, it commits a word that is surely wrong."""
        for code, words in self.candidates.items():
            if len(code) == 6 and len(words) == 1 and len(words[0]) == length \
                    and words[0] != avoid:
                return code, words[0]
        raise Failure(f"the table has no {length}-character word to answer wrongly with")


def result_rows(data_folder):
    """Rows of the result database, oldest first."""
    path = os.path.join(data_folder, "resultDB.dat")
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
        return db.execute("SELECT frmName, correctness, typeSpeed, validity FROM resultTable "
                          "ORDER BY rowid").fetchall()


# --- message boxes, file dialogs and screenshots ---------------------------------

def message_box(program, text):
    """The message box showing `text` (any, when empty), or None."""
    for window in program.state()["windows"]:
        if window["class"] == "QMessageBox" and text in window.get("text", ""):
            return window
    return None


def click_standard_button(s, box, standard):
    """Clicks a message box's button by its standard role ("Ok", "Yes", ...)."""
    button = next(b for b in box["buttons"] if b["standard"] == standard)
    s.click_at(button["rect"])


def answer_message(s, program, standard, text=""):
    """Waits for a message box showing `text` (any, when empty), clicks one of
    its standard buttons and waits until it has gone."""
    def seen():
        return f"windows: {[w['name'] or w['class'] for w in program.state()['windows']]}"
    box = wait_until(f"a message {text}", lambda: message_box(program, text), 10, seen)
    click_standard_button(s, box, standard)
    wait_until("the message to close",
               lambda: not any(w["winId"] == box["winId"] for w in program.state()["windows"]),
               10)
    return box


def file_dialog(program):
    return next((w for w in program.state()["windows"] if w["class"] == "QFileDialog"), None)


def save_in_file_dialog(s, program, name):
    """Types a new file name into the save dialog (it saves in the folder the
    dialog opened in) and presses Return."""
    wait_until("the save dialog", lambda: file_dialog(program), 10)
    program.wait_focus("fileNameEdit")
    s.key("ctrl+a")
    s.type_text(name)
    s.key("Return")
    wait_until("the save dialog to close", lambda: file_dialog(program) is None, 10)


def screenshot(s, name):
    """Keeps a picture of the screen in $TESSEL_E2E_SHOTS, when it is set."""
    folder = os.environ.get("TESSEL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        with contextlib.suppress(OSError, subprocess.SubprocessError):
            s.take_screenshot(os.path.join(folder, f"{name}.png"))


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_cases(cases, doc, session=None):
    """The command line of a case script: runs the named case in a session of
    its own (a Session, or the class given); 0 when it passes, 1 when it fails."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--budget", type=int, default=120,
                        help="seconds before the case is stopped as failed")
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    try:
        with (session or Session)(args.case, args.build_dir, args.budget) as s:
            cases[args.case](s)
    except Failure as e:
        print(f"FAIL {args.case}: {e}", flush=True)
        return 1
    print(f"PASS {args.case}", flush=True)
    return 0
