"""The viewer on a real X display with a window manager, started for a record
by the stand-in database program and driven by keys as a user drives it:
a place stored by a run on another screen is brought back with the title bar
visible; the picture keeps the keyboard (arrow keys and Space press no tool
bar button); F11 opens the report window beside the main window, active,
and what is typed lands in the report (closing then asks to save).

    viewer_window.py IMAGORA_SCAN IMAGORA_PACK KARTEX"""
import os
import queue
import struct
import subprocess
import sys
import tempfile
import threading
import time

from xsession import XSession, wait_for

TOOL_BAR = 60      # the tool bar's height, at least
TITLE = 10         # the least of a title bar that must show above the window


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


class Kartex:
    """The stand-in database program; its lines are read as they come."""

    def __init__(self, x, program, database, env):
        self.process = x.start([program, "--workplace", "Reception", "--user", "doctor",
                                "--database", database], env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def expect(self, prefix, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return line
        fail("the database program did not say " + prefix)

    def said(self):
        """The lines said since the last call."""
        lines = []
        while not self.lines.empty():
            lines.append(self.lines.get())
        return lines


def placement(left, top, width, height):
    """The stored window placement as the settings file holds it."""
    record = struct.pack("<11i", 44, 0, 1, -1, -1, -1, -1, left, top, left + width, top + height)
    return record.hex().upper()


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def main(viewer, pack, kartex_program):
    with tempfile.TemporaryDirectory(prefix="imagora-x11-") as root:
        env = dict(os.environ, TAVRO_ROOT=root, HOME=os.path.join(root, "home"), LC_ALL="C.UTF-8",
                   LANG="C.UTF-8")
        work = os.path.join(root, "work")
        database = os.path.join(root, "db")
        settings = os.path.join(root, "home", ".config", "TAVRO", "imagora_scan")
        for folder in (work, database, settings):
            os.makedirs(folder)
        # The last run was on a larger screen, above and left of this one.
        with open(os.path.join(settings, "imagora_scan@u.ini"), "w") as ini:
            ini.write("[APPLICATION]\nCtrlWindowState=%s\n" % placement(-300, -80, 900, 650))
        picture = os.path.join(work, "chest.jpg")
        record = os.path.join(work, "record.dat")
        for argv in ([pack, "--draw", picture, "1600", "1200", "Chest"], [pack, record, picture]):
            if subprocess.run(argv, env=env).returncode != 0:
                fail("cannot make the record: " + " ".join(argv))

        with XSession(1024, 768) as x:
            kartex = Kartex(x, kartex_program, database, env)
            kartex.expect("patient 1")
            kartex.send("record scan 20261213 101500 " + record)
            kartex.expect("record scan")
            kartex.send("start " + viewer)
            kartex.expect("started")
            kartex.expect("satellite ready")
            form = x.wait_window("^Imagora")
            x.wait_active("^Imagora")

            left, top, width, height = x.geometry(form)
            if left < 0 or top < TITLE or left + width > 1024 or top + height > 768:
                fail("the window lies at %s, not on the screen with its title bar" %
                     ((left, top, width, height),))

            # Arrow keys and Space stay with the picture: no button is pressed
            # (Save, Load and Help would all tell the database program or open
            # a window).
            kartex.said()
            x.key("Right", "Right", "space", "Left", "space")
            time.sleep(1)
            if kartex.said():
                fail("a key reached a tool bar button")
            if x.active_window() != form:
                fail("a key opened the window " + x.title(x.active_window()))

            # F11: the report window, active and not over the tool bar.
            x.key("F11")
            report = x.wait_window("Report")
            x.wait_active("Report")
            tool_bar = (left, top, width, TOOL_BAR)
            if overlaps(x.geometry(report), tool_bar):
                fail("the report window %s covers the tool bar" % (x.geometry(report),))
            x.type("Finding")
            # What was typed is in the report: closing asks to save it.
            x.activate(form)
            x.key("alt+F4")
            question = x.wait_window("^Imagora", timeout=10)
            try:
                wait_for(lambda: len(x.windows("^Imagora")) >= 2, "the question", timeout=10)
            except TimeoutError:
                fail("closing did not ask to save the typed report")
            print("the window at", (left, top, width, height), "the report at", x.geometry(report))
            del question
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
