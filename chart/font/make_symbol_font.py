#!/usr/bin/env python3
"""Builds KanvikSymbols, the chart's symbol font, from the symbol glyphs' pixels.

A TrueType (glyf) font: symbol k is the glyph "uniE0kk" at U+E000 + k. Every glyph's advance is
one em and the font's ascent and descent add up to one em, so a symbol set at a size of one cell,
on a baseline `ASCENT` of the cell below its top, has the cell as its box in every PDF reader.
The pixels are drawn as squares of PIXEL units, the glyph's square of pixels centred in the cell.

Reads the rows that print_symbol_rows prints and writes the font, and a C++ source holding its
bytes for the program to load through FreeType.
"""

import argparse
import io
import subprocess

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT = 800
DESCENT = -200
# The widest symbols have 8 pixels of ink: at 96 units they fill 77 % of the cell, leaving 0.116
# of the cell (0.9 pt at 2.8 mm) on each side: clear of the bold grid lines (0.45 pt into the
# cell) by 0.5 pt and of the outline frames (0.8 pt) too. SymbolFont::kInkPixel is the same.
PIXEL = 96
FIRST_CHARACTER = 0xE000
FAMILY = "KanvikSymbols"
# A fixed date (2026-01-01) keeps the build reproducible.
TIMESTAMP = 3849984000


def read_rows(command):
    """The glyphs as (size, rows) pairs, from the output of print_symbol_rows."""
    output = subprocess.run([command], check=True, capture_output=True, text=True).stdout
    glyphs = []
    for line in output.splitlines():
        fields = line.split()
        size = int(fields[0])
        rows = [int(field, 16) for field in fields[1:]]
        if len(rows) != size:
            raise SystemExit(f"glyph {len(glyphs)}: {len(rows)} rows for a size of {size}")
        glyphs.append((size, rows))
    return glyphs


def ink_rects(size, rows):
    """The ink as rectangles (column, row, width, height): each row's runs, a run merged with the
    same run of the rows below it."""
    rects = []
    open_runs = {}  # (first column, width) -> index of the rect ending on the row above
    for y, row in enumerate(rows):
        runs = {}
        x = 0
        while x < size:
            if not (row >> (size - 1 - x)) & 1:
                x += 1
                continue
            first = x
            while x < size and (row >> (size - 1 - x)) & 1:
                x += 1
            key = (first, x - first)
            if key in open_runs:
                index = open_runs[key]
                column, top, width, height = rects[index]
                rects[index] = (column, top, width, height + 1)
            else:
                index = len(rects)
                rects.append((first, y, x - first, 1))
            runs[key] = index
        open_runs = runs
    return rects


def add_box(pen, left, bottom, right, top):
    # Clockwise, as TrueType wants an outer contour.
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()


def symbol_glyph(size, rows):
    pen = TTGlyphPen(None)
    left = (UNITS_PER_EM - size * PIXEL) // 2
    middle = (ASCENT + DESCENT) // 2
    top = middle + size * PIXEL // 2
    for column, row, width, height in ink_rects(size, rows):
        x = left + column * PIXEL
        y = top - row * PIXEL
        add_box(pen, x, y - height * PIXEL, x + width * PIXEL, y)
    return pen.glyph()


def notdef_glyph():
    # A hollow box, as fonts conventionally show a missing glyph.
    pen = TTGlyphPen(None)
    add_box(pen, 100, DESCENT + 100, UNITS_PER_EM - 100, ASCENT - 100)
    # The hole runs the other way.
    pen.moveTo((180, DESCENT + 180))
    pen.lineTo((UNITS_PER_EM - 180, DESCENT + 180))
    pen.lineTo((UNITS_PER_EM - 180, ASCENT - 180))
    pen.lineTo((180, ASCENT - 180))
    pen.closePath()
    return pen.glyph()


def build_font(glyph_rows):
    names = [f"uni{FIRST_CHARACTER + k:04X}" for k in range(len(glyph_rows))]
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder([".notdef"] + names)
    builder.setupCharacterMap({FIRST_CHARACTER + k: name for k, name in enumerate(names)})
    glyphs = {".notdef": notdef_glyph()}
    for name, (size, rows) in zip(names, glyph_rows):
        glyphs[name] = symbol_glyph(size, rows)
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    for name in builder.font.getGlyphOrder():
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (UNITS_PER_EM, getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT, lineGap=0)
    builder.setupHead(unitsPerEm=UNITS_PER_EM, created=TIMESTAMP, modified=TIMESTAMP)
    builder.setupNameTable(
        {
            "familyName": FAMILY,
            "styleName": "Regular",
            "uniqueFontIdentifier": f"{FAMILY}-Regular",
            "fullName": FAMILY,
            "psName": FAMILY,
            "version": "Version 1.0",
        }
    )
    builder.setupOS2(
        sTypoAscender=ASCENT,
        sTypoDescender=DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=-DESCENT,
        fsSelection=0x40 | 0x80,  # regular, and the typographic metrics are the ones to use
        achVendID="KNVK",
    )
    builder.setupPost(isFixedPitch=1)  # every symbol one em wide
    return builder.font


def cpp_source(data):
    lines = [
        "// Generated by chart/font/make_symbol_font.py from the symbol glyphs: the KanvikSymbols",
        "// TrueType font.",
        '#include "chart/symbol_font_data.h"',
        "",
        "namespace kanvik {",
        "namespace {",
        f"constexpr unsigned char kBytes[{len(data)}] = {{",
    ]
    for start in range(0, len(data), 20):
        lines.append("    " + ", ".join(f"0x{byte:02x}" for byte in data[start : start + 20]) + ",")
    lines += [
        "};",
        "}  // namespace",
        "",
        "std::span<const unsigned char> SymbolFontBytes() { return kBytes; }",
        "",
        "}  // namespace kanvik",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rows-from", required=True, help="the print_symbol_rows program")
    parser.add_argument("--ttf", required=True, help="the font file to write")
    parser.add_argument("--cpp", required=True, help="the C++ source of its bytes to write")
    args = parser.parse_args()

    font = build_font(read_rows(args.rows_from))
    buffer = io.BytesIO()
    font.save(buffer)
    data = buffer.getvalue()
    with open(args.ttf, "wb") as file:
        file.write(data)
    with open(args.cpp, "w", encoding="utf-8") as file:
        file.write(cpp_source(data))


if __name__ == "__main__":
    main()
