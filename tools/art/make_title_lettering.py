#!/usr/bin/env python3
"""Writes the title's lettering into assets/art/kaichang/title.svg as outlines.

The lettering is drawn three times (a soft shadow, the cocoa outline, the white outline
under the coloured fill), each time from the same outlines, so fill and rims are one
shape at every size and with every renderer: text with coloured runs is laid out apart
from the outline text by some renderers, and a white stroke drawn over the fill shrinks
the letters to thin coloured lines inside white ones; both read as a doubled title. This script lets rsvg-convert lay out the words once, takes the
glyph outlines from its SVG output, splits them into the two words at the space, and
replaces the block between the LETTERING markers of title.svg.

Run it after changing the words, the font or their place; it rewrites only that block.
"""
import pathlib
import re
import subprocess
import tempfile

import artlib
from artlib import OUTLINE

OUT = artlib.Output(__file__)
TITLE = "kaichang/title.svg"
WIDTH, HEIGHT = 740, 210
TEXT = "Cone Kitchen"
FONT = 'font-family="DejaVu Sans" font-weight="bold" font-size="86"'
ANCHOR = (370, 142)  # the middle of the baseline
# Words and their fills, split where the space between them lies.
WORDS = [("lettercone", "#ff8fab"), ("letterkitchen", "#7a4a2e")]


def glyph_outlines():
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'viewBox="0 0 {WIDTH} {HEIGHT}"><text x="{ANCHOR[0]}" y="{ANCHOR[1]}" {FONT} '
           f'text-anchor="middle">{TEXT}</text></svg>')
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "text.svg"
        source.write_text(svg)
        out = subprocess.run(["rsvg-convert", "-f", "svg", str(source)], check=True,
                             capture_output=True, text=True).stdout
    paths = re.findall(r' d="([^"]+)"', out)
    if not paths:
        raise SystemExit("rsvg-convert gave no outlines")
    return " ".join(paths)


def rounded(d):
    return re.sub(r"-?\d+\.\d+", lambda m: f"{float(m.group()):.2f}".rstrip("0").rstrip("."), d)


def split_words(d):
    """Subpaths (one per glyph contour) to the left of the widest gap, and the rest."""
    subpaths = [s.strip() for s in re.split(r"(?=M )", d) if s.strip()]

    def span(s):
        xs = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)[0::2]]
        return min(xs), max(xs)

    spans = sorted((span(s), s) for s in subpaths)
    gaps = []
    right = spans[0][0][1]
    for i in range(1, len(spans)):
        gaps.append((spans[i][0][0] - right, i))
        right = max(right, spans[i][0][1])
    _, at = max(gaps)
    return [" ".join(s for _, s in spans[:at]), " ".join(s for _, s in spans[at:])]


def lettering():
    words = split_words(rounded(glyph_outlines()))
    defs = "\n".join(f'    <path id="{name}" d="{d}"/>' for (name, _), d in zip(WORDS, words))
    layers = []
    for style in (f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="24" opacity="0.3" transform="translate(0 6)"',
                  f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="24"'):
        layers.append(f'    <g {style}>' + "".join(f'<use href="#{n}"/>' for n, _ in WORDS) + "</g>")
    # The white rim under the fill: the fill is the whole letter, the rims lie round it.
    layers.append('    <g stroke="#ffffff" stroke-width="12" paint-order="stroke">' +
                  "".join(f'<use href="#{n}" fill="{fill}"/>' for n, fill in WORDS) + "</g>")
    return (f"  <!-- LETTERING: written by {OUT.name} -->\n"
            f"  <defs>\n{defs}\n  </defs>\n"
            '  <g stroke-linejoin="round">\n' + "\n".join(layers) + "\n  </g>\n"
            "  <!-- /LETTERING -->\n")


def main():
    svg = (artlib.ART / TITLE).read_text()
    block = re.compile(r"  <!-- LETTERING:.*?<!-- /LETTERING -->\n", re.S)
    if not block.search(svg):
        raise SystemExit(f"assets/art/{TITLE} has no LETTERING block")
    OUT.art(TITLE, block.sub(lambda _: lettering(), svg))


if __name__ == "__main__":
    main()
