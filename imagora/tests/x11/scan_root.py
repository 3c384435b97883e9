"""A root of its own for the stand-alone viewer (imagora_scan) under test:
its environment, the folder it acquires from and its settings file."""

import os


def scan_root(root, folder, settings_text=""):
    """Makes `folder` below `root` and the viewer's settings file naming it as
    the acquisition folder, with `settings_text` after; returns the
    environment the viewer runs in and the folder's path."""
    env = dict(os.environ, TAVRO_ROOT=root, HOME=os.path.join(root, "home"), LC_ALL="C.UTF-8",
               LANG="C.UTF-8")
    data = os.path.join(root, folder)
    settings = os.path.join(root, "home", ".config", "TAVRO", "imagora_scan")
    for path in (data, settings):
        os.makedirs(path)
    with open(os.path.join(settings, "imagora_scan@u.ini"), "w") as ini:
        ini.write("[APPLICATION]\nDataPath=%s\n%s" % (data, settings_text))
    return env, data
