#!/usr/bin/env python3
"""Runs a terminal program in a pseudo-terminal of 80 x 25 (an xterm) in a folder, types a key
script into it, each key once the screen has been still for a moment, and ends it with SIGKILL
once the screen is still after the last key, so that nothing but the keys wrote the files.

terminal_run.py PROGRAM DIR WAIT_SCALE KEY...   (keys: F1-F10, Enter, Escape, arrows, a character)
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

XTERM_KEYS = {
    'F1': b'\x1bOP', 'F2': b'\x1bOQ', 'F3': b'\x1bOR', 'F4': b'\x1bOS', 'F5': b'\x1b[15~',
    'F6': b'\x1b[17~', 'F7': b'\x1b[18~', 'F8': b'\x1b[19~', 'F9': b'\x1b[20~',
    'F10': b'\x1b[21~', 'Enter': b'\r', 'Escape': b'\x1b', 'ArrowUp': b'\x1b[A',
    'ArrowDown': b'\x1b[B', 'ArrowRight': b'\x1b[C', 'ArrowLeft': b'\x1b[D',
}


def drain_until_still(fd, still, limit):
    """Reads the program's output until none came for `still` seconds (or `limit` passed)."""
    end = time.monotonic() + limit
    last = time.monotonic()
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                if not os.read(fd, 65536):
                    return False
            except OSError:
                return False
            last = time.monotonic()
        elif time.monotonic() - last >= still:
            return True
    return False


def main():
    program, folder, scale = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3]))
    keys = sys.argv[4:]
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ['TERM'] = 'xterm'
        os.execv(program, [program, '/nl'])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    still, limit = 0.3 * scale, 10.0 * scale
    ok = drain_until_still(fd, still, limit)
    for key in keys:
        os.write(fd, XTERM_KEYS.get(key, key.encode()))
        ok = drain_until_still(fd, still, limit) and ok
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
