#!/usr/bin/env python3
"""Runs two builds of corvenda over the same random boards and compares all
they do: standard output and error, exit status and every file of the board
afterwards, byte for byte.

    tools/differential.py OLD NEW              # 200 boards
    tools/differential.py OLD NEW --boards 50 --seed 7

Each board is made on a tmpfs and copied for each build and each command:
a run, --check, --diff, --all-rows, --lines, --join, -q and --max-lines,
with indents whole, halved, negative and too large. Boards hold listings of short and long lines, settled and
not (half the boards are first run over by OLD), odd bytes (NUL, Ctrl-Z, lone CR and LF, TAB, ESC), listings over the
size read whole, too many lines, a line too long for a text, a missing
listing and one that cannot be stored. Prints each difference and exits 1
when there was one.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--boards", type=int, default=200)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--work", default="/dev/shm/corvenda-differential")
    args = parser.parse_args()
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
            outcomes = []
            for program in (args.old, args.new):
                shutil.rmtree(copy, ignore_errors=True)
                shutil.copytree(pristine, copy, symlinks=True)
                outcomes.append(run(os.path.abspath(program), copy, argv))
            runs += 1
            if outcomes[0] != outcomes[1]:
                differences += 1
                what = [name for name, a, b in zip(("status", "stdout", "stderr", "files"), *outcomes)
                        if a != b]
                print("board %d, %s: %s differ" % (board, " ".join(argv), ", ".join(what)))
    shutil.rmtree(args.work, ignore_errors=True)
    print("%d runs over %d boards, %d with differences" % (runs, args.boards, differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
