#!/usr/bin/env python3
"""Checks the include discipline: every quoted include names its file by its path from the source
root, and reaches only headers of the including folder or of folders whose libraries it links;
and every library of ours that a target links itself is one whose headers its files include.

Usage: check-includes.py SOURCE_DIR FOLDER_LINKS TARGET_LINKS
FOLDER_LINKS holds one line per folder with a target: the folder, then the folders of everything
its target links (written by the build). Files in folders without a target are checked for the
first rule only. TARGET_LINKS holds, per target, a "target NAME" line, then "file PATH" lines for
its files and "link NAME FOLDER" lines for the libraries of ours it links itself."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SKIPPED = ('.git', 'build')


def owner(path, folders):
    """The longest registered folder that holds path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return best


def includes_of(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
        return [match.group(1) for match in map(INCLUDE.match, source) if match]


def unused_links(root, links_file, folders):
    """Faults for links to libraries of which a target includes nothing."""
    targets = []
    with open(links_file, encoding='utf-8') as lines:
        for line in lines:
            words = line.split()
            if words and words[0] == 'target':
                targets.append((words[1], [], []))
            elif words and words[0] == 'file':
                targets[-1][1].append(words[1])
            elif words and words[0] == 'link':
                targets[-1][2].append((words[1], words[2]))
    faults = []
    for name, files, links in targets:
        reached = set()
        pending, seen = list(files), set(files)
        while pending:
            for included in includes_of(root, pending.pop()):
                home = owner(included, folders)
                reached.add(home)
                # Another folder's test helpers are compiled into the test that includes them.
                if home is not None and home.endswith('/tests') and included not in seen:
                    seen.add(included)
                    pending.append(included)
        faults += [f'{name} links {link}, but includes nothing of {folder}'
                   for link, folder in sorted(set(links)) if folder not in reached]
    return faults


def main():
    root, links_file = sys.argv[1], sys.argv[2]
    allowed = {}
    with open(links_file, encoding='utf-8') as lines:
        for line in lines:
            words = line.split()
            if words:
                allowed.setdefault(words[0], set()).update(words)
    faults = []
    for directory, subdirectories, names in os.walk(root):
        subdirectories[:] = [d for d in subdirectories if not d.startswith(SKIPPED)]
        for name in names:
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.relpath(os.path.join(directory, name), root)
            home = owner(path, allowed)
            with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    where = f'{path}:{number}: "{included}"'
                    if not os.path.isfile(os.path.join(root, included)):
                        faults.append(f'{where} does not name a file from the source root')
                        continue
                    if home is None:
                        continue
                    target = owner(included, allowed)
                    if target is None:
                        continue
                    # A folder's test helpers are open to the tests of everything that links it or
                    # a library below it.
                    if target.endswith('/tests'):
                        library = target[:-len('/tests')]
                        if any(f == library or f.startswith(library + '/') for f in allowed[home]):
                            continue
                    if target not in allowed[home]:
                        faults.append(f'{where} reaches {target}, which {home} does not link')
    faults += unused_links(root, sys.argv[3], allowed)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
