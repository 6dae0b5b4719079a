#!/usr/bin/env python3
"""Writes the small seed files of fuzz/corpus/: one or two of each form the readers take.

Run it from anywhere; it replaces the files it writes and leaves any others alone, such as
corpus/found/, the inputs kept from fuzzing runs.
"""
import pathlib
import struct
import zlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def bmp(width, height, bits, pixel_data, palette=b"", compression=0, header_size=40, masks=b"", extra_header=b""):
    """A BMP file with an information header of header_size bytes (12 for the OS/2 core header)."""
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, width, abs(height), 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, len(pixel_data),
                           2835, 2835, 0, 0)
        info += extra_header
        info += b"\0" * (header_size - len(info))
    offset = 14 + len(info) + len(masks) + len(palette)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixel_data), 0, 0, offset)
    return file_header + info + masks + palette + pixel_data


def rows(packed_rows):
    """Rows given bottom row first, each padded to 4 bytes."""
    return b"".join(row + b"\0" * (-len(row) % 4) for row in packed_rows)


def palette(colours, entry_size=4):
    return b"".join(bytes((b, g, r)) + b"\0" * (entry_size - 3) for r, g, b in colours)


def banded_rle8(width, height, colours):
    """RLE8 picture of horizontal bands, one band per colour: a large picture in a small file."""
    data = bytearray()
    for y in range(height):
        index = y * colours // height
        left = width
        while left:
            run = min(left, 255)
            data += bytes((run, index))
            left -= run
        data += b"\0\0"
    data[-2:] = b"\0\1"
    return bytes(data)


def icon_2x2():
    pixels = bytes((0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255))
    and_mask = b"\0" * 8
    dib = struct.pack("<IiiHHIIiiII", 40, 2, 4, 1, 32, 0, 0, 0, 0, 0, 0) + pixels + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 2, 2, 0, 0, 1, 32, len(dib), 22)
    return directory + dib


def png_1x1():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0\xff\0\0")) +
            chunk(b"IEND", b""))


def icon_png():
    image = png_1x1()
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 1, 1, 0, 0, 1, 32, len(image), 22)
    return directory + image


def emf():
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    size = 88 + len(eof)
    header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, 0, 0, 9, 9, 0, 0, 254, 254, 0x464D4520, 0x10000, size, 2,
                         1, 0, 0, 0, 0, 1024, 768, 320, 240)
    return header + eof


def wmf_body():
    eof = struct.pack("<IH", 3, 0)
    words = (18 + len(eof)) // 2
    return struct.pack("<HHHIHIH", 1, 9, 0x300, words, 0, 3, 0) + eof


def wmf_placeable():
    head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, 100, 100, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum) + wmf_body()


def seeds():
    red, green, blue, black, white = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0), (255, 255, 255)
    four = [red, green, blue, white]
    yield "pal1-8x2.bmp", bmp(8, 2, 1, rows([b"\xa5", b"\x3c"]), palette([black, white]))
    yield "pal4-3x3.bmp", bmp(3, 3, 4, rows([b"\x01\x20", b"\x12\x30", b"\x23\x00"]), palette(four))
    yield "pal4rle-4x2.bmp", bmp(4, 2, 4, b"\x04\x12\0\0\x00\x04\x30\x21\0\1", palette(four), compression=2)
    yield "pal8-3x2.bmp", bmp(3, 2, 8, rows([b"\0\1\2", b"\3\2\1"]), palette(four))
    yield "pal8rle-delta-6x4.bmp", bmp(6, 4, 8, b"\x06\x01\0\0\x00\x02\x02\x01\x02\x02\0\0\x00\x03\x00\x01\x02\0\0\1",
                                       palette(four), compression=1)
    yield "pal8rle-500x500-32.bmp", bmp(500, 500, 8, banded_rle8(500, 500, 32),
                                        palette([(i * 8, 255 - i * 8, i * 3) for i in range(32)]), compression=1)
    yield "pal8-501x1.bmp", bmp(501, 1, 8, rows([b"\0" * 501]), palette(four))
    yield "pal8os2-2x2.bmp", bmp(2, 2, 8, rows([b"\0\1", b"\2\3"]), palette(four, entry_size=3), header_size=12)
    yield "rgb16-565-2x2.bmp", bmp(2, 2, 16, rows([b"\x00\xf8\xe0\x07", b"\x1f\x00\xff\xff"]), compression=3,
                                   masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    yield "rgb16-2x2.bmp", bmp(2, 2, 16, rows([b"\x00\x7c\xe0\x03", b"\x1f\x00\xff\x7f"]))
    yield "rgb24-3x2.bmp", bmp(3, 2, 24, rows([b"\0\0\xff\0\xff\0\xff\0\0", b"\xff\xff\xff\0\0\0\x80\x80\x80"]))
    yield "rgb24-topdown-2x2.bmp", bmp(2, -2, 24, rows([b"\0\0\xff\0\xff\0", b"\xff\0\0\xff\xff\xff"]))
    yield "rgb24-33x1.bmp", bmp(33, 1, 24, rows([b"".join(bytes((i, 0, 255 - i)) for i in range(33))]))
    yield "rgb32-2x2.bmp", bmp(2, 2, 32, rows([b"\0\0\xff\0\0\xff\0\0", b"\xff\0\0\0\xff\xff\xff\0"]))
    yield "rgba32-v5-2x2.bmp", bmp(2, 2, 32, rows([b"\0\0\xff\xff\0\xff\0\x80", b"\xff\0\0\0\xff\xff\xff\xff"]),
                                   compression=3, header_size=124,
                                   extra_header=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000))
    yield "icon-2x2.ico", icon_2x2()
    yield "icon-png-1x1.ico", icon_png()
    yield "header-only.emf", emf()
    yield "placeable.wmf", wmf_placeable()
    yield "plain.wmf", wmf_body()


def main():
    CORPUS.mkdir(exist_ok=True)
    for name, content in seeds():
        (CORPUS / name).write_bytes(content)


if __name__ == "__main__":
    main()
