"""What the tests of two users on one workstation share: the second user
(`nobody`), started from root, and a program copy it may run."""
import os
import pwd
import shutil

# ctest's exit code for a skipped test.
SKIP = 77


def second_user(switch_tool):
    """The user `nobody`, or None with the reason printed when the test cannot
    switch to it: it must run as root and have `switch_tool` (runuser, setpriv)."""
    if os.geteuid() != 0 or not shutil.which(switch_tool):
        print(f'needs root and {switch_tool}')
        return None
    try:
        return pwd.getpwnam('nobody')
    except KeyError:
        print('needs the user nobody')
        return None


def shared_program(scratch, program):
    """Copies `program` into `scratch`, which every user may enter (the build
    tree may lie in a folder the second user cannot reach), and returns it."""
    os.chmod(scratch, 0o755)
    copy = os.path.join(scratch, os.path.basename(program))
    shutil.copy2(program, copy)
    os.chmod(copy, 0o755)
    return copy
