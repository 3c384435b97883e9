"""The keys and the wheel on a DICOM series on a real X display with a window
manager: PageUp/PageDown step the series in the order of its instance
numbers and go on to the items around it, Alt+Left/Alt+Right still go item by
item, the wheel over the picture steps the series, and F5 plays it to its last
picture. Which item is shown is read back from the log, where the viewer
writes every item the user selects; steps through the series are written
where they rest (half a second without a step since the last step or since
cine stopped, or another item selected), so a quick run of steps gives the
item it ends on.

Items in the list's order, with the series S ordered C, D, B by number:
A (another series), B (S, 3), C (S, 1), D (S, 2), E (another series).

    series_keys.py IMAGORA_SCAN"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

from scan_root import scan_root
from xsession import XSession, wait_for

SERIES = "1.2.826.0.1.3680043.2.1143.5959"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def bitmap(path, grey):
    """A 32 x 16 24-bit BMP of one grey."""
    width, height = 32, 16
    row = bytes([grey] * 3 * width)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as file:
        file.write(header + info + pixels)


def dicom(folder, name, series, number, grey):
    source = os.path.join(folder, name + ".bmp")
    target = os.path.join(folder, name + ".dcm")
    bitmap(source, grey)
    for argv in (["img2dcm", "-i", "BMP", source, target],
                 ["dcmodify", "-nb", "-i", "(0020,000E)=" + series, "-i", "(0020,0013)=%d" % number, target]):
        if subprocess.run(argv, stdout=subprocess.DEVNULL).returncode != 0:
            fail("cannot make " + target + ": " + " ".join(argv))
    os.remove(source)


def selected(log):
    """The items selected, from the log, in order."""
    try:
        with open(log, "rb") as file:
            text = file.read().decode("cp1250", "replace")
    except FileNotFoundError:
        return []
    return re.findall(r"Select record\[\d+\]: (\S+)", text)


def main(viewer):
    with tempfile.TemporaryDirectory(prefix="imagora-series-") as root:
        env, data = scan_root(root, "data", "[PICTURE]\nDokola=0\n")
        dicom(data, "A", SERIES + ".1", 1, 40)
        dicom(data, "B", SERIES, 3, 200)
        dicom(data, "C", SERIES, 1, 80)
        dicom(data, "D", SERIES, 2, 140)
        dicom(data, "E", SERIES + ".2", 1, 240)
        log = os.path.join(root, "var", "lib", "TAVRO", "imagora_scan", "imagora_scan@g.log")

        with XSession(1024, 768) as x:
            process = x.start([viewer, "/log"], env=env)
            form = x.wait_window("^Imagora")
            x.activate(form)
            x.wait_active("^Imagora")
            time.sleep(1)
            _, _, width, height = x.geometry(form)
            picture = (width * 3 // 5, height // 2)     # right of the item list, below the tool bar

            steps = [
                (("Home",), "A"),
                (("Next",), "B"),           # A is no part of S: the next item
                (("Next",), "E"),           # B is S's last picture: past it, the next item not in S
                (("Prior",), "D"),
                (("Prior",), "C"),
                (("Prior",), "A"),          # before S's first picture
                (("alt+Right",), "B"),      # the item keys go by the list
                (("alt+Right",), "C"),
                ((5,), "D"),                # the wheel towards the user: the next picture of S
                ((5,), "B"),
                ((4,), "D"),
                ((4, 5, 4), "C"),           # a quick run of steps: where it ends
            ]
            expected = []
            for keys, name in steps:
                for key in keys:
                    if isinstance(key, int):
                        x.click(form, picture[0], picture[1], button=key)
                    else:
                        x.key(key)
                expected.append(name + ".dcm")
                time.sleep(1)               # past the half second that makes a step rest
            # F5 plays S from C to its last picture, B, and stops there.
            x.key("F5")
            expected += ["B.dcm"]
            time.sleep(2)
            x.key("Next")                   # still at S's end: the next item not in S
            expected += ["E.dcm"]
            time.sleep(0.4)

            x.activate(form)
            x.key("alt+F4")
            try:
                wait_for(lambda: len(x.windows("^Imagora")) >= 2, "the save question", timeout=5)
                x.key("alt+n")
            except TimeoutError:
                pass
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                fail("the viewer did not close")
            # Before Home come the viewer's own selections at start.
            shown = selected(log)[-len(expected):]
            if shown != expected:
                fail("the items shown were %s, not %s" % (shown, expected))
            print("ok:", " ".join(shown))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
