#!/usr/bin/env python3
"""Checks the #include lines of src/ against the rules of the code map in
docs/HACKING.md: which folder may include which, that only host/ and files/ reach
the operating system, and that a header of one host is included only by
files of that host. Prints each broken rule with the file and the include,
and exits 1 when there is any.

Usage: tools/check-includes.py [SOURCE_DIR]
"""
import re
import sys
from pathlib import Path

# The folders each folder may include besides itself. None: anything.
MAY_INCLUDE = {
    "base": set(),
    "rewrap": {"base"},
    "layouts": {"base", "rewrap"},
    "forms": {"base", "rewrap", "layouts"},
    "listing": {"base", "rewrap", "layouts"},
    "pc": {"base"},
    "terminal": {"base", "pc"},
    "host": {"base", "pc", "terminal"},
    "files": {"base", "host"},
    "console": {"base", "pc"},
    "archive": {"base"},
    "run": {"base", "console", "rewrap", "layouts", "forms", "listing", "archive"},
}
# Single headers a folder may include from a folder it may not include
# otherwise: the narrow seams that the driver works through.
MAY_INCLUDE_HEADERS = {
    "listing": {"files/files.h"},
    "archive": {"files/files.h"},
    "run": {"files/files.h", "host/keyboard.h", "host/output_stream.h",
            "host/stop_request.h"},
}
# Tests and their helpers build the real parts they test against: a test of
# the window writer or of a run works on the PC's screen in memory.
TESTS_MAY_INCLUDE = {
    "listing": {"files"},
    "archive": {"files"},
    "console": {"pc"},
    "run": {"pc", "files", "host"},
}
# Headers of the operating system, which only host/ and files/ include.
SYSTEM_HEADER = re.compile(
    r"(unistd|fcntl|termios|signal|poll|dirent|grp|pwd|langinfo|locale|strings"
    r"|windows|shellapi|winternl)\.h$|^sys/")
OWN_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def is_test(path):
    return re.search(r"_(test|testing|bench)\.(cpp|h)$", path.name) is not None


def host_of(name):
    match = re.search(r"_(posix|win32)(_test|_testing)?\.(h|cpp)$", name)
    return match.group(1) if match else None


def problems_of(path, src):
    relative = path.relative_to(src).as_posix()
    folder = relative.split("/")[0] if "/" in relative else None
    if folder is not None and folder not in MAY_INCLUDE:
        yield f"src/{relative}: the folder {folder}/ has no rule of what it may include"
        return
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    for number, line in enumerate(lines, 1):
        where = f"src/{relative}:{number}"
        own = OWN_INCLUDE.match(line)
        if own:
            included = own.group(1)
            target = included.split("/")[0]
            if not (src / included).is_file():
                yield f"{where}: includes {included}, which is no file of src/"
                continue
            if target == "run" and folder not in (None, "run"):
                yield f"{where}: includes {included}: nothing but main.cpp includes run/"
            if folder is not None and target != folder:
                allowed = set(MAY_INCLUDE[folder])
                if is_test(path):
                    allowed |= TESTS_MAY_INCLUDE.get(folder, set())
                if target not in allowed and included not in MAY_INCLUDE_HEADERS.get(folder, set()):
                    yield f"{where}: {folder}/ may not include {included}"
            included_host = host_of(included)
            if included_host and host_of(path.name) != included_host:
                yield (f"{where}: includes {included}, a header of the {included_host} host, "
                       f"from a file that both hosts build")
        system = SYSTEM_INCLUDE.match(line)
        if system and SYSTEM_HEADER.search(system.group(1)):
            if folder not in ("host", "files") and not is_test(path):
                yield (f"{where}: includes <{system.group(1)}>: only host/ and files/ "
                       f"call the operating system")


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "src")
    src = src.resolve()
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            problems.extend(problems_of(path, src))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include rule(s) broken; the rules: docs/HACKING.md, Code map")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
