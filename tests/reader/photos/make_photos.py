#!/usr/bin/python3
"""Writes the small PNG, GIF and WebP files the reader tests decode (run once; the files are kept).

Every file shows one of three 4 x 3 pictures, or an 11 x 7 gradient, whose pixels the tests know:
the same tables stand in tests/reader/photo_fixtures.h. Needs Pillow and ImageMagick's convert.
"""
import pathlib
import subprocess

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent

COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255),
           (0, 0, 0), (128, 128, 128), (255, 255, 0), (0, 255, 255),
           (255, 0, 255), (10, 20, 30), (200, 100, 50), (1, 2, 3)]
ALPHAS = [255, 255, 255, 255,
          0, 128, 255, 64,
          255, 255, 0, 200]
GREYS = [0, 255, 128, 7,
         64, 200, 33, 99,
         1, 2, 250, 180]


def gradient(x, y):
    return (x * 23 % 256, y * 37 % 256, (x + y) * 11 % 256)


def picture(mode, pixels, size=(4, 3)):
    image = Image.new(mode, size)
    image.putdata(pixels)
    return image


def gradient_picture():
    return picture("RGB", [gradient(x, y) for y in range(7) for x in range(11)], (11, 7))


def palette_picture():
    image = Image.new("P", (4, 3))
    image.putpalette([channel for colour in COLOURS for channel in colour])
    image.putdata(list(range(12)))
    return image


def quadrants(size=16):
    """A picture of four flat quadrants, for lossy forms: red, green, blue and white."""
    corner = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (240, 240, 240)]
    return [corner[(y >= size // 2) * 2 + (x >= size // 2)] for y in range(size) for x in range(size)]


def quadrant_alphas(size=16):
    return [255 if y < size // 2 else 0 for y in range(size) for x in range(size)]


def convert(source, *arguments):
    subprocess.run(["convert", str(HERE / source), "-strip", *arguments], check=True)


def main():
    rgb = picture("RGB", COLOURS)
    rgba = picture("RGBA", [c + (a,) for c, a in zip(COLOURS, ALPHAS)])
    grey = picture("L", GREYS)

    picture("1", [255 if g >= 128 else 0 for g in GREYS]).save(HERE / "png-grey1.png")
    grey.save(HERE / "png-grey8.png")
    picture("I;16", [g * 257 for g in GREYS]).save(HERE / "png-grey16.png")
    picture("LA", list(zip(GREYS, ALPHAS))).save(HERE / "png-grey-alpha.png")
    grey.save(HERE / "png-grey-trns.png", transparency=128)
    palette_picture().save(HERE / "png-palette-trns.png", transparency=bytes(ALPHAS))
    rgb.save(HERE / "png-rgb.png")
    rgb.save(HERE / "png-rgb-trns.png", transparency=(255, 255, 0))
    rgba.save(HERE / "png-rgba.png")
    convert("png-rgb.png", "-depth", "16", "PNG48:" + str(HERE / "png-rgb16.png"))
    convert("png-rgba.png", "-depth", "16", "PNG64:" + str(HERE / "png-rgba16.png"))
    gradient_picture().save(HERE / "gradient.ppm")
    convert("gradient.ppm", "-interlace", "PNG", "PNG24:" + str(HERE / "png-interlaced.png"))

    gif = palette_picture()
    gif.save(HERE / "gif-transparent.gif", transparency=4, optimize=False)
    # Pillow writes no interlaced GIF smaller than 16 pixels a side.
    convert("gradient.ppm", "-interlace", "GIF", str(HERE / "gif-interlaced.gif"))
    second = Image.new("P", (4, 3))
    second.putpalette([0, 0, 0] * 256)
    gif.save(HERE / "gif-animated.gif", save_all=True, append_images=[second], optimize=False, duration=100)

    rgb.save(HERE / "webp-lossless.webp", lossless=True)
    rgba.save(HERE / "webp-lossless-alpha.webp", lossless=True, exact=True)
    picture("RGB", quadrants(), (16, 16)).save(HERE / "webp-lossy.webp", quality=90)
    picture("RGBA", [c + (a,) for c, a in zip(quadrants(), quadrant_alphas())], (16, 16)).save(
        HERE / "webp-lossy-alpha.webp", quality=90)
    rgb.save(HERE / "webp-animated.webp", save_all=True, append_images=[picture("RGB", [(0, 0, 0)] * 12)],
             lossless=True, duration=100)
    (HERE / "gradient.ppm").unlink()


if __name__ == "__main__":
    main()
