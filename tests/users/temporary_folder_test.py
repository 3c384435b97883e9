#!/usr/bin/env python3
"""Two users of one workstation each get a temporary folder of their own.

usage: temporary_folder_test.py TAVROINFO

root runs the library information tool first, then the user `nobody` (by
runuser), both with the same shared, sticky $TMPDIR and no session folder,
as on a workstation where the first user's files are already in /tmp. Each
must get a private folder it owns and can write, and the second user's run
must not be stopped by the first one's. Exit 77 (skipped) unless run as
root with runuser and the user nobody.
"""
import os
import re
import stat
import subprocess
import sys
import tempfile

from second_user import SKIP, second_user, shared_program


def temporary_folder(output):
    match = re.search(r'^\s*10\s+temporary\s+(\S+)\s*$', output, re.MULTILINE)
    if not match:
        sys.exit('no temporary folder in the output:\n' + output)
    return match.group(1)


def run_as(user, program, home, shared):
    env = ['env', '-i', 'PATH=/usr/bin:/bin', f'HOME={home}', f'TMPDIR={shared}',
           'ASAN_OPTIONS=' + os.environ.get('ASAN_OPTIONS', ''),
           'UBSAN_OPTIONS=' + os.environ.get('UBSAN_OPTIONS', '')]
    command = env + [program] if user == 'root' else ['runuser', '-u', user, '--'] + env + [program]
    done = subprocess.run(command, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f'{user}: exit {done.returncode}\n{done.stdout}{done.stderr}')
    return temporary_folder(done.stdout)


def check_private(folder, uid, who):
    info = os.lstat(folder)
    if not stat.S_ISDIR(info.st_mode) or info.st_uid != uid or stat.S_IMODE(info.st_mode) != 0o700:
        sys.exit(f'{who}: {folder} is not a private folder of uid {uid}: '
                 f'mode {oct(info.st_mode)}, owner {info.st_uid}')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    nobody = second_user('runuser')
    if nobody is None:
        return SKIP

    with tempfile.TemporaryDirectory() as scratch:
        # Everything the second user must reach lies in a folder all may enter.
        program = shared_program(scratch, sys.argv[1])
        shared = os.path.join(scratch, 'tmp')
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        homes = {}
        for name, uid in (('root', 0), ('nobody', nobody.pw_uid)):
            homes[name] = os.path.join(scratch, 'home-' + name)
            os.mkdir(homes[name], 0o700)
            os.chown(homes[name], uid, nobody.pw_gid if uid else 0)

        first = run_as('root', program, homes['root'], shared)
        second = run_as('nobody', program, homes['nobody'], shared)
        if first == second:
            sys.exit(f'both users got {first}')
        check_private(first, 0, 'root')
        check_private(second, nobody.pw_uid, 'nobody')
        for folder in (first, second):
            if not folder.startswith(shared + '/'):
                sys.exit(f'{folder} is not below the shared $TMPDIR {shared}')
        # The second user can write where the suite puts its files.
        probe = os.path.join(second, 'probe')
        subprocess.run(['runuser', '-u', 'nobody', '--', 'touch', probe], check=True)
        if os.stat(probe).st_uid != nobody.pw_uid:
            sys.exit('the second user could not write in its temporary folder')
    print('each user has a private temporary folder')
    return 0


if __name__ == '__main__':
    sys.exit(main())
