#!/usr/bin/env python3
"""Every handler of ours that Qt calls goes through the frame guard.

Lists each QObject::connect (or connect) whose slot is code of ours (a lambda, a function object
made by a call, or a member function of a class that is not Qt's) and each QTimer::singleShot
with a lambda, outside platform/gui/guarded_connect.h: they must use platform::Connect and
platform::SingleShot, which catch what the handler throws before it reaches Qt. Tests are not
looked at. Exit code 1 when anything was found.

Usage: check-guarded-handlers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

SKIPPED_PARTS = {"tests", "testdata"}
HELPER = pathlib.Path("platform/gui/guarded_connect.h")
CALL = re.compile(r"(?<![\w.:>])(?:QObject::)?connect\(|(?<![\w])QTimer::singleShot\(")


def arguments(text, start):
    """The text between the parenthesis at `start` and the one that closes it."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "(":
            depth += 1
        elif text[index] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:index]
    return text[start + 1:]


def without_comments_and_strings(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def unguarded(call, args):
    if "singleShot" in call:
        return "[" in args
    if not re.search(r"&\s*\w+::", args):
        return False  # no signal: a socket's connect
    if "[" in args:
        return True  # a lambda
    # A member function of a class of ours, or a function object made on the spot.
    classes = re.findall(r"&\s*(\w+)::", args)
    return any(not name.startswith("Q") for name in classes[1:]) or re.search(r"\w\([^()]*\)\s*$", args)


def main():
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted(list(root.rglob("*.cpp")) + list(root.rglob("*.h"))):
        relative = path.relative_to(root)
        if (SKIPPED_PARTS & set(relative.parts) or relative == HELPER or
                any(part.startswith(("build", ".")) for part in relative.parts)):
            continue
        text = without_comments_and_strings(path.read_text(errors="replace"))
        for match in CALL.finditer(text):
            args = arguments(text, match.end() - 1)
            if unguarded(match.group(0), args):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{relative}:{line}: {match.group(0)}{' '.join(args.split())[:90]}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} handlers connected without the frame guard: use platform::Connect or "
              "platform::SingleShot (platform/gui/guarded_connect.h)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
