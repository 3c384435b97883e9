"""The editor in the demo host on a real X display with a window manager,
driven by keys as a user drives it: F1 opens the host's help; Ctrl+F finds
a word, its dialog does not cover the hit, Escape in the text closes it;
Ctrl+P opens the print dialog; Ctrl+Shift+T asks for a table and inserts
it; the edited report closed with Alt+F4 asks whether to save it, Save
writes an RTF with the table; closing the host ends the demo.

    editor_keys.py SCRIBO_DEMO"""
import os
import subprocess
import sys
import tempfile
import time

from xsession import XSession, wait_for


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def overlap(a, b):
    """Whether two (x, y, width, height) rectangles overlap."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def titles(x):
    return [x.title(w) for w in x.xdotool("search", "--onlyvisible", "--name", ".").split()]


def main(demo):
    with tempfile.TemporaryDirectory(prefix="scribo-x11-") as root:
        saved = os.path.join(root, "saved.rtf")
        env = dict(os.environ, TAVRO_ROOT=root, HOME=os.path.join(root, "home"), LC_ALL="C.UTF-8",
                   LANG="C.UTF-8")
        os.makedirs(env["HOME"])
        with XSession(1280, 1024) as x:
            process = x.start([demo], env=env, stdout=subprocess.DEVNULL)
            host = x.wait_window("^scribo demo$")
            report = x.wait_window("^Imagora - Report")
            x.activate(report)
            x.wait_active("^Imagora - Report")
            x.click(report, 300, 100)  # into the text
            time.sleep(0.3)

            x.key("F1")
            help_window = x.wait_window("^Editor help$")
            x.activate(help_window)
            x.key("Escape")
            x.wait_gone(help_window)
            print("ok: F1 opens the help")

            # The report's first word is "Nález:" (bold); the find dialog
            # is put over the text's first line before it searches.
            x.activate(report)
            x.wait_active("^Imagora - Report")
            x.key("ctrl+Home", "ctrl+f")
            find = x.wait_window("^Find$")
            rx, ry, rw, rh = x.geometry(report)
            first_line = (rx, ry + 28, rw, 30)
            x.xdotool("windowmove", find, rx + 20, ry + 20)
            time.sleep(0.3)
            x.activate(find)
            x.type("sinusov")
            x.key("Return")
            time.sleep(0.5)
            if overlap(x.geometry(find), first_line):
                fail("the find dialog covers the hit's line: %s over %s" % (x.geometry(find), first_line))
            x.activate(report)
            x.wait_active("^Imagora - Report")
            x.key("Escape")
            x.wait_gone(find)
            print("ok: find moves off the hit and Escape in the text closes it")

            x.key("ctrl+p")
            printing = x.wait_window("^Print")
            x.activate(printing)
            x.key("Escape")
            x.wait_gone(printing)
            print("ok: Ctrl+P opens the print dialog")

            x.activate(report)
            x.wait_active("^Imagora - Report")
            x.key("ctrl+End", "Return", "ctrl+shift+t")
            table = x.wait_window("^Insert table$")
            x.activate(table)
            x.key("Return")
            x.wait_gone(table)
            x.activate(report)
            x.wait_active("^Imagora - Report")
            x.type("BP")
            x.key("Tab")
            x.type("120")
            print("ok: Ctrl+Shift+T inserts a table")

            x.key("alt+F4")
            question = wait_for(lambda: [w for w in x.windows("^scribo demo$") if w != host], "the save question")[0]
            x.activate(question)
            x.key("Return")  # Save, the default button
            try:
                save_as = x.wait_window("Save", timeout=10)
            except TimeoutError:
                fail("no file dialog; the windows: %s" % titles(x))
            x.activate(save_as)
            x.key("ctrl+a")
            x.type(saved)
            x.key("Return")
            wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the saved report")
            with open(saved, "rb") as file:
                rtf = file.read()
            if rtf.count(b"\\trowd") != 2 or b"\\clbrdrt" not in rtf or b"BP" not in rtf:
                fail("the saved report lacks the table:\n%s" % rtf.decode("cp1250", "replace"))
            print("ok: the edited report is saved when closed")

            x.activate(host)
            x.key("alt+F4")
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                fail("the demo did not end when its window closed")
            print("ok: closing the host ends the demo")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
