#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks smc_convert read's formats with the parsers their users read them with.

  read_formats.py CHECK INPUT_DIR PROGRAM [LAUNCHER...]

CHECK is one of:
  prometheus  --format prometheus read by the Prometheus client's own text
              parser (prometheus-client); prints "skipped: ..." and ends with
              0 where that is not installed
  tables      --format csv read by Python's csv module, and --format json
              (and --json) by its json module
  output      --output FILE: replaced whole after a run that succeeds, left
              as it was after one that fails, never a temporary file behind
  nonblocking standard input and output set not to block (O_NONBLOCK), a
              slow writer and a slow reader: every line read and written
  signals     --output FILE ended by a signal, with a file without a name
              and (under strace, which refuses those) a hidden one: FILE
              left as it was, nothing beside it

Every value expected is computed here from the bytes, not taken from the
program, and each format's values must also have the text output's digits.
"""

import csv
import io
import json
import math
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time


def fail(message):
    sys.stderr.write("read_formats.py: " + message + "\n")
    sys.exit(1)


def run(command, arguments, stdin_path=None, stdin=None, preexec=None, cwd=None):
    if stdin is None:
        with open(stdin_path, "rb") as source:
            return run(command, arguments, stdin=source, preexec=preexec, cwd=cwd)
    result = subprocess.run(command + arguments, stdin=stdin, capture_output=True, timeout=120,
                            preexec_fn=preexec, cwd=cwd)
    return result.returncode, result.stdout, result.stderr


def fixed(data, fraction_bits, signed, order="big"):
    return int.from_bytes(data, order, signed=signed) / (1 << fraction_bits)


def flt(data, order="<"):
    return struct.unpack(order + "f", data)[0]


# dump_formats.txt read with ORDERS: key, type as written, bytes, the order
# used for a number (None for no number), whether --order set it, and the
# value (None for no number).
ORDERS = ["--order", "A,BC=lsb", "--order", "VZ0R=lsb", "--order", "B0AV=msb"]
KEYS = [
    ("TC0P", "sp78", "3A80", "msb", False, fixed(b"\x3a\x80", 8, True)),
    ('"Q\\Z', "ui8", "2A", "msb", False, 42.0),
    ("A,BC", "si16", "F6FF", "lsb", True, fixed(b"\xf6\xff", 0, True, "little")),
    ("B0AV", "ui16", "CF2F", "msb", True, fixed(b"\xcf\x2f", 0, False)),
    ("VN0n", "flt", "0000C07F", "lsb", False, flt(b"\x00\x00\xc0\x7f")),
    ("VP0R", "flt", "0000807F", "lsb", False, flt(b"\x00\x00\x80\x7f")),
    ("VM0R", "flt", "000080FF", "lsb", False, flt(b"\x00\x00\x80\xff")),
    ("VZ0R", "flt", "00000080", "lsb", True, flt(b"\x00\x00\x00\x80")),
    ("F0Tg", "flt", "00803B45", "lsb", False, flt(b"\x00\x80\x3b\x45")),
    ("TB0T", "ioft", "0000220000000000", "lsb", False,
     fixed(bytes.fromhex("0000220000000000"), 16, True, "little")),
    ("MSSD", "hex_", "0101", None, False, None),
    ("RPlt", "ch8*", "4A315C077E0041", None, False, None),
    ("RTxt", "ch8*", "612C2262C3A9", None, False, None),
    ('"T,Y', '{a,"', "0A", None, False, None),
    ("BEMB", "{fds", "00010203", None, False, None),
    ("MSLD", "{lim", "", None, False, None),
]
# The ch8* values as JSON holds them: the text itself, each byte outside
# printable ASCII as \u00HH.
JSON_TEXTS = {"RPlt": "J1\\\x07~", "RTxt": 'a,"b\u00c3\u00a9'}
NUMERIC = [row for row in KEYS if row[3] is not None]


def dump(input_dir):
    return os.path.join(input_dir, "dump_formats.txt")


def text_values(command, input_dir):
    """The text output's value of each key, as printed."""
    status, out, errors = run(command, ["read"] + ORDERS, dump(input_dir))
    if status != 0 or errors:
        fail("read ended with %d, errors %r" % (status, errors))
    lines = out.decode("ascii").splitlines()
    if len(lines) != len(KEYS):
        fail("read printed %d lines for %d keys" % (len(lines), len(KEYS)))
    # KEY, two blanks, TYPE padded to four, two blanks, the value.
    return [line[12:] for line in lines]


def same_number(got, wanted):
    return got == wanted or (math.isnan(got) and math.isnan(wanted))


def check_prometheus(command, input_dir):
    try:
        from prometheus_client.parser import text_string_to_metric_families
    except ImportError:
        print("skipped: prometheus-client is not installed for %s" % sys.executable)
        return
    status, out, errors = run(command, ["read", "--format", "prometheus"] + ORDERS,
                              dump(input_dir))
    if status != 0 or errors:
        fail("read --format prometheus ended with %d, errors %r" % (status, errors))
    text = out.decode("ascii")
    families = list(text_string_to_metric_families(text))
    if [(f.name, f.type) for f in families] != [("smc_value", "gauge")]:
        fail("expected the one gauge smc_value, got %r" % families)
    samples = families[0].samples
    if len(samples) != len(NUMERIC):
        fail("%d samples for %d numeric keys:\n%s" % (len(samples), len(NUMERIC), text))
    for sample, (key, type_code, _, order, ordered, value) in zip(samples, NUMERIC):
        labels = {"key": key, "type": type_code}
        if ordered:
            labels["order"] = order
        if sample.name != "smc_value" or sample.labels != labels:
            fail("sample %r, expected the labels %r" % (sample, labels))
        if not same_number(sample.value, value):
            fail("%s: %r, expected %r" % (key, sample.value, value))
    # The digits are the text output's, and NaN and the infinities as the
    # format writes them.
    names = {"nan": "NaN", "inf": "+Inf", "-inf": "-Inf"}
    written = [line.rsplit(" ", 1)[1] for line in text.splitlines() if not line.startswith("#")]
    wanted = [names.get(v, v) for row, v in zip(KEYS, text_values(command, input_dir))
              if row[3] is not None]
    if written != wanted:
        fail("values %r, expected the text output's %r" % (written, wanted))


def check_tables(command, input_dir):
    texts = text_values(command, input_dir)

    status, out, errors = run(command, ["read", "--format", "csv"] + ORDERS, dump(input_dir))
    if status != 0 or errors:
        fail("read --format csv ended with %d, errors %r" % (status, errors))
    text = out.decode("ascii")
    if text.count("\r\n") != len(KEYS) + 1 or text.replace("\r\n", "").count("\n") != 0:
        fail("CSV records must end with CRLF:\n%r" % text)
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    wanted = [["key", "type", "bytes", "order", "value"]] + [
        [key, type_code, data, order or "", value_text]
        for (key, type_code, data, order, _, _), value_text in zip(KEYS, texts)]
    if rows != wanted:
        fail("CSV rows\n%r\nexpected\n%r" % (rows, wanted))
    for key, field in (('"T,Y', '"""T,Y"'), ('{a,"', '"{a,"""'), ("A,BC", '"A,BC"'),
                       ('a,"b', '"a,""b')):
        if field not in text:
            fail("%r is not quoted as %r:\n%s" % (key, field, text))

    # JSON, by --format json and by --json alike.
    status, out, errors = run(command, ["read", "--format", "json"] + ORDERS, dump(input_dir))
    status_short, out_short, _ = run(command, ["read", "--json"] + ORDERS, dump(input_dir))
    if status != 0 or errors or status_short != 0 or out_short != out:
        fail("read --format json ended with %d, errors %r, or differs from --json"
             % (status, errors))
    lines = out.decode("ascii").splitlines()
    for line, (key, type_code, data, order, _, value), value_text in zip(lines, KEYS, texts):
        got = json.loads(line, parse_constant=lambda name: fail("not JSON: " + name))
        wanted = {"key": key, "type": type_code, "bytes": data}
        if order is not None:
            wanted["order"] = order
            wanted["value"] = (value_text if math.isinf(value) else "nan" if math.isnan(value)
                               else value)
        elif key in JSON_TEXTS:
            wanted["value"] = JSON_TEXTS[key]
        # A number's value is a JSON number, but for NaN and the infinities.
        is_string = isinstance(got.get("value"), str)
        if got != wanted or (order is not None and is_string == math.isfinite(value)):
            fail("%r read as %r, expected %r" % (line, got, wanted))
    if "\\u00C3\\u00A9" not in out.decode("ascii"):
        fail("bytes beyond ASCII are not written as \\u00HH:\n%s" % out.decode())


def folder_entries(folder):
    return sorted(os.listdir(folder))


def writer_in(folder):
    """The process that has a file open in `folder` (named or not), or None."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            for fd in os.listdir("/proc/%s/fd" % pid):
                link = os.readlink("/proc/%s/fd/%s" % (pid, fd))
                if os.path.dirname(link) == folder and not link.endswith("/"):
                    return int(pid)
        except OSError:
            continue
    return None


def wait_for_writer(folder):
    """The process writing the new file in `folder`, once it has opened it."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        pid = writer_in(folder)
        if pid is not None:
            return pid
        time.sleep(0.05)
    fail("no process came to write a file in %s" % folder)
    return None


def check_output(command, input_dir):
    mixed = os.path.join(input_dir, "dump_mixed.txt")
    bad = os.path.join(input_dir, "dump_bad_lines.txt")
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "smc.csv")

        # A successful run replaces the file whole, keeps its permissions and
        # leaves nothing else; what it holds is what standard output gets.
        with open(target, "w") as old:
            old.write("old\n")
        os.chmod(target, 0o640)
        _, expected, _ = run(command, ["read", "--format", "csv"], mixed)
        status, out, errors = run(command, ["read", "--format", "csv", "--output", target],
                                  mixed)
        with open(target, "rb") as new:
            written = new.read()
        if status != 0 or out or errors or written != expected:
            fail("--output ended with %d, output %r, errors %r, file %r"
                 % (status, out[:80], errors, written[:80]))
        if stat.S_IMODE(os.stat(target).st_mode) != 0o640:
            fail("--output changed the file's permissions to %o" % os.stat(target).st_mode)
        if folder_entries(folder) != ["smc.csv"]:
            fail("files left beside the output: %r" % folder_entries(folder))

        def unchanged(what, status, errors, wanted_status, message):
            with open(target, "rb") as kept:
                contents = kept.read()
            if status != wanted_status or contents != expected:
                fail("%s: status %d (expected %d), file now %r"
                     % (what, status, wanted_status, contents[:80]))
            if message.encode() not in errors:
                fail("%s: no message %r, errors %r" % (what, message, errors))
            if folder_entries(folder) != ["smc.csv"]:
                fail("%s: files left beside the output: %r" % (what, folder_entries(folder)))

        # A bad line, unreadable input (a folder) and a write that fails (a
        # file size limit, as a full disk would) leave the file as it was.
        status, _, errors = run(command, ["read", "--format", "csv", "--output", target], bad)
        unchanged("a bad line", status, errors, 2, "line 1: 'KEY': not a key")
        descriptor = os.open(folder, os.O_RDONLY)
        try:
            status, _, errors = run(command, ["read", "--output", target], stdin=descriptor)
        finally:
            os.close(descriptor)
        unchanged("unreadable input", status, errors, 2, "cannot read standard input")
        # Started with standard input closed, it cannot be read either: the
        # new file must not take its number and be read as the dump.
        status, _, errors = run(command, ["read", "--output", target], mixed,
                                preexec=lambda: os.close(0))
        unchanged("closed input", status, errors, 2,
                  "cannot read standard input: Bad file descriptor")

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        big = os.path.join(folder, "big.txt")
        with open(big, "w") as source:
            source.write("F0Tg flt 00 80 3b 45\n" * 2000)
        status, _, errors = run(command, ["read", "--output", target], big, preexec=small_files)
        os.remove(big)
        unchanged("a failed write", status, errors, 3, "cannot write to '%s': " % target)

        # Ended by a signal while it waits for input: nothing left behind.
        process = subprocess.Popen(command + ["read", "--output", target],
                                   stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        process.stdin.write(b"TC0P sp78 3a 80\n")
        process.stdin.flush()
        wait_for_writer(folder)
        process.terminate()
        process.wait(timeout=60)
        process.stdin.close()
        process.stderr.close()
        unchanged("SIGTERM", -process.returncode, b"", signal.SIGTERM, "")

        # --keep-going writes the good lines and ends with 2.
        status, _, errors = run(command, ["read", "--keep-going", "--output", target], bad)
        with open(target, "rb") as new:
            contents = new.read()
        if status != 2 or contents.decode("ascii").splitlines()[0] != "B0AV  ui16  53039":
            fail("--keep-going --output ended with %d, file %r" % (status, contents[:80]))
        # Started with standard error closed, the messages go nowhere, not
        # into the file that took its number: more of them than fill
        # standard error's buffer, so that some are written during the run.
        # Not under valgrind, which writes its reports there and does not
        # start without it.
        if os.path.basename(command[0]) != "valgrind":
            noisy = os.path.join(folder, "noisy.txt")
            with open(noisy, "w") as source:
                source.write("TC0P sp78 3a 80\n" + "SMC dump line\n" * 3000)
            status, _, _ = run(command, ["read", "--keep-going", "--output", target], noisy,
                               preexec=lambda: os.close(2))
            os.remove(noisy)
            with open(target, "rb") as new:
                quiet = new.read()
            if status != 2 or quiet != b"TC0P  sp78  58.5\n":
                fail("--keep-going --output with standard error closed ended with %d, file %r"
                     % (status, quiet[:120]))

        # Run by root, the new file keeps the old one's owner and group too,
        # so that the user who could read it still can.
        if os.geteuid() == 0:
            owned = os.path.join(folder, "owned.prom")
            with open(owned, "w") as old:
                old.write("old\n")
            os.chown(owned, 65534, 65534)
            os.chmod(owned, 0o640)
            status, _, errors = run(command, ["read", "--output", owned], mixed)
            kept = os.stat(owned)
            if status != 0 or errors or (kept.st_uid, kept.st_gid) != (65534, 65534) \
                    or stat.S_IMODE(kept.st_mode) != 0o640:
                fail("--output of a file of another user: status %d, errors %r, owner %d:%d, "
                     "mode %o" % (status, errors, kept.st_uid, kept.st_gid, kept.st_mode))
            os.remove(owned)

        # Never the set-user-ID, set-group-ID or sticky bits; and in a
        # folder that others can write, another user's file is refused
        # (status 3, FILE left as it was), the run's own replaced.
        if os.geteuid() == 0:
            shared = os.path.join(folder, "shared")
            os.mkdir(shared)
            os.chmod(shared, 0o1777)
            cases = [  # folder, FILE's owner, its mode, status, owner and mode after
                (folder, 65534, 0o6777, 0, 65534, 0o777),
                (folder, 0, 0o4755, 0, 0, 0o755),
                (shared, 0, 0o4755, 0, 0, 0o755),
                (shared, 0, 0o1640, 0, 0, 0o640),
                (shared, 65534, 0o6777, 3, 65534, 0o6777),
                (shared, 65534, 0o644, 3, 65534, 0o644),
            ]
            for where, owner, mode, wanted, wanted_owner, wanted_mode in cases:
                path = os.path.join(where, "set_id.prom")
                with open(path, "w") as old:
                    old.write("old\n")
                os.chown(path, owner, owner)
                os.chmod(path, mode)
                status, out, errors = run(command, ["read", "--output", path], mixed)
                after = os.stat(path)
                with open(path, "rb") as kept:
                    contents = kept.read()
                failed = status != wanted or out \
                    or (after.st_uid, stat.S_IMODE(after.st_mode)) != (wanted_owner, wanted_mode)
                if wanted == 0:
                    failed = failed or errors or contents == b"old\n"
                else:
                    message = "cannot replace '%s': it belongs to another user" % path
                    failed = failed or message.encode() not in errors or contents != b"old\n"
                if failed:
                    fail("--output of a file of %d, mode %o, in a folder of mode %o: status %d, "
                         "errors %r, now owner %d and mode %o"
                         % (owner, mode, stat.S_IMODE(os.stat(where).st_mode), status, errors,
                            after.st_uid, after.st_mode))
                os.remove(path)
                if os.listdir(shared):
                    fail("files left in the shared folder: %r" % os.listdir(shared))
            os.rmdir(shared)

        # A FILE whose name takes NAME_MAX's 255 bytes (in letters, and in
        # characters of two bytes) is written; '-' is standard output.
        for name in ("n" * 255, "n" + "\u00e9" * 127):
            path = os.path.join(folder, name)
            status, out, errors = run(command, ["read", "--output", path], mixed)
            if status != 0 or out or errors or not os.path.exists(path):
                fail("--output of a name of %d bytes: status %d, errors %r"
                     % (len(name.encode()), status, errors))
            os.remove(path)
        _, expected_text, _ = run(command, ["read"], mixed)
        status, out, errors = run(command, ["read", "--output", "-"], mixed, cwd=folder)
        if status != 0 or out != expected_text or errors or os.path.exists(
                os.path.join(folder, "-")):
            fail("--output -: status %d, output %r, errors %r" % (status, out[:80], errors))

        # A new file gets the permissions the umask leaves; relative to the
        # working folder too.
        status, _, errors = run(command, ["read", "--output", "new.txt"], mixed,
                                preexec=lambda: os.umask(0o027), cwd=folder)
        mode = stat.S_IMODE(os.stat(os.path.join(folder, "new.txt")).st_mode)
        if status != 0 or errors or mode != 0o640:
            fail("a new --output file: status %d, errors %r, mode %o" % (status, errors, mode))
        os.remove(os.path.join(folder, "new.txt"))

        # A folder that cannot be written to, and a FILE that is a folder:
        # status 3, a message naming them, and nothing written.
        cases = [(os.path.join(folder, "missing", "smc.csv"),
                  "cannot write to the folder '%s'" % os.path.join(folder, "missing")),
                 (folder, "cannot replace '%s'" % folder)]
        if os.geteuid() != 0:  # root writes in any folder
            locked = os.path.join(folder, "locked")
            os.mkdir(locked, 0o500)
            cases.append((os.path.join(locked, "smc.csv"),
                          "cannot write to the folder '%s'" % locked))
        for path, message in cases:
            status, out, errors = run(command, ["read", "--output", path], mixed)
            if status != 3 or out or message.encode() not in errors:
                fail("--output %s: status %d, output %r, errors %r"
                     % (path, status, out[:80], errors))
            entries = [e for e in folder_entries(folder) if e not in ("smc.csv", "locked")]
            if entries:
                fail("--output %s left %r" % (path, entries))

        # Only a regular file is replaced: a pipe, or a link to one, as
        # /dev/stdout is, stays what it is (a device would too, but a test
        # that got it wrong would replace the machine's /dev/null).
        pipe = os.path.join(folder, "pipe")
        link = os.path.join(folder, "link")
        os.mkfifo(pipe)
        os.symlink("pipe", link)
        for path in (pipe, link):
            status, out, errors = run(command, ["read", "--output", path], mixed)
            expected = "cannot replace '%s': not a regular file" % path
            if status != 3 or out or expected.encode() not in errors:
                fail("--output %s: status %d, output %r, errors %r"
                     % (path, status, out[:80], errors))
        if not stat.S_ISFIFO(os.stat(pipe).st_mode) or os.readlink(link) != "pipe":
            fail("--output replaced a pipe or a link to one")

        # Nor a link to a regular file, as /dev/stdout is when standard
        # output goes to a file: the rename would replace the link itself.
        file_link = os.path.join(folder, "file_link")
        os.symlink("smc.csv", file_link)
        with open(target, "rb") as kept:
            before = kept.read()
        status, out, errors = run(command, ["read", "--output", file_link], mixed)
        expected = "cannot replace '%s': a symbolic link" % file_link
        if status != 3 or out or expected.encode() not in errors:
            fail("--output %s: status %d, output %r, errors %r"
                 % (file_link, status, out[:80], errors))
        with open(target, "rb") as kept:
            if os.readlink(file_link) != "smc.csv" or kept.read() != before:
                fail("--output replaced a link to a regular file, or the file")
        entries = [e for e in folder_entries(folder)
                   if e not in ("smc.csv", "locked", "pipe", "link", "file_link")]
        if entries:
            fail("--output of a pipe left %r" % entries)


def refusing_unnamed_files(command):
    """`command` under strace, which makes its open of a file without a name
    (O_TMPFILE) fail as a file system without them does; None without
    strace."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "log")
        target = os.path.join(folder, "smc.txt")
        subprocess.run([strace, "-f", "-o", log, "-e", "trace=openat"] + command
                       + ["read", "--output", target], input=b"", capture_output=True,
                       timeout=120)
        with open(log) as calls:
            opens = [line for line in calls if "openat(" in line]
    unnamed = [i for i, line in enumerate(opens) if "O_TMPFILE" in line]
    if not unnamed:
        fail("no open of a file without a name: %r" % opens)
    return [strace, "-f", "-o", "/dev/null", "-e", "trace=openat",
            "-e", "inject=openat:error=EOPNOTSUPP:when=%d" % (unnamed[0] + 1)] + command


def check_signals(command, _input_dir):
    if not os.path.isdir("/proc/self/fd"):
        print("skipped: no /proc to find the process that writes the file")
        return
    ways = [("a file without a name", command, True)]
    refusing = refusing_unnamed_files(command)
    if refusing is not None:
        ways.append(("a hidden file, O_TMPFILE refused", refusing, False))
    # SIGPIPE: from messages, more than fill its buffer, written to a
    # standard error that no one reads.
    endings = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
               signal.SIGALRM, signal.SIGRTMIN + 2, signal.SIGKILL, signal.SIGPIPE]

    def no_core():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    for way, run_it, unnamed in ways:
        for ending in endings:
            if ending == signal.SIGKILL and not unnamed:
                continue  # no program can catch it: the hidden file stays
            with tempfile.TemporaryDirectory() as folder:
                target = os.path.join(folder, "smc.prom")
                with open(target, "w") as old:
                    old.write("old\n")
                process = subprocess.Popen(
                    run_it + ["read", "--keep-going", "--output", target],
                    stdin=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=no_core)
                process.stdin.write(b"TC0P sp78 3a 80\n")
                process.stdin.flush()
                pid = wait_for_writer(folder)
                if ending == signal.SIGPIPE:
                    process.stderr.close()
                    try:
                        process.stdin.write(b"not a key\n" * 3000)
                        process.stdin.flush()
                    except BrokenPipeError:
                        pass
                else:
                    os.kill(pid, ending)
                try:
                    process.stdin.close()
                except BrokenPipeError:
                    pass
                process.wait(timeout=60)
                if not process.stderr.closed:
                    process.stderr.close()
                with open(target) as kept:
                    contents = kept.read()
                if run_it is command and process.returncode != -ending:
                    fail("%s, %s: ended with %d" % (way, ending.name if hasattr(ending, "name")
                                                    else ending, process.returncode))
                if contents != "old\n" or folder_entries(folder) != ["smc.prom"]:
                    fail("%s, signal %d: file %r, beside it %r"
                         % (way, ending, contents, folder_entries(folder)))
    if refusing is None:
        print("skipped: strace not found (Debian: apt-get install strace), so only files "
              "without a name were checked")


def check_nonblocking(command, _input_dir):
    # Standard input set not to block (O_NONBLOCK), its lines written a
    # while apart: each read that finds nothing yet waits for more.
    reading, writing = os.pipe()
    os.set_blocking(reading, False)
    process = subprocess.Popen(command + ["read"], stdin=reading, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    os.close(reading)
    try:
        for _ in range(5):
            os.write(writing, b"TC0P sp78 3a 80\n")
            time.sleep(0.1)
    except BrokenPipeError:
        pass  # it ended early, which the check below reports
    os.close(writing)
    out, errors = process.communicate(timeout=120)
    if process.returncode != 0 or out != b"TC0P  sp78  58.5\n" * 5 or errors:
        fail("standard input without blocking: status %d, output %r, errors %r"
             % (process.returncode, out[:80], errors))
    # Standard output set not to block, read slowly: each write that finds
    # the pipe full waits for room.
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "dump.txt")
        lines = 200000
        with open(dump, "w") as source:
            source.write("TC0P sp78 3a 80\n" * lines)
        reading, writing = os.pipe()
        os.set_blocking(writing, False)
        with open(dump, "rb") as source:
            process = subprocess.Popen(command + ["read"], stdin=source, stdout=writing,
                                       stderr=subprocess.PIPE)
        os.close(writing)
        time.sleep(0.5)
        received = []
        while True:
            block = os.read(reading, 4096)
            if not block:
                break
            received.append(block)
        os.close(reading)
        errors = process.stderr.read()
        process.wait(timeout=120)
        out = b"".join(received)
        if process.returncode != 0 or out.count(b"\n") != lines or errors:
            fail("standard output without blocking: status %d, %d lines of %d, errors %r"
                 % (process.returncode, out.count(b"\n"), lines, errors[:200]))


def main():
    checks = {"prometheus": check_prometheus, "tables": check_tables, "output": check_output,
              "signals": check_signals, "nonblocking": check_nonblocking}
    if len(sys.argv) < 4 or sys.argv[1] not in checks:
        fail("usage: read_formats.py prometheus|tables|output|signals|nonblocking INPUT_DIR PROGRAM [LAUNCHER...]")
    checks[sys.argv[1]](sys.argv[4:] + [os.path.abspath(sys.argv[3])], sys.argv[2])


if __name__ == "__main__":
    main()
