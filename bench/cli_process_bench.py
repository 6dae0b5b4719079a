#!/usr/bin/python3
"""Whole-process figures of kanvik-cli, each beside its baseline measured in the same run.

1. Peak resident memory of kanvik-cli writing every output (scheme, table, legend, preview, PDF)
   for a 500 x 500 picture of 32 colours, against the same run writing only the two BMPs.
2. Time and peak memory of kanvik-cli turning a 4000 x 3000 JPEG photo into a pattern 150
   stitches wide in 24 colours (file to files), against djpeg decoding the same file fully:
   the scheme and table alone at most 1 x djpeg, with every output at most 2 x.

Usage: bench/cli_process_bench.py [path/to/kanvik-cli] [--runs N]
Needs Debian's python3-pil, libjpeg-turbo-progs and GNU time; python3-skimage gives a real photo to start
from (its coffee picture, CC0), otherwise a generated one is used.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageFilter


def measure(command):
    """Runs a command; returns (seconds, peak resident MiB) of that one process. GNU time runs it,
    so the peak is not that of this Python process, which the child would share until its exec."""
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + command,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if result.returncode != 0:
            sys.exit(f"{' '.join(command)} failed with {result.returncode}: {result.stderr}")
        return seconds, int(peak.read().split()[-1]) / 1024.0


def make_32_colour_picture(name):
    """500 x 500 pixels, each one of 32 colours at random: the hardest case for the outputs."""
    generator = random.Random(7)
    palette = [(generator.randrange(256), generator.randrange(256), generator.randrange(256)) for _ in range(32)]
    picture = Image.new("RGB", (500, 500))
    picture.putdata([palette[generator.randrange(32)] for _ in range(500 * 500)])
    picture.save(name)


def make_photo(name):
    """A 4000 x 3000 JPEG with a photo's detail: a real photo enlarged, with fine grain added."""
    try:
        from skimage import data

        source = Image.fromarray(data.coffee())
    except ImportError:
        source = Image.radial_gradient("L").convert("RGB").resize((600, 400))
    photo = source.resize((4000, 3000), Image.LANCZOS)
    grain = Image.effect_noise((4000, 3000), 40).convert("RGB").filter(ImageFilter.GaussianBlur(0.5))
    Image.blend(photo, grain, 0.2).save(name, quality=92)


def median_of(runs, command):
    results = [measure(command) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli", nargs="?", default="build/default/cli/kanvik-cli")
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    cli = os.path.abspath(arguments.cli)
    djpeg = shutil.which("djpeg")
    if djpeg is None:
        sys.exit("djpeg not found (Debian libjpeg-turbo-progs)")

    with tempfile.TemporaryDirectory(prefix="kanvik-cli-bench-") as folder:
        picture = os.path.join(folder, "colours.bmp")
        make_32_colour_picture(picture)
        bmps_only = [cli, picture, "--outline", "20"]
        every_output = bmps_only + [
            "--legend", os.path.join(folder, "colours.csv"),
            "--preview", os.path.join(folder, "colours.png"),
            "--pdf", os.path.join(folder, "colours.pdf"),
        ]
        base_time, base_memory = median_of(arguments.runs, bmps_only)
        all_time, all_memory = median_of(arguments.runs, every_output)
        pdf_size = os.path.getsize(os.path.join(folder, "colours.pdf")) / 1e6
        print("500 x 500, 32 colours, --outline 20                 time (median)  peak RSS")
        print(f"  scheme and table only (baseline)                  {base_time * 1e3:8.1f} ms  {base_memory:6.1f} MiB")
        print(f"  every output (legend, preview, PDF {pdf_size:.2f} MB)     {all_time * 1e3:8.1f} ms  "
              f"{all_memory:6.1f} MiB   goal < 64 MB")

        photo = os.path.join(folder, "photo.jpg")
        make_photo(photo)
        decode = [djpeg, "-outfile", os.devnull, photo]
        bmps = [cli, photo, "--width", "150", "--colours", "24"]
        every = bmps + ["--legend", os.path.join(folder, "photo.csv"), "--preview",
                        os.path.join(folder, "photo.png"), "--pdf", os.path.join(folder, "photo.pdf")]
        times = {"decode": [], "bmps": [], "every": []}
        memory = {"decode": 0.0, "bmps": 0.0, "every": 0.0}
        for _ in range(arguments.runs):  # side by side, alternating, so all see the same machine
            for name, command in (("decode", decode), ("bmps", bmps), ("every", every)):
                seconds, peak = measure(command)
                times[name].append(seconds)
                memory[name] = max(memory[name], peak)
        median = {name: statistics.median(values) for name, values in times.items()}
        print(f"4000 x 3000 JPEG ({os.path.getsize(photo) / 1e6:.1f} MB) to 150 stitches wide, 24 colours")
        print(f"  djpeg, full decode (baseline)                     {median['decode'] * 1e3:8.1f} ms  "
              f"{memory['decode']:6.1f} MiB")
        for name, label, goal in (("bmps", "scheme and table", 1), ("every", "every output", 2)):
            print(f"  kanvik-cli, file to files ({label:16})       {median[name] * 1e3:8.1f} ms  {memory[name]:6.1f} MiB"
                  f"   {median[name] / median['decode']:.2f} x djpeg (goal <= {goal} x, < 200 MB)")

if __name__ == "__main__":
    main()
