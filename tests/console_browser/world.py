"""The real world the console's browser test runs in: a PostgreSQL cluster of its own (initdb and
pg_ctl on a Unix socket in a temporary folder), the site book migrated by its owner, users made
with `quorin user add`, a `quorin-server` serving panels and the console over loopback, and
virtual panels (`quorin-panel-sim --fleet`) calling in. Every wait has a bound."""

import http.cookiejar
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

START_TIMEOUT = 60
STOP_TIMEOUT = 20


def wait_until(done, bound, step=0.2):
    """Polls done() until it is true or bound seconds pass; its last answer."""
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        result = done()
        if result:
            return result
        time.sleep(step)
    return done()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def postgres_bin():
    """Debian keeps the server programs out of PATH, one folder per major version."""
    on_path = shutil.which("pg_ctl")
    if on_path:
        return os.path.dirname(os.path.realpath(on_path))
    root = "/usr/lib/postgresql"
    if not os.path.isdir(root):
        return None
    for version in sorted(os.listdir(root), key=lambda v: int(v) if v.isdigit() else 0,
                          reverse=True):
        folder = os.path.join(root, version, "bin")
        if os.path.exists(os.path.join(folder, "initdb")):
            return folder
    return None


class Postgres:
    """A cluster in a temporary folder, listening only on a socket there. PostgreSQL refuses to
    run as root, so under root the cluster belongs to "nobody"."""

    def __init__(self):
        self.bin = postgres_bin()
        self.dir = tempfile.mkdtemp(prefix="quorin-console-pg-")
        self.running = False
        self.reason = ""

    def _run(self, args, as_owner):
        if as_owner and os.geteuid() == 0:
            args = ["runuser", "-u", "nobody", "--"] + args
        try:
            done = subprocess.run(args, capture_output=True, text=True, timeout=START_TIMEOUT)
        except (OSError, subprocess.TimeoutExpired) as e:
            self.reason = f"{args[0]}: {e}"
            return False
        if done.returncode != 0:
            self.reason = f"{os.path.basename(args[-1])} failed: {done.stderr.strip()}"
        return done.returncode == 0

    def start(self):
        if not self.bin:
            self.reason = "no PostgreSQL server programs (initdb, pg_ctl): install postgresql"
            return False
        if os.geteuid() == 0:
            os.chown(self.dir, *self._nobody())
        data = os.path.join(self.dir, "data")
        if not self._run([os.path.join(self.bin, "initdb"), "-D", data, "-A", "trust", "-U",
                          "quorin", "-E", "UTF8", "--no-sync"], True):
            return False
        options = f"-k {self.dir} -c listen_addresses= -F"
        if not self._run([os.path.join(self.bin, "pg_ctl"), "-D", data, "-o", options, "-l",
                          os.path.join(self.dir, "log"), "-w", "start"], True):
            return False
        self.running = True
        return True

    @staticmethod
    def _nobody():
        import pwd
        entry = pwd.getpwnam("nobody")
        return entry.pw_uid, entry.pw_gid

    def create(self, name):
        """The address of a new, empty database."""
        if not self._run([os.path.join(self.bin, "createdb"), "-h", self.dir, "-U", "quorin",
                          name], False):
            return None
        return f"postgresql://quorin@/{name}?host={self.dir}"

    def stop(self):
        if self.running:
            self._run([os.path.join(self.bin, "pg_ctl"), "-D", os.path.join(self.dir, "data"),
                       "-m", "immediate", "-w", "stop"], True)
            self.running = False
        shutil.rmtree(self.dir, ignore_errors=True)


def cli(program, book, args, stdin=""):
    """`quorin --book BOOK ARGS`: (exit code, standard output, standard error)."""
    done = subprocess.run([program, "--book", book] + args, input=stdin, capture_output=True,
                          text=True, timeout=START_TIMEOUT)
    return done.returncode, done.stdout, done.stderr


class Process:
    """A child process whose standard error is collected in a file (its log)."""

    def __init__(self, args, log_path):
        self.log_path = log_path
        self.log_file = open(log_path, "wb")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self.log_file,
                                        stdin=subprocess.DEVNULL)

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(STOP_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(STOP_TIMEOUT)
        self.log_file.close()


class Server(Process):
    """quorin-server: panels on a port the system chooses, the console on http_port."""

    def __init__(self, program, book, folder, http_port):
        self.http_port = http_port
        self.base = f"http://127.0.0.1:{http_port}"
        super().__init__([program, "--listen", "127.0.0.1:0", "--book", book, "--key",
                          os.path.join(folder, "server.key"), "--enrol", "--http",
                          f"127.0.0.1:{http_port}", "--lease-ms", "5000", "--heartbeat-ms",
                          "1000", "--retry-after-ms", "1000", "--max-per-address", "64"],
                         os.path.join(folder, "server.log"))
        self.panel_endpoint = None

    def ready(self):
        """True once it listens for panels and answers the console's first page."""
        ports = [int(p) for p in re.findall(r"listening on [^ ]*?:(\d+)\b", self.log())]
        panel_ports = [p for p in ports if p != self.http_port]
        if not panel_ports:
            return False
        self.panel_endpoint = f"127.0.0.1:{panel_ports[0]}"
        try:
            with urllib.request.urlopen(self.base + "/", timeout=2) as answer:
                return answer.status == 200
        except (urllib.error.URLError, OSError):
            return False


class Fleet(Process):
    """n virtual panels numbered from first, calling the server again and again."""

    def __init__(self, program, endpoint, folder, first=0, n=2):
        super().__init__([program, "--fleet", str(n), "--first-panel", str(first), "--connect",
                          endpoint, "--journal", "40", "--reconnect", "--redial-ms", "500",
                          "--memory-dir", os.path.join(folder, "memory")],
                         os.path.join(folder, f"fleet-{first}.log"))


def fleet_imei(i):
    return str(356938030000000 + i)


class ApiClient:
    """The JSON API as a script sees it: a cookie jar and the CSRF token from the login."""

    def __init__(self, base):
        self.base = base
        self.opener = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        self.csrf = ""

    def call(self, method, path, body=None, csrf=True):
        """(status, answer as JSON or None)."""
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + "/api/v1/" + path, data=data, method=method)
        request.add_header("Accept", "application/json")
        if body is not None:
            request.add_header("Content-Type", "application/json")
        if csrf and method not in ("GET", "HEAD"):
            request.add_header("X-CSRF-Token", self.csrf)
        try:
            with self.opener.open(request, timeout=20) as answer:
                text = answer.read()
                return answer.status, json.loads(text) if text else None
        except urllib.error.HTTPError as e:
            text = e.read()
            try:
                return e.code, json.loads(text) if text else None
            except ValueError:
                return e.code, None

    def login(self, user, password):
        status, answer = self.call("POST", "login", {"user": user, "password": password},
                                   csrf=False)
        if status == 200:
            self.csrf = answer["csrf"]
        return status
