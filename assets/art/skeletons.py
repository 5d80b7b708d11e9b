#!/usr/bin/env python3
"""Writes the game's skeletons: skeletons/bear.json and skeletons/penguin.json
over the parts in the "characters" sheet (art/svg/bear, art/svg/penguin,
art/svg/bats), and coin, gem, chest, course_animal, moose, fir_tree and
flag_castellan for the course's pick-ups, animals and enders, killer_whale,
piranha and ice_archer for the animals of the ice, snowman for the tutorial's
ice hill, shark for the end-of-run
fatality and egg for the penguin's egg. Animation names are the animation
types' names; event names
are the ones the animation caches listen for. Bone keys are relative to the
setup pose (skeletons/README.md). Plain Python: run it to write them again."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "skeletons")

BATS = ["Bit", "ThorHammer", "BatThorns", "Pan", "Flamingo", "MailBox", "Shovel", "Fish", "Leg",
        "WoodenHammer", "Meat", "Unicorn", "Candy", "ThorHammerEpic", "IceCream", "Guitar", "Cucumber",
        "Purrabelle", "Hook", "StonebrickSword", "Gildstatue", "PuppyButthole", "EiffelTower", "SuperArm"]


def bone(name, parent=None, position=(0, 0), rotation=0):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if position != (0, 0):
        b["position"] = list(position)
    if rotation:
        b["rotation"] = rotation
    return b


def num(v):
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def keys(points, stepped=()):
    """(time, value) pairs to keys; times listed in `stepped` hold until the next key."""
    out = []
    for t, v in points:
        k = {"time": num(t), "value": [num(x) for x in v] if isinstance(v, (tuple, list)) else num(v)}
        if t in stepped:
            k["stepped"] = True
        out.append(k)
    return out


def rot(*points, stepped=()):
    return "rotation", keys(points, stepped)


def pos(*points, stepped=()):
    return "position", keys(points, stepped)


def scl(*points, stepped=()):
    return "scale", keys(points, stepped)


def wave(duration, base, amplitude, beats=1, prop=rot):
    """A seamless loop of `beats` swings about `base`; for pos and scl, base and amplitude are pairs."""
    steps = 4 * beats
    shape = [0, 1, 0, -1]
    points = []
    for i in range(steps + 1):
        t = duration if i == steps else duration * i / steps
        f = shape[i % 4]
        if isinstance(base, tuple):
            points.append((t, (base[0] + amplitude[0] * f, base[1] + amplitude[1] * f)))
        else:
            points.append((t, base + amplitude * f))
    return prop(*points)


def hold(duration, value, prop=rot):
    return prop((0, value), (duration, value))


def anim(duration, *events, **bones):
    """Events as (name, time); bones as bone=[timeline, ...]."""
    a = {"duration": duration}
    if events:
        a["events"] = [{"name": n, "time": t} for n, t in events]
    if bones:
        a["bones"] = {b: dict(timelines) for b, timelines in bones.items()}
    return a


def dumps(value, indent=0):
    """JSON with every short list or object on one line, so keys read one a line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        f.write(dumps(data) + "\n")


# The bear's swing, as rotations of the front arm (0 hangs down, 90 points
# forward at shoulder height): raised behind the head, then through the
# penguin at the hit frame, on to the follow-through that StrikeEnd brings
# back down. The hit frame comes DELAY_BEFORE_BEAT_ANIMATION_EVENT (0.1 s)
# after the swing starts, the time the level predicts the penguin's height for.
RAISED = -150
FOLLOW = 160
HIT_FRAME = 0.1


def strike(hit_angle, overswing=0):
    return anim(0.5, ("bat strike appear", 0.0), ("beat", HIT_FRAME), ("bat strike hide", 0.45),
                arm_front=[rot((0, RAISED), (HIT_FRAME, hit_angle), (0.2, FOLLOW + overswing), (0.5, FOLLOW))],
                bat=[rot((0, -20), (HIT_FRAME, 0), (0.2, 10), (0.5, 10))],
                body=[rot((0, 8), (HIT_FRAME, -4), (0.2, -10 - overswing / 4), (0.5, -10))],
                hips=[pos((0, (0, 0)), (HIT_FRAME, (6, -2)), (0.5, (6, -2)))],
                arm_back=[rot((0, 20), (HIT_FRAME, -10), (0.5, -20))])


def bear_dance(duration, sway, arms, bounce, beats):
    return anim(duration, body=[wave(duration, 0, sway, beats)],
                arm_front=[wave(duration, -90, arms, beats)], arm_back=[wave(duration, 90, -arms, beats)],
                hips=[wave(duration, (0, 0), (0, bounce), beats * 2, pos)],
                head=[wave(duration, 0, sway / 2, beats)])


def facing_left():
    # The course runs towards -x: the bear bats that way and the penguin's
    # flight rotation takes a picture that faces -x. The parts are drawn
    # facing +x, so the characters' roots mirror them.
    b = bone("root")
    b["scale"] = [-1, 1]
    return b


def bear():
    bones = [facing_left(), bone("hips", "root", (0, 54)), bone("leg_back", "hips", (-24, 0)),
             bone("leg_front", "hips", (24, 0)), bone("body", "hips", (0, 56)),
             bone("head", "body", (0, 56)), bone("arm_back", "body", (-42, 36)),
             bone("arm_front", "body", (40, 36)), bone("bat", "arm_front", (0, -62), 145),
             bone("bat_tip", "bat", (0, 70))]
    # the bat goes on from the paw along the arm, slanted; its picture stands
    # up from the grip along the bat bone, out to bat_tip at its far end
    slots = [("leg_back", "bear_leg_back"), ("arm_back", "bear_arm_back"), ("leg_front", "bear_leg_front"),
             ("body", "bear_body"), ("head", "bear_head"), ("bat", "bat_Bit"), ("arm_front", "bear_arm_front")]
    skins = {"default": {}}
    for b in BATS:
        skins[b] = {"bat": "bat_" + b}
    events = {n: {} for n in ["beat", "whack", "joy", "strike", "bat appear", "bat hide", "bat snow appear",
                              "bat snow hide", "bat strike appear", "bat strike hide", "poop sit"]}
    joy = lambda: anim(1.2, ("joy", 0.3),
                       arm_front=[rot((0, 0), (0.3, -160), (0.6, -140), (0.9, -160), (1.2, 0))],
                       arm_back=[rot((0, 0), (0.3, 160), (0.6, 140), (0.9, 160), (1.2, 0))],
                       hips=[pos((0, (0, 0)), (0.3, (0, 20)), (0.6, (0, 0)), (0.9, (0, 20)), (1.2, (0, 0)))])
    animations = {
        "Idle": anim(1.6, body=[scl((0, (1, 1)), (0.8, (1, 1.03)), (1.6, (1, 1)))],
                     head=[wave(1.6, 0, 3)], arm_front=[rot((0, 0), (0.8, 4), (1.6, 0))],
                     arm_back=[rot((0, 0), (0.8, -4), (1.6, 0))]),
        "IdleAss": anim(2.4, arm_back=[rot((0, 0), (0.4, -60), (0.6, -45), (0.8, -60), (1.0, -45), (1.2, -60),
                                           (1.8, 0), (2.4, 0))],
                        hips=[wave(2.4, 0, 4, 3)], head=[rot((0, 0), (0.4, 12), (1.8, 12), (2.4, 0))]),
        "IdleBat": anim(2.4, ("bat appear", 0.2), ("bat hide", 2.2),
                        arm_front=[rot((0, 0), (0.3, -100), (1.2, -110), (2.1, -100), (2.4, 0))],
                        head=[rot((0, 0), (0.3, 15), (2.1, 15), (2.4, 0))]),
        "IdleIronmane": anim(2.4, arm_front=[rot((0, 0), (0.4, -120), (2.0, -120), (2.4, 0))],
                             arm_back=[rot((0, 0), (0.4, 120), (2.0, 120), (2.4, 0))],
                             body=[scl((0, (1, 1)), (0.4, (1.08, 1.05)), (1.2, (1.12, 1.05)), (2.0, (1.08, 1.05)),
                                       (2.4, (1, 1)))]),
        "IdleIcecream": anim(2.4, arm_front=[rot((0, 0), (0.4, -140), (2.0, -140), (2.4, 0))],
                             head=[rot((0, 0), (0.4, -8), (0.8, 4), (1.2, -8), (1.6, 4), (2.0, -8), (2.4, 0))]),
        "IdleRobot": anim(2.4, body=[rot((0, 0), (0.4, 10), (0.8, -10), (1.2, 10), (1.6, -10), (2.0, 0), (2.4, 0),
                                         stepped=(0, 0.4, 0.8, 1.2, 1.6, 2.0))],
                          arm_front=[rot((0, 0), (0.4, -90), (0.8, 0), (1.2, -90), (1.6, 0), (2.4, 0),
                                         stepped=(0, 0.4, 0.8, 1.2, 1.6))],
                          head=[rot((0, 0), (0.6, -15), (1.4, 15), (2.0, 0), (2.4, 0), stepped=(0, 0.6, 1.4, 2.0))]),
        "StrikeStart": anim(0.4, ("strike", 0.3), arm_front=[rot((0, 0), (0.3, RAISED), (0.4, RAISED))],
                            bat=[rot((0, 0), (0.3, -20), (0.4, -20))], body=[rot((0, 0), (0.3, 8), (0.4, 8))],
                            arm_back=[rot((0, 0), (0.3, 20), (0.4, 20))]),
        "StrikeIdle": anim(1.0, arm_front=[rot((0, RAISED), (0.5, RAISED + 6), (1.0, RAISED))],
                           bat=[hold(1.0, -20)], body=[rot((0, 8), (0.5, 6), (1.0, 8))],
                           arm_back=[hold(1.0, 20)]),
        # low, medium and high penguins; a miss swings through over the top
        "StrikeLower": strike(60), "StrikeMedium": strike(90), "StrikeUpper": strike(120),
        "StrikeMiss": strike(90, overswing=40),
        "StrikeFailed": anim(1.2, arm_front=[rot((0, RAISED), (0.4, 20), (1.2, 0))],
                             body=[rot((0, 8), (0.4, -15), (1.2, 0))],
                             head=[rot((0, 0), (0.4, -20), (0.9, -20), (1.2, 0))]),
        "StrikeEnd": anim(0.6, arm_front=[rot((0, FOLLOW), (0.6, 0))], bat=[rot((0, 10), (0.6, 0))],
                          body=[rot((0, -10), (0.6, 0))], hips=[pos((0, (6, -2)), (0.6, (0, 0)))],
                          arm_back=[rot((0, -20), (0.6, 0))]),
        # the whack-a-mole: aim overhead, slam down at the whack frame, back to rest
        "BitAim": anim(0.8, arm_front=[rot((0, 0), (0.5, -170), (0.8, -170))],
                       body=[rot((0, 0), (0.5, 6), (0.8, 6))]),
        "BitShot": anim(0.6, ("whack", 0.25), arm_front=[rot((0, -170), (0.25, 60), (0.6, 40))],
                        body=[rot((0, 6), (0.25, -12), (0.6, -8))],
                        hips=[pos((0, (0, 0)), (0.25, (0, -8)), (0.6, (0, -4)))]),
        "BitFirstShot": anim(0.6, ("whack", 0.25), arm_front=[rot((0, 0), (0.12, -170), (0.25, 60), (0.6, 40))],
                             body=[rot((0, 0), (0.12, 6), (0.25, -12), (0.6, -8))],
                             hips=[pos((0, (0, 0)), (0.25, (0, -8)), (0.6, (0, -4)))]),
        "BitBackIdle": anim(1.0, arm_front=[rot((0, 40), (1.0, 0))], body=[rot((0, -8), (1.0, 0))],
                            hips=[pos((0, (0, -4)), (1.0, (0, 0)))]),
        "CrapReaction": anim(1.5, head=[rot((0, 0), (0.3, 25), (1.2, 25), (1.5, 0))],
                             arm_back=[rot((0, 0), (0.3, -150), (1.2, -150), (1.5, 0))],
                             body=[rot((0, 0), (0.3, 6), (1.2, 6), (1.5, 0))]),
        "Joy": joy(), "UpgradeJoy": joy(),
        "DanceHype": bear_dance(3.0, 10, 40, 10, 3), "DanceBestMates": bear_dance(3.0, 6, 70, 6, 2),
        "DanceMoxtrel": bear_dance(3.0, 14, 25, 12, 4), "DanceOrangeJuice": bear_dance(3.0, 8, 55, 8, 3),
        "DanceFresh": bear_dance(3.0, 12, 35, 14, 6), "DanceVelvorn": bear_dance(3.0, 5, 80, 5, 2),
        "IdlePoop": anim(3.0, ("bat snow appear", 0.1), ("poop sit", 0.8), ("bat snow hide", 2.8),
                         hips=[pos((0, (0, 0)), (0.8, (0, -30)), (2.5, (0, -30)), (3.0, (0, 0)))],
                         leg_back=[rot((0, 0), (0.8, -70), (2.5, -70), (3.0, 0))],
                         leg_front=[rot((0, 0), (0.8, 70), (2.5, 70), (3.0, 0))],
                         head=[rot((0, 0), (1.0, 10), (2.0, -5), (2.5, 10), (3.0, 0))]),
    }
    write("bear", {"bones": bones, "slots": [{"name": s, "bone": s, "attachment": a} for s, a in slots],
                   "skins": skins, "parts": [{"name": "bat", "slots": ["bat"]}],
                   "events": events, "animations": animations})


# Penguin poses as the body's rotation: 0 stands, 90 lies head first towards
# the flight (negative x), -90 lies on its back feet first, 180 stands on its head.
def fly(body, body_sway, wings, flap, beats=2):
    return dict(body=[wave(1.0, body, body_sway, 1)], wing_front=[wave(1.0, wings, flap, beats)],
                wing_back=[wave(1.0, -wings, -flap, beats)], foot_front=[hold(1.0, 20)],
                foot_back=[hold(1.0, -20)], head=[hold(1.0, 10)])


def lying(body, twitch=2, duration=1.0):
    return dict(body=[hold(duration, body)], head=[wave(duration, 0, twitch)],
                wing_front=[hold(duration, 30)], wing_back=[hold(duration, -30)])


def stuck(angle):
    """The impact into the snow at `angle`, and the kicking that follows."""
    impact = anim(1.0, body=[rot((0, angle * 0.6), (0.15, angle * 1.1), (0.4, angle), (1.0, angle))],
                  foot_front=[rot((0, 0), (0.4, 30), (1.0, 0))], foot_back=[rot((0, 0), (0.4, -30), (1.0, 0))])
    idle = anim(1.0, body=[hold(1.0, angle)], foot_front=[wave(1.0, 0, 35, 2)], foot_back=[wave(1.0, 0, -35, 2)],
                wing_front=[wave(1.0, 40, 20, 1)], wing_back=[wave(1.0, -40, -20, 1)])
    return impact, idle


def rise(from_angle, duration=1.0):
    return dict(body=[rot((0, from_angle), (0.6 * duration, 0), (duration, 0))],
                wing_front=[rot((0, 30), (0.6 * duration, 60), (duration, 0))],
                wing_back=[rot((0, -30), (0.6 * duration, -60), (duration, 0))])


def penguin_dance(sway, wings, hop, beats):
    return anim(1.0, body=[wave(1.0, 0, sway, beats)], wing_front=[wave(1.0, 60, wings, beats * 2)],
                wing_back=[wave(1.0, -60, -wings, beats * 2)],
                root=[wave(1.0, (0, 0), (0, hop), beats * 2, pos)], head=[wave(1.0, 0, sway, beats)])


def penguin():
    bones = [facing_left(), bone("body", "root", (0, 32)), bone("foot_back", "body", (-8, -30)),
             bone("foot_front", "body", (8, -30)), bone("wing_back", "body", (-14, 16)),
             bone("wing_front", "body", (12, 14)), bone("head", "body", (4, 22)), bone("pose", "root", (0, 36))]
    slots = [("wing_back", "penguin_wing_back"), ("foot_back", "penguin_foot_back"),
             ("foot_front", "penguin_foot_front"), ("body", "penguin_body"), ("head", "penguin_head"),
             ("wing_front", "penguin_wing_front")]
    slot_list = [{"name": s, "bone": s, "attachment": a} for s, a in slots] + [{"name": "pose", "bone": "pose"}]
    # Whole poses drawn in one piece: a skin puts one in the pose slot while
    # the "parts" renderer is switched off.
    skins = {"default": {}}
    for pose in ["idle", "jump", "fly_up", "fly_down", "snowball", "dead_slide", "stuck", "swim"]:
        skins[pose] = {"pose": "penguin_" + pose}
    # the ideal kick knocks the feathers off
    skins["naked"] = {"body": "penguin_body_naked"}
    names = ["SkeletonReached", "Fart", "Crap", "FatalitySharkJump", "EggReady", "FlyingStarStarted",
             "RainbowStart", "RainbowEnd", "DescentFromFlagEnd", "Hearts", "Tears", "DancerLanding"]
    events = {n: {} for n in names}
    idle = dict(body=[scl((0, (1, 1)), (0.5, (1.02, 0.98)), (1.0, (1, 1)))], head=[wave(1.0, 0, 4)],
                wing_front=[wave(1.0, 8, 6)], wing_back=[wave(1.0, -8, -6)])
    hit = lambda turn: anim(1.0, body=[rot((0, 0), (0.1, turn), (0.4, turn * 0.3), (1.0, 0)),
                                       scl((0, (1, 1)), (0.1, (1.3, 0.7)), (0.3, (0.9, 1.1)), (1.0, (1, 1)))],
                            wing_front=[rot((0, 0), (0.1, 120), (1.0, 0))], wing_back=[rot((0, 0), (0.1, -120), (1.0, 0))])
    whack = lambda flat, duration=0.5: anim(duration, body=[scl((0, (1, 1)), (0.1, (1 + (1 - flat), flat)),
                                                                (duration, (1 + (1 - flat) * 0.8, flat + 0.05)))])
    whack_idle = lambda flat: anim(1.0, body=[hold(1.0, (1 + (1 - flat) * 0.8, flat + 0.05), scl)],
                                   head=[wave(1.0, 0, 6)])
    bounce = lambda angle: anim(1.0, body=[rot((0, angle), (0.3, angle - 40), (0.6, angle + 10), (1.0, angle))],
                                wing_front=[rot((0, 30), (0.3, 120), (1.0, 30))])
    stick = {}
    for name, angle in [("Stick", 180), ("StickFront", 90), ("StickAngle", 135), ("StickButtAngle", -135),
                        ("StickFrontAngle", 60), ("StickStone", 160)]:
        stick[name], stick[name + "Idle"] = stuck(angle)
    animations = {
        "Fly": anim(1.0, **fly(60, 4, 70, 25)), "FlyAss": anim(1.0, **fly(-120, 6, 40, 15)),
        "FlyCentrifuge": anim(1.0, body=[rot((0, 0), (1.0, 360))], wing_front=[hold(1.0, 100)],
                              wing_back=[hold(1.0, -100)]),
        "FlyStar": anim(1.0, ("FlyingStarStarted", 0.0), body=[wave(1.0, 60, 8)], wing_front=[hold(1.0, 130)],
                        wing_back=[hold(1.0, -130)], foot_front=[hold(1.0, 35)], foot_back=[hold(1.0, -35)]),
        "FlyVoltcape": anim(1.0, body=[wave(1.0, 80, 3)], wing_front=[hold(1.0, 170)], wing_back=[wave(1.0, -30, -10, 2)],
                            head=[hold(1.0, -20)]),
        "FlySexy": anim(1.0, body=[wave(1.0, 60, 12, 2)], head=[wave(1.0, 15, 10, 2)], wing_front=[hold(1.0, 150)],
                        wing_back=[wave(1.0, -20, -15, 2)]),
        "FlyAssSway": anim(1.0, **fly(-120, 18, 40, 15)),
        "Idle": anim(1.0, **idle),
        "IdleClap": anim(1.0, wing_front=[wave(1.0, 60, 30, 4)], wing_back=[wave(1.0, -60, -30, 4)]),
        "IdleFish": anim(1.0, wing_front=[rot((0, 0), (0.3, 140), (0.7, 140), (1.0, 0))],
                         head=[rot((0, 0), (0.3, 25), (0.7, 25), (1.0, 0))]),
        "IdleBigFish": anim(1.0, wing_front=[rot((0, 0), (0.3, 150), (0.7, 150), (1.0, 0))],
                            wing_back=[rot((0, 0), (0.3, -150), (0.7, -150), (1.0, 0))],
                            body=[rot((0, 0), (0.3, -10), (0.7, -10), (1.0, 0))]),
        "IdleJump": anim(1.0, root=[pos((0, (0, 0)), (0.25, (0, 20)), (0.5, (0, 0)), (0.75, (0, 20)), (1.0, (0, 0)))],
                         wing_front=[wave(1.0, 40, 30, 2)], wing_back=[wave(1.0, -40, -30, 2)]),
        "IdleSlip": anim(1.0, body=[rot((0, 0), (0.3, -30), (0.5, -80), (0.8, -10), (1.0, 0))],
                         wing_front=[rot((0, 0), (0.3, 120), (0.8, 40), (1.0, 0))]),
        "IdleTwerk": anim(1.0, body=[wave(1.0, 0, 12, 4)], root=[wave(1.0, (0, 0), (0, 3), 4, pos)]),
        "IdleCrap": anim(2.0, ("Crap", 1.0), root=[pos((0, (0, 0)), (0.6, (0, -10)), (1.4, (0, -10)), (2.0, (0, 0)))],
                         head=[scl((0, (1, 1)), (0.6, (1.1, 0.9)), (1.0, (1.15, 0.85)), (1.4, (1, 1)), (2.0, (1, 1)))]),
        "IdleRainbow": anim(2.5, ("RainbowStart", 0.3), ("RainbowEnd", 2.2),
                            wing_front=[rot((0, 0), (0.3, 150), (2.2, 150), (2.5, 0))],
                            wing_back=[rot((0, 0), (0.3, -150), (2.2, -150), (2.5, 0))]),
        "IdleCry": anim(2.0, ("Tears", 0.4), head=[rot((0, 0), (0.4, -20), (1.6, -20), (2.0, 0))],
                        wing_front=[rot((0, 0), (0.4, 130), (1.6, 130), (2.0, 0))]),
        "IdleHappy": anim(2.0, ("Hearts", 0.4), root=[wave(2.0, (0, 0), (0, 8), 4, pos)],
                          wing_front=[wave(2.0, 90, 40, 4)], wing_back=[wave(2.0, -90, -40, 4)]),
        "IdleTube": anim(1.0, body=[wave(1.0, 0, 6)], root=[wave(1.0, (0, 0), (0, 4), 1, pos)]),
        "IdlePoop": anim(1.0, root=[pos((0, (0, 0)), (0.3, (0, -10)), (0.8, (0, -10)), (1.0, (0, 0)))],
                         head=[wave(1.0, 0, 5, 2)]),
        "Jump": anim(1.0, body=[scl((0, (1, 1)), (0.2, (1.1, 0.85)), (0.4, (0.9, 1.15)), (1.0, (1, 1))),
                                rot((0, 0), (0.4, -10), (1.0, 20))],
                     wing_front=[rot((0, 0), (0.2, -20), (0.4, 140), (1.0, 90))],
                     wing_back=[rot((0, 0), (0.2, 20), (0.4, -140), (1.0, -90))]),
        "Diving": anim(1.0, body=[wave(1.0, 150, 4)], wing_front=[hold(1.0, -20)], wing_back=[hold(1.0, 20)],
                       head=[hold(1.0, -10)]),
        "Slide": anim(1.0, **lying(90, 3)), "SlideSit": anim(1.0, body=[wave(1.0, 20, 3)], foot_front=[hold(1.0, 60)],
                                                              foot_back=[hold(1.0, 60)]),
        "SlideAss": anim(1.0, **lying(-100, 3)),
        "Wipe": anim(1.0, body=[rot((0, 0), (1.0, 360))]),
        "Turning": anim(1.0, body=[wave(1.0, 70, 10, 2)], foot_front=[wave(1.0, 20, 25, 4)],
                        foot_back=[wave(1.0, 20, -25, 4)]),
        # lying deaths: the dead penguins of earlier runs rest in these
        "Dead": anim(1.0, **lying(90, 0)), "DeadSit": anim(1.0, body=[hold(1.0, 15)], head=[hold(1.0, -30)],
                                                             wing_front=[hold(1.0, -20)], wing_back=[hold(1.0, 20)]),
        "WipeIdle": anim(1.0, body=[hold(1.0, -90)], foot_front=[rot((0, 0), (0.5, 20), (1.0, 0), stepped=(0, 0.5))],
                         foot_back=[hold(1.0, -10)]),
        "Hit": hit(-25), "HitBack": hit(25),
        "Icicle": anim(1.0, body=[rot((0, 0), (0.25, 1), (0.5, -1), (0.75, 1), (1.0, 0),
                                      stepped=(0, 0.25, 0.5, 0.75))]),
        "SnowballAppear": anim(1.0, body=[scl((0, (1, 1)), (0.5, (0.7, 0.7)), (1.0, (0.75, 0.75)))]),
        "SnowballIdle": anim(1.0, body=[rot((0, 0), (1.0, 360)), hold(1.0, (0.75, 0.75), scl)]),
        "SnowballDefault": anim(1.0, body=[hold(1.0, (0.75, 0.75), scl)]),
        "Swimming": anim(1.0, body=[wave(1.0, 90, 5)], wing_front=[wave(1.0, 40, 50, 2)],
                         wing_back=[wave(1.0, -40, -50, 2)]),
        "SwimmingFish": anim(1.0, body=[wave(1.0, 90, 5)], wing_front=[hold(1.0, 140)],
                             wing_back=[wave(1.0, -40, -50, 2)]),
        "AbilityFirst": anim(1.0, **fly(60, 4, 80, 40, 4)), "AbilitySecond": anim(1.0, **fly(40, 6, 90, 45, 6)),
        "AbilityAss": anim(1.0, **fly(-120, 6, 80, 40, 4)),
        "StickStoneEgg": anim(1.5, ("EggReady", 1.2), body=[rot((0, 160), (1.0, 150), (1.2, 170), (1.5, 160))],
                              root=[pos((0, (0, 0)), (1.0, (0, 6)), (1.2, (0, 0)), (1.5, (0, 0)))]),
        "Skeleton": anim(1.0, ("SkeletonReached", 0.9), body=[rot((0, 0), (0.9, 90), (1.0, 90))],
                         head=[rot((0, 0), (0.5, 30), (0.9, 0), (1.0, 0))]),
        "FatalityShark": anim(2.0, ("FatalitySharkJump", 0.6),
                              root=[pos((0, (0, 0)), (0.6, (0, 0)), (1.1, (0, 80)), (2.0, (0, -40)))],
                              body=[rot((0, 0), (0.6, 0), (1.1, 180), (2.0, 360))]),
        "Fart": anim(1.0, ("Fart", 0.2), body=[scl((0, (1, 1)), (0.2, (0.9, 1.15)), (0.5, (1, 1)), (1.0, (1, 1)))],
                     root=[pos((0, (0, 0)), (0.2, (0, 10)), (1.0, (0, 0)))]),
        "ResultIdle": anim(1.0, **rise(90)), "ResultSit": anim(1.0, **rise(20)),
        "ResultBelly": anim(1.0, **rise(90)), "ResultAss": anim(1.0, **rise(-100)),
        "BitKillImmediately": whack(0.3, 0.8), "BitFirstWhack": whack(0.75), "BitSecondWhack": whack(0.55),
        "BitThirdWhack": whack(0.3, 0.8), "BitFirstWhackIdle": whack_idle(0.75),
        "BitSecondWhackIdle": whack_idle(0.55), "BitThirdWhackIdle": whack_idle(0.3),
        "BounceSit": bounce(20), "BounceBelly": bounce(90), "BounceWipe": bounce(-90), "BounceAss": bounce(-100),
        "Return": anim(1.0, body=[wave(1.0, 0, 8, 2)], foot_front=[wave(1.0, 0, 30, 2)],
                       foot_back=[wave(1.0, 0, -30, 2)]),
        "UpgradeJoy": anim(1.0, root=[pos((0, (0, 0)), (0.3, (0, 24)), (0.6, (0, 0)), (1.0, (0, 0)))],
                           wing_front=[rot((0, 0), (0.3, 150), (0.6, 150), (1.0, 0))],
                           wing_back=[rot((0, 0), (0.3, -150), (0.6, -150), (1.0, 0))]),
        "CollisionFlagEnter": anim(1.0, body=[rot((0, 90), (0.5, 30), (1.0, 0))],
                                   wing_front=[rot((0, 0), (0.5, 170), (1.0, 170))]),
        "CollisionFlagIdle": anim(1.0, wing_front=[hold(1.0, 170)], foot_front=[wave(1.0, 0, 20, 2)],
                                  foot_back=[wave(1.0, 0, -20, 2)], body=[wave(1.0, 0, 5)]),
        # the penguin lets go of the pole at the start of its jump, which the jump's move waits for
        "CollisionFlagJump": anim(1.0, ("DescentFromFlagEnd", 0.05),
                                  root=[pos((0, (0, 0)), (0.4, (0, 30)), (1.0, (0, -20)))], body=[rot((0, 0), (1.0, 90))]),
        "CollisionFlagResult": anim(1.5, wing_front=[rot((0, 170), (1.4, 170), (1.5, 0))],
                                    root=[pos((0, (0, 40)), (1.4, (0, 0)), (1.5, (0, 0)))]),
        "ResultArcher": anim(1.0, wing_front=[hold(1.0, 90)], wing_back=[wave(1.0, 80, 10)],
                             head=[hold(1.0, -10)]),
        "DanceHype": penguin_dance(10, 40, 10, 2), "DanceBestMates": penguin_dance(6, 70, 6, 1),
        "DanceMoxtrel": penguin_dance(14, 25, 12, 2), "DanceOrangeJuice": penguin_dance(8, 55, 8, 2),
        "DanceFresh": penguin_dance(12, 35, 14, 3), "DanceVelvorn": penguin_dance(5, 80, 5, 1),
        # the dancers of the end-of-run fatalities drop in beside the penguin
        "DancerAppear": anim(0.6, ("DancerLanding", 0.45), root=[pos((0, (0, 260)), (0.45, (0, 0)), (0.6, (0, 0)))],
                             body=[rot((0, 0), (0.45, 360), (0.6, 360)),
                                   scl((0, (1, 1)), (0.45, (1.2, 0.8)), (0.6, (1, 1)))]),
        "NinjaAppear": anim(0.5, ("DancerLanding", 0.3), root=[pos((0, (-180, 200)), (0.3, (0, 0)), (0.5, (0, 0)))],
                            body=[rot((0, 90), (0.3, 0), (0.5, 0))], wing_front=[rot((0, 170), (0.3, 40), (0.5, 40))]),
    }
    animations.update(stick)
    write("penguin", {"bones": bones, "slots": slot_list, "skins": skins,
                      "parts": [{"name": "parts", "slots": [s for s, _ in slots]}, {"name": "pose", "slots": ["pose"]}],
                      "events": events, "animations": animations})


def egg():
    # laid after a run: it pops up on landing, then rocks or rests
    write("egg", {"bones": [bone("root"), bone("shell", "root")],
                  "slots": [slot("shell", "shell", "penguin_egg")],
                  "animations": {
                      "pop": anim(0.4, shell=[scl((0, (0.6, 0.6)), (0.25, (1.15, 1.15)), (0.4, (1, 1)))]),
                      "rock": anim(1.2, shell=[wave(1.2, 0, 8)]),
                      "rest": anim(1.2, shell=[scl((0, (1, 1)), (0.6, (1.03, 0.97)), (1.2, (1, 1)))]),
                  }})


def slot(name, bone_name, attachment=None):
    s = {"name": name, "bone": bone_name}
    if attachment:
        s["attachment"] = attachment
    return s


def scaled(b, factor):
    b["scale"] = [factor, factor]
    return b


def coin():
    # A turn about the upright axis: the face's width through zero and back.
    # The 40-pixel "money" coin is scaled to the 52-wide pick-up circle.
    write("coin", {"bones": [bone("root"), scaled(bone("face", "root"), 1.3), bone("rim", "face", (26, 0))],
                   "slots": [slot("face", "face", "coin")],
                   "animations": {"spin": anim(0.6, face=[scl((0, (1, 1)), (0.3, (-1, 1)), (0.6, (1, 1)))])}})


def gem():
    # the 40-pixel box of the "money" gem fills the 60-wide pick-up circle
    write("gem", {"bones": [bone("root"), scaled(bone("stone", "root"), 1.5), bone("glint", "stone", (14, 14))],
                  "slots": [slot("stone", "stone", "gem")],
                  "animations": {"shine": anim(0.8, stone=[scl((0, (1, 1)), (0.4, (1.08, 1.08)), (0.8, (1, 1)))],
                                               glint=[rot((0, 0), (0.8, 90)),
                                                      scl((0, (0.2, 0.2)), (0.4, (1, 1)), (0.8, (0.2, 0.2)))])}})


def chest():
    # "open" is played once when the penguin hits it: a shake, then the lid flies open and stays.
    # The popups' chest comes in with "appear", hops with "jump" and breathes with "idle".
    # The picture stands on the root, as tall as the 110-high collider; "open" shows it opened.
    write("chest", {"bones": [bone("root"), bone("lid", "root", (0, 40)), bone("lid_front", "lid", (50, 0)),
                              scaled(bone("box", "root"), 1.25)],
                    "slots": [slot("chest", "box", "chest")],
                    "skins": {"default": {}, "open": {"chest": "chest_open"}},
                    "events": {"Appear_End": {}, "Open_Start": {}, "Open_End": {}, "Center_Unlock_End": {},
                               "Jump_End": {}},
                    "animations": {
                        "open": anim(0.7, ("Open_Start", 0.2), ("Center_Unlock_End", 0.3), ("Open_End", 0.7),
                                     root=[rot((0, 0), (0.05, 6), (0.1, -6), (0.15, 4), (0.2, 0), (0.7, 0))],
                                     lid=[rot((0, 0), (0.2, 0), (0.45, 120), (0.55, 100), (0.7, 110))]),
                        "appear": anim(0.5, ("Appear_End", 0.5),
                                       root=[scl((0, (0, 0)), (0.3, (1.15, 1.15)), (0.4, (0.95, 0.95)),
                                                 (0.5, (1, 1)))]),
                        "jump": anim(0.6, ("Jump_End", 0.5),
                                     root=[pos((0, (0, 0)), (0.25, (0, 60)), (0.5, (0, 0)), (0.6, (0, 0))),
                                           scl((0, (1, 1)), (0.1, (0.95, 1.05)), (0.5, (1.1, 0.9)),
                                               (0.6, (1, 1)))]),
                        "idle": anim(1.2, root=[scl((0, (1, 1)), (0.6, (1.04, 0.97)), (1.2, (1, 1)))]),
                    }})


# The roulette's reel: nine slot bones 260 apart on one strip that slides in
# from the right and slows down until the middle slot (the winner) rests in
# the window. A "Switch_Sound" fires each time a slot passes the window.
REEL_SLOTS = 9
REEL_STEP = 260
REEL_TRAVEL = 6
REEL_STOP = 3.2


def roulette():
    middle = REEL_SLOTS // 2
    bones = [bone("root"), bone("reel", "root")]
    bones += [bone("slot%d" % i, "reel", ((i - middle) * REEL_STEP, 0)) for i in range(REEL_SLOTS)]
    travel = REEL_TRAVEL * REEL_STEP
    # x(t) = travel * (1 - t / stop)^3: fast at first, then easing into the window
    points = [(REEL_STOP * i / 16, (travel * (1 - i / 16) ** 3, 0)) for i in range(17)]
    points.append((4.0, (0, 0)))
    events = [("Effects_Start", 0)]
    for k in range(1, REEL_TRAVEL + 1):
        u = 1 - ((REEL_TRAVEL - k) / REEL_TRAVEL) ** (1 / 3)
        events.append(("Switch_Sound", num(REEL_STOP * u)))
        events.append(("Item_Switch", num(REEL_STOP * u)))
    events += [("Fade_Start", 3.3), ("Spin_End", 3.8)]
    write("roulette_prize", {"bones": [bone("root"), bone("picture", "root")],
                             "slots": [slot("picture", "picture", "roulette_emoji")],
                             "skins": {"default": {}, "emoji": {"picture": "roulette_emoji"},
                                       "penguin": {"picture": "roulette_penguin"}},
                             "animations": {"idle": anim(0.8, picture=[wave(0.8, 0, 8)])}})
    write("roulette", {"bones": bones,
                       "slots": [slot("reel", "root", "roulette_reel")],
                       "events": {"Switch_Sound": {}, "Item_Switch": {}, "Effects_Start": {}, "Fade_Start": {},
                                  "Spin_End": {}},
                       "animations": {"spin": anim(4.0, *events, reel=[pos(*points)])}})


# The two stories, frame by frame: each part of a story is its own skeleton
# object playing "frame<N>" in the frames it appears in (a part may reuse one
# animation in two frames). Events named in the popups' templates start
# sounds and effects.
def story():
    bear_part = {"bones": [bone("root"), bone("body", "root"), bone("head", "body", (0, 140))],
                 "slots": [slot("body", "body", "story_bear")],
                 "events": {"Hit": {}, "Snow": {}},
                 "animations": {
                     "walk": anim(1.2, ("Snow", 0.6), root=[pos((0, (-300, 0)), (1.2, (0, 0)))],
                                  body=[rot((0, -4), (0.3, 4), (0.6, -4), (0.9, 4), (1.2, 0))]),
                     "swing": anim(1.0, ("Hit", 0.5), body=[rot((0, 0), (0.4, 25), (0.5, -30), (1.0, 0))]),
                     "wave": anim(1.0, body=[wave(1.0, 0, 6)]),
                 }}
    penguin_part = {"bones": [bone("root"), bone("body", "root")],
                    "slots": [slot("body", "body", "story_penguin")],
                    "events": {"Heart": {}, "Shine": {}},
                    "animations": {
                        "hop": anim(0.8, root=[pos((0, (0, 0)), (0.4, (0, 60)), (0.8, (0, 0)))]),
                        "fly": anim(1.4, ("Shine", 0.7), root=[pos((0, (0, 0)), (0.7, (400, 260)), (1.4, (900, 0)))],
                                    body=[rot((0, 0), (1.4, -360))]),
                        "love": anim(1.0, ("Heart", 0.3), body=[scl((0, (1, 1)), (0.5, (1.15, 1.15)), (1.0, (1, 1)))]),
                    }}
    write("story_bear", bear_part)
    write("story_penguin", penguin_part)


# One skin per course animal, named as its template; each template scales
# its skeleton so the picture fits its collider.
COURSE_ANIMALS = {"Seal": "seal", "SealMoron": "seal_moron", "WalrusCarl": "walrus_carl",
                  "WalrusCrazy": "walrus_crazy", "WalrusFrida": "walrus_frida", "Mushrooms": "mushrooms"}


def course_animal():
    skins = {"default": {}}
    for name, attachment in COURSE_ANIMALS.items():
        skins[name] = {"body": attachment}
    write("course_animal", {
        # the picture hangs from the body but stands on the ground, where the root is
        "bones": [bone("root"), bone("body", "root", (0, 30)), bone("head", "body", (0, 30)),
                  bone("picture", "body", (0, -30))],
        "slots": [slot("body", "picture", "seal")],
        "skins": skins,
        "animations": {
            "idle": anim(1.2, body=[scl((0, (1, 1)), (0.6, (1.03, 0.97)), (1.2, (1, 1)))], head=[wave(1.2, 0, 3)]),
            "blink": anim(0.4, head=[scl((0, (1, 1)), (0.2, (1, 0.9)), (0.4, (1, 1)))]),
            "hit": anim(0.5, body=[rot((0, 0), (0.1, -20), (0.3, 10), (0.5, 0)),
                                   scl((0, (1, 1)), (0.1, (1.2, 0.8)), (0.3, (0.95, 1.05)), (0.5, (1, 1)))]),
            # a walrus hit on the tail spins round; a seal rubs its head after a hit
            "tail_hit": anim(0.6, body=[rot((0, 0), (0.15, 25), (0.35, -15), (0.6, 0))]),
            "after_hit": anim(0.8, head=[rot((0, 0), (0.2, 12), (0.4, -12), (0.6, 12), (0.8, 0))]),
            # turned toward the result board that landed beside it
            "look_left": anim(0.6, head=[rot((0, 0), (0.3, 15), (0.6, 15))]),
            "look_right": anim(0.6, head=[rot((0, 0), (0.3, -15), (0.6, -15))]),
        }})


# One skin per moose template: each shows the part the penguin meets first.
MOOSES = {"MooseLegs": "moose_legs", "MooseAss": "moose_ass", "MooseBack": "moose_back"}


def moose():
    skins = {"default": {}}
    for name, attachment in MOOSES.items():
        skins[name] = {"body": attachment}
    write("moose", {
        "bones": [bone("root"), bone("body", "root", (0, 40)), bone("head", "body", (0, 40)),
                  bone("picture", "body", (0, -40))],
        "slots": [slot("body", "picture", "moose_back")],
        "skins": skins,
        "animations": {
            "idle": anim(1.6, body=[scl((0, (1, 1)), (0.8, (1.02, 0.98)), (1.6, (1, 1)))], head=[wave(1.6, 0, 4)]),
            "back_hit": anim(0.5, body=[scl((0, (1, 1)), (0.1, (1.15, 0.8)), (0.3, (0.95, 1.05)), (0.5, (1, 1)))]),
            "legs_hit": anim(0.5, body=[rot((0, 0), (0.1, 8), (0.3, -6), (0.5, 0))]),
            "ass_hit": anim(0.7, body=[scl((0, (1, 1)), (0.2, (1.1, 1.1)), (0.7, (1.05, 1.05)))]),
            "ass_hit_naked": anim(0.7, body=[scl((0, (1, 1)), (0.2, (1.15, 1.1)), (0.7, (1.05, 1.05)))],
                                  head=[rot((0, 0), (0.35, 20), (0.7, 0))]),
            "fiery_jump": anim(0.6, root=[pos((0, (0, 0)), (0.3, (0, 80)), (0.6, (0, 0)))]),
            "fiery_idle": anim(1.0, head=[wave(1.0, 0, 10, beats=2)]),
            "look_left": anim(0.6, head=[rot((0, 0), (0.3, 15), (0.6, 15))]),
            "look_right": anim(0.6, head=[rot((0, 0), (0.3, -15), (0.6, -15))]),
        }})


def fir_tree():
    # Each hit sways the tree; the "Fall" event is where the penguin drops
    # off the branches. A brush of the top only shakes the snow off.
    write("fir_tree", {
        "bones": [bone("root"), bone("trunk", "root"), bone("crown", "trunk", (0, 160))],
        "slots": [slot("tree", "trunk", "fir_tree")],
        "events": {"Fall": {}},
        "animations": {
            "hit_bottom": anim(0.5, ("Fall", 0.15), trunk=[rot((0, 0), (0.1, 6), (0.3, -3), (0.5, 0))]),
            "hit_middle": anim(0.6, ("Fall", 0.25), trunk=[rot((0, 0), (0.15, 10), (0.4, -5), (0.6, 0))]),
            "hit_top": anim(0.7, ("Fall", 0.35), trunk=[rot((0, 0), (0.2, 14), (0.45, -7), (0.7, 0))],
                            crown=[rot((0, 0), (0.2, 10), (0.7, 0))]),
            "touch_top": anim(0.4, crown=[rot((0, 0), (0.1, 8), (0.25, -5), (0.4, 0))]),
        }})


def flag_castellan():
    # The flag flutters at the top; the penguin hangs from the pole while it slides.
    write("flag_castellan", {
        "bones": [bone("root"), bone("pole", "root"), bone("flag", "pole", (10, 230))],
        "slots": [slot("pole", "pole", "flag_castellan")],
        "animations": {
            "idle": anim(1.0, flag=[wave(1.0, 0, 5)]),
            "hit": anim(0.4, pole=[rot((0, 0), (0.1, 4), (0.25, -3), (0.4, 0))]),
        }})


def killer_whale():
    # Lives under the ice: "idle" waits below the water line, "jump" leaps out
    # (the splash events at the way out and back in), "swim" circles in the hole.
    under = (0, -160)
    write("killer_whale", {
        "bones": [bone("root"), bone("body", "root"), bone("picture", "body")],
        "slots": [slot("body", "picture", "killer_whale_swim")],
        "skins": {"default": {}, "Jumping": {"body": "killer_whale_jump"}, "Swimming": {"body": "killer_whale_swim"},
                  "Eating": {"body": "killer_whale_eat"}},
        "events": {"appear": {}, "water": {}, "eating": {}},
        "animations": {
            "idle": anim(1.0, root=[hold(1.0, under, pos)]),
            "jump": anim(1.0, ("appear", 0.05), ("water", 0.9),
                         root=[pos((0, under), (0.45, (0, 90)), (1.0, under))],
                         body=[rot((0, 40), (0.45, 0), (1.0, -50))]),
            "eating": anim(0.8, ("eating", 0.2), root=[pos((0, (0, 0)), (0.8, under))],
                           body=[scl((0, (1, 1)), (0.2, (1.1, 0.9)), (0.4, (0.95, 1.05)), (0.8, (1, 1)))]),
            "boom": anim(0.5, body=[rot((0, 0), (0.1, -15), (0.3, 8), (0.5, 0))]),
            "swim": anim(2.0, ("water", 1.0), root=[pos((0, (-30, -10)), (1.0, (30, 0)), (2.0, (-30, -10)))],
                         body=[wave(2.0, 0, 4)]),
            "swim_turn": anim(1.0, body=[scl((0, (1, 1)), (0.5, (-1, 1)), (1.0, (1, 1)))]),
            "disappear": anim(0.8, root=[pos((0, (0, 0)), (0.8, under))]),
        }})


def piranha():
    # A small fish seen from the side, facing -x; the hole flips and turns it.
    write("piranha", {
        "bones": [bone("root"), scaled(bone("body", "root"), 0.45), bone("tail", "body", (60, 0))],
        "slots": [slot("body", "body", "piranhas")],
        "animations": {
            "swim": anim(0.8, body=[wave(0.8, 0, 6)]),
            "swim_slow": anim(1.2, body=[wave(1.2, 0, 4)]),
            "rush": anim(0.3, body=[wave(0.3, 0, 10)]),
            "bite": anim(0.25, body=[scl((0, (0.45, 0.45)), (0.12, (0.5, 0.4)), (0.25, (0.45, 0.45)))]),
        }})


def ice_archer():
    # The standing archer idles; the result one holds the pinned penguin, and
    # the board's landing tips it to the side away from the board's middle.
    write("ice_archer", {
        "bones": [bone("root"), scaled(bone("body", "root"), 1.4)],
        "slots": [slot("body", "body", "ice_archer")],
        "animations": {
            "idle": anim(1.6, body=[scl((0, (1.4, 1.4)), (0.8, (1.42, 1.37)), (1.6, (1.4, 1.4)))]),
            "result": anim(1.0, body=[wave(1.0, 0, 2)]),
            "board_left": anim(0.5, body=[rot((0, 0), (0.3, 70), (0.5, 90))]),
            "board_right": anim(0.5, body=[rot((0, 0), (0.3, -70), (0.5, -90))]),
        }})


def snowman():
    # The ice hill's snowman with its hat, as the tutorial shows it: it
    # rocks, and the penguin's hit knocks it about.
    write("snowman", {
        "bones": [bone("root"), bone("body", "root")],
        "slots": [slot("body", "body", "snowman_hat")],
        "animations": {
            "idle": anim(1.2, body=[wave(1.2, 0, 3)]),
            "hit": anim(0.8, body=[rot((0, 0), (0.1, -14), (0.4, 7), (0.8, 0)),
                                   scl((0, (1, 1)), (0.1, (1.15, 0.85)), (0.4, (0.95, 1.05)), (0.8, (1, 1)))]),
        }})


def shark():
    # It leaps out of the snow under the penguin, bites, and dives back.
    write("shark", {"bones": [bone("root"), bone("body", "root", (0, 50)), bone("jaw", "body", (40, -10))],
                    "slots": [slot("body", "body", "shark")],
                    "events": {"Jump": {}, "Bite": {}, "GoOut": {}},
                    "animations": {"Attack": anim(1.6, ("Jump", 0.05), ("Bite", 0.5), ("GoOut", 1.1),
                                                  root=[pos((0, (0, -220)), (0.5, (0, 90)), (0.8, (0, 60)),
                                                            (1.1, (0, -40)), (1.6, (0, -220)))],
                                                  body=[rot((0, 30), (0.5, 0), (1.1, -40), (1.6, -60))],
                                                  jaw=[rot((0, 0), (0.4, 30), (0.5, 0), (1.6, 0))])}})


def leaderboard_loading():
    # the leaderboard's waiting ring, one turn a second
    write("leaderboard_loading", {"bones": [bone("root"), bone("ring", "root")],
                                  "slots": [slot("ring", "ring", "loading")],
                                  "animations": {"spin": anim(1.0, ring=[rot((0, 0), (0.5, -180), (1.0, -360))])}})


if __name__ == "__main__":
    bear()
    penguin()
    egg()
    coin()
    gem()
    chest()
    roulette()
    story()
    course_animal()
    moose()
    fir_tree()
    flag_castellan()
    killer_whale()
    piranha()
    ice_archer()
    snowman()
    shark()
    leaderboard_loading()
