"""F1 in the viewer on a real X display, in Czech and in English: with a
desktop that opens documents, the help file of the language goes to xdg-open;
when nothing can open it, a message tells where the file is (read back from
the log, where every message of the viewer goes too); a copy of the viewer
without its files says which help file is missing. The stand-in xdg-open,
first on the PATH, records what it is asked to open and ends with the exit
status it is given (3: no program for the file, as xdg-open says it).

    help_key.py IMAGORA_SCAN"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import XSession, wait_for

STAND_IN = """#!/bin/sh
printf '%s\\n' "$@" >> "$FAKE_RECORD"
exit "${FAKE_EXIT:-0}"
"""

CASES = (
    # locale, letter, the stand-in's exit status, the message's beginning
    # (None: none), whether the viewer is a copy without its files
    ("cs_CZ.UTF-8", "C", 0, None, False),
    ("C.UTF-8", "E", 0, None, False),
    ("cs_CZ.UTF-8", "C", 3, "Žádný program nápovědu neotevřel.", False),
    ("C.UTF-8", "E", 3, "No program opened the help.", False),
    ("C.UTF-8", "E", 0, "The help file is missing:", True),
)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def read(path, encoding="utf-8"):
    try:
        with open(path, "rb") as file:
            return file.read().decode(encoding, "replace")
    except FileNotFoundError:
        return ""


def main(viewer):
    help_folder = os.path.dirname(os.path.realpath(viewer))
    with tempfile.TemporaryDirectory(prefix="imagora-help-") as root:
        bin_folder = os.path.join(root, "bin")
        os.makedirs(bin_folder)
        stand_in = os.path.join(bin_folder, "xdg-open")
        with open(stand_in, "w") as script:
            script.write(STAND_IN)
        os.chmod(stand_in, 0o755)
        record = os.path.join(root, "opened.txt")
        log = os.path.join(root, "var", "lib", "TAVRO", "imagora_scan", "imagora_scan@g.log")

        # A copy of the viewer with its libraries, without texts and help.
        copy_folder = os.path.join(root, "copy")
        os.makedirs(copy_folder)
        copy = os.path.join(copy_folder, "imagora_scan")
        shutil.copy(os.path.realpath(viewer), copy)
        for library in ("lib_tavrolib.so.1", "libscribo.so"):
            os.symlink(os.path.realpath(os.path.join(help_folder, library)),
                       os.path.join(copy_folder, library))

        with XSession(1024, 768) as x:
            for locale, letter, status, message, copied in CASES:
                what = "%s, xdg-open ending with %d%s" % (locale, status, ", a copy" if copied else "")
                for stale in (record, log):
                    if os.path.exists(stale):
                        os.remove(stale)
                env = dict(os.environ, TAVRO_ROOT=root, HOME=os.path.join(root, "home"),
                           LC_ALL=locale, LANG=locale, FAKE_RECORD=record, FAKE_EXIT=str(status),
                           PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""))
                process = x.start([copy if copied else viewer, "/log"], env=env)
                form = x.wait_window("^Imagora")
                x.activate(form)
                x.wait_active("^Imagora")
                x.key("F1")

                if copied:
                    expected = os.path.join(copy_folder, "imagora_scan.html")
                else:
                    expected = os.path.join(help_folder, "imagora_%s.html" % letter)
                    opened = wait_for(lambda: read(record).strip(), "call of xdg-open (%s)" % what)
                    if opened != expected:
                        fail("%s: xdg-open was asked to open %r, not %r" % (what, opened, expected))
                if message:
                    wait_for(lambda: len(x.windows("^Imagora")) >= 2, "message box (%s)" % what)
                    x.key("Return")
                else:
                    time.sleep(1)
                    if len(x.windows("^Imagora")) > 1:
                        fail("%s: a window opened beside the viewer" % what)
                x.activate(form)
                x.key("alt+F4")
                try:
                    process.wait(30)
                except subprocess.TimeoutExpired:
                    fail("%s: the viewer did not close" % what)
                # The log (in the library's code page) is complete once the
                # viewer has ended.
                text = read(log, "cp1250")
                if "???" in text:
                    fail("%s: the log holds ???:\n%s" % (what, text))
                told = message in text if message else any(
                    words in text for words in ("opened the help", "nápovědu neotevřel"))
                if told != bool(message):
                    fail("%s: the message %s:\n%s" % (what, "is missing" if message else "came", text))
                if message and expected not in text[text.index(message):]:
                    fail("%s: the message does not name the file:\n%s" % (what, text))
                print("ok:", what)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
