"""The stand-in fighter's rig: its six parts, where each joins the body, and the poses of its
animation clips. Shared by outfit_stand_ins.py (the images) and fighter_clips.py (the clips).

Units are image pixels, 100 to a world unit; the origin is the fighter's feet, y upwards, the
fighter facing right. Each part's image is centred on its joint (the point it turns about), so a
part placed at its joint and turned there draws the limb in place.
"""
import math

PIXELS_PER_UNIT = 100.0

# The parts in the order of the body piece's children.
PARTS = ["legBack", "armBack", "torso", "head", "legFront", "armFront"]

# Image size of each part, its joint at the centre.
PART_SIZE = {
    "legBack": (20, 76),
    "legFront": (20, 76),
    "armBack": (16, 60),
    "armFront": (16, 60),
    "torso": (60, 84),
    "head": (40, 72),
}

# Joints when standing: the hips, the shoulders and the neck.
HIP_Y = 36
HIP_X = {"legBack": -5, "legFront": 5}
SHOULDER = {"armBack": (-14, 66), "armFront": (14, 66)}
NECK_Y = 70


def rest_joint(part):
    """Where a part's joint stands when the fighter stands still (every turn 0)."""
    if part in HIP_X:
        return (HIP_X[part], HIP_Y)
    if part in SHOULDER:
        return SHOULDER[part]
    if part == "torso":
        return (0, HIP_Y)
    return (0, NECK_Y)


def rotate(x, y, degrees):
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (x * c - y * s, x * s + y * c)


def solve(pose):
    """Joint positions (pixels) and turns (degrees, counter-clockwise) of every part in a pose.

    A pose gives, in degrees: `lean` (the torso forward, about the hips), `head` (forward, on top
    of the lean), `armBack`, `armFront` (forward from hanging down, on top of the lean), `legBack`,
    `legFront` (forward from straight down); `hip` (x, y) moves the hips; `spin` turns the whole
    figure about `spinAt` (x, y), forward; `shift` (x, y) moves it last. A forward turn of a part
    that hangs down is counter-clockwise for a fighter facing right; of one that points up,
    clockwise.
    """
    lean = pose.get("lean", 0)
    hx, hy = pose.get("hip", (0, 0))
    hip = (hx, HIP_Y + hy)
    out = {}
    # The torso points up: forward is clockwise.
    torso_turn = -lean
    out["torso"] = (hip, torso_turn)
    nx, ny = rotate(0, NECK_Y - HIP_Y, torso_turn)
    out["head"] = ((hip[0] + nx, hip[1] + ny), torso_turn - pose.get("head", 0))
    for arm, (sx, sy) in SHOULDER.items():
        ax, ay = rotate(sx, sy - HIP_Y, torso_turn)
        out[arm] = ((hip[0] + ax, hip[1] + ay), torso_turn + pose.get(arm, 0))
    for leg, lx in HIP_X.items():
        out[leg] = ((hip[0] + lx, hip[1]), pose.get(leg, 0))
    spin = pose.get("spin", 0)
    px, py = pose.get("spinAt", (0, 0))
    sx, sy = pose.get("shift", (0, 0))
    placed = {}
    for part, ((x, y), turn) in out.items():
        rx, ry = rotate(x - px, y - py, -spin)
        placed[part] = ((rx + px + sx, ry + py + sy), turn - spin)
    return placed


# The poses, by name. Angles in degrees (see solve).
POSES = {
    "stand": {},
    "breathe": {"hip": (0, -1), "armBack": -3, "armFront": 3},
    "stand-alt": {"armBack": -28, "armFront": 28},
    "breathe-alt": {"hip": (0, -1), "armBack": -32, "armFront": 32},
    "charge-a": {"hip": (0, -5), "armBack": -40, "armFront": 40, "legBack": -14, "legFront": 14},
    "charge-b": {"hip": (0, -6), "armBack": -44, "armFront": 44, "legBack": -15, "legFront": 15,
                 "shift": (1, 0)},
    "run-a": {"lean": 14, "hip": (0, -1), "legBack": -32, "legFront": 34, "armBack": 40,
              "armFront": -40},
    "run-b": {"lean": 14, "hip": (0, 1), "legBack": 4, "legFront": -4, "armBack": 4,
              "armFront": -4},
    "run-c": {"lean": 14, "hip": (0, -1), "legBack": 34, "legFront": -32, "armBack": -40,
              "armFront": 40},
    "sprint-a": {"lean": 26, "hip": (0, -2), "legBack": -38, "legFront": 40, "armBack": -70,
                 "armFront": -75},
    "sprint-b": {"lean": 26, "hip": (0, -2), "legBack": 40, "legFront": -38, "armBack": -72,
                 "armFront": -70},
    "jump": {"hip": (0, 3), "legBack": -18, "legFront": 42, "armBack": 130, "armFront": 150},
    "air": {"legBack": -14, "legFront": 18, "armBack": -95, "armFront": 100},
    "air-b": {"hip": (0, 1), "legBack": -18, "legFront": 22, "armBack": -100, "armFront": 106},
    "climb": {"lean": -6, "legBack": -10, "legFront": 24, "armBack": 160, "armFront": 172},
    "climb-b": {"lean": -6, "hip": (0, 2), "legBack": 6, "legFront": 8, "armBack": 172,
                "armFront": 160},
    "block": {"lean": -6, "hip": (0, -3), "legBack": -16, "legFront": 16, "armBack": 78,
              "armFront": 96},
    "guard": {"lean": -8, "hip": (0, -4), "legBack": -18, "legFront": 18, "armBack": 82,
              "armFront": 100},
    "fall-back": {"lean": -20, "armBack": 50, "armFront": 70, "legFront": 20, "spin": -45},
    "lying": {"armBack": 30, "armFront": 150, "legBack": 6, "legFront": -6, "spin": -90,
              "shift": (0, 10)},
    "fly": {"lean": 55, "head": -35, "legBack": -40, "legFront": -28, "armBack": -40,
            "armFront": 150},
    "fly-b": {"lean": 55, "head": -35, "hip": (0, 2), "legBack": -44, "legFront": -32,
              "armBack": -44, "armFront": 148},
    "dash": {"lean": 38, "head": -20, "legBack": -40, "legFront": -22, "armBack": -70,
             "armFront": -60},
    "dash-back": {"lean": -24, "head": 10, "hip": (0, -2), "legBack": 20, "legFront": 40,
                  "armBack": 60, "armFront": 80},
    "hurt": {"lean": -24, "head": -18, "hip": (-3, -1), "legBack": 12, "legFront": 24,
             "armBack": 70, "armFront": -50},
    "jab-wind": {"lean": 4, "armFront": 30, "armBack": 60, "legBack": -12, "legFront": 14},
    "jab": {"lean": 12, "armFront": 90, "armBack": 40, "legBack": -16, "legFront": 20},
    "cross": {"lean": 16, "armBack": 96, "armFront": 30, "legBack": -20, "legFront": 18},
    "kick-wind": {"lean": -6, "legFront": 40, "armBack": 40, "armFront": 50},
    "kick": {"lean": -16, "legFront": 96, "armBack": -40, "armFront": 60, "hip": (0, 2)},
    "uppercut": {"lean": -8, "hip": (0, 4), "armFront": 165, "armBack": -30, "legBack": -10,
                 "legFront": 12},
    "sweep": {"lean": 20, "hip": (0, -12), "legFront": 78, "legBack": -30, "armBack": -40,
              "armFront": 30},
    "palms": {"lean": 14, "armBack": 88, "armFront": 92, "legBack": -24, "legFront": 22},
    "cast-wind": {"lean": -4, "armFront": 20, "armBack": -50, "legBack": -12, "legFront": 12},
    "cast": {"lean": 8, "armFront": 92, "armBack": -30, "legBack": -18, "legFront": 20},
    "cast-both": {"lean": 10, "armFront": 88, "armBack": 84, "legBack": -20, "legFront": 22},
    "wave-left": {"lean": 8, "armFront": 94, "armBack": -36, "legBack": -20, "legFront": 20},
    "wave-right": {"lean": 12, "armFront": -30, "armBack": 98, "legBack": -22, "legFront": 18},
    "beam-charge": {"lean": -14, "hip": (0, -6), "armBack": -62, "armFront": -70,
                    "legBack": -22, "legFront": 22},
    "beam-charge-b": {"lean": -16, "hip": (0, -7), "armBack": -66, "armFront": -74,
                      "legBack": -23, "legFront": 23},
    "beam-fire": {"lean": 10, "hip": (0, -4), "armBack": 88, "armFront": 90, "legBack": -28,
                  "legFront": 26},
    "beam-fire-b": {"lean": 11, "hip": (0, -4), "armBack": 90, "armFront": 92,
                    "legBack": -28, "legFront": 26, "shift": (-1, 0)},
    "orb-hold": {"hip": (0, -2), "armBack": 168, "armFront": 172, "legBack": -14,
                 "legFront": 14},
    "orb-hold-b": {"hip": (0, -3), "armBack": 172, "armFront": 168, "legBack": -15,
                   "legFront": 15},
    "orb-throw": {"lean": 22, "armBack": 110, "armFront": 118, "legBack": -26, "legFront": 28},
    "vanish": {"hip": (0, -8), "lean": 6, "armFront": 150, "armBack": -20, "legBack": -20,
               "legFront": 20},
    "appear": {"hip": (0, -10), "lean": 16, "armFront": -40, "armBack": 40, "legBack": -30,
               "legFront": 36},
}


def spin_pose(name, degrees):
    """A pose turned as a whole about the middle of the figure (a flip in the air)."""
    pose = dict(POSES[name])
    pose["spin"] = degrees
    pose["spinAt"] = (0, 45)
    return pose


def pose(name_or_pose):
    return POSES[name_or_pose] if isinstance(name_or_pose, str) else name_or_pose


# The clips: name -> list of (time in seconds, pose name or pose).
CLIPS = {
    "fighter/idle": [(0, "stand"), (0.4, "breathe")],
    "fighter/idle-alt": [(0, "stand-alt"), (0.4, "breathe-alt")],
    "fighter/charge": [(0, "charge-a"), (0.15, "charge-b"), (0.3, "charge-a"),
                       (0.45, "charge-b")],
    "fighter/run": [(0, "run-a"), (0.125, "run-b"), (0.25, "run-c"), (0.375, "run-b")],
    "fighter/run-alt": [(0, "sprint-a"), (0.25, "sprint-b")],
    "fighter/jump": [(0, "stand"), (0.1, "jump")],
    "fighter/air": [(0, "air"), (0.2, "air-b")],
    "fighter/flip": [(0, spin_pose("jump", 0)), (0.1, spin_pose("jump", 120)),
                     (0.2, spin_pose("jump", 240)), (0.3, spin_pose("jump", 360))],
    "fighter/climb": [(0, "climb"), (0.2, "climb-b")],
    "fighter/block": [(0, "stand"), (0.1, "block")],
    "fighter/guard": [(0, "guard"), (0.15, "block")],
    "fighter/death": [(0, "hurt"), (0.3, "fall-back"), (0.6, "lying")],
    "fighter/fly": [(0, "fly"), (0.25, "fly-b")],
    "fighter/dash-back": [(0, "dash-back")],
    "fighter/dash": [(0, "dash"), (0.2, "fly")],
    "fighter/hurt": [(0, "stand"), (0.06, "hurt"), (0.3, "hurt")],
    "fighter/jab": [(0, "jab-wind"), (0.12, "jab"), (0.3, "jab")],
    "fighter/cross": [(0, "jab"), (0.12, "cross"), (0.3, "cross")],
    "fighter/kick": [(0, "kick-wind"), (0.12, "kick"), (0.3, "kick")],
    "fighter/uppercut": [(0, "jab-wind"), (0.12, "uppercut"), (0.3, "uppercut")],
    "fighter/sweep": [(0, "kick-wind"), (0.12, "sweep"), (0.3, "sweep")],
    "fighter/palms": [(0, "cast-wind"), (0.12, "palms"), (0.3, "palms")],
    "fighter/cast": [(0, "cast-wind"), (0.15, "cast")],
    "fighter/cast-both": [(0, "cast-wind"), (0.15, "cast-both")],
    "fighter/wave-left": [(0, "wave-right"), (0.08, "wave-left")],
    "fighter/wave-right": [(0, "wave-left"), (0.08, "wave-right")],
    "fighter/beam-charge": [(0, "beam-charge"), (0.2, "beam-charge-b")],
    "fighter/beam-fire": [(0, "beam-fire"), (0.1, "beam-fire-b")],
    "fighter/beam-end": [(0, "beam-fire"), (0.3, "stand")],
    "fighter/orb-charge": [(0, "orb-hold"), (0.2, "orb-hold-b")],
    "fighter/orb-release": [(0, "orb-hold"), (0.1, "orb-throw")],
    "fighter/vanish": [(0, "stand"), (0.15, "vanish")],
    "fighter/appear": [(0, "appear"), (0.3, "stand")],
}
