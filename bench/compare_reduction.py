#!/usr/bin/env python3
"""Compares the reduction to thread colours with four peer pipelines on free photos and drawings.

The pictures come from Debian packages (python3-skimage's sample photos, openclipart-png's drawings),
each sized to 150 stitches wide by the program's own area-average resize. Every peer ends as the
program must: each palette colour replaced by its nearest thread by CIEDE2000.

  pngquant   pngquant --nofs N
  magick     ImageMagick convert +dither -colors N
  mediancut  Pillow's median cut without dithering
  nearest    every pixel to its nearest thread, the N most used kept, the rest to the nearest kept
  ours       the program's reduction; ours-k3 with the clean-up of areas under 3 stitches

For each N it prints, averaged over the pictures: mean and 95th-percentile CIEDE2000, the confetti
share (stitches without a 4-neighbour of their colour), the worst one-colour area's error (the
highest mean CIEDE2000 over the 4-connected one-colour areas of at least 0.3 % of the stitches: how
far a detail lies from the thread it was given), the time, and the ratios to the best peer's (the
lowest mean of the peers at that N). The time is the whole process for the peers run as programs (fastest of --runs), and for
ours the reduction inside the driver (fastest of five); the driver's resize and file reading are
left out as pngquant's PNG reading is not.

With --bound it also prints, for each N and over all N, how far any choice of N threads could go:
the mean of the best choice found by exact searches over each picture's distinct colours with every
thread, and a lower bound no choice can pass (the driver's bound command; minutes of work).

Usage: bench/compare_reduction.py --driver build/default/bench/kanvik-reduction-driver [--colours 8 16 24 32]
       [--bound [STEPS]]
"""

import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data"
CLIPART = "/usr/share/openclipart/png"

# (name, file, licence as the package states it)
PHOTOS = [
    ("astronaut", f"{SKIMAGE_DATA}/astronaut.png", "public domain (NASA)"),
    ("chelsea", f"{SKIMAGE_DATA}/chelsea.png", "CC0 (Stefan van der Walt)"),
    ("coffee", f"{SKIMAGE_DATA}/coffee.png", "CC0 (Rachel Michetti)"),
    ("rocket", f"{SKIMAGE_DATA}/rocket.jpg", "public domain (SpaceX)"),
    ("hubble", f"{SKIMAGE_DATA}/hubble_deep_field.jpg", "public domain (NASA)"),
    ("retina", f"{SKIMAGE_DATA}/retina.jpg", "CC0 (Hakan Bilen and others)"),
]
DRAWINGS = [
    ("park", f"{CLIPART}/recreation/park_nicu_buculei_01.png", "public domain (openclipart)"),
    ("saturn", f"{CLIPART}/science/astronomy/saturn_dan_gerhards_01.png", "public domain (openclipart)"),
    ("balloons", f"{CLIPART}/recreation/party/balloons_01.png", "public domain (openclipart)"),
    ("robot", f"{CLIPART}/electronics/saku_robot__anton_yu_01.png", "public domain (openclipart)"),
    ("feast", f"{CLIPART}/recreation/holiday/thanksgiving/thanksgiving_spread_01.png", "public domain (openclipart)"),
    ("library", f"{CLIPART}/buildings/carnegie_library_building_01.png", "public domain (openclipart)"),
]

PEERS = ["pngquant", "magick", "mediancut", "nearest"]
OURS = ["ours", "ours-k3"]
STITCHES_WIDE = 150


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def fastest_run(command, runs, env=None):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        run(command, env=env)
        best = min(best, time.perf_counter() - start)
    return best * 1000


def flat_rgb(path):
    """The picture as RGB, transparent parts composited on white."""
    picture = Image.open(path)
    picture.load()
    if picture.mode in ("RGBA", "LA", "P", "PA"):
        picture = picture.convert("RGBA")
        white = Image.new("RGBA", picture.size, (255, 255, 255, 255))
        picture = Image.alpha_composite(white, picture)
    return picture.convert("RGB")


def write_raw(path, picture):
    with open(path, "wb") as out:
        out.write(picture.tobytes())


def read_raw(path, size):
    with open(path, "rb") as data:
        return Image.frombytes("RGB", size, data.read())


class Bench:
    def __init__(self, driver, work, runs):
        self.driver = driver
        self.work = work
        self.runs = runs

    def size(self, name, path):
        source = flat_rgb(path)
        raw = os.path.join(self.work, f"{name}-source.rgb")
        write_raw(raw, source)
        width, height = source.size
        stitches = (STITCHES_WIDE, max(1, (2 * STITCHES_WIDE * height + width) // (2 * width)))
        sized = os.path.join(self.work, f"{name}.rgb")
        run([self.driver, "resize", raw, str(width), str(height), str(stitches[0]), str(stitches[1]), sized])
        png = os.path.join(self.work, f"{name}.png")
        read_raw(sized, stitches).save(png)
        return sized, png, stitches

    def snap(self, picture, size, out):
        raw = out + ".palette.rgb"
        write_raw(raw, picture.convert("RGB"))
        run([self.driver, "snap", raw, str(size[0]), str(size[1]), out])

    def pipeline(self, kind, sized, png, size, colours):
        """Runs one pipeline; returns (reduced raw file, milliseconds)."""
        out = os.path.join(self.work, f"{os.path.basename(sized)}-{kind}-{colours}.rgb")
        w, h = str(size[0]), str(size[1])
        if kind == "pngquant":
            target = out + ".png"
            command = ["pngquant", "--nofs", str(colours), "--force", "--output", target, png]
            ms = fastest_run(command, self.runs)
            self.snap(Image.open(target), size, out)
        elif kind == "magick":
            target = out + ".png"
            command = ["convert", png, "+dither", "-colors", str(colours), target]
            ms = fastest_run(command, self.runs)
            self.snap(Image.open(target), size, out)
        elif kind == "mediancut":
            picture = Image.open(png).convert("RGB")
            best = float("inf")
            for _ in range(self.runs):
                start = time.perf_counter()
                reduced = picture.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
                best = min(best, time.perf_counter() - start)
            ms = best * 1000
            self.snap(reduced, size, out)
        elif kind == "nearest":
            start = time.perf_counter()
            run([self.driver, "nearest", sized, w, h, str(colours), out])
            ms = (time.perf_counter() - start) * 1000
        else:
            min_area = "3" if kind == "ours-k3" else "1"
            report = run([self.driver, "reduce", sized, w, h, str(colours), min_area, "0", out]).split()
            ms = float(report[report.index("ms") + 1])
        return out, ms

    def measure(self, sized, size, reduced):
        words = run([self.driver, "measure", sized, str(size[0]), str(size[1]), reduced]).split()
        values = dict(zip(words[0::2], words[1::2]))
        if int(values["colours"]) > 0 and values["threads"] != "1":
            raise RuntimeError(f"{reduced}: a colour that is not a thread")
        return (float(values["mean"]), float(values["p95"]), float(values["confetti"]), int(values["colours"]),
                float(values.get("worst", "nan")))


def print_table(colours, rows, kinds, out):
    best_peer = min(statistics.mean(r[0] for r in rows[k]) for k in PEERS)
    best_peer_confetti = min(statistics.mean(r[2] for r in rows[k]) for k in PEERS)
    print(f"\nN = {colours}", file=out)
    best_peer_worst = min(statistics.mean(r[5] for r in rows[k]) for k in PEERS)
    print(f"{'pipeline':<10} {'mean dE':>8} {'p95 dE':>8} {'confetti':>9} {'worst area':>10} {'ms':>8} "
          f"{'mean/best peer':>15} {'confetti/best':>14} {'worst/best':>11}", file=out)
    for kind in kinds:
        mean = statistics.mean(r[0] for r in rows[kind])
        p95 = statistics.mean(r[1] for r in rows[kind])
        confetti = statistics.mean(r[2] for r in rows[kind])
        ms = statistics.mean(r[4] for r in rows[kind])
        worst = statistics.mean(r[5] for r in rows[kind])
        confetti_ratio = confetti / best_peer_confetti if best_peer_confetti > 0 else float("nan")
        print(f"{kind:<10} {mean:8.3f} {p95:8.3f} {confetti:9.4f} {worst:10.3f} {ms:8.1f} {mean / best_peer:15.3f} "
              f"{confetti_ratio:14.3f} {worst / best_peer_worst:11.3f}", file=out)
    return best_peer


def print_bounds(bench, pictures, sized, best_peers, steps):
    """The best mean any choice of threads reaches, beside the best peer's: the best found and the
    lower bound, averaged over the pictures, at each N and over all N as the tables count them."""
    print("\nAny choice of N threads without clean-up (mean CIEDE2000; ratio to the best peer):")
    print(f"  {'N':>3} {'ours':>8} {'best found':>11} {'lower bound':>12} {'ours':>7} {'best':>7} {'bound':>7}")
    sums = {"reduction": 0.0, "best": 0.0, "lower": 0.0}
    for colours, best_peer in best_peers.items():
        def bound(name):
            raw, _, size = sized[name]
            words = run([bench.driver, "bound", raw, str(size[0]), str(size[1]), str(colours), str(steps)]).split()
            return {key: float(value) for key, value in zip(words[0::2], words[1::2])}

        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            figures = list(pool.map(bound, [name for name, _, _ in pictures]))
        means = {key: statistics.mean(f[key] for f in figures) for key in sums}
        for key in sums:
            sums[key] += means[key]
        print(f"  {colours:>3} {means['reduction']:8.3f} {means['best']:11.3f} {means['lower']:12.3f} "
              f"{means['reduction'] / best_peer:7.4f} {means['best'] / best_peer:7.4f} {means['lower'] / best_peer:7.4f}")
    total = sum(best_peers.values())
    print(f"  all {sums['reduction']:8.3f} {sums['best']:11.3f} {sums['lower']:12.3f} {sums['reduction'] / total:7.4f} "
          f"{sums['best'] / total:7.4f} {sums['lower'] / total:7.4f}")


def print_speed(bench, pictures, sized):
    """The speed goal: our reduction to 24 threads beside pngquant's whole process on each picture,
    pngquant as it runs by default (OpenMP threads) and on one thread."""
    print("\nSpeed, 24 colours (ms, fastest of the runs):")
    print(f"  {'picture':<9} {'size':>7} {'pngquant':>9} {'1 thread':>9} {'ours':>7} {'ours/1 thread':>14}")
    one_thread = dict(os.environ, OMP_NUM_THREADS="1")
    for name, _, _ in pictures:
        raw, png, size = sized[name]
        target = os.path.join(bench.work, f"{name}-speed.png")
        command = ["pngquant", "--nofs", "24", "--force", "--output", target, png]
        default_ms = fastest_run(command, bench.runs)
        single_ms = fastest_run(command, bench.runs, one_thread)
        _, ours_ms = bench.pipeline("ours", raw, png, size, 24)
        print(f"  {name:<9} {size[0]:>3}x{size[1]:<3} {default_ms:9.1f} {single_ms:9.1f} {ours_ms:7.1f} "
              f"{ours_ms / single_ms:14.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True, help="the kanvik-reduction-driver program")
    parser.add_argument("--colours", type=int, nargs="+", default=[8, 16, 24, 32])
    parser.add_argument("--runs", type=int, default=5, help="runs of each timed program; the fastest counts")
    parser.add_argument("--only", nargs="*", help="names of the pictures to use")
    parser.add_argument("--per-picture", action="store_true", help="also print each picture's figures")
    parser.add_argument("--bound", type=int, nargs="?", const=4000, metavar="STEPS",
                        help="also bound what any choice of threads could reach (steps of the ascent)")
    args = parser.parse_args()

    for tool in ("pngquant", "convert"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is not installed (Debian packages pngquant, imagemagick)")
    pictures = [p for p in PHOTOS + DRAWINGS if not args.only or p[0] in args.only]
    missing = [p[1] for p in pictures if not os.path.exists(p[1])]
    if missing:
        sys.exit("missing pictures (Debian packages python3-skimage, openclipart-png): " + ", ".join(missing))

    kinds = PEERS + OURS
    with tempfile.TemporaryDirectory(prefix="kanvik-compare-") as work:
        bench = Bench(os.path.abspath(args.driver), work, args.runs)
        sized = {name: bench.size(name, path) for name, path, _ in pictures}
        print("Pictures, sized to 150 stitches wide:")
        for name, path, licence in pictures:
            print(f"  {name:<9} {sized[name][2][0]}x{sized[name][2][1]}  {os.path.basename(path)}, {licence}")
        totals = {kind: 0.0 for kind in kinds}
        best_total = 0.0
        best_peers = {}
        for colours in args.colours:
            rows = {kind: [] for kind in kinds}
            for name, _, _ in pictures:
                raw, png, size = sized[name]
                for kind in kinds:
                    reduced, ms = bench.pipeline(kind, raw, png, size, colours)
                    mean, p95, confetti, count, worst = bench.measure(raw, size, reduced)
                    if count > colours:
                        raise RuntimeError(f"{kind} gave {count} colours for {colours}")
                    rows[kind].append((mean, p95, confetti, count, ms, worst))
                    if args.per_picture:
                        print(f"  N={colours:<2} {name:<9} {kind:<10} mean {mean:6.3f} p95 {p95:6.3f} "
                              f"confetti {confetti:.4f} worst area {worst:6.3f} colours {count:2} {ms:7.1f} ms")
            best_peers[colours] = print_table(colours, rows, kinds, sys.stdout)
            best_total += best_peers[colours]
            for kind in kinds:
                totals[kind] += statistics.mean(r[0] for r in rows[kind])
        print("\nAll N together (sum of the mean CIEDE2000 over N, over the sum of the best peer's at each N):")
        for kind in kinds:
            print(f"  {kind:<10} {totals[kind] / best_total:.3f}")
        if args.bound:
            print_bounds(bench, pictures, sized, best_peers, args.bound)
        print_speed(bench, pictures, sized)


if __name__ == "__main__":
    main()
