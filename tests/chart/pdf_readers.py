#!/usr/bin/env python3
"""The chart symbols (U+E000 to U+E01F) of a PDF as readers see them.

pdf_readers.py poppler|pdfminer|mupdf PDF PAGE
    Where the reader puts each symbol of the page: one line a symbol, in the reader's order, its
    symbol number and its box in points from the page's top-left corner, "k left top right
    bottom". poppler (pdftotext -bbox) gives words only; a word of n symbols, each one em wide,
    is cut into n equal boxes.
pdf_readers.py cmap PDF FONT
    Whether the KanvikSymbols font embedded in the PDF maps each symbol's character (the 33rd
    symbol's too) to the glyph of FONT's (fontTools): one line a symbol, "k same", "k different"
    or "k unmapped"; then "name FAMILY" with the family name the embedded font file gives
    itself, "unmapped glyphs N" with the number of its glyphs besides .notdef that no character
    maps to, and "tables ..." with those of cmap, OS/2, post and name it carries.
"""

import subprocess
import sys
import xml.etree.ElementTree as ElementTree

FIRST = 0xE000
LAST = 0xE01F
EXTRA = 0xE020  # the 33rd symbol, for a stitched entry the scheme shows blank


def is_symbol(character):
    return len(character) == 1 and FIRST <= ord(character) <= LAST


def poppler(pdf, page):
    html = subprocess.run(
        ["pdftotext", "-bbox", "-f", page, "-l", page, pdf, "-"], check=True, capture_output=True, text=True
    ).stdout
    root = ElementTree.fromstring(html.replace("<!DOCTYPE", "<!-- ").replace('.dtd">', '.dtd" -->'))
    for word in root.iter("{http://www.w3.org/1999/xhtml}word"):
        text = word.text or ""
        if not text or not all(is_symbol(c) for c in text):
            continue
        left, top = float(word.get("xMin")), float(word.get("yMin"))
        right, bottom = float(word.get("xMax")), float(word.get("yMax"))
        width = (right - left) / len(text)
        for i, c in enumerate(text):
            yield ord(c) - FIRST, left + i * width, top, left + (i + 1) * width, bottom


def pdfminer(pdf, page):
    from pdfminer.high_level import extract_pages
    from pdfminer.layout import LTChar

    def chars(item):
        if isinstance(item, LTChar):
            yield item
        elif hasattr(item, "__iter__"):
            for child in item:
                yield from chars(child)

    for layout in extract_pages(pdf, page_numbers=[int(page) - 1]):
        height = layout.height
        for char in chars(layout):
            if is_symbol(char.get_text()):
                yield ord(char.get_text()) - FIRST, char.x0, height - char.y1, char.x1, height - char.y0


def mupdf(pdf, page):
    xml = subprocess.run(
        ["mutool", "draw", "-F", "stext", "-o", "-", pdf, page], check=True, capture_output=True, text=True
    ).stdout
    for char in ElementTree.fromstring(xml).iter("char"):
        c = char.get("c")
        if not is_symbol(c):
            continue
        quad = [float(v) for v in char.get("quad").split()]
        xs, ys = quad[0::2], quad[1::2]
        yield ord(c) - FIRST, min(xs), min(ys), max(xs), max(ys)


def embedded_font(pdf):
    """The bytes of the PDF's first embedded KanvikSymbols font file (read with pdfminer)."""
    from pdfminer.pdfdocument import PDFDocument
    from pdfminer.pdfparser import PDFParser
    from pdfminer.pdftypes import resolve1

    with open(pdf, "rb") as file:
        document = PDFDocument(PDFParser(file))
        for xref in document.xrefs:
            for number in xref.get_objids():
                try:
                    item = resolve1(document.getobj(number))
                except Exception:  # free or broken entries are not fonts
                    continue
                if not isinstance(item, dict) or "FontFile2" not in item:
                    continue
                name = str(getattr(resolve1(item.get("FontName")), "name", ""))
                if name.split("+")[-1] != "KanvikSymbols":
                    continue
                return resolve1(item["FontFile2"]).get_data()
    raise SystemExit("no embedded KanvikSymbols font")


def compare_cmaps(pdf, original):
    import io

    from fontTools.ttLib import TTFont

    embedded = TTFont(io.BytesIO(embedded_font(pdf)))
    reference = TTFont(original)
    embedded_map, reference_map = embedded.getBestCmap() or {}, reference.getBestCmap()

    def outline(font, name):
        glyf = font["glyf"]
        coordinates, ends, flags = glyf[name].getCoordinates(glyf)
        return list(coordinates), list(ends), list(flags)

    for k in range(EXTRA - FIRST + 1):
        if FIRST + k not in embedded_map:
            state = "unmapped"
        elif outline(embedded, embedded_map[FIRST + k]) == outline(reference, reference_map[FIRST + k]):
            state = "same"
        else:
            state = "different"
        print(k, state)
    print("name", embedded["name"].getDebugName(1) if "name" in embedded else "")
    mapped = set(embedded_map.values())
    print("unmapped glyphs", sum(1 for name in embedded.getGlyphOrder()[1:] if name not in mapped))
    print("tables", " ".join(tag for tag in ("cmap", "OS/2", "post", "name") if tag in embedded))


def main():
    if sys.argv[1] == "cmap":
        compare_cmaps(sys.argv[2], sys.argv[3])
        return
    readers = {"poppler": poppler, "pdfminer": pdfminer, "mupdf": mupdf}
    for symbol, left, top, right, bottom in readers[sys.argv[1]](sys.argv[2], sys.argv[3]):
        print(f"{symbol} {left:.3f} {top:.3f} {right:.3f} {bottom:.3f}")


if __name__ == "__main__":
    main()
