"""Shared numbers of the soft-serve step's pictures and layouts, so that the drawings
and the places they are laid out at always agree."""
import artlib

# Fruits: layout node name, fruit number (the node's tag), drag picture number; from the
# kitchen tables the game reads too.
FRUITS = artlib.FRUITS

# Flavours by number: fill, highlight, shade. The same colours as the finished ice cream's
# soft-serve layers (tools/art/make_cream_layers.py), which the dress-up screen shows.
FLAVOURS = {
    1: ("#fff4e0", "#ffffff", "#ead2aa"),  # vanilla
    2: ("#ff8fab", "#ffc6d4", "#e8708f"),  # strawberry
    3: ("#9a6141", "#c08a66", "#74452b"),  # chocolate
    4: ("#9be3c7", "#d4f5e8", "#6fc7a4"),  # mint
    5: ("#ffe27a", "#fff3bf", "#eec24c"),  # lemon
}

# A fruit on the board is drawn on a square canvas; the two cut lines run down it at
# these x positions (canvas units, from the left).
FRUIT_CANVAS = artlib.FRUIT_CANVAS
CUT1_X = 70
CUT2_X = 150
# After each cut the pieces move apart by this much.
PIECE_GAP = 8
# A piece's picture reaches this far past its cut edges (for the outline).
PIECE_MARGIN = 6
# Each piece: its layout name, and the canvas columns of the fruit it is made of.
PIECES = {"icon1_1": (0, CUT1_X), "icon1_2": (CUT1_X, FRUIT_CANVAS), "icon2_2": (CUT1_X, CUT2_X),
          "icon2_3": (CUT2_X, FRUIT_CANVAS)}

# The dashes of a cut line, from the top (first cut) down, relative to the fruit's centre.
DASH_YS = [120, 84, 48, 12, -24, -60, -96]

# Slices per fruit that drop into the machine.
SLICES = 3

# The cone picture and where the soft-serve sits on it (cone space, y up).
CONE_SIZE = (110, 150)
CREAM_SIZE = (130, 140)
CREAM_REST = (55, 182)
