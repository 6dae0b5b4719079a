#!/usr/bin/python3
"""Writes the PNG, JPEG, GIF and WebP seeds of fuzz/corpus/: one of each form the photo readers take.

The PNG, GIF and WebP seeds are the reader tests' fixtures (tests/reader/photos); the JPEG seeds
are made here from a small picture with libjpeg-turbo's cjpeg and jpegtran and ImageMagick's
convert. One more WebP is written bit by bit: a 500 x 500 lossless bitstream that names the most
Huffman groups libwebp takes at that size, the largest block it allocates (docs/ci.md). Run it from
anywhere; it replaces the files it writes and leaves any others alone.
"""
import pathlib
import shutil
import struct
import subprocess
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
PHOTOS = HERE.parent / "tests" / "reader" / "photos"

# An EXIF block in APP1 whose only tag is the orientation: 6, turn a quarter clockwise.
EXIF_ORIENTATION_6 = (b"Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0")


def picture_ppm(width=16, height=12):
    """A small picture of soft gradients with a few hard edges, as a binary PPM."""
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels += bytes(((x * 16) % 256, (y * 21) % 256, 255 if (x // 4 + y // 4) % 2 else 40))
    return b"P6 %d %d 255\n" % (width, height) + bytes(pixels)


def with_app1(jpeg, block):
    """The JPEG with an APP1 marker of the block right after its start-of-image marker."""
    length = len(block) + 2
    return jpeg[:2] + b"\xff\xe1" + bytes((length >> 8, length & 0xFF)) + block + jpeg[2:]


def run(*command, stdin=None):
    return subprocess.run(command, input=stdin, check=True, capture_output=True).stdout


def jpeg_seeds(work):
    ppm = picture_ppm()
    (work / "picture.ppm").write_bytes(ppm)
    baseline = run("cjpeg", "-quality", "90", stdin=ppm)
    seeds = {
        "jpeg-baseline.jpg": baseline,
        "jpeg-444.jpg": run("cjpeg", "-quality", "90", "-sample", "1x1", stdin=ppm),
        "jpeg-progressive.jpg": run("cjpeg", "-quality", "90", "-progressive", stdin=ppm),
        "jpeg-grey.jpg": run("cjpeg", "-grayscale", stdin=ppm),
        "jpeg-restart.jpg": run("cjpeg", "-restart", "1B", stdin=ppm),
        "jpeg-arithmetic.jpg": run("cjpeg", "-arithmetic", stdin=ppm),
        "jpeg-orientation-6.jpg": with_app1(baseline, EXIF_ORIENTATION_6),
    }
    run("convert", str(work / "picture.ppm"), "-colorspace", "CMYK", "-strip", str(work / "cmyk.jpg"))
    # ImageMagick stores CMYK as Adobe YCCK (transform 2).
    seeds["jpeg-adobe-ycck.jpg"] = (work / "cmyk.jpg").read_bytes()
    return seeds


class BitWriter:
    """The bits of a lossless WebP bitstream: each value least significant bit first."""

    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, value, bits):
        self.value |= (value & ((1 << bits) - 1)) << self.count
        self.count += bits

    def put_code(self, code, length):
        """A Huffman code, its first bit (the most significant) first."""
        for bit in range(length - 1, -1, -1):
            self.put(code >> bit & 1, 1)

    def content(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


# The order in which the lengths of the code-length code are stored.
CODE_LENGTH_ORDER = [17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]


def put_flat_code(bits, alphabet, length):
    """A normal Huffman code giving symbols 0 to 2^length - 1 `length` bits each and no others."""
    bits.put(0, 1)  # not a simple code
    stored = max(CODE_LENGTH_ORDER.index(0), CODE_LENGTH_ORDER.index(length)) + 1
    bits.put(stored - 4, 4)
    for symbol in CODE_LENGTH_ORDER[:stored]:
        bits.put(1 if symbol in (0, length) else 0, 3)  # code lengths 0 and `length`: one bit each
    bits.put(0, 1)  # a length for every symbol
    for symbol in range(alphabet):
        bits.put_code(1 if symbol < 1 << length else 0, 1)


def put_single_symbol_code(bits):
    bits.put(0b0001, 4)  # simple, one symbol of one bit: symbol 0


def webp_most_huffman_groups(width, height, cache_bits=11):
    """A lossless WebP whose entropy image (one pixel per 4 x 4 block) names a different Huffman
    group in every pixel, with the largest colour cache, and ends after it: libwebp allocates the
    tables of all groups at once before it finds the file cut short."""
    bits = BitWriter()
    bits.put(0x2F, 8)
    bits.put(width - 1, 14)
    bits.put(height - 1, 14)
    bits.put(0, 4)  # no alpha, version 0
    bits.put(0, 1)  # no transform
    bits.put(1, 1)
    bits.put(cache_bits, 4)
    bits.put(1, 1)  # an entropy image ...
    bits.put(0, 3)  # ... of 4 x 4 blocks
    groups = ((width + 3) // 4) * ((height + 3) // 4)
    bits.put(0, 1)  # the entropy image has no colour cache
    red_bits = max(1, ((groups - 1) >> 8).bit_length())
    put_flat_code(bits, 256 + 24, 8)  # green: the low byte of the group
    put_flat_code(bits, 256, red_bits)  # red: the high byte
    for _ in range(3):  # blue, alpha, distance
        put_single_symbol_code(bits)
    for group in range(groups):
        bits.put_code(group & 0xFF, 8)
        bits.put_code(group >> 8, red_bits)
    data = bits.content() + bytes(16)  # not at the end yet when the tables are allocated
    data += bytes(len(data) % 2)
    chunk = b"VP8L" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def main():
    CORPUS.mkdir(exist_ok=True)
    for photo in sorted(PHOTOS.glob("*.*")):
        if photo.suffix in (".png", ".gif", ".webp"):
            shutil.copyfile(photo, CORPUS / photo.name)
    with tempfile.TemporaryDirectory() as work:
        for name, content in jpeg_seeds(pathlib.Path(work)).items():
            (CORPUS / name).write_bytes(content)
    (CORPUS / "webp-lossless-most-huffman-groups-500.webp").write_bytes(webp_most_huffman_groups(500, 500))


if __name__ == "__main__":
    main()
