"""A quorin-server with the console over a fresh SQLite book of the test's own: the users
admin (administrator), inna (installer, group north, which holds panel 1) and vera (viewer),
and one panel imported from a .zor file."""
import os
import socket
import subprocess
import tempfile
import time
import urllib.request

TIMEOUT = 30
USERS = (("admin", "administrator", "correct horse 1"),
         ("inna", "installer", "installer pass"),
         ("vera", "viewer", "viewer password"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ConsoleServer:
    def __init__(self, quorin, server, zor, extra=()):
        self.quorin, self.server, self.zor, self.extra = quorin, server, zor, list(extra)

    def __enter__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.work = self.dir.name
        self.book = book = os.path.join(self.work, "book.db")
        for user, role, password in USERS:
            subprocess.run([self.quorin, "--book", book, "user", "add", user, "--role", role],
                           input=password + "\n", text=True, check=True, timeout=TIMEOUT,
                           stdout=subprocess.DEVNULL)
        subprocess.run([self.quorin, "--book", book, "book", "import", self.zor], check=True,
                       timeout=TIMEOUT, stdout=subprocess.DEVNULL)
        self.port = free_port()
        self.log = open(os.path.join(self.work, "server.log"), "w")
        self.proc = subprocess.Popen(
            [self.server, "--book", book, "--key", os.path.join(self.work, "key"),
             "--listen", "127.0.0.1:0", "--http", f"127.0.0.1:{self.port}"] + self.extra,
            stdout=self.log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.monotonic() + TIMEOUT
        while True:
            try:
                urllib.request.urlopen(self.base + "/metrics", timeout=2)
                return self
            except OSError:
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    self.__exit__(None, None, None)
                    raise RuntimeError("the server did not start")
                time.sleep(0.2)

    def user_command(self, *args, password=None):
        """quorin user ARGS on the server's book; the password on standard input."""
        return subprocess.run([self.quorin, "--book", self.book, "user", *args],
                              input=(password + "\n") if password else "", text=True,
                              capture_output=True, timeout=TIMEOUT)

    def server_log(self):
        with open(self.log.name) as f:
            return f.read()

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=TIMEOUT)
        self.log.close()
        self.dir.cleanup()
