"""Measures a screenshot's contrast as a reader sees it.

Usage: contrast.py IMAGE CROP LEAST

CROP is ImageMagick's WIDTHxHEIGHT+X+Y. The two colours most of the crop is painted in are taken
as the field and the text on it; their WCAG contrast is printed, and the exit code is 1 when it
is below LEAST.
"""

import re
import subprocess
import sys


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def dominant_colours(image, crop):
    histogram = subprocess.run(
        ["convert", image, "-crop", crop, "+repage", "-alpha", "off", "-depth", "8",
         "-format", "%c", "histogram:info:-"],
        check=True, capture_output=True, text=True).stdout
    counts = []
    for line in histogram.splitlines():
        match = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if match:
            count, r, g, b = map(int, match.groups())
            counts.append((count, (r, g, b)))
    counts.sort(reverse=True)
    return counts[0][1], counts[1][1]


def main():
    image, crop, least = sys.argv[1], sys.argv[2], float(sys.argv[3])
    field, ink = dominant_colours(image, crop)
    ratio = contrast(field, ink)
    print(f"rgb{ink} on rgb{field}: {ratio:.2f}:1")
    return 0 if ratio >= least else 1


if __name__ == "__main__":
    sys.exit(main())
