#!/usr/bin/env python3
"""Finds the seeds whose first hole lies in a screenshot.

    win32-seed.py BEFORE.ppm FRAME.ppm

BEFORE is the screen before the saver started, FRAME the screen after its first
hole (both binary PPM of the same size). The saver seeds its random source
with the low 16 bits of the tick count, and the first two draws place the first
hole's centre; a seed fits when the 12 x 12 disc around that centre is all
black in FRAME and was not all black in BEFORE. Prints the fitting seeds, one a
line.
"""
import sys

# Columns l + a to l + b of each row of the hole's disc in its box (l, t, l + 12, t + 12).
DISC_ROWS = [(4, 7), (2, 9), (1, 10), (1, 10), (0, 11), (0, 11), (0, 11), (0, 11), (1, 10), (1, 10), (2, 9), (4, 7)]
EDGE_MARGIN = 100
HOLE_RADIUS = 6


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def draws(seed):
    """The first two values of the saver's random source after srand(seed)."""
    state = seed
    values = []
    for _ in range(2):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        values.append((state >> 16) & 0x7FFF)
    return values


def centre(draw, extent):
    span = extent - 2 * EDGE_MARGIN
    return extent // 2 if span <= 0 else draw % span + EDGE_MARGIN


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: win32-seed.py BEFORE.ppm FRAME.ppm")
    width, height, before = read_ppm(sys.argv[1])
    frame_width, frame_height, frame = read_ppm(sys.argv[2])
    if (width, height) != (frame_width, frame_height):
        sys.exit("the two pictures differ in size")

    def pixel(picture, x, y):
        at = (y * width + x) * 3
        return picture[at:at + 3]

    black = b"\0\0\0"
    for seed in range(65536):
        first, second = draws(seed)
        left = centre(first, width) - HOLE_RADIUS
        top = centre(second, height) - HOLE_RADIUS
        disc = [(left + column, top + row) for row, (a, b) in enumerate(DISC_ROWS) for column in range(a, b + 1)]
        if any(not (0 <= x < width and 0 <= y < height) for x, y in disc):
            continue
        if all(pixel(frame, x, y) == black for x, y in disc) and any(pixel(before, x, y) != black for x, y in disc):
            print(seed)


if __name__ == "__main__":
    main()
