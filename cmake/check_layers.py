#!/usr/bin/env python3
"""Checks that the library's layers call only downwards.

usage: check_layers.py --layer NAME OBJECT... [--layer NAME OBJECT...]...

The layers are given lowest first. For each layer, every symbol its objects
need (undefined in them) that no object of the same or a lower layer
defines, but an object of a higher layer does, is a call upwards: it is
printed (demangled) with the object that needs it, and the exit code is 1.
Symbols from outside the library (the C++ runtime, Qt, the system) are
defined by no layer and are not looked at.
"""
import subprocess
import sys


def symbols(obj):
    """The global symbols `obj` defines and those it needs."""
    out = subprocess.run(['nm', '-P', obj], capture_output=True, text=True, check=True).stdout
    defined, needed = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == 'U':
            needed.add(name)
        elif kind in 'TDBRWVuGSC':
            defined.add(name)
    return defined, needed


def demangled(names):
    out = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True).stdout
    return out.splitlines()


def main(args):
    layers = []
    for arg in args:
        if arg == '--layer':
            layers.append([None, []])
        elif layers and layers[-1][0] is None:
            layers[-1][0] = arg
        elif layers:
            layers[-1][1].append(arg)
    if not layers:
        sys.exit(__doc__)

    defined_in = []  # per layer: the symbols its objects define
    needs = []       # per layer: (object, symbol) pairs
    for name, objects in layers:
        defined, needed = set(), []
        for obj in objects:
            d, n = symbols(obj)
            defined |= d
            needed += [(obj, s) for s in sorted(n)]
        defined_in.append(defined)
        needs.append(needed)

    upward = []
    for index, (name, _) in enumerate(layers):
        below = set().union(*defined_in[:index + 1])
        for obj, symbol in needs[index]:
            if symbol in below:
                continue
            for higher in range(index + 1, len(layers)):
                if symbol in defined_in[higher]:
                    upward.append((name, obj, layers[higher][0], symbol))
                    break
    if not upward:
        print(f'{len(layers)} layers, no call upwards')
        return 0
    readable = demangled([u[3] for u in upward])
    for (layer, obj, higher, _), symbol in zip(upward, readable):
        print(f'{layer} -> {higher}: {obj.split("/")[-1]} needs {symbol}')
    print(f'{len(upward)} calls upwards', file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
