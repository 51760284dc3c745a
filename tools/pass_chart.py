#!/usr/bin/env python3
"""Draws the frame's passes as a bar chart PNG: one stacked bar a row, a segment a pass, milliseconds.

Reads the lines tools/bench_window.sh collects, "LABEL: pass times, median ms over N frames: opaque 4.1,
sky 1.0, ...; ...", and writes the chart with the standard library alone (zlib), labels in a 5 x 7 font.

    python3 tools/pass_chart.py passes.txt bench/frame_passes.png
"""
import re
import struct
import sys
import zlib

# 5 x 7 glyphs, a row a string of five bits.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 11110 10001 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 11110 10000 10000 10000 11111", "F": "11111 10000 11110 10000 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 11111 10001 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 11100 10010 10001 10001 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10010 10001 10001",
    "S": "01111 10000 01110 00001 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 01010 01010 00100",
    "W": "10001 10001 10001 10101 10101 11011 10001", "X": "10001 01010 00100 00100 01010 10001 10001",
    "Y": "10001 01010 00100 00100 00100 00100 00100", "Z": "11111 00010 00100 01000 10000 10000 11111",
    "0": "01110 10011 10101 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00110 01000 10000 11111", "3": "11110 00001 01110 00001 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "01110 10000 11110 10001 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 01110 10001 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00001 01110",
    ".": "00000 00000 00000 00000 00000 01100 01100", ",": "00000 00000 00000 00000 01100 00100 01000",
    ":": "00000 01100 01100 00000 01100 01100 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    "%": "11001 11010 00010 00100 01000 01011 10011", "/": "00001 00010 00010 00100 01000 01000 10000",
    "=": "00000 00000 11111 00000 11111 00000 00000", " ": "00000 00000 00000 00000 00000 00000 00000",
}
COLOURS = [(70, 130, 200), (240, 170, 40), (90, 90, 90), (120, 190, 90), (200, 80, 80), (160, 110, 200),
           (60, 190, 190)]
SCALE = 2


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([255, 255, 255] * w * h)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(y0, 0), min(y1, self.h)):
            row = y * self.w * 3
            for x in range(max(x0, 0), min(x1, self.w)):
                self.px[row + x * 3:row + x * 3 + 3] = bytes(c)

    def text(self, x, y, s, c=(0, 0, 0)):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "]).split()
            for j, bits in enumerate(rows):
                for i, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + i * SCALE, y + j * SCALE, x + (i + 1) * SCALE, y + (j + 1) * SCALE, c)
            x += 6 * SCALE
        return x

    def png(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def parse(lines):
    rows = []
    for line in lines:
        m = re.match(r"(\S+): pass times, median ms over (\d+) frames: ([^;]*)", line)
        if not m:
            continue
        passes = [(name.strip(), float(v)) for name, v in re.findall(r"([a-zA-Z -]+?) (\d+\.\d+)", m.group(3))]
        rows.append((m.group(1), int(m.group(2)), passes))
    return rows


def main():
    rows = parse(open(sys.argv[1]).read().splitlines())
    if not rows:
        print("pass_chart: no pass times in %s" % sys.argv[1], file=sys.stderr)
        return 1
    names = [n for n, _ in rows[0][2]]
    longest = max(sum(v for _, v in r[2]) for r in rows) or 1
    left, bar_w, bar_h, gap = 150, 900, 40, 30
    w, h = left + bar_w + 120, 70 + len(rows) * (bar_h + gap) + 40 * ((len(names) + 3) // 4) + 20
    c = Canvas(w, h)
    c.text(20, 15, "VELKMOTO FRAME PASSES, MEDIAN MS A FRAME (AIRPORTLEVEL1 REPLAY)")
    ms_px = bar_w / longest
    for k, (label, frames, passes) in enumerate(rows):
        y = 60 + k * (bar_h + gap)
        c.text(20, y + 12, label)
        x = left
        for i, (_, v) in enumerate(passes):
            x1 = x + int(round(v * ms_px))
            c.rect(x, y, x1, y + bar_h, COLOURS[i % len(COLOURS)])
            x = x1
        c.text(x + 8, y + 12, "%.1f MS" % sum(v for _, v in passes))
    y = 60 + len(rows) * (bar_h + gap) + 10
    for i, name in enumerate(names):
        x = 20 + (i % 4) * 260
        yy = y + (i // 4) * 40
        c.rect(x, yy, x + 24, yy + 16, COLOURS[i % len(COLOURS)])
        c.text(x + 32, yy + 2, name)
    c.png(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
