#!/usr/bin/env python3
"""The console's security rows against a quorin-server of its own: every role refused where it
must be, a change without its CSRF token, the lock-out after a brute force, a cookie after
logout, path traversal in every kind of parameter, the caps (an oversized body, a client
that never finishes, more connections than the cap), and the audit rows all that wrote.
Usage: security_rows.py QUORIN QUORIN_SERVER API_MD ZOR_FILE"""
import http.client
import json
import socket
import sys
import time

from console_server import ConsoleServer

failures = []


def check(name, ok, detail=""):
    print(f"{'ok' if ok else 'FAILED'}: {name} {detail}")
    if not ok:
        failures.append(name)


class Client:
    def __init__(self, port):
        self.port, self.cookie, self.csrf, self.token = port, None, None, None

    def call(self, method, path, body=None, csrf=True, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        h = dict(headers or {})
        if body is not None and not isinstance(body, (bytes, str)):
            body = json.dumps(body)
            h["Content-Type"] = "application/json"
        if method != "GET" and body is None:
            body = ""
        if self.cookie:
            h["Cookie"] = self.cookie
        if self.token:
            h["Authorization"] = "Bearer " + self.token
        if csrf and self.csrf and method != "GET":
            h["X-CSRF-Token"] = self.csrf
        conn.request(method, path, body=body, headers=h)
        r = conn.getresponse()
        data = r.read()
        conn.close()
        return r.status, r.getheader("Set-Cookie"), data

    def login(self, user, password):
        status, cookie, data = self.call("POST", "/api/v1/login",
                                         {"user": user, "password": password})
        if status == 200:
            self.cookie = cookie.split(";")[0]
            self.csrf = json.loads(data)["csrf"]
        return status


def main():
    quorin, server, _, zor = sys.argv[1:5]
    with ConsoleServer(quorin, server, zor, ["--http-max-connections", "4"]) as world:
        admin, inna, vera = (Client(world.port) for _ in range(3))
        check("admin logs in", admin.login("admin", "correct horse 1") == 200)
        check("installer logs in", inna.login("inna", "installer pass") == 200)
        check("viewer logs in", vera.login("vera", "viewer password") == 200)
        # The installer's group is set by the administrator.
        admin.call("PATCH", "/api/v1/users/inna", {"groups": ["north"]})
        inna.login("inna", "installer pass")  # the change ended the old session
        admin.call("PATCH", "/api/v1/panels/1", {"groups": ["north"]})

        # Roles: (who, method, path, body, expected status).
        rows = [
            (vera, "POST", "/api/v1/panels/1/jobs", {"kind": "read"}, 403),
            (vera, "PATCH", "/api/v1/panels/1", {"name": "x"}, 403),
            (vera, "GET", "/api/v1/users", None, 403),
            (vera, "POST", "/api/v1/users", {"name": "evil", "role": "administrator",
                                            "password": "0123456789"}, 403),
            (inna, "GET", "/api/v1/audit", None, 403),
            (inna, "PATCH", "/api/v1/users/inna", {"role": "administrator"}, 403),
            (inna, "PATCH", "/api/v1/panels/1", {"groups": ["south"]}, 403),
            (inna, "POST", "/api/v1/panels/1/jobs", {"kind": "clock"}, 201),
            (vera, "GET", "/api/v1/panels/1", None, 200),
            (admin, "GET", "/api/v1/users", None, 200),
        ]
        for who, method, path, body, expected in rows:
            status = who.call(method, path, body)[0]
            check(f"role row {method} {path}", status == expected, f"({status}, {expected})")

        # A change without the CSRF token, or with another session's.
        check("no CSRF token", admin.call("POST", "/api/v1/panels/1/jobs", {"kind": "read"},
                                          csrf=False)[0] == 403)
        check("another session's CSRF token",
              admin.call("POST", "/api/v1/panels/1/jobs", {"kind": "read"},
                         headers={"X-CSRF-Token": vera.csrf}, csrf=False)[0] == 403)

        # Path traversal in every kind of parameter.
        for path in ["/static/../../etc/passwd", "/static/..%2F..%2Fetc%2Fpasswd",
                     "/static/%2e%2e/%2e%2e/etc/passwd", "/../../etc/passwd",
                     "/api/v1/panels/..%2F..%2Fetc%2Fpasswd", "/api/v1/panels/../../etc/passwd",
                     "/api/v1/panels?search=../../etc/passwd",
                     "/api/v1/panels/1/journal?from=../../etc/passwd",
                     "/api/v1/panels/1/diff?a=../../etc/passwd&b=1",
                     "/api/v1/jobs?state=../../etc/passwd"]:
            status, _, data = admin.call("GET", path)
            check(f"traversal {path}", b"root:" not in data and status in (200, 400, 404),
                  f"({status})")
        check("user traversal", admin.call("PATCH", "/api/v1/users/..%2F..%2Fetc%2Fpasswd",
                                           {"disabled": True})[0] == 404)

        # A cookie is dead after logout.
        old = Client(world.port)
        old.cookie, old.csrf = vera.cookie, vera.csrf
        check("logout", vera.call("POST", "/api/v1/logout")[0] == 204)
        check("cookie dead after logout", old.call("GET", "/api/v1/me")[0] == 401)

        # The caps: an oversized body, a silent client, more connections than the cap.
        status = admin.call("PATCH", "/api/v1/panels/1", b"{" + b" " * (3 * 1024 * 1024) + b"}",
                            headers={"Content-Type": "application/json"})[0]
        check("oversized body refused", status == 413, f"({status})")
        silent = socket.create_connection(("127.0.0.1", world.port), timeout=30)
        silent.sendall(b"GET /api/v1/me HTTP/1.1\r\nHost: x\r\n")  # never finished
        started = time.monotonic()
        silent.settimeout(30)
        try:
            dropped = silent.recv(1024) is not None
        except OSError:
            dropped = True
        check("slow client dropped", dropped and time.monotonic() - started < 20,
              f"({time.monotonic() - started:.1f} s)")
        silent.close()
        time.sleep(6)  # every worker done with the connections before
        held = []
        for _ in range(4):
            s = socket.create_connection(("127.0.0.1", world.port), timeout=30)
            s.sendall(b"GET /api/v1/me HTTP/1.1\r\nHost: x\r\n")  # each holds a worker
            held.append(s)
        time.sleep(0.5)
        status = admin.call("GET", "/api/v1/panels")[0]
        check("connection over the cap refused", status == 503, f"({status})")
        for s in held:
            s.close()
        time.sleep(6)  # the held workers give up on their silent clients
        check("served again below the cap", admin.call("GET", "/api/v1/panels")[0] == 200)

        # quorin user, for scripts: list, passwd (the old password dead at once), disable.
        listed = json.loads(world.user_command("list", "--json").stdout)
        check("user list", sorted(u["name"] for u in listed) == ["admin", "inna", "vera"])
        inna2 = Client(world.port)
        check("installer logs in", inna2.login("inna", "installer pass") == 200)
        check("user passwd", world.user_command("passwd", "inna",
                                                password="a new password").returncode == 0)
        check("passwd ends the sessions", inna2.call("GET", "/api/v1/me")[0] == 401)
        check("old password refused", Client(world.port).login("inna", "installer pass") == 401)
        check("new password taken", Client(world.port).login("inna", "a new password") == 200)
        check("short password refused", world.user_command("passwd", "inna",
                                                           password="short").returncode != 0)
        check("user disable", world.user_command("disable", "vera").returncode == 0)
        check("disabled user refused", Client(world.port).login("vera", "viewer password") == 401)
        check("unknown role refused",
              world.user_command("add", "x", "--role", "root", password="0123456789abc")
              .returncode != 0)

        # Brute force meets the lock-out, even with the right password then.
        brute = Client(world.port)
        statuses = [brute.login("inna", f"guess {i}") for i in range(7)]
        check("brute force locked out", statuses[:5] == [401] * 5 and statuses[5:] == [429, 429],
              str(statuses))
        check("locked even with the password", brute.login("inna", "a new password") == 429)

        # The audit trail holds the logins, failures and changes, and no password.
        status, _, data = admin.call("GET", "/api/v1/audit?limit=500")
        audit = json.loads(data)["audit"] if status == 200 else []
        actions = {a["action"] for a in audit}
        for action in ["login", "login_failed", "login_locked", "logout", "panel_edit",
                       "job_queue", "user_change"]:
            check(f"audit has {action}", action in actions)
        for secret in ["installer pass", "a new password", "guess"]:
            check(f"no password in the audit ({secret})", secret.encode() not in data)
            check(f"no password in the log ({secret})", secret not in world.server_log())
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
