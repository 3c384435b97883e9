"""grantor's window on a real X display, driven by keys as a user drives it:
the window gets the focus in the user field, Tab leads to the object field,
Enter shows the rights (Info is the default button), Tab leads on past the
folder button and Info to the read/write grant, Escape closes the listing and
then the program, which ends with code 0.

    grantor_window.py PATH-TO-GRANTOR"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import XSession, wait_for

LISTING_SIZE = (700, 600)


def new_window(x, known, name="^Grantor", timeout=30):
    """A visible window of that title that is not among `known`."""
    try:
        return wait_for(lambda: next((w for w in x.windows(name) if w not in known), None),
                        "a new window", timeout)
    except TimeoutError:
        fail("no new window named /%s/ opened" % name)


def acls_work(folder, user):
    """Whether the folder's file system takes an entry for the user."""
    if shutil.which("setfacl") is None or shutil.which("getfacl") is None:
        return False
    probe = os.path.join(folder, "probe")
    open(probe, "w").close()
    done = subprocess.run(["setfacl", "-m", "u:%s:r--" % user, probe],
                          capture_output=True).returncode == 0
    os.remove(probe)
    return done


def acl_of(path):
    return subprocess.run(["getfacl", "--absolute-names", path], capture_output=True,
                          text=True).stdout


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main(program):
    user = pwd.getpwuid(os.geteuid()).pw_name
    with tempfile.TemporaryDirectory(prefix="grantor-x11-") as root:
        home = os.path.join(root, "home")
        folder = os.path.join(root, "records")
        os.makedirs(home)
        os.makedirs(folder)
        grant = acls_work(root, user)
        env = dict(os.environ, TAVRO_ROOT=root, HOME=home, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        with XSession() as x:
            process = x.start([program], env=env)
            form = x.wait_window("^Grantor")
            x.wait_active("^Grantor")
            if x.active_window() != form:
                fail("the main window does not have the focus")

            # The user field has the focus; Tab leads to the object field.
            x.type(user)
            x.key("Tab")
            x.type(folder)
            x.key("Return")
            listing = new_window(x, {form})
            if x.geometry(listing)[2:] != LISTING_SIZE:
                fail("the listing has the size %s" % (x.geometry(listing)[2:],))
            x.wait_active("^Grantor")
            x.key("Escape")
            x.wait_gone(listing)
            if process.poll() is not None:
                fail("Escape in the listing closed the program")

            if grant:
                # From the object field: the folder button, Info, then read/write.
                x.key("Tab", "Tab", "Tab", "space")
                listing = new_window(x, {form})
                x.key("Escape")
                x.wait_gone(listing)
                if "user:%s:rwx" % user not in acl_of(folder):
                    fail("the grant did not reach the folder:\n" + acl_of(folder))
            else:
                print("the file system of %s takes no ACL entries: no grant tried" % root)

            x.key("Escape")
            try:
                code = process.wait(30)
            except subprocess.TimeoutExpired:
                fail("Escape did not close the program")
            if code != 0:
                fail("grantor ended with code %d" % code)
    print("PASS")


if __name__ == "__main__":
    main(sys.argv[1])
