#!/usr/bin/env python3
"""The manual pages and the README work as a user reads them, on the tree `cmake --install` makes:

- `man 3 vant`, `man libvant` and `man <call>` for every call of the library's headers find the
  library's page;
- every command of every page's EXAMPLES, and of the README's "The programs", runs as written (a
  shell, the installed programs first on PATH, no display but Qt's offscreen platform) on inputs
  made for it, ends with exit status 0 and says no error, and every file the example's text
  names exists afterwards.

An example is a paragraph, then a block of lines: commands begin with "$ " (other lines go on the
command above), or, in a block without commands, the text of the file that the paragraph names
first. Pages name files in bold (*clip.vnt*), the README as code (`clip.vnt`).

Usage: manual_examples_test.py BUILD_DIR SOURCE_DIR
With VANT_EXAMPLE_FLAGS set, `cc` in the examples compiles with those flags too (the sanitizer
build's library needs its runtime)."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from manual_pages_test import api_calls

FILE_NAME = re.compile(r'[*`]([\w.-]+\.[A-Za-z0-9]+)[*`]')
COMMAND_TIMEOUT = 180


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=COMMAND_TIMEOUT, **options)


def example_steps(text, heading):
    """[(paragraph, block)] of the section under `heading` (up to the next heading of its level
    or above), in order."""
    level = heading.split(' ')[0]
    section = re.search(r'^%s\n(.*?)(?=^#{1,%d} |\Z)' % (re.escape(heading), len(level)), text,
                        re.S | re.M)
    if not section:
        return []
    steps = []
    paragraph = []
    inside = None
    for line in section.group(1).splitlines():
        if line.startswith('```'):
            if inside is None:
                inside = []
            else:
                steps.append((' '.join(paragraph), inside))
                paragraph, inside = [], None
        elif inside is not None:
            inside.append(line)
        elif line.strip():
            paragraph.append(line.strip())
    return steps


def commands_of(block):
    commands = []
    for line in block:
        if line.startswith('$ '):
            commands.append(line[2:])
        elif commands:
            commands[-1] += '\n' + line
    return commands


# ---- Inputs ----------------------------------------------------------------------------------

class Inputs:
    def __init__(self, build, environment, folder):
        self.build, self.environment, self.folder = build, environment, folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def avi(self, name, frames, size=(64, 48), rate=10):
        made = run([os.path.join(self.build, 'bin', 'vantcw_demo_clip'), self.path(name),
                    str(size[0]), str(size[1]), str(frames), str(rate)])
        if made.returncode != 0:
            raise RuntimeError('vantcw_demo_clip: ' + made.stderr)

    def vnt(self, name, frames):
        self.avi('made.avi', frames)
        made = run(['vantcw', 'made.avi', name, '/O', '/#'], cwd=self.folder, env=self.environment)
        os.remove(self.path('made.avi'))
        if made.returncode != 0:
            raise RuntimeError('vantcw: ' + made.stderr)

    def wav(self, name, seconds):
        with wave.open(self.path(name), 'wb') as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(22050)
            out.writeframes(b''.join(struct.pack('<h', (i * 37 % 2000) - 1000)
                                     for i in range(int(22050 * seconds))))

    def raw(self, name, seconds):
        with open(self.path(name), 'wb') as out:
            out.write(bytes((i * 7) % 256 for i in range(int(22050 * 2 * seconds))))

    def bmp_series(self, prefix, first, last, width=64, height=48):
        for number in range(first, last + 1):
            rows = b''.join(bytes((x + y + number) % 256 for x in range(width)) for y in range(height))
            palette = b''.join(bytes((i, 255 - i, i // 2, 0)) for i in range(256))
            offset = 14 + 40 + len(palette)
            header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
            info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
            with open(self.path('%s%03d.bmp' % (prefix, number)), 'wb') as out:
                out.write(header + info + palette + rows)


# What each page's examples start from.
PAGE_INPUTS = {
    'vantcw.1': lambda i: (i.avi('clip.avi', 20), i.bmp_series('frame', 1, 30)),
    'picprw.1': lambda i: (i.vnt('clip.vnt', 30), i.avi('clip.avi', 10)),
    'vantmiw.1': lambda i: (i.vnt('clip.vnt', 30), i.wav('talk.wav', 1.5)),
    'audprw.1': lambda i: (i.vnt('clip.vnt', 20), i.raw('sound.raw', 1)),
    'vntcompi.1': lambda i: (i.vnt('intro.vnt', 10), i.vnt('main.vnt', 10)),
    'vantplw.1': lambda i: (i.vnt('intro.vnt', 10), i.vnt('main.vnt', 10)),
    'vantrelw.1': lambda i: i.vnt('show.vnt', 20),
    'vantscw.1': lambda i: i.vnt('intro.vnt', 10),
    'libvant.3': lambda i: i.vnt('clip.vnt', 10),
    'README.md': lambda i: i.avi('clip.avi', 20),
}
# Where each document keeps its examples.
PAGE_EXAMPLES = '# EXAMPLES'
README_EXAMPLES = '## The programs'


# ---- Checks ----------------------------------------------------------------------------------

def example_faults(page, path, heading, build, environment, scratch):
    with open(path, encoding='utf-8') as text:
        steps = example_steps(text.read(), heading)
    if not steps:
        return ['%s has no examples under "%s"' % (page, heading)] if heading == README_EXAMPLES else []
    folder = os.path.join(scratch, page)
    os.makedirs(folder)
    PAGE_INPUTS.get(page, lambda i: None)(Inputs(build, environment, folder))
    faults = []
    named = []  # what the text since the last commands names
    for paragraph, block in steps:
        commands = commands_of(block)
        named += FILE_NAME.findall(paragraph)
        if not commands:
            if not FILE_NAME.findall(paragraph):
                faults.append('%s: a file block follows text that names no file' % page)
                continue
            written = FILE_NAME.findall(paragraph)[0]
            with open(os.path.join(folder, written), 'w', encoding='utf-8') as out:
                out.write('\n'.join(block) + '\n')
            continue
        for command in commands:
            done = run(['bash', '-c', command], cwd=folder, env=environment)
            if done.returncode != 0 or 'Error' in done.stderr:
                faults.append('%s: `%s` gave exit %d\n%s%s' %
                              (page, command, done.returncode, done.stdout, done.stderr))
        missing = [name for name in named if not os.path.exists(os.path.join(folder, name))]
        if missing:
            faults.append('%s: after `%s` there is no %s (the folder holds %s)' %
                          (page, '; '.join(commands), ', '.join(missing), sorted(os.listdir(folder))))
        named = []
    return faults


def man_faults(prefix, source):
    """The library's page under every name a reader may try."""
    manuals = os.path.join(prefix, 'share', 'man')
    environment = dict(os.environ, LC_ALL='C.UTF-8', MANWIDTH='80', MANPATH=manuals)
    library = os.path.realpath(os.path.join(manuals, 'man3', 'libvant.3.gz'))
    faults = []
    asked = [['3', 'vant'], ['libvant'], ['3', 'libvant'], ['libvant_display']]
    asked += [['3', call] for call in api_calls(source)]
    for words in asked:
        found = run(['man', '-M', manuals, '-w'] + words, env=environment)
        if found.returncode != 0 or os.path.realpath(found.stdout.strip()) != library:
            faults.append('man %s finds %r, not libvant(3)' % (' '.join(words), found.stdout.strip()))
    shown = run(['man', '-M', manuals, '3', 'vant'], env=environment)
    if shown.returncode != 0 or 'libvant, vant, libvant_display' not in shown.stdout:
        faults.append('man 3 vant shows\n' + shown.stdout[:400] + shown.stderr)
    return faults


def compiler_wrapper(folder):
    """A `cc` that adds VANT_EXAMPLE_FLAGS, first on PATH, or None when there are none."""
    flags = os.environ.get('VANT_EXAMPLE_FLAGS', '').strip()
    if not flags:
        return None
    wrapper = os.path.join(folder, 'cc')
    with open(wrapper, 'w', encoding='utf-8') as out:
        out.write('#!/bin/sh\nexec %s "$@" %s\n' % (shutil.which('cc'), flags))
    os.chmod(wrapper, 0o755)
    return folder


def main():
    build, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, 'prefix')
        installed = run(['cmake', '--install', build, '--prefix', prefix])
        if installed.returncode != 0:
            print('cmake --install: ' + installed.stderr)
            sys.exit(1)
        faults = man_faults(prefix, source)

        tools = os.path.join(scratch, 'tools')
        os.makedirs(tools)
        path = [os.path.join(prefix, 'bin')]
        if compiler_wrapper(tools):
            path.insert(0, tools)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
        environment.update(PATH=os.pathsep.join(path + [os.environ.get('PATH', '/usr/bin:/bin')]),
                           QT_QPA_PLATFORM='offscreen', SDL_AUDIODRIVER='dummy',
                           PKG_CONFIG_PATH=os.path.join(prefix, 'lib', 'pkgconfig'),
                           LD_LIBRARY_PATH=os.path.join(prefix, 'lib'),
                           XDG_CONFIG_HOME=os.path.join(scratch, 'config'))
        pages = sorted(name[:-len('.scd')] for name in os.listdir(os.path.join(source, 'packaging/man'))
                       if name.endswith('.scd'))
        examples = os.path.join(scratch, 'examples')
        for page in pages:
            faults += example_faults(page, os.path.join(source, 'packaging/man', page + '.scd'),
                                     PAGE_EXAMPLES, build, environment, examples)
        faults += example_faults('README.md', os.path.join(source, 'README.md'), README_EXAMPLES,
                                 build, environment, examples)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
