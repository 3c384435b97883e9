"""The setup window on a real X display with a window manager, driven by the
keys a user presses (xdotool): the demo product from a copy of its
installation source in a private TAVRO_ROOT.

1. Installed: on the language page Tab goes to OK and then to End (never to
   the language group's title): Return on End asks "Stop the installation?",
   Escape answers No; Tab comes back to the language, Return there presses
   OK; Return on the destination field installs; Return on the last page
   ends. Exit code 0, the program in place.
2. Stopped: Escape on the destination page asks, "y" answers Yes, the page
   says nothing was installed, Return closes. Exit code 3.
3. Uninstalled in place (/debug): the question before it, Return (Yes),
   the page of what was removed, Return. Exit code 0, the program gone.

    setup_x11_test.py DEMO_SOURCE"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import XSession, wait_for

TITLE = "^Setup$"


def main(demo_source):
    with tempfile.TemporaryDirectory() as root, XSession() as x:
        source = os.path.join(root, "source")
        shutil.copytree(demo_source, source)
        app = os.path.join(root, "opt", "TAVRO", "demotools")
        env = dict(os.environ, TAVRO_ROOT=root)
        env.pop("TAVRO_SETUP_AUTO", None)

        def start(*arguments):
            process = x.start([os.path.join(source, "setup")] + list(arguments), env=env)
            x.wait_window(TITLE)
            x.wait_active(TITLE)
            time.sleep(0.5)  # the window's first step follows its showing
            return process

        def windows():
            return len(x.windows(TITLE))

        def wait_windows(count, what):
            wait_for(lambda: windows() == count, what)
            time.sleep(0.3)

        def ended(process, code, what):
            result = process.wait(60)
            assert result == code, "%s: exit code %d, not %d" % (what, result, code)

        # Return on the last page ends the program. The page follows the
        # phase's last file by a few commands: a Return that comes while the
        # phase still runs finds OK disabled, so Return is pressed again
        # until the program has ended.
        def close_last_page(process, code, what):
            for _ in range(12):
                assert windows() == 1, what + ": no question on the way to the last page"
                x.key("Return")
                try:
                    result = process.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    continue
            else:
                raise TimeoutError(what + ": the last page did not close on Return")
            assert result == code, "%s: exit code %d, not %d" % (what, result, code)

        # 1. The installation, by keys alone.
        setup = start()
        x.key("Tab", "Tab", "Return")
        wait_windows(2, "the question of End, reached by Tab Tab from the language")
        x.key("Escape")
        wait_windows(1, "the question to close on Escape (No)")
        assert setup.poll() is None, "No keeps the window"
        x.key("Tab", "Return")
        time.sleep(1)
        assert not os.path.exists(app), "the destination page installs nothing yet"
        x.key("Return")
        wait_for(lambda: os.path.exists(os.path.join(app, "install.log")), "the installation's log entry")
        time.sleep(1)
        close_last_page(setup, 0, "installation")
        assert os.path.exists(os.path.join(app, "tavroinfo"))

        # 2. Stopped on the destination page.
        setup = start("/lang:E")
        x.key("Escape")
        wait_windows(2, "the question of Escape")
        x.key("y")
        wait_windows(1, "the question to close on y (Yes)")
        assert setup.poll() is None, "the page that says what was left stays"
        x.key("Return")
        ended(setup, 3, "stopped installation")

        # 3. The uninstallation asks first.
        setup = start("/uninstall", "/debug", "/lang:E")
        wait_windows(2, "the question before the uninstallation")
        x.key("Return")
        wait_for(lambda: not os.path.exists(app), "the program folder to go")
        wait_windows(1, "the page of what was removed")
        time.sleep(1)
        close_last_page(setup, 0, "uninstallation")
    print("PASS")


if __name__ == "__main__":
    main(sys.argv[1])
