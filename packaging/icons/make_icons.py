#!/usr/bin/python3
"""Draws the program's icon, a cross-stitched heart on canvas, as kanvik.svg and as PNG files
of 16, 32, 48, 64, 128 and 256 pixels, each drawn for its own size (a whole number of pixels a
stitch), so that none is a blurred scaling of another.

  make_icons.py [FOLDER]          writes the icons into FOLDER (default: beside this script)
  make_icons.py --check FOLDER    fails unless FOLDER holds exactly what it would write, the SVG
                                  drawn at 256 pixels included

The SVG is made of squares and rectangles only, one stitch defined once and reused, so it
scales crisply.
"""
import os
import re
import sys

from PIL import Image

SIZES = (16, 32, 48, 64, 128, 256)
SVG_SIZE = 256
HEART = (
    "................",
    "................",
    "...###....###...",
    "..#####..#####..",
    ".##############.",
    ".##############.",
    ".##############.",
    ".##############.",
    "..############..",
    "...##########...",
    "....########....",
    ".....######.....",
    "......####......",
    ".......##.......",
    "................",
    "................",
)
GRID = len(HEART)
CANVAS = (244, 238, 221)
CANVAS_LINE = (221, 211, 186)
THREAD = (198, 45, 66)
THREAD_UNDER = (143, 29, 44)
THREAD_OVER = (224, 73, 93)


def stitch_pixel(i, j, s):
    """The colour of pixel (i, j) of one stitch of s pixels: flat when tiny, a cross otherwise."""
    if s < 3:
        return THREAD
    arm = s // 8
    under = abs(i - j) <= arm  # the first leg, top left to bottom right
    over = abs(i + j - (s - 1)) <= arm  # the second, laid over it
    if s < 8:
        return THREAD_UNDER if under or over else THREAD
    if over:
        return THREAD_OVER
    if under:
        return THREAD_UNDER
    return canvas_pixel(i, j, s)


def canvas_pixel(i, j, s):
    """Plain canvas, with the lines of its weave once a stitch is large enough to show them."""
    return CANVAS_LINE if s >= 8 and (i == 0 or j == 0) else CANVAS


def draw(size):
    s = size // GRID
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            i, j = x % s, y % s
            stitched = HEART[y // s][x // s] == "#"
            pixels[x, y] = stitch_pixel(i, j, s) if stitched else canvas_pixel(i, j, s)
    return image


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def runs(row):
    """(start, length, colour) for each run of one colour along a row of colours."""
    start = 0
    for x in range(1, len(row) + 1):
        if x == len(row) or row[x] != row[start]:
            yield start, x - start, row[start]
            start = x


def svg():
    s = SVG_SIZE // GRID
    out = [
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="%d" height="%d" viewBox="0 0 %d %d" shape-rendering="crispEdges">' % ((SVG_SIZE,) * 4),
        "<title>Kanvik</title>",
        "<defs>",
    ]
    for name, pixel in (("stitch", stitch_pixel), ("canvas", canvas_pixel)):
        out.append('<g id="%s">' % name)
        for j in range(s):
            for start, length, colour in runs([pixel(i, j, s) for i in range(s)]):
                out.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>' % (start, j, length, hex_colour(colour)))
        out.append("</g>")
    out.append("</defs>")
    for row, line in enumerate(HEART):
        for column, mark in enumerate(line):
            name = "stitch" if mark == "#" else "canvas"
            out.append('<use xlink:href="#%s" x="%d" y="%d"/>' % (name, column * s, row * s))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def draw_svg(text):
    """Draws the SVG written above (rectangles in reused groups, nothing else) at its own size."""
    groups = {}
    for name, body in re.findall(r'<g id="(\w+)">(.*?)</g>', text, re.S):
        groups[name] = [tuple(int(v) for v in r[:4]) + (r[4],) for r in
                        re.findall(r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="(#\w+)"/>', body)]
    image = Image.new("RGB", (SVG_SIZE, SVG_SIZE), (0, 0, 0))
    for name, dx, dy in re.findall(r'<use xlink:href="#(\w+)" x="(\d+)" y="(\d+)"/>', text):
        for x, y, w, h, fill in groups[name]:
            image.paste(tuple(int(fill[k:k + 2], 16) for k in (1, 3, 5)),
                        (int(dx) + x, int(dy) + y, int(dx) + x + w, int(dy) + y + h))
    return image


def write(folder):
    for size in SIZES:
        draw(size).save(os.path.join(folder, "kanvik-%d.png" % size), optimize=True)
    with open(os.path.join(folder, "kanvik.svg"), "w", encoding="utf-8") as f:
        f.write(svg())


def check(folder):
    problems = []
    for size in SIZES:
        name = os.path.join(folder, "kanvik-%d.png" % size)
        if not os.path.exists(name) or list(Image.open(name).convert("RGB").getdata()) != list(draw(size).getdata()):
            problems.append("%s is not the icon this script draws" % name)
    name = os.path.join(folder, "kanvik.svg")
    text = open(name, encoding="utf-8").read() if os.path.exists(name) else ""
    if text != svg():
        problems.append("%s is not the icon this script draws" % name)
    elif list(draw_svg(text).getdata()) != list(draw(SVG_SIZE).getdata()):
        problems.append("%s does not draw the %d-pixel icon" % (name, SVG_SIZE))
    for problem in problems:
        print(problem, file=sys.stderr)
    return not problems


def main(arguments):
    if arguments[:1] == ["--check"] and len(arguments) == 2:
        return 0 if check(arguments[1]) else 1
    if len(arguments) <= 1:
        write(arguments[0] if arguments else os.path.dirname(os.path.abspath(__file__)))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
