#!/usr/bin/env python3
"""Rebuilds a cross-stitch pattern from its PDF the way chart-reading apps import one: from the
text alone, with pdfminer, knowing nothing of the program that wrote it.

read_back.py PDF
    Prints the pattern as rows of thread numbers, one line a row, the cells separated by spaces,
    "-" for a cell of the cloth (no symbol). It reads:
    - the legend's lines "<symbol> <thread number> <name> ...": each symbol and the first word
      to its right on its line (the cloth's word "Ткань" for the cloth);
    - each chart page's heading "столбцы a–b, строки c–d", the page's own cells;
    - the page's symbol characters (U+E000 + k), each one cell wide, placed on the grid by the
      tens (10, 20 ...) printed above and beside it: a column's number is centred on its line,
      a row's beside its line.
    Fails (exit 1, a message) when a symbol falls outside its page's cells, two symbols share a
    cell, a page repeats another's cells, a symbol is missing from the legend, or the pages
    leave a cell unread.
"""

import re
import sys

FIRST = 0xE000
LAST = 0xE020  # the 32 symbols and the 33rd
HEADING = re.compile(r"столбцы (\d+)\u2013(\d+), строки (\d+)\u2013(\d+)")
CLOTH = "Ткань"


def fail(message):
    raise SystemExit(message)


def is_symbol(text):
    return len(text) == 1 and FIRST <= ord(text) <= LAST


def walk(item, kind):
    if isinstance(item, kind):
        yield item
    elif hasattr(item, "__iter__"):
        for child in item:
            yield from walk(child, kind)


def legend_pairs(layout):
    """Symbol number -> thread number (None for the cloth): each symbol of the legend paired with
    the first word of the nearest text to its right on its line."""
    from pdfminer.layout import LTChar, LTTextLine

    texts = [line for line in walk(layout, LTTextLine) if not any(is_symbol(c) for c in line.get_text())]
    pairs = {}
    for symbol in (c for c in walk(layout, LTChar) if is_symbol(c.get_text())):
        beside = [
            line
            for line in texts
            if line.x0 >= symbol.x1 and symbol.y0 <= (line.y0 + line.y1) / 2 <= symbol.y1 and line.get_text().split()
        ]
        if not beside:
            continue
        word = min(beside, key=lambda line: line.x0).get_text().split()[0]
        pairs[ord(symbol.get_text()) - FIRST] = None if word == CLOTH else word
    return pairs


def numbers_of(chars, height):
    """The whole numbers written in the text font, as (value, left, top, right, bottom)."""
    digits = sorted(
        (c for c in chars if c.get_text().isdigit()), key=lambda c: (round(height - c.y1, 1), c.x0)
    )
    numbers = []
    for c in digits:
        top, bottom = height - c.y1, height - c.y0
        last = numbers[-1] if numbers else None
        if last and abs(last[2] - top) < 0.1 and abs(c.x0 - last[3]) < 0.5:
            numbers[-1] = [last[0] + c.get_text(), last[1], last[2], c.x1, last[4]]
        else:
            numbers.append([c.get_text(), c.x0, top, c.x1, bottom])
    return [(int(n[0]), n[1], n[2], n[3], n[4]) for n in numbers]


def tens_labels(numbers):
    """The column and row labels among the numbers beside the grid: the column labels share the
    topmost baseline, the row labels their right edge."""
    if not numbers:
        return [], []
    top = min(n[4] for n in numbers)
    row_like = [n for n in numbers if abs(n[3] - numbers[0][3]) < 0.1]
    if len(row_like) == len(numbers) and len(numbers) > 1:
        return [], numbers
    columns = [n for n in numbers if abs(n[4] - top) < 0.1]
    rows = [n for n in numbers if abs(n[4] - top) >= 0.1]
    return columns, rows


def read_chart_page(number, heading, chars, height):
    first_column, last_column, first_row, last_row = (int(v) for v in heading.groups())
    symbols = [c for c in chars if is_symbol(c.get_text())]
    labels = [n for n in numbers_of(chars, height) if n[0] % 10 == 0]
    columns, rows = tens_labels(labels)
    if symbols and (not columns or not rows):
        fail(f"page {number}: no tens beside the grid to place its cells by")
    cells = {}
    for c in symbols:
        cell = c.x1 - c.x0
        line, left, _, right, _ = columns[0]
        column = line + round((c.x0 - (left + right) / 2) / cell)
        line, _, top, _, bottom = rows[0]
        row = line + round((height - c.y1 - (top + bottom) / 2) / cell)
        if not (first_column - 1 <= column < last_column and first_row - 1 <= row < last_row):
            fail(f"page {number}: a symbol at column {column + 1}, row {row + 1}, outside {heading.group(0)}")
        if (column, row) in cells:
            fail(f"page {number}: two symbols in column {column + 1}, row {row + 1}")
        cells[(column, row)] = ord(c.get_text()) - FIRST
    return (first_column - 1, last_column, first_row - 1, last_row), cells


def read_back(pdf):
    from pdfminer.high_level import extract_pages
    from pdfminer.layout import LTChar, LTTextLine

    pairs = {}
    pages = []
    for number, layout in enumerate(extract_pages(pdf), start=1):
        lines = [line.get_text() for line in walk(layout, LTTextLine)]
        heading = next((m for m in map(HEADING.search, lines) if m), None)
        chars = list(walk(layout, LTChar))
        if heading is None:
            pairs.update(legend_pairs(layout))
            continue
        # The numbers among words (the heading's ranges, "лист n из N", the title's) are not the tens.
        worded = [line for line in walk(layout, LTTextLine) if any(c.isalpha() for c in line.get_text())]
        worded_chars = {id(c) for line in worded for c in walk(line, LTChar)}
        chars = [c for c in chars if id(c) not in worded_chars]
        pages.append(read_chart_page(number, heading, chars, layout.height))
    if not pages:
        fail("no chart page")
    width = max(area[1] for area, _ in pages)
    height = max(area[3] for area, _ in pages)
    grid = [[None] * width for _ in range(height)]
    read = [[False] * width for _ in range(height)]
    for (left, right, top, bottom), cells in pages:
        for row in range(top, bottom):
            for column in range(left, right):
                if read[row][column]:
                    fail(f"column {column + 1}, row {row + 1} is on two pages")
                read[row][column] = True
        for (column, row), symbol in cells.items():
            if symbol not in pairs:
                fail(f"symbol {symbol} is not in the legend")
            if pairs[symbol] is None:
                fail(f"the cloth's symbol in column {column + 1}, row {row + 1}")
            grid[row][column] = pairs[symbol]
    if not all(all(row) for row in read):
        fail("the pages leave cells unread")
    return grid


def main():
    for row in read_back(sys.argv[1]):
        print(" ".join(cell or "-" for cell in row))


if __name__ == "__main__":
    main()
