#!/usr/bin/env python3
"""Writes the pictures of the parents' gate and the parents' panel into assets/art/parents.

The cards follow the exit dialog's look (a cream card with a waffle band and a cocoa
outline, its shadow below), the buttons the screenshot dialog's (round, a highlight at the
top left, a cocoa outline). Run it after changing a drawing here; the build renders the
SVG files to PNG at 1x and 2x.
"""
import artlib
from artlib import CHOCOLATE, CREAM, LEMON, MINT, SKY, STRAWBERRY, WAFFLE

OUT = artlib.Output(__file__)
COCOA = artlib.OUTLINE

FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def svg(width, height, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n')


def card(width, height, title, comment):
    """A cream card with a waffle band on top carrying its title."""
    w, h = width - 10, height - 16
    body = f'''  <defs><clipPath id="card"><rect x="5" y="5" width="{w}" height="{h}" rx="40"/></clipPath></defs>
  <rect x="5" y="16" width="{w}" height="{h}" rx="40" fill="{COCOA}" fill-opacity="0.28"/>
  <rect x="5" y="5" width="{w}" height="{h}" rx="40" fill="{CREAM}"/>
  <rect x="0" y="0" width="{width}" height="104" fill="{WAFFLE}" clip-path="url(#card)"/>
  <path d="M5,104 H{width - 5}" stroke="{COCOA}" stroke-width="4"/>
  <g fill="#f3c98f"><circle cx="70" cy="40" r="9"/><circle cx="120" cy="70" r="6"/><circle cx="{width - 80}" cy="36" r="7"/><circle cx="{width - 140}" cy="74" r="9"/></g>
  <rect x="5" y="5" width="{w}" height="{h}" rx="40" fill="none" stroke="{COCOA}" stroke-width="6"/>
  <text x="{width / 2}" y="70" {FONT} font-size="38" fill="{CREAM}" stroke="{COCOA}" stroke-width="7" stroke-linejoin="round" paint-order="stroke" text-anchor="middle">{title}</text>
'''
    return svg(width, height, comment, body)


def key():
    body = f'''  <circle cx="48" cy="52" r="42" fill="{COCOA}" fill-opacity="0.28"/>
  <circle cx="48" cy="46" r="41" fill="#f3dcb8"/>
  <defs><clipPath id="disc"><circle cx="48" cy="46" r="41"/></clipPath></defs>
  <circle cx="44" cy="41" r="39" fill="{CREAM}" clip-path="url(#disc)"/>
  <ellipse cx="30" cy="24" rx="12" ry="6" transform="rotate(-35 30 24)" fill="#ffffff" fill-opacity="0.8"/>
  <circle cx="48" cy="46" r="41" fill="none" stroke="{COCOA}" stroke-width="5"/>
'''
    return svg(96, 100, "a number key of the parents' gate: a cream button; the game writes the digit on it", body)


def grown_up_and_child():
    """A small child leading a tall grown-up by the hand, both smiling: fetch a grown-up."""
    body = f'''  <g stroke="{COCOA}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">
    <!-- the grown-up: tall, sky-blue, a hand held down to the child -->
    <rect x="96" y="96" width="76" height="120" rx="30" fill="{SKY}"/>
    <path d="M106,120 Q104,160 88,176" fill="none"/>
    <rect x="104" y="206" width="24" height="64" rx="10" fill="{CHOCOLATE}"/>
    <rect x="140" y="206" width="24" height="64" rx="10" fill="{CHOCOLATE}"/>
    <path d="M164,118 Q186,150 176,180" fill="none"/>
    <circle cx="134" cy="58" r="38" fill="#f6d2b0"/>
    <path d="M98,50 Q104,14 134,16 Q166,14 172,50 Q150,34 134,38 Q114,34 98,50 Z" fill="{CHOCOLATE}"/>
    <circle cx="122" cy="60" r="3.5" fill="{COCOA}"/><circle cx="146" cy="60" r="3.5" fill="{COCOA}"/>
    <path d="M122,76 Q134,86 146,76" fill="none"/>
    <!-- the child: small, strawberry, reaching up -->
    <rect x="24" y="170" width="54" height="66" rx="22" fill="{STRAWBERRY}"/>
    <path d="M70,184 Q82,180 88,176" fill="none"/>
    <rect x="30" y="228" width="18" height="42" rx="8" fill="{CHOCOLATE}"/>
    <rect x="54" y="228" width="18" height="42" rx="8" fill="{CHOCOLATE}"/>
    <circle cx="51" cy="140" r="30" fill="#f6d2b0"/>
    <path d="M22,136 Q24,106 51,106 Q80,106 80,136 Q64,122 51,124 Q36,122 22,136 Z" fill="{LEMON}"/>
    <circle cx="42" cy="142" r="3" fill="{COCOA}"/><circle cx="60" cy="142" r="3" fill="{COCOA}"/>
    <path d="M42,154 Q51,162 60,154" fill="none"/>
    <circle cx="88" cy="176" r="8" fill="#f6d2b0"/>
  </g>
  <ellipse cx="118" cy="46" rx="12" ry="6" fill="#ffffff" fill-opacity="0.45"/>
  <ellipse cx="112" cy="112" rx="10" ry="6" fill="#ffffff" fill-opacity="0.5"/>
'''
    return svg(200, 280, "the gate's picture for children who cannot read yet: fetch a grown-up", body)


def switch(on):
    fill = MINT if on else "#d8d0c4"
    knob = 110 if on else 40
    mark = (f'<path d="M26,38 L36,48 L54,26" fill="none" stroke="{COCOA}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
            if on else
            f'<path d="M96,28 L116,48 M116,28 L96,48" stroke="{COCOA}" stroke-width="7" stroke-linecap="round"/>')
    body = f'''  <rect x="5" y="12" width="140" height="64" rx="32" fill="{COCOA}" fill-opacity="0.28"/>
  <rect x="5" y="5" width="140" height="64" rx="32" fill="{fill}" stroke="{COCOA}" stroke-width="5"/>
  {mark}
  <circle cx="{knob}" cy="37" r="25" fill="{CREAM}" stroke="{COCOA}" stroke-width="5"/>
  <ellipse cx="{knob - 8}" cy="28" rx="8" ry="5" fill="#ffffff" fill-opacity="0.9"/>
'''
    state = "on: mint, a tick, the knob right" if on else "off: grey, a cross, the knob left"
    return svg(150, 80, f"a switch of the parents' panel, {state}", body)


def icon(kind):
    shapes = {
        "music": f'''<circle cx="24" cy="54" r="11" fill="{CHOCOLATE}"/><circle cx="52" cy="48" r="11" fill="{CHOCOLATE}"/>
    <path d="M34,54 V18 L62,12 V48" fill="none"/><path d="M34,24 L62,18" fill="none"/>''',
        "effects": f'''<path d="M10,28 H24 L40,14 V62 L24,48 H10 Z" fill="{LEMON}"/>
    <path d="M50,26 Q58,38 50,50" fill="none"/><path d="M58,18 Q72,38 58,58" fill="none"/>''',
        "games": f'''<rect x="8" y="8" width="26" height="26" rx="7" fill="{STRAWBERRY}"/><rect x="42" y="8" width="26" height="26" rx="7" fill="{SKY}"/>
    <rect x="8" y="42" width="26" height="26" rx="7" fill="{MINT}"/><rect x="42" y="42" width="26" height="26" rx="7" fill="{LEMON}"/>''',
    }
    body = f'''  <g stroke="{COCOA}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">
    {shapes[kind]}
  </g>
'''
    return svg(76, 76, f"the parents' panel: the {kind} row's picture", body)


def page_button():
    body = f'''  <rect x="5" y="12" width="370" height="76" rx="38" fill="{COCOA}" fill-opacity="0.28"/>
  <rect x="5" y="4" width="370" height="76" rx="38" fill="{WAFFLE}" stroke="{COCOA}" stroke-width="5"/>
  <ellipse cx="60" cy="20" rx="22" ry="6" fill="#f6cf96" fill-opacity="0.9"/>
  <g stroke="{COCOA}" stroke-width="4" stroke-linejoin="round">
    <path d="M40,20 H66 L76,30 V66 H40 Z" fill="{CREAM}"/>
    <path d="M48,40 H68 M48,50 H68 M48,58 H60" fill="none" stroke-linecap="round"/>
  </g>
  <text x="224" y="54" {FONT} font-size="30" fill="{COCOA}" text-anchor="middle">Parents' page</text>
'''
    return svg(380, 92, "open the parents' page: a waffle pill with a sheet of paper", body)


PICTURES = {
    "gate_mat.svg": lambda: card(780, 540, "Ask a grown-up",
                                 "the parents' gate's card: the exit dialog's card with its own title"),
    "panel_mat.svg": lambda: card(840, 580, "For parents",
                                  "the parents' panel's card: the exit dialog's card with its own title"),
    "key.svg": key,
    "grownup.svg": grown_up_and_child,
    "switch_on.svg": lambda: switch(True),
    "switch_off.svg": lambda: switch(False),
    "icon_music.svg": lambda: icon("music"),
    "icon_effects.svg": lambda: icon("effects"),
    "icon_games.svg": lambda: icon("games"),
    "page_btn.svg": page_button,
}


def main():
    for name, draw in PICTURES.items():
        OUT.art(f"parents/{name}", draw())


if __name__ == "__main__":
    main()
