#!/usr/bin/env python3
"""The suite's command line on every program and tool: --help, --version, an
unknown option, no display; and the manual pages against the --help texts.

Every run has a temporary TAVRO_ROOT, HOME and XDG_RUNTIME_DIR and no
display, and must leave them empty where nothing may be written."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what)


def environment(places):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(TAVRO_ROOT=places["root"], HOME=places["home"], XDG_RUNTIME_DIR=places["run"])
    return env


def run(path, arguments, places, extra=None):
    env = environment(places)
    env.update(extra or {})
    return subprocess.run([path] + arguments, env=env, capture_output=True,
                          text=True, errors="replace", timeout=60)


def unused_display():
    """A display number with no X server behind it."""
    for number in range(4711, 4800):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    return 4799


def left_behind(places):
    return [os.path.join(folder, name) for top in places.values()
            for folder, folders, files in os.walk(top) for name in folders + files]


def fresh_places(base):
    shutil.rmtree(base, ignore_errors=True)
    places = {name: os.path.join(base, name) for name in ("root", "home", "run")}
    for folder in places.values():
        os.makedirs(folder, mode=0o700)
    return places


def block_version(path):
    """The FileVersion text of the binary's version block (UTF-16 strings)."""
    data = open(path, "rb").read()
    key = "FileVersion\0".encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        return None
    at += len(key)
    while at % 4:  # the value starts on a 32-bit boundary
        at += 1
    end = data.find(b"\0\0", at)
    while end >= 0 and (end - at) % 2:
        end = data.find(b"\0\0", end + 1)
    return data[at:end].decode("utf-16-le")


def help_options(text):
    """The options of the option lines of a help text (its first column)."""
    found = set()
    for line in text.splitlines():
        match = re.match(r"^ +((?:-|/)\S.*?)(?: {2,}|$)", line)
        if match:
            found.update(re.findall(r"(?<![\w/])(--?[a-z][\w-]*|/[a-z][\w@]*:?)", match.group(1)))
    return found


def manual_options(text):
    """The options tagged in the OPTIONS section of a manual page."""
    section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", text, re.S | re.M).group(1)
    tags = re.findall(r"^\.TP\n(.*)$", section, re.M)
    found = set()
    for tag in tags:
        tag = tag.replace("\\-", "-")
        found.update(re.findall(r"(?<![\w/])(--?[a-z][\w-]*|/[a-z][\w@]*:?)", tag))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--manuals", required=True)
    parser.add_argument("--program", nargs=3, action="append", metavar=("NAME", "KIND", "PATH"))
    # A program installed as another command; its manual page has that name.
    parser.add_argument("--command", nargs=2, action="append", default=[], metavar=("NAME", "COMMAND"))
    options = parser.parse_args()
    commands = dict(options.command)
    base = tempfile.mkdtemp(prefix="tavro-command-line-")
    try:
        for name, kind, path in options.program:
            # Nothing may be written by any of these.
            cases = [
                (["--help"], 0, "stdout", "Usage: "),
                (["-h"], 0, "stdout", "Usage: "),
                (["--version"], 0, "stdout", "%s %s\n" % (name, options.version)),
                (["--no-such-option"], 2, "stderr", "Try '%s --help'." % name),
                (["-Z"], 2, "stderr", "Try '%s --help'." % name),
            ]
            for arguments, code, stream, expected in cases:
                places = fresh_places(base)
                result = run(path, arguments, places)
                what = "%s %s" % (name, " ".join(arguments))
                check(result.returncode == code, "%s: exit code %d, not %d (%s)"
                      % (what, result.returncode, code, result.stderr.strip()))
                check(expected in getattr(result, stream), "%s: %r not on %s" % (what, expected, stream))
                quiet = result.stderr if stream == "stdout" else result.stdout
                check(quiet == "", "%s: unexpected output %r" % (what, quiet))
                check(left_behind(places) == [], "%s: wrote %s" % (what, left_behind(places)))
            check(block_version(path) == options.version,
                  "%s: version block %s, --version %s" % (name, block_version(path), options.version))

            if kind == "window":
                # setup's window runs offscreen without a display; beside the
                # build's copy there is no install script, which it says.
                places = fresh_places(base)
                result = run(path, [], places)
                check(result.returncode == 1, "%s without a display: exit code %d" % (name, result.returncode))
                expected = "no install script" if name == "setup" else "no display"
                check(expected in result.stderr.lower(),
                      "%s without a display: %r" % (name, result.stderr.strip()))
                # A display that is set but cannot be opened gets the same
                # message with its name, not Qt's abort.
                if name != "setup":
                    result = run(path, [], places, {"DISPLAY": ":%d" % unused_display()})
                    check(result.returncode == 1, "%s with a display that cannot be opened: exit code %d (%s)"
                          % (name, result.returncode, result.stderr.strip()[-300:]))
                    check("cannot open DISPLAY=:" in result.stderr,
                          "%s with a display that cannot be opened: %r" % (name, result.stderr.strip()[-300:]))

            manual = os.path.join(options.manuals, commands.get(name, name) + ".1")
            if name in ("scribo-demo", "kartex", "imagora_usg"):
                check(name == "imagora_usg" or not os.path.exists(manual), "%s has a manual page" % name)
                continue
            check(os.path.exists(manual), "%s has no manual page" % name)
            if not os.path.exists(manual):
                continue
            places = fresh_places(base)
            in_help = help_options(run(path, ["--help"], places).stdout)
            in_manual = manual_options(open(manual, encoding="utf-8").read())
            check(in_help == in_manual, "%s: only in --help %s, only in the manual %s"
                  % (name, sorted(in_help - in_manual), sorted(in_manual - in_help)))
            groff = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", manual], capture_output=True, text=True)
            check(groff.returncode == 0 and groff.stderr == "", "%s: %s" % (manual, groff.stderr.strip()))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("%d failures" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
