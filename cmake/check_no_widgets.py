#!/usr/bin/env python3
"""Checks that static libraries kept free of widgets need nothing from them.

usage: check_no_widgets.py --forbidden LIB.so... --checked ARCHIVE...

Every symbol the checked archives need (undefined in their objects) that a
forbidden shared library exports is printed (demangled) with the archive
that needs it, and the exit code is 1. An include of a widget header in
such a library usually fails to build already; this catches the rest (a
full path include, an inline function that calls into the widgets).
"""
import subprocess
import sys


def nm(*args):
    return subprocess.run(['nm', *args], capture_output=True, text=True, check=True).stdout


def exported(library):
    names = set()
    for line in nm('-D', '--defined-only', '-P', library).splitlines():
        parts = line.split()
        if parts:
            names.add(parts[0].split('@')[0])
    return names


def needed(archive):
    names = set()
    for line in nm('-P', '-u', archive).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] == 'U':
            names.add(parts[0])
    return names


def main(args):
    if '--forbidden' not in args or '--checked' not in args:
        sys.exit(__doc__)
    split = args.index('--checked')
    forbidden_libs = args[args.index('--forbidden') + 1:split]
    checked = args[split + 1:]
    forbidden = set()
    for library in forbidden_libs:
        forbidden |= exported(library)
    failed = False
    for archive in checked:
        wrong = sorted(needed(archive) & forbidden)
        if wrong:
            failed = True
            readable = subprocess.run(['c++filt'], input='\n'.join(wrong), capture_output=True,
                                      text=True).stdout.splitlines()
            for name in readable:
                print(f'{archive}: needs {name}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
