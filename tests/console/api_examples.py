#!/usr/bin/env python3
"""Runs every curl example of docs/API.md, in order, against a quorin-server of its own.

The book holds the users the examples name and one panel (console_server.py);
each ```sh block runs in one bash whose variables carry over (the cookie jar and tokens in
files), and its last output line must be the status the block's "# expect N" names.
Usage: api_examples.py QUORIN QUORIN_SERVER API_MD ZOR_FILE
"""
import os
import re
import subprocess
import sys

from console_server import TIMEOUT, ConsoleServer


def main():
    quorin, server, api_md, zor = sys.argv[1:5]
    blocks = re.findall(r"```sh\n(.*?)```", open(api_md, encoding="utf-8").read(), re.S)
    if not blocks:
        sys.exit("no examples in " + api_md)
    with ConsoleServer(quorin, server, zor) as world:
        work, base = world.work, world.base
        failures = 0
        script = ""
        for n, block in enumerate(blocks, 1):
            expect = re.search(r"# expect (\d+)\s*$", block.strip())
            script += block
            # Every block so far, so that the variables of earlier ones hold.
            out = subprocess.run(["bash", "-c", "set -e\n" + script], cwd=work, text=True,
                                 capture_output=True, env={**os.environ, "BASE": base},
                                 timeout=TIMEOUT)
            last = (out.stdout.strip().splitlines() or [""])[-1]
            ok = expect is not None and last == expect.group(1)
            print(f"example {n}: {'ok' if ok else 'FAILED'} (got {last!r}, "
                  f"expected {expect.group(1) if expect else '?'})")
            if not ok:
                failures += 1
                print(out.stderr)
            # Later blocks must not run the earlier requests again: keep only the
            # assignments.
            script = "\n".join(l for l in script.splitlines()
                               if re.match(r"^[A-Z_]+=\$\(", l)) + "\n"
        sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
