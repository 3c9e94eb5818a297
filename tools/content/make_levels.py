#!/usr/bin/env python3
"""Writes the ten level sources of the shipped campaign into content/source/campaigns (level_01.xml ..
level_10.xml), each laid out on the grid of its bricks' shapes so that bricks meet edge to edge and
never overlap. The packer checks the layout again when it builds the archive.
Usage: make_levels.py <content folder>"""

import math
import os
import sys

FIELD_W = 1024
RECT = (64, 32)
TRIANGLE = (56, 48.497)
CIRCLE = (40, 40)

# Template id: (shape size, maximum hit points, score).
TEMPLATES = {}
for colour, hp in (("red", 1), ("orange", 1), ("yellow", 1), ("green", 2), ("cyan", 2), ("blue", 2),
                   ("purple", 3), ("grey", 3)):
    TEMPLATES["rect_" + colour] = (RECT, hp)
    TEMPLATES["triangle_" + colour] = (TRIANGLE, hp)
    TEMPLATES["circle_" + colour] = (CIRCLE, hp)
for shape, size in (("rect", RECT), ("triangle", TRIANGLE), ("circle", CIRCLE)):
    TEMPLATES[shape + "_metal"] = (size, 1)
TEMPLATES["rect_explosive"] = (RECT, 1)
TEMPLATES["circle_explosive"] = (CIRCLE, 1)
TEMPLATES["gem_brick"] = (RECT, 2)

# Physical states of a brick: free (moved by hits, pushes, pulls and joints) and held still.
FREE, HELD = 0, 4
PHASING = ('<effect id="phasing_effect" type="phasing_effect" phasing_period="3000" phasing_alpha="128" '
           'phasing_alpha_change_time="500" phasing_time_offset="0"/>')
FLOAT = '<effect id="float_effect" type="float_effect" period="2000" amplitude="3" clockwise="true"/>'
LIGHT = '<effect id="light_effect" type="light_effect" big_radius="60" small_radius="10" color="#255 255 240 200"/>'
PARTICLES = '<predefined_effect id="brick_destroy_particles"/>'


def gem(colour):
    return '<predefined_effect id="gem_%s" pre_draw="true" texture="gem_%s"/>' % (colour, colour)


def number(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class Level:
    def __init__(self, name, change_effect="fall", random_build=False, script=""):
        self.name = name
        self.change_effect = change_effect
        self.random_build = random_build
        self.script = script
        self.bricks = []
        self.specials = []
        self.paths = []
        self.tables = []
        self.bonus_cycle = []
        self.bonus_at = 0

    def bonuses(self, ids, chance):
        """Bricks added from now on carry these bonuses in turn."""
        self.bonus_cycle = [(i, chance) for i in ids]
        self.bonus_at = 0

    def brick(self, bid, template, x, y, angle=0.0, hp=None, flags=0, extra="", children=(), bonus=True,
              ps=HELD, attributes=""):
        size, max_hp = TEMPLATES[template]
        if template.endswith("_metal"):
            flags |= 5  # not needed to win, immortal
        parts = list(children)
        if bonus and self.bonus_cycle and not template.endswith("_metal"):
            bonus_id, chance = self.bonus_cycle[self.bonus_at % len(self.bonus_cycle)]
            self.bonus_at += 1
            parts.insert(0, '<bonus id="%s" chance="%d"/>' % (bonus_id, chance))
        self.bricks.append(dict(id=bid, template=template, x=x, y=y, w=size[0], h=size[1], angle=angle,
                                hp=max_hp if hp is None else hp, flags=flags, ps=ps, children=parts,
                                extra=extra, attributes=attributes))

    def special(self, sid, template, x, y, size, attributes="", angle=0.0):
        self.specials.append('<special_object id="%s" pos="%s %s" size="%d %d" color="#255 255 255 255" angle="%s" '
                             'layer="0" tepmlate="%s"%s/>' % (sid, number(x), number(y), size, size, number(angle),
                                                             template, attributes))

    def xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % self.name,
               '<level only_board_shadow="false" change_effect="%s" change_effect_random="%s" mwb="3" script="%s">'
               % (self.change_effect, "true" if self.random_build else "false", self.script),
               '  <dir_light id="sun" color="#255 255 255 255" dir_x="0.5" dir_y="1" shadow_distance="8" '
               'shadow_alpha="96"/>']
        out += ["  " + t for t in self.tables]
        out.append('  <layer id="main" layer="0">')
        for b in self.bricks:
            head = ('    <brick id="%s" pos="%s %s" size="%s %s" color="#255 255 255 255" angle="%s" layer="0" '
                    'template="%s" ps="%d" mass="1" hp="%d" flags="%d" score="%d" lightk="1"%s'
                    % (b["id"], number(b["x"]), number(b["y"]), number(b["w"]), number(b["h"]), number(b["angle"]),
                       b["template"], b["ps"], b["hp"], b["flags"], 10 * b["hp"], b["attributes"]))
            children = b["children"] + ([b["extra"]] if b["extra"] else [])
            if not children:
                out.append(head + "/>")
                continue
            out.append(head + ">")
            out += ["      " + c for c in children]
            out.append("    </brick>")
        out += ["    " + s for s in self.specials]
        out.append("  </layer>")
        out += ["  " + p for p in self.paths]
        out.append("</level>")
        return "\n".join(out) + "\n"


def row_x(count, width, centre=FIELD_W / 2):
    """The centres of `count` bricks of that width meeting edge to edge about the centre."""
    left = centre - count * width / 2
    return [left + width * (i + 0.5) for i in range(count)]


def triangle_row(level, prefix, template, count, top, centre=FIELD_W / 2, **kwargs):
    """Triangles pointing up and down in turn along a band whose top edge is `top`."""
    w, h = TRIANGLE
    left = centre - (count + 1) * w / 4
    for i in range(count):
        x = left + w / 2 + i * w / 2
        up = i % 2 == 0
        y = top + 2 * h / 3 if up else top + h / 3
        level.brick("%s%d" % (prefix, i + 1), template, x, y, angle=0 if up else math.pi, **kwargs)


# ---- the levels ----

def wall_with_a_gate():
    level = Level("A wall with a gate", "fall")
    level.bonuses(["extra_points", "expand_board", "slow_ball", "grow_ball", "extra_life"], 10)
    colours = ["red", "orange", "yellow"]
    # Three courses of fourteen soft bricks; the gate is a gap of two in the lowest course.
    n = 0
    for r in range(3):
        y = 140 + r * 32
        for i, x in enumerate(row_x(14, 64)):
            if r == 2 and i in (6, 7):
                continue
            n += 1
            level.brick("w%d_%d" % (r + 1, i + 1), "rect_" + colours[r], x, y)
    # Battlements on the top course.
    for i, x in enumerate(row_x(14, 64)):
        if i % 3 == 0 and n < 40:
            n += 1
            level.brick("t%d" % (i + 1), "rect_red", x, 108)
    return level


def pyramid():
    level = Level("The pyramid", "spread")
    level.bonuses(["fast_ball", "shrink_ball", "shrink_board", "balloons", "barrier", "extra_points"], 9)
    tiers = [("green", 31), ("cyan", 25), ("yellow", 19), ("orange", 13), ("red", 7)]
    h = TRIANGLE[1]
    for t, (colour, count) in enumerate(tiers):
        triangle_row(level, "p%d_" % (t + 1), "triangle_" + colour, count, 410 - (t + 1) * h)
    # The capstone's fall softens the two corners of the base.
    capstone = next(b for b in level.bricks if b["id"] == "p5_4")
    capstone["attributes"] = (' script2="for _, id in ipairs({&quot;p1_1&quot;, &quot;p1_31&quot;}) do '
                              'if g_Level.IsBrickExists(id) then g_Level.GetBrickTest(id).SetHp(1) end end"')
    return level


def checkerboard():
    level = Level("Checkerboard", "gather")
    level.bonuses(["crazy_ball", "rail_ball", "fire_ball", "vacuum_ball", "detonate_ball", "extra_life"], 9)
    xs = row_x(14, 64)
    for r in range(6):
        for i, x in enumerate(xs):
            hard = (r + i) % 2 == 0
            # The soft bricks of the two lowest courses lie loose: a hit or the vacuum ball moves them.
            level.brick("c%d_%d" % (r + 1, i + 1), "rect_blue" if hard else "rect_yellow", x, 120 + r * 32,
                        children=[PARTICLES] if hard else [], ps=FREE if r >= 4 and not hard else HELD)
    return level


def ring_around_a_portal():
    level = Level("Ring around a portal", "spread", script="Wait(1000)")
    level.bonuses(["gold_ball", "bonus_magnet", "indestructible_explosion", "air_ball", "aim_ball", "extra_life"], 9)
    cx, cy = 512, 250
    # Two rings of circles about the exit portal; an entrance portal low on each side sends the ball in.
    for ring, (radius, count, colour) in enumerate([(110, 16, "purple"), (160, 24, "green")]):
        for i in range(count):
            a = 2 * math.pi * i / count
            # The outer ring's circles lie loose: hits and the air ball's push roll them apart.
            level.brick("r%d_%d" % (ring + 1, i + 1), "circle_" + colour, cx + radius * math.cos(a),
                        cy + radius * math.sin(a), children=[FLOAT] if ring == 0 else [], ps=HELD if ring == 0 else FREE)
    for side, centre in (("l", 96), ("r", 928)):
        for r in range(6):
            for i, x in enumerate(row_x(3, 40, centre)):
                level.brick("%s%d_%d" % (side, r + 1, i + 1), "circle_cyan" if r % 2 else "circle_blue", x,
                            100 + r * 40)
    # A metal roof over each entrance and a metal post on its inner side: a ball reaches an entrance
    # only rising from the board, never straight from the exit (that path would repeat for good).
    for side, x, post in (("l", 96, 172), ("r", 928, 852)):
        for i, rx in enumerate(row_x(3, 64, x)):
            level.brick("%sroof%d" % (side, i + 1), "rect_metal", rx, 356)
        for i in range(3):
            level.brick("%spost%d" % (side, i + 1), "circle_metal", post, 392 + 40 * i)
    level.special("out", "exit_portal_special_object", cx, cy, 64)
    level.special("in_left", "entrance_portal_special_object", 96, 420, 64, ' exit_portal="out"')
    level.special("in_right", "entrance_portal_special_object", 928, 420, 64, ' exit_portal="out"')
    return level


def fortress():
    level = Level("The fortress", "fall")
    level.bonuses(["horizontal_lighting", "vertical_lighting", "balls_magnet", "ball_catcher",
                   "chain_lighting_gun", "extra_points"], 9)
    xs = row_x(14, 64)
    # An eight-wide gate of soft bricks in the floor, and a door two high in each side wall behind the
    # outworks.
    for r in range(7):
        y = 110 + r * 32
        for i, x in enumerate(xs):
            if r in (4, 5) and i in (0, 13):
                continue
            wall = i in (0, 13) or r == 0 or (r == 6 and i not in range(3, 11))
            tower = r < 2 and i in (3, 10)
            if wall or tower:
                level.brick("m%d_%d" % (r + 1, i + 1), "rect_metal", x, y)
            elif r in (1, 2) or i in (1, 12):
                level.brick("k%d_%d" % (r + 1, i + 1), "rect_blue", x, y)
            else:
                level.brick("s%d_%d" % (r + 1, i + 1), "rect_orange" if r % 2 else "rect_red", x, y,
                            children=[PARTICLES])
    # Outworks: soft bricks beside the walls where the ball comes up.
    for r in range(5):
        for side, x in (("a", 32), ("b", 992)):
            level.brick("%s%d" % (side, r + 1), "rect_cyan", x, 142 + r * 32)
    level.special("fire", "fire_ball_transformer", 200, 470, 64)
    level.special("plasma", "plasma_ball_transformer", 824, 470, 64)
    return level


def moving_rows():
    level = Level("Rows on the move", "gather")
    level.bonuses(["angry_ball", "rockets", "laser_gun", "cannon", "plasma_ball", "extra_points"], 9)
    # Two rows of ten glide from side to side in turn; between them stand two bands of triangles.
    for r, (y, colour) in enumerate([(130, "purple"), (300, "green")]):
        for i in range(10):
            bid = "v%d_%d" % (r + 1, i + 1)
            a, b = 48 + 64 * i, 400 + 64 * i  # the row's left edge runs from x 16 to x 368
            if r == 1:
                a, b = b, a
            # A path's id is a number; the brick's animation names the path by its name.
            level.paths.append('<path id="%d" name="%s" lock="false"><point x="%d" y="%d" line="1"/>'
                               '<point x="%d" y="%d" line="1"/></path>' % (len(level.paths) + 1, bid, a, y, b, y))
            anim = ('<anim beh="2" is="1" p="%s" pp="0" pc="0"><state t="0" ba="1" pp="0" pc="0" ps="%d %d" a="0" '
                    'sz="64 32" cl="#255 255 255 255"/><state t="6" ba="0" pp="0" pc="1" ps="%d %d" a="0" sz="64 32" '
                    'cl="#255 255 255 255"/></anim>' % (bid, a, y, b, y))
            level.brick(bid, "rect_" + colour, a, y, ps=1, extra=anim)
    for t, top in enumerate([170, 219]):
        triangle_row(level, "s%d_" % (t + 1), "triangle_yellow" if t else "triangle_orange", 31, top)
    # Above the rows, tilted towards the top wall: a ball it speeds up spends its haste up there,
    # between the wall and the rows, and never comes back onto the changer straight.
    level.special("turn", "direction_changer_special_object", 512, 76, 64, angle=1.2)
    return level


def chain_reaction():
    level = Level("Chain reaction", "fall", random_build=True)
    level.tables = ['<brick_bonus id="random_bonus" chance="30"/>', '<brick_bonus id="extra_points" chance="70"/>',
                    '<random_bonus id="extra_points" chance="40"/>', '<random_bonus id="bonus_brick_ball" chance="20"/>',
                    '<random_bonus id="fast_ball" chance="40"/>']
    level.bonuses(["random_bonus", "bonus_brick_ball", "mine", "laser_shock", "flame_thrower", "extra_points"], 9)
    xs = row_x(14, 64)
    for r in range(5):
        y = 130 + r * 32
        for i, x in enumerate(xs):
            bid = "e%d_%d" % (r + 1, i + 1)
            if (r * 14 + i) % 7 == 3:
                level.brick(bid, "rect_explosive", x, y, children=[LIGHT])
            elif (r * 14 + i) % 9 == 5:
                level.brick(bid, "gem_brick", x, y, children=[gem("green"), PARTICLES])
            elif r == 2 and i in (2, 11):
                level.brick(bid, "rect_red", x, y, children=[gem("blue"), LIGHT])
            else:
                level.brick(bid, "rect_" + ("red", "orange", "yellow", "orange", "red")[r], x, y)
    # A loose row of circles under the wall: the blasts push them about.
    for i, x in enumerate(row_x(22, 40)):
        level.brick("x%d" % (i + 1), "circle_explosive" if i % 5 == 2 else "circle_cyan", x, 310, ps=FREE)
    return level


def black_hole():
    level = Level("The black hole", "spread")
    level.bonuses(["droid", "force_field", "life_loss", "nuke", "warp_level", "extra_life"], 9)
    cx, cy = 512, 250
    for i in range(20):
        a = 2 * math.pi * i / 20
        # The phasing ones light: faded, they still stand out from the dark picture behind them.
        colour = "circle_grey" if i % 2 else "circle_cyan" if i % 4 == 0 else "circle_blue"
        level.brick("g%d" % (i + 1), colour, cx + 140 * math.cos(a), cy + 140 * math.sin(a),
                    children=[PHASING] if i % 4 == 0 else [])
    for side, centre in (("l", 160), ("r", 864)):
        for r in range(6):
            for i, x in enumerate(row_x(4, 64, centre)):
                level.brick("%s%d_%d" % (side, r + 1, i + 1), "rect_" + ("cyan", "blue", "green")[r % 3], x,
                            100 + r * 32)
    for i, x in enumerate(row_x(8, 64)):
        level.brick("top%d" % (i + 1), "rect_purple", x, 60)
    level.special("hole", "black_hole_special_object", cx, cy, 80, ' radius="160" mass="2000000" clockwise="true"')
    # Inside the ring, over the hole: the generator's twin balls fly as one, and the board lets such a
    # pair through now and then, so it comes into play only once the ring is broken.
    level.special("gen", "ball_generator_special_object", cx, cy - 80, 48)
    return level


def held_by_joints():
    joints = []
    level = Level("Held by joints", "gather")
    level.bonuses(["three_ball_split", "eight_ball_split", "super_three_ball_split", "gravitation_ball",
                   "anti_gravitation_ball", "extra_points"], 9)
    # Chains of circles hang from metal anchors; each link is joined to the one above and swings free.
    for c, x in enumerate([96, 208, 320, 704, 816, 928]):
        level.brick("a%d" % (c + 1), "rect_metal", x, 100)
        for k in range(7):
            bid = "j%d_%d" % (c + 1, k + 1)
            level.brick(bid, ("circle_purple", "circle_green", "circle_orange")[k % 3], x, 136 + k * 44, ps=FREE)
            joints.append(("a%d" % (c + 1)) if k == 0 else "j%d_%d" % (c + 1, k))
            joints.append(bid)
    for r in range(6):
        for i, x in enumerate(row_x(4, 64)):
            level.brick("h%d_%d" % (r + 1, i + 1), ("rect_grey", "rect_purple")[r % 2], x, 120 + r * 32)
    pairs = " ".join("{&quot;%s&quot;, &quot;%s&quot;}," % (joints[i], joints[i + 1]) for i in range(0, len(joints), 2))
    level.script = ("for _, p in ipairs({%s}) do local a, b = g_Level.GetBrickTest(p[1]), g_Level.GetBrickTest(p[2]) "
                    "if a and b then b.Connect(a) end end" % pairs)
    return level


def last_stand():
    level = Level("The last stand", "spread")
    level.bonuses(["nuke", "expand_board", "extra_life", "slow_ball", "fire_ball", "three_ball_split",
                   "laser_gun", "fast_ball"], 8)
    xs = row_x(16, 64)
    # Metal battlements, a moving row, courses of hard bricks with explosive and gem bricks inside.
    for i, x in enumerate(xs):
        if i % 4 == 1:
            level.brick("m%d" % (i + 1), "rect_metal", x, 96)
        else:
            level.brick("t%d" % (i + 1), "rect_grey", x, 96, children=[PARTICLES])
    for r in range(4):
        y = 160 + r * 32
        for i, x in enumerate(xs[1:-1]):
            bid = "f%d_%d" % (r + 1, i + 1)
            if (r + i) % 6 == 2:
                level.brick(bid, "rect_explosive", x, y)
            elif (r + i) % 6 == 5:
                level.brick(bid, "gem_brick", x, y, children=[gem("green")])
            else:
                level.brick(bid, ("rect_purple", "rect_blue", "rect_cyan", "rect_green")[r], x, y)
    triangle_row(level, "d", "triangle_blue", 33, 288)
    level.special("in", "entrance_portal_special_object", 64, 440, 64, ' exit_portal="out"')
    level.special("out", "exit_portal_special_object", 960, 440, 64)
    return level


LEVELS = [wall_with_a_gate, pyramid, checkerboard, ring_around_a_portal, fortress, moving_rows, chain_reaction,
          black_hole, held_by_joints, last_stand]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_levels.py <content folder>\n")
        return 2
    folder = os.path.join(sys.argv[1], "source", "campaigns")
    for n, make in enumerate(LEVELS, 1):
        level = make()
        with open(os.path.join(folder, "level_%02d.xml" % n), "w") as f:
            f.write(level.xml())
        print("level_%02d.xml: %s, %d bricks" % (n, level.name, len(level.bricks)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
