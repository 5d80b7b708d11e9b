/*
 * Keeps the lower and upper limits for the velocity that results from hitting the ground, one pair
 * for each of two modes, in a single shared settings object. The static getters go through
 * Instance(), so callers need no object of their own.
 */
#pragma once
#include "framework/ScriptableSingleton.h"
#include "platform/math/Vector2.h"

// The ground's bounce clamps.
class LevelSettings : public ScriptableSingleton<LevelSettings> {
public:
    engine::Vector2 groundMinResultVelocityCommonMode;
    engine::Vector2 groundMinResultVelocityQuorrintMode;
    engine::Vector2 groundMaxResultVelocityCommonMode;
    engine::Vector2 groundMaxResultVelocityQuorrintMode;

    // Visits both pairs, including the one the getters do not return, each under its own key.
    template <class V>
    void Fields(V& v) {
        v("groundMinResultVelocityCommonMode", groundMinResultVelocityCommonMode);
        v("groundMinResultVelocityQuorrintMode", groundMinResultVelocityQuorrintMode);
        v("groundMaxResultVelocityCommonMode", groundMaxResultVelocityCommonMode);
        v("groundMaxResultVelocityQuorrintMode", groundMaxResultVelocityQuorrintMode);
    }

    // The game runs the second mode's pair; the common pair is not read.
    static engine::Vector2 GroundMinResultVelocity() { return Instance().groundMinResultVelocityQuorrintMode; }
    static engine::Vector2 GroundMaxResultVelocity() { return Instance().groundMaxResultVelocityQuorrintMode; }
};
