"""Full screen in the viewer on a real X display with a window manager, in
stand-alone mode with one picture of the acquisition folder: Shift+F11 puts
the window over the whole screen and the window manager says it is in full
screen; Escape brings it back where it was; Shift+F11 again enters and
leaves. F11 stays the report's key (viewer_window.py).

    full_screen.py IMAGORA_SCAN IMAGORA_PACK"""
import os
import subprocess
import sys
import tempfile

from scan_root import scan_root
from xsession import XSession, wait_for

SCREEN = (1024, 768)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def full_screen_state(x, window):
    return "_NET_WM_STATE_FULLSCREEN" in x._run(["xprop", "-id", window, "_NET_WM_STATE"])


def main(viewer, pack):
    with tempfile.TemporaryDirectory(prefix="imagora-full-") as root:
        env, acquired = scan_root(root, "acquired")
        picture = os.path.join(acquired, "hand.jpg")
        if subprocess.run([pack, "--draw", picture, "800", "600", "Hand"], env=env).returncode != 0:
            fail("cannot draw the picture")

        with XSession(*SCREEN) as x:
            process = x.start([viewer], env=env)
            form = x.wait_window("^Imagora")
            x.activate(form)
            x.wait_active("^Imagora")
            normal = x.geometry(form)
            if normal[2:] == SCREEN:
                fail("the window starts over the whole screen")

            def whole(expected):
                def check():
                    shape = x.geometry(form)
                    over = shape == (0, 0) + SCREEN and full_screen_state(x, form)
                    return over == expected and (expected or shape == normal)
                return check

            for leave in ("Escape", "shift+F11"):
                x.key("shift+F11")
                try:
                    wait_for(whole(True), "full screen")
                except TimeoutError:
                    fail("Shift+F11: the window lies at %s" % (x.geometry(form),))
                x.key(leave)
                try:
                    wait_for(whole(False), "the window back")
                except TimeoutError:
                    fail("%s: the window lies at %s, not at %s" % (leave, x.geometry(form), normal))
                print("ok: full screen left with", leave)
            process.terminate()
            process.wait(30)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
