#!/usr/bin/python3
"""Writes the PNG, JPEG, GIF and WebP seeds of fuzz/corpus/: one of each form the photo readers take.

The PNG, GIF and WebP seeds are the reader tests' fixtures (tests/reader/photos); the JPEG seeds
are made here from a small picture with libjpeg-turbo's cjpeg and jpegtran and ImageMagick's
convert. Run it from anywhere; it replaces the files it writes and leaves any others alone.
"""
import pathlib
import shutil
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


def main():
    CORPUS.mkdir(exist_ok=True)
    for photo in sorted(PHOTOS.glob("*.*")):
        if photo.suffix in (".png", ".gif", ".webp"):
            shutil.copyfile(photo, CORPUS / photo.name)
    with tempfile.TemporaryDirectory() as work:
        for name, content in jpeg_seeds(pathlib.Path(work)).items():
            (CORPUS / name).write_bytes(content)


if __name__ == "__main__":
    main()
