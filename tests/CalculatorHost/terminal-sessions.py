#!/usr/bin/env python3
"""Sessions at a terminal (a pseudo-terminal here), with other hosts working on the same state folder
meanwhile: a session never overwrites a state that another host saved after it loaded, says so, saves
nothing more and fails at its end; and every save that fails counts in the exit status, not only the
last one. Ctrl-C drops the line being typed and the session goes on; Ctrl-D ends it."""
import fcntl
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import termios

abacor = sys.argv[1]
work = tempfile.mkdtemp()
environment = dict(os.environ, ORVANE_LOCALE='en_US', TERM='dumb')


class Session:
    """One host at a terminal; its error output goes to a file."""

    def __init__(self, state, *options, controlling=False):
        """With `controlling`, the terminal is the session's own, as a shell gives it: Ctrl-C typed
        there interrupts the host."""
        self.master, slave = pty.openpty()
        self.errors = os.path.join(work, 'errors')

        def take_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        with open(self.errors, 'w') as errors:
            self.process = subprocess.Popen([abacor, '--state-dir', state, *options], stdin=slave, stdout=slave,
                                            stderr=errors, env=environment, close_fds=True,
                                            preexec_fn=take_terminal if controlling else None)
        os.close(slave)
        self.output = ''

    def read_until(self, text):
        """Reads the terminal until `text` shows (a minute at most, against a hang)."""
        while text not in self.output:
            ready, _, _ = select.select([self.master], [], [], 60)
            if not ready:
                fail('no "%s" on the terminal; it shows:\n%s' % (text, self.output))
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                chunk = b''
            if not chunk:
                fail('the session ended before "%s"; it showed:\n%s' % (text, self.output))
            self.output += chunk.decode('utf-8', 'replace')
        self.output = self.output[self.output.index(text) + len(text):]

    def type(self, line, shows):
        os.write(self.master, (line + '\n').encode())
        self.read_until(shows)

    def end(self):
        """Ends the session (quit at the prompt: a Ctrl-D typed before line editing takes the terminal
        would be lost) and gives the exit status and the error output."""
        self.read_until('abacor> ')
        os.write(self.master, b'quit\n')
        while True:
            ready, _, _ = select.select([self.master], [], [], 60)
            if not ready:
                self.process.kill()
                fail('the session did not end at quit')
            try:
                if not os.read(self.master, 4096):
                    break
            except OSError:
                break
        status = self.process.wait(timeout=60)
        os.close(self.master)
        with open(self.errors) as errors:
            return status, errors.read()


def run(state, keys):
    result = subprocess.run([abacor, '--state-dir', state, '--keys', keys], env=environment, capture_output=True,
                            text=True, timeout=60)
    return result.stdout


def fail(message):
    print(message)
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)


# Another host saves while a session at the terminal works: its state is kept.
state = os.path.join(work, 'shared')
session = Session(state)
session.read_until('abacor> ')
session.type('1 + 1 =', 'display: 2')
session.read_until('abacor> ')
expect('display: 5' in run(state, 'ac 5 ='), 'the other host did not calculate')
session.type('+ 1 =', 'display: 3')
session.read_until('abacor> ')
session.type('+ 1 =', 'display: 4')
status, errors = session.end()
expect(status == 1, 'exit status %d, expected 1; errors:\n%s' % (status, errors))
# At a terminal the lines come through the line editor, which the host loads when it reads the first.
expect('line editing is not available' not in errors, 'the line editor was not loaded:\n' + errors)
expect(errors.count('after this session read it; that state is kept, and this session saves nothing more') == 1,
       'the overruled save was not said once:\n' + errors)
expect('equation: 5+0=5' in run(state, '+ 0 ='), "the other host's state was not kept")

# Saves that fail and a last one that works: the session still fails (a folder where the state
# file's lock goes keeps every save out until it is removed).
state = os.path.join(work, 'failing')
session = Session(state)
session.read_until('abacor> ')
session.type('1 + 1 =', 'display: 2')
session.read_until('abacor> ')
blocker = os.path.join(state, '.standard.archive.lock')
os.remove(blocker)
os.mkdir(blocker)
session.type('+ 1 =', 'display: 3')
session.read_until('abacor> ')
session.type('+ 1 =', 'display: 4')
session.read_until('abacor> ')
os.rmdir(blocker)
session.type('+ 1 =', 'display: 5')
status, errors = session.end()
expect(status == 1, 'exit status %d, expected 1; errors:\n%s' % (status, errors))
expect(errors.count('cannot be saved in') == 2, 'the two failed saves were not said each:\n' + errors)
expect('equation: 5+0=5' in run(state, '+ 0 ='), 'the last save was not written')

# Ctrl-C drops the line being typed (said as ^C) and shows a new prompt; the session goes on, and
# Ctrl-D at the prompt ends it with its state saved, in both calculators.
for options, line, shows in (((), '5 + 5 =', 'display: 10'), (('--fraction',), '1/2 + 1/4 =', 'result (mixed): 3/4')):
    state = os.path.join(work, 'interrupted' + ''.join(options))
    session = Session(state, *options, controlling=True)
    session.read_until('abacor')
    session.read_until('> ')
    os.write(session.master, b'12 + 3')
    session.read_until('12 + 3')  # the line editor has it
    os.write(session.master, b'\x03')
    session.read_until('^C')
    session.read_until('> ')
    session.type(line, shows)
    session.read_until('> ')
    os.write(session.master, b'\x04')
    status = session.process.wait(timeout=60)
    os.close(session.master)
    with open(session.errors) as errors:
        said = errors.read()
    expect(status == 0, 'exit status %d after Ctrl-D, expected 0; errors:\n%s' % (status, said))
    expect('12' not in session.output, 'the dropped line was run:\n' + session.output)
expect('equation: 10+0=10' in run(os.path.join(work, 'interrupted'), '+ 0 ='), 'the session ended by Ctrl-D was not saved')

shutil.rmtree(work, ignore_errors=True)
print('terminal sessions: all good')
