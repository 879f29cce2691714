#!/usr/bin/env python3
"""Runs two builds of corvenda over the same random boards and compares all
they do: standard output and error, exit status and every file of the board
afterwards, byte for byte.

    tools/differential.py OLD NEW              # 200 boards
    tools/differential.py OLD NEW --boards 50 --seed 7
    tools/differential.py OLD NEW --modes pty  # on a terminal only

Each board is made on a tmpfs and copied for each build and each command:
a run, --check, --diff, --all-rows, --lines, --join, -q and --max-lines,
with indents whole, halved, negative and too large. Boards hold listings of short and long lines, settled and
not (half the boards are first run over by OLD), odd bytes (NUL, Ctrl-Z, lone CR and LF, TAB, ESC), listings over the
size read whole, too many lines, a line too long for a text, a missing
listing and one that cannot be stored. Prints each difference and exits 1
when there was one.

Each command runs in each of the modes (--modes chooses some): "pipes",
standard output and error each a pipe; "pty", both on one terminal of 80
by 25 (TERM=xterm-256color) whose every byte is compared, the program's
cursor position queries answered; "colour", pipes with --color=always
added to the command. With debug builds a board takes about 0.3 s piped,
1.3 s on the terminal (drawing the diffs) and 0.3 s in colour.
"""
import argparse
import errno
import fcntl
import os
import random
import select
import shutil
import struct
import subprocess
import sys
import termios
import time

COMMANDS = [["5"], ["0"], ["2.5"], ["-3"], ["32760"], ["--check", "5"], ["--diff", "5"],
            ["--check", "--all-rows", "3"], ["--all-rows", "5"], ["--diff", "--all-rows", "0.5"],
            ["--lines", "5"], ["--join", "--lines=|", "20"], ["--check", "--join", "5"],
            ["-q", "--max-lines=50", "5"]]

WORDS = [b"file", b"a", b"description", b"\xe1\xb0", b"x" * 70, b"\t", b"ESC\x1b[2J", b"word"]


def line(rng):
    kind = rng.randrange(10)
    if kind == 0:
        return b""
    name = b"F%06d.ZIP" % rng.randrange(10**6)
    text = name.ljust(13)
    target = rng.choice([20, 59, 60, 61, 62, 80, 150, 300, 1200, 5000])
    while len(text) < target:
        text += rng.choice(WORDS) + b" " * rng.choice([1, 1, 1, 2, 5, 40])
    if kind == 1:
        text = b" " * rng.randrange(1, 4) + text
    if kind == 2:
        text = text.rstrip(b" ")
    return text


def listing(rng):
    count = rng.choice([1, 3, 20, 200, 999, 1000, 1001])
    lines = [line(rng) for _ in range(count)]
    ends = rng.choice([b"\r\n"] * 6 + [b"\r", b"\n\r", b"\r\n\r\n"])
    body = ends.join(lines)
    if rng.random() < 0.8:
        body += b"\r\n"
    odd = rng.random()
    if odd < 0.1:
        at = rng.randrange(len(body) + 1)
        body = body[:at] + rng.choice([b"\0", b"\x1a", b"\r", b"\n", b"\n\r"]) + body[at:]
    elif odd < 0.15:
        body += b"\x1a after the end"
    elif odd < 0.2:
        body += b"x" * 33000 + b"\r\n"
    elif odd < 0.3:
        # Over the size read whole.
        block = body if body else b"x\r\n"
        while len(body) < (1 << 20) + 5000:
            body += block
    return body


def make_board(path, rng):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    control = []
    for area in range(rng.randrange(1, 6)):
        name = "AREA%d" % area
        os.makedirs(os.path.join(path, name))
        fate = rng.random()
        if fate < 0.05:
            pass  # no listing
        else:
            target = os.path.join(path, name, rng.choice(["FILES.BBS", "files.bbs", "Files.Bbs"]))
            with open(target, "wb") as f:
                f.write(listing(rng))
            if fate < 0.1:
                os.chmod(target, 0o444)
        control.append(name.encode() + b" Area %d" % area)
        if rng.random() < 0.1:
            control.append(name.encode() + b" again")
    with open(os.path.join(path, "FLSEARCH.CTL"), "wb") as f:
        f.write(b"\r\n".join(control) + b"\r\n")


def snapshot(path):
    files = {}
    for root, _, names in os.walk(path):
        for name in names:
            full = os.path.join(root, name)
            with open(full, "rb") as f:
                files[os.path.relpath(full, path)] = (f.read(), os.stat(full).st_mode)
    return files


def run(program, board, argv):
    result = subprocess.run([program] + argv, cwd=board, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return result.returncode, result.stdout, result.stderr, snapshot(board)


ROWS, COLUMNS = 25, 80
CURSOR_QUERY = b"\x1b[6n"
# The program takes a terminal that does not answer within 150 ms to have
# its cursor on the last row, at the first column: the answer says the
# same, so that an answer that comes too late on a loaded machine changes
# nothing.
CURSOR_ANSWER = b"\x1b[%d;1R" % ROWS
# Longer than any run takes; a run that stalls is killed.
PTY_SECONDS = 120


def take_terminal():
    # In the child, a session leader by now: its standard output's terminal
    # becomes its controlling terminal, with the child in the foreground, as
    # a shell starts it; only then does the program set the terminal's mode
    # and ask where the cursor is.
    fcntl.ioctl(1, termios.TIOCSCTTY, 0)


def run_on_terminal(program, board, argv):
    """Standard output and error on one terminal: the exit status, every
    byte the program wrote until it exited, and the board's files."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    try:
        child = subprocess.Popen([program] + argv, cwd=board, stdin=subprocess.DEVNULL,
                                 stdout=slave, stderr=slave,
                                 env=dict(os.environ, TERM="xterm-256color"),
                                 start_new_session=True, preexec_fn=take_terminal)
    finally:
        os.close(slave)
    written = bytearray()
    searched = 0  # the queries before this are answered
    deadline = time.monotonic() + PTY_SECONDS
    try:
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                child.kill()
                written += b"[killed after %d s]" % PTY_SECONDS
                break
            if not select.select([master], [], [], left)[0]:
                continue
            try:
                chunk = os.read(master, 1 << 16)
            except OSError as error:
                # Every end of the terminal's other side is closed: the
                # program has exited and all it wrote is read.
                if error.errno == errno.EIO:
                    break
                raise
            if not chunk:
                break
            written += chunk
            while (at := written.find(CURSOR_QUERY, searched)) >= 0:
                os.write(master, CURSOR_ANSWER)
                searched = at + len(CURSOR_QUERY)
            searched = max(searched, len(written) - len(CURSOR_QUERY) + 1)
    finally:
        os.close(master)
    return child.wait(), bytes(written), snapshot(board)


# Each mode: how a command runs, and the names of what it gives.
MODES = {
    "pipes": (run, ("status", "stdout", "stderr", "files")),
    "pty": (run_on_terminal, ("status", "terminal", "files")),
    "colour": (lambda program, board, argv: run(program, board, argv + ["--color=always"]),
               ("status", "stdout", "stderr", "files")),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--boards", type=int, default=200)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--work", default="/dev/shm/corvenda-differential")
    parser.add_argument("--modes", default=",".join(MODES),
                        help="which of %s to run, parted by commas (default: all)"
                        % ", ".join(MODES))
    args = parser.parse_args()
    modes = args.modes.split(",")
    for mode in modes:
        if mode not in MODES:
            parser.error("no mode %r; the modes: %s" % (mode, ", ".join(MODES)))
    rng = random.Random(args.seed)
    pristine = os.path.join(args.work, "pristine")
    copy = os.path.join(args.work, "copy")
    differences = 0
    runs = 0
    for board in range(args.boards):
        make_board(pristine, rng)
        if board % 2 == 1:
            # Half the boards as a run leaves them, for the paths of
            # listings that stay.
            subprocess.run([os.path.abspath(args.old), "5"], cwd=pristine, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for argv in COMMANDS:
            for mode in modes:
                runner, parts = MODES[mode]
                outcomes = []
                for program in (args.old, args.new):
                    shutil.rmtree(copy, ignore_errors=True)
                    shutil.copytree(pristine, copy, symlinks=True)
                    outcomes.append(runner(os.path.abspath(program), copy, argv))
                runs += 1
                if outcomes[0] != outcomes[1]:
                    differences += 1
                    what = [name for name, a, b in zip(parts, *outcomes) if a != b]
                    print("board %d, %s (%s): %s differ"
                          % (board, " ".join(argv), mode, ", ".join(what)))
    shutil.rmtree(args.work, ignore_errors=True)
    print("%d runs over %d boards, %d with differences" % (runs, args.boards, differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
