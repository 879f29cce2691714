#!/usr/bin/env python3
"""Runs two builds of corvenda over the same random boards and compares all
they do: standard output and error, exit status and every file of the board
afterwards, byte for byte.

    tools/differential.py OLD NEW              # 200 boards, one worker per CPU
    tools/differential.py OLD NEW --boards 50 --seed 7
    tools/differential.py OLD NEW --modes pty  # on a terminal only
    tools/differential.py OLD NEW --jobs 1     # one board after another

Each board is made on a tmpfs and copied for each build and each command.
The commands: the default rule's (a run, --check, --diff, --all-rows,
--lines, --join, -q and --max-lines, with indents whole, halved, negative
and too large); --layout, also with --max-lines; --keep-layout alone, with
an indent, with --width=60 and 79, with --lines=| and with --check and
--diff; each of --for=synchronet, mystic, enigma and maximus as a run,
with --check, with --diff and with --width=60 (which maximus refuses), and
a form's name in capitals with -q; --unwrap as a run, with --check and
--diff; --to=FILES.OUT with a form and with --unwrap, as a run and with
--diff; and combinations that are refused (--to alone, --width=39, an
unknown form, two forms, --layout --check, --unwrap with a number, --width
alone, --to with a path).

A board holds one to six areas, each of a random kind: QuickBBS listings of
short and long lines, with odd bytes (NUL, Ctrl-Z, lone CR and LF, TAB, ESC),
over the size read whole, with too many lines or a line too long for a text;
and listings of the other layouts the reader knows: a counter and lines
marked at a column, a size and a date (sizes with commas or in K, dates
MM-DD-YY, MM/DD/YY, MM-DD-YYYY, DD.MM.YY and DD-Mon-YY) continued by
spaces, a date with one-space long descriptions, tabs, plain or marked
continuation lines without fields. These hold titles, rules, blank lines
and headings, entries without the fields, rows short and past column 79,
and now and then a name longer than 12 bytes, an empty description, one
that starts "No description available" or with /, a word longer than 50
bytes, CP437 bytes, tabs, a Ctrl-Z at the end, LF line ends, and over 1,000
lines. Some areas hold a FILES.OUT already; some have no listing, or one
that cannot be stored. Half the boards are first run over by OLD (the
default rule, --keep-layout, --lines, --unwrap or a form), for the paths
of listings that stay. Prints each difference and exits 1 when there was
one.

Each command runs in each of the modes (--modes chooses some): "pipes",
standard output and error each a pipe; "pty", both on one terminal of 80
by 25 (TERM=xterm-256color) whose every byte is compared, the program's
cursor position queries answered; "colour", pipes with --color=always
added to the command. With debug builds a board takes about 1.2 s piped,
5 s on the terminal (drawing the diffs) and 1.3 s in colour, on one
processor; 1,000 boards in all three modes take about 11 minutes with 15
workers.

--jobs N (default: one per CPU) works on N boards at once, each worker in a
directory of its own under --work. Board k is made from --seed and k
alone, so the same seed gives the same boards, and the same report in the
same order, whatever the number of workers.
"""
import argparse
import errno
import fcntl
import multiprocessing
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

FORMS = ["synchronet", "mystic", "enigma", "maximus"]

COMMANDS = [
    # The default rule.
    ["5"], ["0"], ["2.5"], ["-3"], ["32760"], ["--check", "5"], ["--diff", "5"],
    ["--check", "--all-rows", "3"], ["--all-rows", "5"], ["--diff", "--all-rows", "0.5"],
    ["--lines", "5"], ["--join", "--lines=|", "20"], ["--check", "--join", "5"],
    ["-q", "--max-lines=50", "5"],
    # What the reader finds.
    ["--layout"], ["--layout", "--max-lines=50"],
    # Each listing in its own layout.
    ["--keep-layout"], ["--keep-layout", "5"], ["--keep-layout", "--width=60"],
    ["--keep-layout", "--width=79"], ["--keep-layout", "--lines=|", "20"],
    ["--check", "--keep-layout"], ["--diff", "--keep-layout"],
    ["--check", "--keep-layout", "--width=60"], ["--diff", "--width=79", "--keep-layout"],
] + [
    # The forms of other boards; maximus has no rows and refuses --width.
    argv for name in FORMS
    for argv in (["--for=" + name], ["--check", "--for=" + name], ["--diff", "--for=" + name],
                 ["--for=" + name, "--width=60"])
] + [
    ["--unwrap"], ["--check", "--unwrap"], ["--diff", "--unwrap"], ["-q", "--FOR=Mystic"],
    # Beside the listing.
    ["--for=synchronet", "--to=FILES.OUT"], ["--diff", "--for=enigma", "--to=FILES.OUT"],
    ["--unwrap", "--to=FILES.OUT"], ["--diff", "--unwrap", "--to=FILES.OUT"],
    # Refused before any file is opened.
    ["--to=FILES.OUT"], ["--width=39", "--keep-layout"], ["--for=nosuch"],
    ["--for=mystic", "--for=enigma"], ["--layout", "--check"], ["--unwrap", "5"],
    ["--width=60"], ["--unwrap", "--to=AREA0\\FILES.OUT"],
]

# What OLD leaves a board in that is first run over.
SETTLING = [["5"], ["5"], ["5"], ["--keep-layout"], ["--keep-layout", "--width=60"],
            ["--lines=|", "20"], ["--unwrap"]] + [["--for=" + name] for name in FORMS]
# What leaves a board of QuickBBS listings QuickBBS: the rule, and the forms
# of one line an entry.
SETTLING_QUICKBBS = [["5"], ["--keep-layout", "--width=60"], ["--unwrap"], ["--for=maximus"]]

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


def quickbbs_listing(rng):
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


# The listings of other layouts: entries of a name, fields and a
# description, the description in rows on continuation lines.

TEXT_WORDS = (b"DOOM v1.9 shareware, the whole first episode with sound and music. Needs a "
              b"386 and VGA. Qmodem Pro 4.5 terminal scripts host mode PCX pictures of goat 16 "
              b"colours for paint program BBS door game (C) 1993 registered utility archive "
              b"converter of archives, if certainly you have appropriate - -- | v2.10 "
              b"06-14-93 413220 [4]").split()
ODD_WORDS = [b"caf\x82", b"\x8e\x99\x9a", b"\xb0\xb1\xb2\xdb", b"\xc9\xcd\xbb", b"tab\there",
             b"\t", b"ESC\x1b[2J", b"y" * 55, b"na\xefve"]
STEMS = [b"DOOM", b"QMODEM", b"GOAT", b"PKZ", b"ZAXX", b"TELIX", b"ARJ", b"BWAVE", b"TD", b"X"]
EXTS = [b"ZIP", b"ARJ", b"LZH", b"EXE", b"TXT", b"GIF", b"", b"A01"]
MONTHS = [b"Jan", b"Feb", b"Mar", b"Apr", b"May", b"Jun", b"Jul", b"Aug", b"Sep", b"Oct",
          b"Nov", b"Dec"]


# A listing's strangeness: how often its names and descriptions are odd
# ones, which the forms of other boards cannot all hold (0: never, so that
# a form takes the listing whole).
STRANGENESS = [0, 0, 0, 1, 1, 3]


def file_name(rng, strange):
    odd = rng.random()
    if odd < 0.02 * strange:
        return b"A_LONGER_NAME%d.ZIP" % rng.randrange(1000)  # over 12 bytes
    if odd < 0.03 * strange:
        # Bytes that some boards' imports take otherwise.
        form = rng.choice([b"F+%d.ZIP", b"\x80X%d.ZIP", b"-X%d.ZIP", b"{%d}.GIF"])
        return form % rng.randrange(100)
    stem = rng.choice(STEMS)[:5] + b"%d" % rng.randrange(1000)
    ext = rng.choice(EXTS)
    name = stem + b"." + ext if ext else stem
    return name.lower() if rng.random() < 0.12 else name


def description(rng, length, strange):
    """Words parted by one space, now and then two, up to about length
    bytes; the odd ones as often as the listing's strangeness says."""
    first = rng.random() / strange if strange else 1
    if first < 0.02:
        return b""
    words = []
    if first < 0.04:
        words.append(b"No description available")
    elif first < 0.06:
        words.append(rng.choice([b"/R", b"/bt", b"/"]))
    elif first < 0.07:
        words.append(b"z" * rng.randrange(51, 90))
    size = sum(len(word) + 1 for word in words)
    while size < length:
        odd = rng.random() < 0.01 * strange
        word = rng.choice(ODD_WORDS) if odd else rng.choice(TEXT_WORDS)
        words.append(word)
        size += len(word) + 1
    return b" ".join(words) if rng.random() < 0.9 else b"  ".join(words)


def in_rows(text, first, rest):
    """The text's words in rows of at most first, then rest, bytes; a word
    longer than a row stands alone on its own."""
    rows, row, room = [], b"", first
    for word in text.split(b" "):
        if row and len(row) + 1 + len(word) > room:
            rows.append(row)
            row, room = b"", rest
        row = row + b" " + word if row else word
    rows.append(row)
    return rows


def size_word(rng):
    size = rng.choice([0, 7, 999, 4096, 28672, 413220, 1234567, 33554432])
    kind = rng.random()
    if kind < 0.2:
        return "{:,}".format(size).encode()
    if kind < 0.35:
        return b"%d%s" % (size // 1024 + 1, rng.choice([b"K", b"K", b"k"]))
    return b"%d" % size


def date_word(rng, form):
    month, day, year = rng.randrange(1, 13), rng.randrange(1, 29), rng.randrange(80, 100)
    if form == 0:
        return b"%02d-%02d-%02d" % (month, day, year)
    if form == 1:
        return b"%02d/%02d/%02d" % (month, day, year)
    if form == 2:
        return b"%02d-%02d-%04d" % (month, day, 1900 + year)
    if form == 3:
        return b"%02d.%02d.%02d" % (day, month, year)
    name = MONTHS[month - 1]
    return b"%02d-%s-%02d" % (day, name.upper() if form == 5 else name, year)


def other_line(rng, strange):
    """A title, rule, heading or blank line; in a strange listing also
    headings that start at column 1 as names do."""
    lines = [b"", b"", b"-" * rng.randrange(3, 79), b"=" * 40, b"\xcd" * 60,
             b"Path: C:\\FILES\\GAMES", b" --- New uploads ---", b"   ", b"\t\tMore files"]
    if strange:
        lines += [b"\xc4\xc4 Utilities \xc4\xc4", b"Games from the CD-ROM", b"*** Area 5 ***"]
    return rng.choice(lines)


def fields_listing(rng, kind):
    """A listing of one of the layouts with fields or continuation lines,
    as lines without their ends."""
    date_form = rng.randrange(6)
    counter_form = rng.choice([b"[%d]", b"[%02d]", b"[0]", b"[00]"])

    def counter():
        return counter_form % rng.randrange(100) if b"%" in counter_form else counter_form

    # Past the longest 8.3 name, but for the odd ones.
    name_width = rng.choice([13, 14, 15])
    if kind == "counter":
        fields = [counter]
        gap = rng.choice([b"  ", b"  ", b" "])
    elif kind == "size date":
        fields = rng.choice([[lambda: size_word(rng).rjust(11), lambda: date_word(rng, date_form)],
                             [lambda: size_word(rng).rjust(11)],
                             [lambda: date_word(rng, date_form)],
                             [counter, lambda: size_word(rng).rjust(12),
                              lambda: date_word(rng, date_form)]])
        gap = rng.choice([b"  ", b" "])
    elif kind == "date":
        fields = [lambda: date_word(rng, rng.choice([1, 1, 1, date_form]))]
        gap = b" "
    else:  # tabs, spaces, marked: no fields
        fields = [counter] if kind == "tabs" and rng.random() < 0.4 else []
        gap = b" "
        name_width = 13
    if kind == "date":
        continuation = b" "
    elif kind == "tabs":
        continuation = rng.choice([b"\t\t", b"\t\t  ", b"\t     ", b"\t\t\t"])
    elif kind == "spaces":
        continuation = b" " * rng.choice([13, 14, 18, 22, 31])
    elif kind == "marked" or rng.random() < 0.6:
        mark = rng.choice([b"|", b"|", b"+", b"!", b"\xb3", b">"])
        continuation = b" " * rng.choice([13, 20, 31, 31]) + mark + rng.choice([b" ", b" ", b"  "])
    else:
        # Spaces up to the description of a first entry.
        continuation = b" " * max(13, name_width + sum(len(make() + gap) for make in fields))
    # How the listing wraps its own rows: where, and how many of its
    # entries are one long line.
    wrap = rng.choice([60, 70, 79, 79, 86, 110, 200])
    whole = rng.choice([0, 0, 0.1, 0.3, 1])
    room = max(20, wrap - len(continuation.expandtabs(8)))

    # Lines enough for a few entries, a few hundred, or now and then more
    # than a listing may hold.
    size = rng.choice([12, 40, 100, 250, 600, 950]) if rng.random() < 0.95 else 1100
    strange = rng.choice(STRANGENESS)
    lines = [other_line(rng, strange) for _ in range(rng.choice([0, 0, 1, 3]))]
    odd = rng.choice([0, 0.02, 0.05, 0.15])
    while len(lines) < size:
        if rng.random() < odd:
            lines.append(other_line(rng, strange))
        name = file_name(rng, strange)
        if rng.random() < odd / 2:
            head = name.ljust(13)  # an entry without the fields
        else:
            head = name.ljust(name_width) if len(name) < name_width else name + b" "
            for make in fields:
                head += make() + gap
        if kind == "date":
            short = description(rng, rng.choice([10, 25, 40]), strange)[:45]
            lines.append(head + short)
            for _ in range(rng.choice([0, 1, 1, 1, 2, 3])):
                text = description(rng, rng.choice([20, 40, 60, 75, 90, 140]), strange)
                lines.append(b" " + text)
            continue
        text = description(rng, rng.choice([5, 20, 45, 70, 90, 140, 250, 400]), strange)
        if rng.random() < whole:
            lines.append(head + text)
            continue
        rows = in_rows(text, max(10, wrap - len(head)), room)
        lines.append(head + rows[0])
        lines.extend(continuation + row for row in rows[1:])
    return lines


def layout_listing(rng, kind):
    lines = fields_listing(rng, kind)
    ends = b"\n" if rng.random() < 0.15 else b"\r\n"
    body = ends.join(lines)
    if rng.random() < 0.9:
        body += ends
    odd = rng.random()
    if odd < 0.08:
        body += b"\x1a"
    elif odd < 0.1:
        body += b"\x1a\x1a after the end\r\n"
    elif odd < 0.12:
        at = rng.randrange(len(body) + 1)
        body = body[:at] + b"\0" + body[at:]
    return body


KINDS = ["quickbbs", "quickbbs", "counter", "counter", "size date", "size date", "date",
         "tabs", "spaces", "marked"]


def listing(rng, kind):
    return quickbbs_listing(rng) if kind == "quickbbs" else layout_listing(rng, kind)


def make_board(path, rng, kinds=KINDS):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    control = []
    for area in range(rng.randrange(1, 7)):
        name = "AREA%d" % area
        os.makedirs(os.path.join(path, name))
        fate = rng.random()
        if fate < 0.05:
            pass  # no listing
        else:
            body = listing(rng, rng.choice(kinds))
            target = os.path.join(path, name, rng.choice(["FILES.BBS", "files.bbs", "Files.Bbs"]))
            with open(target, "wb") as f:
                f.write(body)
            if fate < 0.1:
                os.chmod(target, 0o444)
            beside = rng.random()
            if beside < 0.1:
                # What --to would replace: an older result, or the listing.
                out = os.path.join(path, name, rng.choice(["FILES.OUT", "files.out"]))
                with open(out, "wb") as f:
                    f.write(body if beside < 0.05 else b"OLD.ZIP      An older result\r\n")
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


def board_rng(seed, board):
    # A string seeds the same generator in every process and every run.
    return random.Random("%d/%d" % (seed, board))


def check_board(task):
    """Makes board number `board` and runs every command over it with
    both builds: the number of runs and a line for each difference."""
    board, seed, old, new, modes, work, kinds = task
    rng = board_rng(seed, board)
    own = os.path.join(work, "worker%d" % os.getpid())
    pristine = os.path.join(own, "pristine")
    copy = os.path.join(own, "copy")
    make_board(pristine, rng, kinds)
    if board % 2 == 1:
        # Half the boards as a run leaves them, for the paths of listings
        # that stay.
        settling = SETTLING_QUICKBBS if set(kinds) == {"quickbbs"} else SETTLING
        subprocess.run([old] + rng.choice(settling), cwd=pristine, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    runs, differences = 0, []
    for argv in COMMANDS:
        for mode in modes:
            runner, parts = MODES[mode]
            outcomes = []
            for program in (old, new):
                shutil.rmtree(copy, ignore_errors=True)
                shutil.copytree(pristine, copy, symlinks=True)
                outcomes.append(runner(program, copy, argv))
            runs += 1
            if outcomes[0] != outcomes[1]:
                what = [name for name, a, b in zip(parts, *outcomes) if a != b]
                differences.append("board %d, %s (%s): %s differ"
                                   % (board, " ".join(argv), mode, ", ".join(what)))
    shutil.rmtree(own, ignore_errors=True)
    return runs, differences


def start_worker():
    # Out of the terminal's foreground group: a Ctrl-C reaches the main
    # process alone, which ends the workers.
    os.setpgrp()


def processors():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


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
    parser.add_argument("--jobs", type=int, default=processors(),
                        help="boards worked on at once (default: one per CPU, here %(default)s)")
    parser.add_argument("--kinds", default=",".join(sorted(set(KINDS))),
                        help="the kinds of listing the boards hold, parted by commas "
                        "(default: all: %(default)s)")
    args = parser.parse_args()
    kinds = args.kinds.split(",")
    for kind in kinds:
        if kind not in KINDS:
            parser.error("no kind %r; the kinds: %s" % (kind, ", ".join(sorted(set(KINDS)))))
    if kinds == sorted(set(KINDS)):
        kinds = KINDS
    modes = args.modes.split(",")
    for mode in modes:
        if mode not in MODES:
            parser.error("no mode %r; the modes: %s" % (mode, ", ".join(MODES)))
    if args.jobs < 1:
        parser.error("--jobs must be 1 or more")
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    tasks = [(board, args.seed, old, new, modes, args.work, kinds) for board in range(args.boards)]
    differences = 0
    runs = 0
    pool = None
    if args.jobs > 1 and args.boards > 1:
        pool = multiprocessing.get_context("spawn").Pool(min(args.jobs, args.boards),
                                                         initializer=start_worker)
        results = pool.imap(check_board, tasks)
    else:
        results = map(check_board, tasks)
    # A SIGTERM ends the workers and takes the work directory away, as a
    # Ctrl-C does.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    try:
        # In the order of the boards, each as soon as it and those before
        # it are done.
        for board_runs, board_differences in results:
            runs += board_runs
            differences += len(board_differences)
            for difference in board_differences:
                print(difference, flush=True)
    except KeyboardInterrupt:
        return 128 + signal.SIGINT
    finally:
        if pool:
            pool.terminate()
            pool.join()
        shutil.rmtree(args.work, ignore_errors=True)
    print("%d runs over %d boards, %d with differences" % (runs, args.boards, differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
