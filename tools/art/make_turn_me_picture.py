#!/usr/bin/env python3
"""Writes the "turn me" picture the web page shows a tablet or phone held upright, into
assets/art/web: the device standing, a curved arrow and the device lying on its side with
a cone on its screen, drawn in the game's palette with cocoa outlines. The page shows it
instead of a squeezed game; the build renders it to PNG at 1x and 2x.
"""
import artlib
from artlib import CREAM, LEMON, SKY, STRAWBERRY, WAFFLE

OUT = artlib.Output(__file__)
COCOA = artlib.OUTLINE
WIDTH, HEIGHT = 360, 250


def device(x, y, w, h, screen):
    """A rounded device of w x h at (x, y): cocoa body, a sky screen holding `screen`."""
    return (f'<rect x="{x}" y="{y + 8}" width="{w}" height="{h}" rx="22" fill="{COCOA}" fill-opacity="0.25"/>\n'
            f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="22" fill="{CREAM}" stroke="{COCOA}" stroke-width="6"/>\n'
            f'  <rect x="{x + 14}" y="{y + 14}" width="{w - 28}" height="{h - 28}" rx="10" fill="{SKY}" '
            f'stroke="{COCOA}" stroke-width="4"/>\n  {screen}')


def small_cone(cx, cy, size):
    """A cone with a strawberry scoop, centred on (cx, cy), `size` tall."""
    s = size / 100
    return (f'<g transform="translate({cx} {cy}) scale({s:g})" stroke="{COCOA}" stroke-width="{4 / s:g}" '
            f'stroke-linejoin="round">'
            f'<path d="M-22,-6 L0,46 L22,-6 Z" fill="{WAFFLE}"/>'
            f'<circle cx="0" cy="-18" r="24" fill="{STRAWBERRY}"/></g>')


def main():
    standing = device(34, 40, 96, 160, f'<text x="82" y="132" font-family="DejaVu Sans" font-weight="bold" '
                                       f'font-size="44" text-anchor="middle" fill="{COCOA}">?</text>')
    lying = device(172, 128, 160, 96, small_cone(252, 172, 54))
    arrow = (f'<path d="M118,30 C190,-4 268,26 290,100" fill="none" stroke="{COCOA}" stroke-width="18" '
             f'stroke-linecap="round"/>\n'
             f'  <path d="M118,30 C190,-4 268,26 290,100" fill="none" stroke="{LEMON}" stroke-width="9" '
             f'stroke-linecap="round"/>\n'
             f'  <path d="M270,92 L292,122 L312,88 Z" fill="{LEMON}" stroke="{COCOA}" stroke-width="5" '
             f'stroke-linejoin="round"/>')
    body = f'{standing}\n  {arrow}\n  {lying}'
    OUT.svg("web/turn_me.svg", WIDTH, HEIGHT, body, "a device held upright turned on its side, for the web page")


if __name__ == "__main__":
    main()
