#!/usr/bin/env python3
"""The manual pages say what the programs and the library do: each program's page lists the
switches of its usage, in the same order and words, each followed by the default and range that
`--help` gives for it; every switch with a value has them; a page with switches says how a shell
wants them quoted; and every page renders without a warning.

Usage: manual_pages_test.py BUILD_DIR SOURCE_DIR PROGRAM..."""
import os
import re
import subprocess
import sys

# A switch line of a usage text: "/J# - ...", "    /P  \t- ...", "/@filename - ...".
USAGE_SWITCH = re.compile(r'^\s*(/[A-Za-z@&#]\S*)\s*-\s+(.*)$')
# The heading of the defaults and ranges that --help writes after the usage.
VALUES_HEADING = 'Values (a switch left out takes its default):'
# One switch of that list: "/A#  Default: 95. Range: ...", '"/&file"  Default: ...'.
VALUE_LINE = re.compile(r'^"?(/\S+?)"?\s+(Default: .*)$')
# What --help and every page with switches say about the shell.
SHELL_NOTE = 'In a shell, quote every switch or name that holds'
# A switch of a page's SWITCHES section: "*/J#*" or '*"/&filename"*' alone on its line.
PAGE_SWITCH = re.compile(r'^\*"?(/[^"*]+)"?\*$')


def words(text):
    return ' '.join(text.split())


def takes_value(switch):
    """/J#, /L##, /&filename, /@filename; not the flags and not the bare "/#"."""
    return switch != '/#' and (switch.endswith('#') or switch[:2] in ('/&', '/@'))


def help_parts(text):
    """The usage's switches [(switch, text)] and the defaults {switch letter: text} of --help."""
    usage, _, values = text.partition(VALUES_HEADING)
    usage = usage.split(SHELL_NOTE)[0]
    found = []
    current = None
    for line in usage.splitlines():
        switch = USAGE_SWITCH.match(line)
        if switch:
            current = [switch.group(1), switch.group(2)]
            found.append(current)
        elif current is not None and line[:1].isspace() and line.strip():
            current[1] += ' ' + line
        else:
            current = None
    defaults = {}
    key = None
    for line in values.split(SHELL_NOTE)[0].splitlines():
        value = VALUE_LINE.match(line)
        if value:
            key = value.group(1)[:2]
            defaults[key] = value.group(2)
        elif key is not None and line[:1].isspace() and line.strip():
            defaults[key] += ' ' + line
    return ([(switch, words(text)) for switch, text in found],
            {key: words(text) for key, text in defaults.items()})


def page_switches(text):
    """(switch, text) in the order of the page's SWITCHES section."""
    section = re.search(r'^# SWITCHES\n(.*?)(?=^# )', text, re.S | re.M)
    if not section:
        return []
    found = []
    current = None
    for line in section.group(1).splitlines():
        switch = PAGE_SWITCH.match(line)
        if switch:
            current = [switch.group(1), '']
            found.append(current)
        elif current is not None and line.startswith('\t'):
            current[1] += ' ' + re.sub(r'\s*\+\+$', '', line)
        elif current is not None and not line:
            continue  # the entry's next paragraph follows
        else:
            current = None
    # The page escapes what scdoc would read as formatting.
    return [(switch, words(re.sub(r'\\(.)', r'\1', text))) for switch, text in found]


def program_faults(program, build, source):
    page_source = os.path.join(source, 'packaging/man', program + '.1.scd')
    if not os.path.exists(page_source):
        return ['no manual page for ' + program]
    with open(page_source, encoding='utf-8') as page:
        text = page.read()
    helped = subprocess.run([os.path.join(build, 'bin', program), '--help'],
                            capture_output=True, text=True, timeout=60)
    shown, defaults = help_parts(helped.stdout)
    faults = []
    if shown and SHELL_NOTE not in helped.stdout:
        faults.append('%s --help does not say how to quote switches in a shell' % program)
    # The page's entry of a switch is the usage's line, then what --help says of its values.
    expected = [(switch, (line + ' ' + defaults.get(switch[:2], '')).strip()) for switch, line in shown]
    listed = page_switches(text)
    if listed != expected:
        faults.append('%s: the page lists\n  %s\nbut --help gives\n  %s' %
                      (program, '\n  '.join(map(str, listed)), '\n  '.join(map(str, expected))))
    faults += ['%s --help gives no default and range of %s' % (program, switch)
               for switch, _ in shown if takes_value(switch) and switch[:2] not in defaults]
    if shown and words(SHELL_NOTE) not in words(re.sub(r'\\(.)', r'\1', text.replace('*', ''))):
        faults.append('%s(1) does not say how to quote switches in a shell' % program)
    return faults


def api_calls(source):
    """The calls the installed headers export."""
    calls = []
    for header in ('playback/vant.h', 'playback/display/vant_display.h'):
        with open(os.path.join(source, header), encoding='utf-8') as text:
            calls += re.findall(r'^VANT_API [^(]*?\b(\w+)\(', text.read(), re.M)
    return calls


def rendering_faults(page):
    environment = dict(os.environ, LC_ALL='C.UTF-8', MANWIDTH='80', MAN_KEEP_FORMATTING='')
    shown = subprocess.run(['man', '--warnings', '-l', page], capture_output=True, text=True,
                           timeout=60, env=environment)
    if shown.returncode != 0 or shown.stderr.strip() or not shown.stdout.strip():
        return ['man -l %s: exit %d\n%s' % (page, shown.returncode, shown.stderr)]
    return []


def main():
    build, source, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    faults = []
    pages = []
    for program in programs:
        pages.append(os.path.join(build, 'man', program + '.1.gz'))
        faults += program_faults(program, build, source)
    library_page = os.path.join(source, 'packaging/man/libvant.3.scd')
    with open(library_page, encoding='utf-8') as text:
        described = set(re.findall(r'\*(\w+)\*\(', text.read()))
    faults += ['libvant(3) does not describe ' + call
               for call in api_calls(source) if call not in described]
    pages.append(os.path.join(build, 'man', 'libvant.3.gz'))
    for page in pages:
        faults += rendering_faults(page) if os.path.exists(page) else ['not built: ' + page]
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
