#!/usr/bin/env python3
"""Two users of one workstation change the same machine settings.

usage: shared_folders_test.py SETTINGS_HELPER

The common application data folders are laid out as the package's
maintainer script makes them, below a TAVRO_ROOT of the test's own: the
suite's folders in var/lib owned by a group, mode 2775. root writes a
machine registry value and a key of a common INI file first, both with the
umask 022 every user has; then the user `nobody`, a member of that group
only, writes to both. The second user's writes must reach the files, and
what the first user created (the registry's folder, the files, their lock
files) must be group-writable with the group of the shared folder. Exit 77
(skipped) unless run as root with setpriv and the user nobody.
"""
import grp
import os
import stat
import subprocess
import sys
import tempfile

from second_user import SKIP, second_user, shared_program


def free_group_id():
    taken = {entry.gr_gid for entry in grp.getgrall()}
    return next(gid for gid in range(29000, 60000) if gid not in taken)


def write_as(user, helper, root, command):
    """Runs the helper's write command as `user` (None: root) with umask 022."""
    env = {'PATH': '/usr/bin:/bin', 'HOME': os.path.join(root, 'home'), 'TAVRO_ROOT': root,
           'ASAN_OPTIONS': os.environ.get('ASAN_OPTIONS', ''),
           'UBSAN_OPTIONS': os.environ.get('UBSAN_OPTIONS', '')}
    prefix = [] if user is None else ['setpriv', f'--reuid={user[0]}', f'--regid={user[1]}', '--clear-groups']
    done = subprocess.run(prefix + [helper] + command, input='\n', capture_output=True, text=True,
                          env=env, timeout=60, preexec_fn=lambda: os.umask(0o022))
    if done.returncode != 0 or 'done' not in done.stdout:
        sys.exit(f'{"root" if user is None else "nobody"} {command}: exit {done.returncode}\n'
                 f'{done.stdout}{done.stderr}')


def check_shared(path, gid, expected):
    info = os.lstat(path)
    mode = stat.S_IMODE(info.st_mode)
    if mode != expected or info.st_gid != gid:
        sys.exit(f'{path}: mode {oct(mode)} group {info.st_gid}, expected {oct(expected)} group {gid}')


def text_of(path):
    data = open(path, 'rb').read()
    return data.decode('utf-16') if data[:2] in (b'\xff\xfe', b'\xfe\xff') else data.decode('latin-1')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    nobody = second_user('setpriv')
    if nobody is None:
        return SKIP
    gid = free_group_id()

    with tempfile.TemporaryDirectory() as scratch:
        helper = shared_program(scratch, sys.argv[1])
        root = os.path.join(scratch, 'root')
        var_lib = os.path.join(root, 'var', 'lib')
        os.makedirs(var_lib, 0o755)
        os.makedirs(os.path.join(root, 'home'), 0o777)
        os.chmod(os.path.join(root, 'home'), 0o1777)
        # As the maintainer script leaves them.
        for name in ('tavro', 'TAVRO'):
            folder = os.path.join(var_lib, name)
            os.mkdir(folder)
            os.chown(folder, 0, gid)
            os.chmod(folder, 0o2775)
        registry = os.path.join(var_lib, 'tavro', 'registry')
        machine = os.path.join(registry, 'machine.reg')
        ini = os.path.join(var_lib, 'TAVRO', 'common@g.ini')

        write_as(None, helper, root, ['reg', '1', 'first'])
        write_as(None, helper, root, ['ini', ini, '1', 'first'])
        check_shared(registry, gid, 0o2775)
        for path in (machine, os.path.join(registry, '.machine.reg.lock'), ini,
                     os.path.join(var_lib, 'TAVRO', '.common@g.ini.lock')):
            check_shared(path, gid, 0o664)

        second = (nobody.pw_uid, gid)
        write_as(second, helper, root, ['reg', '1', 'second'])
        write_as(second, helper, root, ['ini', ini, '1', 'second'])
        for path in (machine, ini):
            content = text_of(path)
            for value in ('first0', 'second0'):
                if value not in content:
                    sys.exit(f'{path} lacks {value}:\n{content}')
            check_shared(path, gid, 0o664)
    print('both users wrote the machine registry and the common settings')
    return 0


if __name__ == '__main__':
    sys.exit(main())
