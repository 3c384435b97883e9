"""The setup window on a real X display with a window manager, driven by the
keys a user presses (xdotool): the demo product from a copy of its
installation source in a private TAVRO_ROOT. Each page is photographed into
SHOTS (setup_x11_*.png) when ffmpeg can grab the display.

1. Installed: on the language page Tab goes to OK and then to End (never to
   the language group's title): Return on End asks "Stop the installation?",
   Escape answers No; Tab comes back to the language, Return there presses
   OK; Return on the destination field shows the summary, Alt+B goes back to
   the destination, Return and Return again install; the window manager's
   close box (its Alt+F4) ends the last page. Exit code 0, the program in
   place.
2. Stopped: Escape on the destination page asks, "y" answers Yes, the page
   says nothing was installed, the close box ends it. Exit code 3.
3. Uninstalled after the medium is gone: the installed uninstaller that the
   menu entry names, started with /uninstall, asks in a window captioned
   "Uninstall", Return (Yes), the page of what was removed, the close box.
   The program that was started ends with exit code 0; the product and the
   uninstaller are gone.

    setup_x11_test.py DEMO_SOURCE [SHOTS]"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import XSession, wait_for

TITLE = "^Setup$"
UNINSTALL_TITLE = "^Uninstall$"


def main(demo_source, shots=None):
    with tempfile.TemporaryDirectory() as root, XSession() as x:
        source = os.path.join(root, "source")
        shutil.copytree(demo_source, source)
        app = os.path.join(root, "opt", "TAVRO", "demotools")
        env = dict(os.environ, TAVRO_ROOT=root)
        env.pop("TAVRO_SETUP_AUTO", None)

        def shot(name):
            """The screen as it is, with the window manager's frames."""
            if not shots or shutil.which("ffmpeg") is None:
                return
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size",
                            "%dx%d" % x.size, "-i", x.display, "-frames:v", "1",
                            os.path.join(shots, "setup_x11_%s.png" % name)], check=False, timeout=30)

        def start(program, *arguments, title=TITLE):
            process = x.start([program] + list(arguments), env=env)
            x.wait_window(title)
            x.wait_active(title)
            time.sleep(0.5)  # the window's first step follows its showing
            return process

        def windows(title=TITLE):
            return len(x.windows(title))

        def wait_windows(count, what, title=TITLE):
            wait_for(lambda: windows(title) == count, what)
            time.sleep(0.3)

        # The window manager's close action on the active window ends the
        # program; no question comes on a last page.
        def close_box(process, code, what, title=TITLE):
            x.wait_active(title)
            x.key("alt+F4")
            try:
                result = process.wait(20)
            except subprocess.TimeoutExpired:
                raise AssertionError("%s: the close box left the program running (%d windows)"
                                     % (what, windows(title)))
            assert result == code, "%s: exit code %d, not %d" % (what, result, code)

        # 1. The installation, by keys alone.
        setup = start(os.path.join(source, "setup"))
        shot("language")
        x.key("Tab", "Tab", "Return")
        wait_windows(2, "the question of End, reached by Tab Tab from the language")
        x.key("Escape")
        wait_windows(1, "the question to close on Escape (No)")
        assert setup.poll() is None, "No keeps the window"
        x.key("Tab", "Return")
        time.sleep(1)
        shot("destination")
        x.key("Return")
        time.sleep(1)
        shot("summary")
        assert not os.path.exists(app), "the destination page and the summary install nothing"
        x.key("alt+b")
        time.sleep(1)
        shot("back")
        x.key("Return")
        time.sleep(1)
        assert not os.path.exists(app), "Back leads to the destination page, not on"
        x.key("Return")
        wait_for(lambda: os.path.exists(os.path.join(app, "install.log")), "the installation's log entry")
        time.sleep(2)
        assert windows() == 1, "no question on the way to the last page"
        shot("finished")
        close_box(setup, 0, "installation")
        assert os.path.exists(os.path.join(app, "tavroinfo"))

        # 2. Stopped on the destination page.
        setup = start(os.path.join(source, "setup"), "/lang:E")
        x.key("Escape")
        wait_windows(2, "the question of Escape")
        x.key("y")
        wait_windows(1, "the question to close on y (Yes)")
        assert setup.poll() is None, "the page that says what was left stays"
        shot("stopped")
        close_box(setup, 3, "stopped installation")

        # 3. The uninstallation from the installed uninstaller, the medium gone.
        entry = os.path.join(root, "home", ".local", "share", "applications",
                             "TAVRO Demo Tools uninstall.desktop")
        with open(entry, encoding="utf-8") as text:
            target = [line.split("=", 1)[1] for line in text.read().splitlines()
                      if line.startswith("X-Tavro-Target=")][0]
        uninstaller = os.path.dirname(target)
        shutil.rmtree(source)
        setup = start(target, "/uninstall", "/lang:E", title=UNINSTALL_TITLE)
        wait_windows(2, "the question before the uninstallation", UNINSTALL_TITLE)
        shot("uninstall_question")
        x.key("Return")
        wait_for(lambda: not os.path.exists(app), "the program folder to go")
        wait_windows(1, "the page of what was removed", UNINSTALL_TITLE)
        time.sleep(1)
        shot("removed")
        close_box(setup, 0, "uninstallation", UNINSTALL_TITLE)
        assert not os.path.exists(uninstaller), "the uninstaller removes itself"
    print("PASS")


if __name__ == "__main__":
    main(*sys.argv[1:3])
