#!/usr/bin/env python3
"""tavronames on a tree with names in windows-1250 bytes: a dry run changes
nothing, --apply renames to UTF-8 (content before its folder), a name whose
UTF-8 form exists is skipped, and names that are UTF-8 already stay."""
import os
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = 0


def check(condition, text):
    global failures
    if not condition:
        print("FAIL:", text)
        failures += 1


def listing(root):
    found = set()
    for folder, folders, files in os.walk(root.encode()):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(folder, name), root.encode()))
    return found


with tempfile.TemporaryDirectory() as root:
    old_folder = os.path.join(root.encode(), "Pacient Dvo\xf8\xe1k".encode("latin-1"))
    os.mkdir(old_folder)
    with open(os.path.join(old_folder, "Zpr\xe1va \xe8.1.txt".encode("latin-1")), "wb") as f:
        f.write(b"report")
    with open(os.path.join(root.encode(), "Ji\xf8\xed.txt".encode("latin-1")), "wb") as f:
        f.write(b"old")
    with open(os.path.join(root.encode(), "Jiří.txt".encode()), "wb") as f:
        f.write(b"new")
    with open(os.path.join(root.encode(), "Už UTF-8.txt".encode()), "wb") as f:
        f.write(b"kept")
    before = listing(root)

    dry = subprocess.run([tool, root], capture_output=True)
    check(listing(root) == before, "a dry run changes nothing")
    check(b"rename " in dry.stdout and b"Zpr\xc3\xa1va \xc4\x8d.1.txt" in dry.stdout, "a dry run lists the renames")
    check(dry.returncode == 1, "the collision makes the exit code 1")

    run = subprocess.run([tool, "--apply", root], capture_output=True)
    after = listing(root)
    check(b"Pacient Dvo\xc5\x99\xc3\xa1k/Zpr\xc3\xa1va \xc4\x8d.1.txt" in after, "folder and file renamed: %r" % after)
    check("Ji\xf8\xed.txt".encode("latin-1") in after, "the colliding name stays")
    with open(os.path.join(root.encode(), "Jiří.txt".encode()), "rb") as f:
        check(f.read() == b"new", "the existing UTF-8 file is not replaced")
    check("Už UTF-8.txt".encode() in after, "a UTF-8 name stays")
    check(b"skip " in run.stdout and run.returncode == 1, "the collision is reported")

    check(subprocess.run([tool]).returncode == 2, "no folder: usage")
    check(subprocess.run([tool, os.path.join(root, "missing")]).returncode == 2, "a missing folder: usage")

sys.exit(1 if failures else 0)
