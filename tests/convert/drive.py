#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Drives smc_convert the way a script does, over pipes and sockets.

  drive.py coprocess PROGRAM [LAUNCHER...]
      Sends values one line at a time and waits for each answer before it
      sends the next: smc_convert must answer every complete line before it
      waits for more input.

  drive.py split PROGRAM [LAUNCHER...]
      As a coprocess, with `encode --clamp sp78`: a warning comes on
      standard error before the program waits for the next line, and a
      line that arrives in two writes, a tab in its middle, is quoted in
      the message as it was sent ('12\\x0934'), not as it was kept.

  drive.py reset PROGRAM [LAUNCHER...]
      Standard input is a TCP connection that sends "25\\n12" and is then
      reset. The complete line is converted; the fragment "12" that the
      reset cuts short is not, and the read error is reported (status 2).
"""

import select
import socket
import struct
import subprocess
import sys
import time

ANSWER_TIMEOUT = 60  # seconds; valgrind and emulators are slow


def fail(message):
    sys.stderr.write("drive.py: " + message + "\n")
    sys.exit(1)


def read_line(stream, timeout):
    """One line from a pipe, or None if none comes within `timeout`."""
    line = b""
    deadline = time.monotonic() + timeout
    while not line.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([stream], [], [], remaining)[0]:
            return None
        chunk = stream.read1(1) if hasattr(stream, "read1") else stream.read(1)
        if not chunk:
            return line or None
        line += chunk
    return line


def coprocess(command):
    process = subprocess.Popen(command + ["decode", "sp78"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for raw, expected in [(b"1900", b"25"), (b"F600", b"-10"), (b"7fff", b"127.99609375"),
                          (b"  0001 \r", b"0.00390625")]:
        process.stdin.write(raw + b"\n")
        process.stdin.flush()
        answer = read_line(process.stdout, ANSWER_TIMEOUT)
        if answer != expected + b"\n":
            process.kill()
            fail("sent %r, answered %r, expected %r" % (raw, answer, expected))
    rest, errors = process.communicate(timeout=ANSWER_TIMEOUT)  # ends the input
    if process.returncode != 0 or rest or errors:
        fail("ended with status %d, output %r, errors %r" % (process.returncode, rest, errors))


def split(command):
    process = subprocess.Popen(command + ["encode", "--clamp", "sp78"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    process.stdin.write(b"200\n")
    process.stdin.flush()
    answer = read_line(process.stdout, ANSWER_TIMEOUT)
    warning = read_line(process.stderr, ANSWER_TIMEOUT)
    expected = (b"smc_convert: warning: line 1: '200': outside the sp78 range "
                b"(-128 to 127.99609375); clamped to 0x7FFF\n")
    if answer != b"0x7FFF\n" or warning != expected:
        process.kill()
        fail("answered %r and %r to 200, expected 0x7FFF and %r" % (answer, warning, expected))
    process.stdin.write(b"  12\t")
    process.stdin.flush()
    time.sleep(0.5)  # the first part is read and the program waits for more
    process.stdin.write(b"34 \n")
    rest, errors = process.communicate(timeout=ANSWER_TIMEOUT)
    expected = (b"smc_convert: line 2: '12\\x0934': not a number: expected a decimal number "
                b"such as 25, -10.5 or 1.5e3\n")
    if process.returncode != 2 or rest or errors != expected:
        fail("ended with status %d, output %r, errors %r; expected 2, nothing and %r"
             % (process.returncode, rest, errors, expected))


def reset(command):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    server, _ = listener.accept()
    process = subprocess.Popen(command + ["encode", "sp78"], stdin=server,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    server.close()
    client.sendall(b"25\n12")
    first = read_line(process.stdout, ANSWER_TIMEOUT)
    if first != b"0x1900\n":
        process.kill()
        fail("answered %r to 25, expected 0x1900" % first)
    time.sleep(0.5)  # the fragment is read and the program waits for more
    client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    client.close()  # a reset, not an end of input
    rest, errors = process.communicate(timeout=ANSWER_TIMEOUT)
    if process.returncode != 2 or rest:
        fail("ended with status %d and output %r after the reset, expected 2 and nothing"
             % (process.returncode, rest))
    if b"cannot read standard input: Connection reset by peer" not in errors:
        fail("standard error does not report the reset: %r" % errors)


def main():
    modes = {"coprocess": coprocess, "split": split, "reset": reset}
    if len(sys.argv) < 3 or sys.argv[1] not in modes:
        fail("usage: drive.py coprocess|split|reset PROGRAM [LAUNCHER...]")
    command = sys.argv[3:] + [sys.argv[2]]
    modes[sys.argv[1]](command)


if __name__ == "__main__":
    main()
