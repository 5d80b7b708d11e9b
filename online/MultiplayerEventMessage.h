/*
 * Declares the multiplayer records, each with one Fields list that serves both directions: the
 * JSON writer visits it for ToString and the reader visits it in fromString. A derived message's
 * Fields runs the base list first and then adds its own entries, so code, message and time come
 * with each of them. fromString parses the text, fills a fresh record and returns it only if both
 * steps succeeded.
 */
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/serialization/JsonReader.h"

// Records of the multiplayer messages. Each writes itself as JSON with the
// engine's JSON utility; `fromString<T>` reads one back (none when the text
// does not read as T). Their ToString texts are for logs.

struct MultiplayerEventMatch {
    std::string id;
    int mode = 0;
    // Player id to that player's data, kept as unread JSON; only the keys reach ToString.
    std::map<std::string, nlohmann::json> players;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("mode", mode);
        v("players", players);
    }
    std::string ToString() const;
};

// Fields is a template and so cannot be virtual. A derived class hides it with its own and must
// call this one, or the common fields are neither read nor written.
class MultiplayerEventMessage {
public:
    virtual ~MultiplayerEventMessage() = default;

    int code = 0;
    std::string message;
    double time = 0;

    template <class V>
    void Fields(V& v) {
        v("code", code);
        v("message", message);
        v("time", time);
    }
    // The record as JSON.
    virtual std::string ToString() const;

    template <class T>
    static std::optional<T> fromString(const std::string& text);
};

class MultiplayerEventMessageConnectInfo : public MultiplayerEventMessage {
public:
    // Kept as raw JSON of any shape, while MultiplayerEventMessageStartingMatch reads its match
    // into a MultiplayerEventMatch.
    nlohmann::json match;
    template <class V>
    void Fields(V& v) {
        MultiplayerEventMessage::Fields(v);
        v("match", match);
    }
    std::string ToString() const override;
};

class MultiplayerEventMessageData : public MultiplayerEventMessage {
public:
    std::string key;
    nlohmann::json act;
    template <class V>
    void Fields(V& v) {
        MultiplayerEventMessage::Fields(v);
        v("key", key);
        v("act", act);
    }
    std::string ToString() const override;
};

class MultiplayerEventMessageFinish : public MultiplayerEventMessage {
public:
    int winner = 0;
    template <class V>
    void Fields(V& v) {
        MultiplayerEventMessage::Fields(v);
        v("winner", winner);
    }
    std::string ToString() const override;
};

class MultiplayerEventMessagePlayerID : public MultiplayerEventMessage {
public:
    std::string player;
    template <class V>
    void Fields(V& v) {
        MultiplayerEventMessage::Fields(v);
        v("player", player);
    }
    std::string ToString() const override;
};

class MultiplayerEventMessageStartingMatch : public MultiplayerEventMessage {
public:
    MultiplayerEventMatch match;
    template <class V>
    void Fields(V& v) {
        MultiplayerEventMessage::Fields(v);
        v("match", match);
    }
    std::string ToString() const override;
};

// Stands outside the message hierarchy: it has no code, message or time.
struct MultiplayerEventMessagePlayerOnline {
    std::string UserID;
    bool IsOnline = false;
    template <class V>
    void Fields(V& v) {
        v("UserID", UserID);
        v("IsOnline", IsOnline);
    }
    std::string ToString() const;
};

struct MultiplayerEventMessageTime {
    double time = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
    }
    std::string ToString() const;
};

// T needs a default constructor and a Fields list but not this base class, so
// MultiplayerEventMessageTime can be read this way too.
template <class T>
std::optional<T> MultiplayerEventMessage::fromString(const std::string& text) {
    // Outside text: the engine's reader bounds the nesting, so a hostile
    // record can neither exhaust the stack here nor later in ToString.
    nlohmann::json json;
    // Filled by the parser and dropped; the caller learns only that there is no record.
    std::string error;
    if (!engine::ParseJson(text, json, error)) return std::nullopt;
    T record;
    engine::ReadContext context("message");
    engine::ReadFields(json, record, context);
    // Reading problems are gathered in the context, so a record may be partly filled here and must
    // not be returned before this check.
    if (!context.ok()) return std::nullopt;
    return record;
}
