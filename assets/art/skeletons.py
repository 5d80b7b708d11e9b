#!/usr/bin/env python3
"""Writes skeletons/bear.json and skeletons/penguin.json over the parts in
the "characters" sheet (art/svg/bear, art/svg/penguin, art/svg/bats).
Animation names are the animation types' names; event names are the ones
the animation caches listen for. Plain Python: run it to write them again."""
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


def anim(duration, *events):
    a = {"duration": duration}
    if events:
        a["events"] = [{"name": n, "time": t} for n, t in events]
    return a


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def bear():
    bones = [bone("root"), bone("hips", "root", (0, 54)), bone("leg_back", "hips", (-24, 0)),
             bone("leg_front", "hips", (24, 0)), bone("body", "hips", (0, 56)),
             bone("head", "body", (0, 56)), bone("arm_back", "body", (-42, 36)),
             bone("arm_front", "body", (40, 36)), bone("bat", "arm_front", (0, -62), -35)]
    # the bat is held up in front, towards the penguin
    slots = [("leg_back", "bear_leg_back"), ("arm_back", "bear_arm_back"), ("leg_front", "bear_leg_front"),
             ("body", "bear_body"), ("head", "bear_head"), ("bat", "bat_Bit"), ("arm_front", "bear_arm_front")]
    skins = {"default": {}}
    for b in BATS:
        skins[b] = {"bat": "bat_" + b}
    events = {n: {} for n in ["beat", "whack", "joy", "strike", "bat appear", "bat hide", "bat snow appear",
                              "bat snow hide", "bat strike appear", "bat strike hide", "poop sit"]}
    strike = lambda: anim(0.5, ("bat strike appear", 0.0), ("beat", 0.2), ("bat strike hide", 0.45))
    animations = {
        "Idle": anim(1.6), "IdleAss": anim(2.4), "IdleBat": anim(2.4, ("bat appear", 0.2), ("bat hide", 2.2)),
        "IdleIronmane": anim(2.4), "IdleIcecream": anim(2.4), "IdleRobot": anim(2.4),
        "StrikeStart": anim(0.4, ("strike", 0.3)), "StrikeLower": strike(), "StrikeMedium": strike(),
        "StrikeUpper": strike(), "StrikeMiss": strike(), "StrikeIdle": anim(1.0), "StrikeFailed": anim(1.2),
        "StrikeEnd": anim(0.6), "BitShot": anim(0.6, ("whack", 0.25)), "BitBackIdle": anim(1.0),
        "BitAim": anim(0.8), "BitFirstShot": anim(0.6, ("whack", 0.25)), "CrapReaction": anim(1.5),
        "Joy": anim(1.2, ("joy", 0.3)), "UpgradeJoy": anim(1.2, ("joy", 0.3)),
        "DanceHype": anim(3.0), "DanceBestMates": anim(3.0), "DanceMoxtrel": anim(3.0),
        "DanceOrangeJuice": anim(3.0), "DanceFresh": anim(3.0), "DanceVelvorn": anim(3.0),
        "IdlePoop": anim(3.0, ("bat snow appear", 0.1), ("poop sit", 0.8), ("bat snow hide", 2.8)),
    }
    write("bear", {"bones": bones, "slots": [{"name": s, "bone": s, "attachment": a} for s, a in slots],
                   "skins": skins, "parts": [{"name": "bat", "slots": ["bat"]}],
                   "events": events, "animations": animations})


def penguin():
    bones = [bone("root"), bone("body", "root", (0, 32)), bone("foot_back", "body", (-8, -30)),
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
    names = ["SkeletonReached", "Fart", "Crap", "FatalitySharkJump", "EggReady", "FlyingStarStarted",
             "RainbowStart", "RainbowEnd", "DescentFromFlagEnd", "Hearts", "Tears"]
    events = {n: {} for n in names}
    loop = 1.0
    animations = {n: anim(loop) for n in [
        "Fly", "FlyAss", "FlyCentrifuge", "FlyVoltcape", "FlySexy", "FlyAssSway", "Idle", "IdleClap",
        "IdleFish", "IdleJump", "IdleSlip", "IdleTwerk", "IdleBigFish", "Jump", "Diving", "Slide", "SlideSit",
        "Wipe", "Turning", "SlideAss", "Dead", "DeadSit", "WipeIdle", "Hit", "HitBack", "Stick", "StickIdle",
        "StickFront", "StickFrontIdle", "StickAngle", "StickAngleIdle", "StickButtAngle",
        "StickButtAngleIdle", "StickFrontAngle", "StickFrontAngleIdle", "Icicle", "SnowballAppear",
        "SnowballIdle", "SnowballDefault", "Swimming", "SwimmingFish", "AbilityFirst", "AbilitySecond",
        "AbilityAss", "StickStone", "StickStoneIdle", "ResultIdle", "ResultSit", "ResultBelly", "ResultAss",
        "BitFirstWhackIdle", "BitSecondWhackIdle", "BitThirdWhackIdle", "BounceSit", "BounceBelly",
        "BounceWipe", "BounceAss", "Return", "UpgradeJoy", "CollisionFlagEnter", "CollisionFlagIdle",
        "CollisionFlagJump", "ResultArcher", "DanceHype", "DanceBestMates", "DanceMoxtrel",
        "DanceOrangeJuice", "DanceFresh", "DanceVelvorn", "IdlePoop", "IdleTube"]}
    animations.update({
        "FlyStar": anim(1.0, ("FlyingStarStarted", 0.0)), "IdleCrap": anim(2.0, ("Crap", 1.0)),
        "IdleRainbow": anim(2.5, ("RainbowStart", 0.3), ("RainbowEnd", 2.2)),
        "StickStoneEgg": anim(1.5, ("EggReady", 1.2)), "Skeleton": anim(1.0, ("SkeletonReached", 0.9)),
        "FatalityShark": anim(2.0, ("FatalitySharkJump", 0.6)), "Fart": anim(1.0, ("Fart", 0.2)),
        "BitKillImmediately": anim(0.8), "BitFirstWhack": anim(0.5), "BitSecondWhack": anim(0.5),
        "BitThirdWhack": anim(0.8), "CollisionFlagResult": anim(1.5, ("DescentFromFlagEnd", 1.4)),
        "IdleCry": anim(2.0, ("Tears", 0.4)), "IdleHappy": anim(2.0, ("Hearts", 0.4)),
    })
    write("penguin", {"bones": bones, "slots": slot_list, "skins": skins,
                      "parts": [{"name": "parts", "slots": [s for s, _ in slots]}, {"name": "pose", "slots": ["pose"]}],
                      "events": events, "animations": animations})


if __name__ == "__main__":
    bear()
    penguin()
