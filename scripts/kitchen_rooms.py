"""The kitchens of restaurants 2 to 7 (800 x 600), drawn on the first
restaurant's plan so that the game's parts fit every one of them: the back
wall with the window glass at (566..718, 44..152) where the sun crosses and
the night sky falls, the clock's place at (330, 90), the back counter under
the devices (from x 104, its top at y 250), the floor quad (170, 300) (630, 300) (710, 560)
(90, 560), the side cabinets and the wall shelves for the stores (the places
are in scripts/make-kitchen-content) and the pass with the delivery plate at
the front. The props keep to the wall between the clock and the window,
above its shelf, so that no store hides them. Each kitchen changes its walls,
tiles, floor, the view from the window and a few props. Used by scripts/make-kitchen-content.
"""

INK = "#3b2417"
QUAD = ((170, 300), (630, 300), (90, 560), (710, 560))  # top left, top right, bottom left, bottom right


def lerp(a, b, t):
    return a + (b - a) * t


def floor_point(u, v):
    (tlx, tly), (trx, _try), (blx, bly), (brx, _bry) = QUAD
    left = lerp(tlx, blx, v)
    right = lerp(trx, brx, v)
    return lerp(left, right, u), lerp(tly, bly, v)


def floor_tiles(a, b, cols=16, rows=16, pattern="checker"):
    out = []
    for r in range(rows):
        for c in range(cols):
            p = [floor_point(c / cols, r / rows), floor_point((c + 1) / cols, r / rows),
                 floor_point((c + 1) / cols, (r + 1) / rows), floor_point(c / cols, (r + 1) / rows)]
            if pattern == "checker":
                fill = a if (r + c) % 2 == 0 else b
            elif pattern == "planks":
                fill = a if (r % 2 == 0) ^ ((c // 4 + r) % 3 == 0) else b
            else:  # stone: irregular shades
                fill = a if (r * 7 + c * 3) % 5 < 3 else b
            out.append('<path d="M{:.1f} {:.1f} L{:.1f} {:.1f} L{:.1f} {:.1f} L{:.1f} {:.1f} Z" fill="{}"/>'.format(
                *p[0], *p[1], *p[2], *p[3], fill))
    return "".join(out)


def wall_tiles(y0, rows, fill, line, w=38, h=18):
    out = []
    for r in range(rows):
        offset = (w // 2) if r % 2 else 0
        for c in range(-1, 800 // (w + 2) + 1):
            x = c * (w + 2) + offset
            out.append(f'<rect x="{x}" y="{y0 + r * (h + 2)}" width="{w}" height="{h}" fill="{fill}" stroke="{line}" stroke-width="1"/>')
    return "".join(out)


def window(frame, view, awning=None):
    out = [f'<rect x="556" y="34" width="172" height="128" rx="6" fill="{frame}" stroke="{INK}" stroke-width="2"/>',
           '<rect x="566" y="44" width="152" height="108" fill="#9fd0ee"/>',
           view,
           f'<rect x="638" y="44" width="8" height="108" fill="{frame}"/>',
           f'<rect x="566" y="94" width="152" height="6" fill="{frame}"/>']
    if awning:
        a, b = awning
        out.append(f'<path d="M548 30 Q642 6 736 30 L736 44 L548 44 Z" fill="{a}" stroke="{INK}" stroke-width="2"/>')
        out.append(f'<path d="M560 30 v14 M584 24 v20 M608 20 v24 M632 18 v26 M656 18 v26 M680 20 v24 M704 24 v20 M724 28 v16" stroke="{b}" stroke-width="6"/>')
    return "\n".join(out)


# The wall shelves (left end, top edge, width): two left of the clock, one
# between the clock and the window, hung for full-size stores between the
# money bar and the devices (see WALL_SLOTS in make-kitchen-content; a
# store's picture stands 27 px below its centre).
SHELVES = ((12, 108, 284), (12, 170, 284), (368, 159, 186))
# The back counter's top: low enough that the lower wall shelf's stores
# clear the devices standing on it.
COUNTER_TOP = 250


def room(wall, wall_top, band, tiles, tile_line, trim, counter, counter_top, floor, floor_side, shelf, shelf_top,
         pass_fill, pass_top, window_svg, props, pattern="checker", shelves=SHELVES):
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
        f'<rect width="800" height="600" fill="{wall}"/>',
        f'<rect width="800" height="{COUNTER_TOP - 58}" fill="{wall_top}"/>',
        f'<path d="M0 0 H800 V16 H0 Z" fill="{trim}"/>',
        wall_tiles(COUNTER_TOP - 62, 3, tiles, tile_line),
        f'<rect x="0" y="{COUNTER_TOP - 6}" width="800" height="8" fill="{band}"/>',
        "<!-- window -->", window_svg,
        "<!-- props -->", props,
        "<!-- wall shelves for the stores: two left of the clock, one between the clock and the window -->",
        *[wall_shelf(x, y, width, shelf, shelf_top) for x, y, width in shelves],
        "<!-- back counter -->",
        f'<rect x="104" y="{COUNTER_TOP}" width="546" height="{300 - COUNTER_TOP}" fill="{counter}" stroke="{INK}" stroke-width="2"/>',
        f'<rect x="104" y="{COUNTER_TOP}" width="546" height="12" fill="{counter_top}"/>',
        f'<path d="M116 {COUNTER_TOP + 20} h44 v22 h-44 Z M176 {COUNTER_TOP + 20} h120 v22 h-120 Z '
        f'M316 {COUNTER_TOP + 20} h168 v22 h-168 Z M504 {COUNTER_TOP + 20} h120 v22 h-120 Z" '
        f'fill="{counter}" stroke="{INK}" stroke-width="1.5" opacity="0.8"/>',
        "<!-- floor -->",
        f'<path d="M170 300 L630 300 L710 560 L90 560 Z" fill="{floor[0]}"/>',
        floor_tiles(floor[0], floor[1], pattern=pattern),
        f'<path d="M170 300 L630 300 L710 560 L90 560 Z" fill="none" stroke="{trim}" stroke-width="2"/>',
        f'<path d="M0 300 H170 L90 560 H0 Z" fill="{floor_side}"/>',
        f'<path d="M800 300 H630 L710 560 H800 Z" fill="{floor_side}"/>',
        "<!-- side shelves for the stores -->",
        f'<path d="M8 268 H102 L96 600 H8 Z" fill="{shelf}" stroke="{INK}" stroke-width="2"/>',
        f'<path d="M8 268 H102 V282 H8 Z" fill="{shelf_top}"/>',
        f'<path d="M792 268 H698 L704 600 H792 Z" fill="{shelf}" stroke="{INK}" stroke-width="2"/>',
        f'<path d="M792 268 H698 V282 H792 Z" fill="{shelf_top}"/>',
        "<!-- front pass with the delivery plate's place -->",
        f'<path d="M250 560 H550 L560 600 H240 Z" fill="{pass_fill}" stroke="{INK}" stroke-width="2"/>',
        f'<rect x="250" y="556" width="300" height="10" fill="{pass_top}" stroke="{INK}" stroke-width="2"/>',
        "</svg>", ""])


def wall_shelf(x, y, width, board, top):
    """A board on two brackets; stores stand on its top edge at y."""
    return "".join([
        f'<path d="M{x + 14} {y + 8} v16 l18 -16 Z M{x + width - 14} {y + 8} v16 l-18 -16 Z" fill="{board}" '
        f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
        f'<rect x="{x}" y="{y}" width="{width}" height="8" rx="2" fill="{top}" stroke="{INK}" stroke-width="2"/>',
        f'<path d="M{x + 3} {y + 8} H{x + width - 3}" stroke="{board}" stroke-width="2"/>'])


def g(body):
    return f'<g stroke="{INK}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round">{body}</g>'


def kitchens():
    k = {}
    # 2: the harbour osteria: sea-blue walls, a view of the sea and a boat,
    # a net with a float and a life ring.
    k[2] = room("#a9c9d8", "#d6e8ee", "#d6402f", "#ffffff", "#b8d0dc", "#2f5f80", "#6b7a8a", "#8a9aa8",
                ("#c9a878", "#b08c5c"), "#9fb8c4", "#5a6a7a", "#7a8a9a", "#2f5f80", "#4d7ea8",
                window("#ffffff", '<rect x="566" y="104" width="152" height="48" fill="#3f7fb0"/>'
                       '<path d="M566 110 Q600 104 640 110 Q680 116 718 108" fill="none" stroke="#9fd0ee" stroke-width="2"/>'
                       '<path d="M660 120 h36 l-6 10 h-26 Z" fill="#d6402f" stroke="#3b2417" stroke-width="1.5"/>'
                       '<path d="M676 120 v-22 l14 18 Z" fill="#faf0d7" stroke="#3b2417" stroke-width="1.5"/>',
                       ("#4d7ea8", "#ffffff")),
                g('<path d="M461 16 v22" stroke="#96582a" stroke-width="3"/>'
                  '<circle cx="461" cy="66" r="28" fill="#faf0d7"/><circle cx="461" cy="66" r="16" fill="#a9c9d8"/>'
                  '<path d="M441 46 L449 54 M481 46 L473 54 M441 86 L449 78 M481 86 L473 78" stroke="#d6402f" stroke-width="8"/>'
                  '<path d="M396 30 Q400 60 392 92 M526 30 Q522 60 530 92" fill="none" stroke="#c9b88a" stroke-width="2"/>'
                  '<circle cx="392" cy="92" r="5" fill="#e8b83a"/><circle cx="530" cy="92" r="5" fill="#e8b83a"/>'),
                pattern="planks")
    # 3: the city bistro: deep green walls, a cream and terracotta checker floor, roofs in
    # the window and a chalk board.
    k[3] = room("#3f6a4f", "#5b8a6a", "#e8b83a", "#f4efe0", "#c8c4b0", "#2a3a30", "#5a3a2a", "#7a5038",
                ("#f1e6cc", "#a0603a"), "#4a5a50", "#5a3a2a", "#7a5038", "#2e2e34", "#5a5a64",
                window("#2e2e34", '<path d="M566 152 V110 h24 v-14 h20 v22 h22 v-30 h26 v22 h18 v-12 h24 v20 h18 V152 Z" '
                       'fill="#8a7a9a"/><path d="M574 118 h6 v6 h-6 Z M616 126 h6 v6 h-6 Z M664 104 h6 v6 h-6 Z" fill="#f8e19c"/>',
                       ("#2e2e34", "#e8b83a")),
                g('<rect x="384" y="44" width="154" height="50" rx="4" fill="#2e2e34" stroke-width="4"/>'
                  '<path d="M398 58 h60 M398 70 h96 M398 82 h50 M478 58 h44" stroke="#f4efe0" stroke-width="3" opacity="0.8"/>'))
    # 4: the mountain lodge: log walls, a stone floor, snowy peaks in the
    # window, a braid of garlic and crossed skis.
    k[4] = room("#a0683a", "#b87a46", "#3c823c", "#d9c7a0", "#a89070", "#5a3418", "#6a4424", "#8a5a34",
                ("#a8a49c", "#8e8a84"), "#7a5a3a", "#5a3418", "#7a4a24", "#3c823c", "#5a9a4a",
                window("#5a3418", '<path d="M566 152 L600 96 L624 124 L660 70 L700 118 L718 104 V152 Z" fill="#7a8a9a"/>'
                       '<path d="M650 86 L660 70 L672 88 Z M594 106 L600 96 L607 108 Z" fill="#ffffff"/>'
                       '<path d="M566 152 L580 140 L592 152 Z M690 152 L704 136 L718 152 Z" fill="#2f6b45"/>'),
                g("".join(f'<path d="M0 {y} H800" stroke="#7a4a24" stroke-width="2" opacity="0.7"/>' for y in (40, 70, 100, 130, 160))
                  + '<path d="M534 16 V36" /><ellipse cx="534" cy="46" rx="10" ry="12" fill="#f4efe0"/>'
                  '<ellipse cx="529" cy="66" rx="10" ry="12" fill="#f4efe0"/><ellipse cx="539" cy="84" rx="10" ry="12" fill="#f4efe0"/>'
                  '<path d="M404 40 L494 96 M494 40 L404 96" stroke="#d6402f" stroke-width="8"/>'
                  '<path d="M404 40 L494 96 M494 40 L404 96" stroke="#3b2417" stroke-width="1"/>'),
                pattern="stone")
    # 5: the garden terrace: pale yellow walls with a vine, terracotta
    # floor, a garden of flowers in the window and a hanging basket of flowers.
    k[5] = room("#f2e0a0", "#f8ecc4", "#7a8b3a", "#faf0d7", "#e0cfa8", "#7a8b3a", "#c87533", "#e08a4a",
                ("#d08a5a", "#b8704a"), "#e8c890", "#96582a", "#b9763f", "#7a8b3a", "#9aab5a",
                window("#7a8b3a", '<rect x="566" y="112" width="152" height="40" fill="#5a9a4a"/>'
                       + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{c}"/>' for x, y, c in
                                 [(580, 120, "#d6402f"), (604, 130, "#e8b83a"), (628, 118, "#f4f0e6"), (660, 128, "#d6402f"),
                                  (688, 120, "#e8b83a"), (706, 134, "#f08a96")]),
                       ("#7a8b3a", "#faf0d7")),
                g('<path d="M0 30 Q60 60 120 30 T240 30 T360 40 T480 34 T556 40" fill="none" stroke="#3c823c" stroke-width="4"/>'
                  + "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="5" fill="#4a9a46" transform="rotate(-30 {x} {y})"/>'
                            for x, y in [(30, 40), (80, 44), (130, 34), (180, 46), (230, 32), (290, 46), (340, 40),
                                         (400, 44), (460, 30), (520, 42)])
                  + '<path d="M461 36 V58 M441 58 L461 36 L481 58" fill="none" stroke="#6b4a2a" stroke-width="2"/>'
                  '<path d="M436 58 H486 Q484 84 461 86 Q438 84 436 58 Z" fill="#c87533"/>'
                  '<circle cx="446" cy="56" r="7" fill="#d6402f"/><circle cx="462" cy="52" r="7" fill="#e8b83a"/>'
                  '<circle cx="477" cy="56" r="7" fill="#f08a96"/>'
                  '<path d="M444 86 q-4 8 0 14 M478 86 q4 8 0 14" fill="none" stroke="#3c823c" stroke-width="3"/>'),
                pattern="checker")
    # 6: the grand hotel: burgundy walls with gold trim, a marble floor, a
    # tall city view and a chandelier.
    k[6] = room("#7a2a3a", "#9a3a4a", "#e8b83a", "#f4efe6", "#d8ccb8", "#e8b83a", "#4a2a30", "#6a3a40",
                ("#ece6da", "#c8c0b4"), "#8a5a60", "#4a2a30", "#6a3a40", "#e8b83a", "#f2d06a",
                window("#e8b83a", '<path d="M566 152 V100 h20 v-20 h16 v30 h20 v-40 h22 v50 h18 v-24 h24 v20 h16 v-10 h16 V152 Z" fill="#b0a8c0"/>'),
                g('<path d="M0 190 H800" stroke="#e8b83a" stroke-width="4"/>'
                  '<path d="M461 16 V40" /><path d="M421 40 H501 L489 60 H433 Z" fill="#e8b83a"/>'
                  + "".join(f'<path d="M{x} 60 v14" /><circle cx="{x}" cy="80" r="5" fill="#fff1b0"/>' for x in (433, 447, 461, 475, 489))))
    # 7: the gala kitchen: midnight blue walls with gold trim and stars,
    # walnut counters and shelves edged in gold, a floor of cream and
    # champagne marble, a banner and stars for the great night.
    k[7] = room("#2a3460", "#3a4678", "#e8b83a", "#faf0d7", "#c8c0a8", "#e8b83a", "#5a3424", "#7a4a30",
                ("#f1e6cc", "#dccaa0"), "#b8a47c", "#6a3c28", "#d9a441", "#6a3c28", "#e8b83a",
                window("#e8b83a", '<path d="M566 152 V118 h30 v-10 h40 v14 h30 v-20 h30 v16 h22 V152 Z" fill="#5a6a9a"/>'
                       '<path d="M590 60 l4 8 l8 2 l-8 2 l-4 8 l-4 -8 l-8 -2 l8 -2 Z M690 70 l3 6 l6 2 l-6 2 l-3 6 l-3 -6 l-6 -2 l6 -2 Z" fill="#fff1b0"/>',
                       ("#8a3b8f", "#e8b83a")),
                g('<rect x="380" y="46" width="162" height="46" rx="6" fill="#d6402f"/>'
                  + "".join(f'<path d="M{x} {y} l4 8 l8 2 l-8 2 l-4 8 l-4 -8 l-8 -2 l8 -2 Z" fill="#e8b83a"/>' for x, y in
                            [(404, 59), (461, 59), (518, 59), (330, 140), (598, 186)])))
    return k
