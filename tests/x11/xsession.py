"""A real X display for window tests: Xvfb with a window manager (openbox),
driven the way a user drives it, through xdotool (synthetic input via XTEST).

    with XSession() as x:
        proc = x.start(["build/grantor/grantor"], env=...)
        win = x.wait_window("grantor")
        x.key("Return")
        ...

Each session has its own display number (Xvfb picks a free one), so tests run
in parallel. A test whose tools are missing exits with SKIP (77)."""
import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop")


def skip_unless_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("SKIP: not installed:", " ".join(missing))
        sys.exit(SKIP)


def wait_for(condition, what, timeout=30):
    """The first true value of condition(), asked every 0.1 s; TimeoutError
    ("waiting for WHAT") when none comes within timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError("waiting for " + what)


class XSession:
    def __init__(self, width=1280, height=1024):
        skip_unless_tools()
        self.size = (width, height)
        self.display = None
        self.children = []

    def __enter__(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
             "%dx%dx24" % self.size], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.children.append(server)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.children.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        wait_for(lambda: "window id" in self._run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), "the window manager")
        return self

    def __exit__(self, *exc):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        return False

    def env(self, base=None):
        """The environment of a program on this display (Qt on X, no offscreen)."""
        env = dict(os.environ if base is None else base)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.display
        env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" + SUPPRESSIONS
        return env

    def start(self, argv, env=None, **popen):
        """Starts a program on this display; it is ended with the session."""
        process = subprocess.Popen(argv, env=self.env(env), **popen)
        self.children.append(process)
        return process

    def _run(self, argv):
        done = subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                              errors="replace", timeout=30)
        return done.stdout

    def xdotool(self, *arguments):
        return self._run(["xdotool"] + [str(a) for a in arguments]).strip()

    def windows(self, name):
        """The visible windows whose title matches the regular expression."""
        return self.xdotool("search", "--onlyvisible", "--name", name).split()

    def wait_window(self, name, timeout=30):
        """The first visible window whose title matches, once it is mapped."""
        return wait_for(lambda: (self.windows(name) or [None])[0],
                           "a window named /%s/" % name, timeout)

    def wait_gone(self, window, timeout=30):
        wait_for(lambda: window not in self.xdotool("search", "--onlyvisible", "--name", "."
                                                       ).split(), "window %s to close" % window,
                    timeout)

    def active_window(self):
        return self.xdotool("getactivewindow")

    def wait_active(self, name, timeout=30):
        """Waits until the window manager has given a window of that title the focus."""
        pattern = re.compile(name)
        return wait_for(lambda: pattern.search(self.title(self.active_window()) or ""),
                           "/%s/ to be active" % name, timeout) and self.active_window()

    def title(self, window):
        return self.xdotool("getwindowname", window) if window else ""

    def geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        shell = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    def key(self, *keys):
        """Presses keys (xdotool names: Return, Escape, Tab, ctrl+s) in the active window."""
        for key in keys:
            self.xdotool("key", "--delay", "50", key)
            time.sleep(0.1)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def click(self, window, x, y, button=1):
        """Clicks at (x, y) inside the window's client area."""
        self.xdotool("mousemove", "--window", window, x, y, "click", button)
        time.sleep(0.1)
