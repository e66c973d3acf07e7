#!/usr/bin/python3
"""Writes the sample firmware images that QUORIN Studio compiles in when no release firmware is
given at build time (QUORIN_CONFIGURATOR_FIRMWARE_HEX, QUORIN_BOOTLOADER_FIRMWARE_HEX).

The images have the shape of the release ones, so that loading, flashing and the benchmarks
behave as they would with them, but their bytes are made up: they must never be written into a
real device.

  configurator-sample.hex  3921 lines: data records only, up to address 0xFFFF, end of file
  bootloader-sample.hex    4764 lines: extended linear address, data (up to 0x1FFFF) and end
                           of file records

Run from anywhere: /usr/bin/python3 scripts/make-sample-firmware.py
The output is the same on every run.
"""

import os

RECORD_BYTES = 16
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "firmware")


def record(kind, offset, data):
    body = bytes([len(data), offset >> 8, offset & 0xFF, kind]) + bytes(data)
    checksum = (-sum(body)) & 0xFF
    return ":" + body.hex().upper() + "%02X" % checksum


class Filler:
    """Deterministic made-up code bytes, a banner first so that a dump says what it is."""

    def __init__(self, banner, seed):
        self.pending = list(banner.encode("ascii"))
        self.state = seed

    def take(self, count):
        out = []
        while len(out) < count:
            if self.pending:
                out.append(self.pending.pop(0))
                continue
            self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
            out.append((self.state >> 16) & 0xFF)
        return out


def data_records(filler, start, count):
    """count records of 16 bytes from the 16-bit offset start on."""
    return [record(0, start + i * RECORD_BYTES, filler.take(RECORD_BYTES)) for i in range(count)]


def linear_base(upper):
    return record(4, 0, [upper >> 8, upper & 0xFF])


def end_of_file():
    return record(1, 0, [])


def configurator_sample():
    filler = Filler("QUORIN-64 SAMPLE FIRMWARE 250608 - NOT FOR A REAL PANEL ", 250608)
    lines = data_records(filler, 0x0000, 3904)  # 0x0000-0xF3FF: the program
    lines += data_records(filler, 0xFF00, 16)  # 0xFF00-0xFFFF: the top page
    lines.append(end_of_file())
    assert len(lines) == 3921
    return lines


def bootloader_sample():
    filler = Filler("ZEPHYRA WIFI SAMPLE FIRMWARE 260915 - NOT FOR A REAL DEVICE ", 260915)
    lines = [linear_base(0x0000)]
    lines += data_records(filler, 0x0000, 4000)  # 0x00000-0x0F9FF
    lines.append(linear_base(0x0001))
    lines += data_records(filler, 0x0000, 745)  # 0x10000-0x12E8F
    lines += data_records(filler, 0xFF00, 16)  # 0x1FF00-0x1FFFF
    lines.append(end_of_file())
    assert len(lines) == 4764
    return lines


def write(name, lines):
    path = os.path.join(OUT, name)
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    print(path, len(lines), "lines")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("configurator-sample.hex", configurator_sample())
    write("bootloader-sample.hex", bootloader_sample())
