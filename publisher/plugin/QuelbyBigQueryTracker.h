/*
 * Pairs a fluent event builder with the tracker that creates, stamps and sends it. Setters gather
 * text members in one JSON object, and Add hands that object back to the tracker. The tracker also
 * keeps the session id, the switches and the set of active groups. A builder points at its tracker
 * without owning it, so the tracker must live until the last Add.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "publisher/utils/QYJsonNode.h"

// Declared early because the builder stores a tracker pointer. Add calls into the tracker, so its
// body has to sit where the tracker is fully defined.
class QuelbyBigQueryTracker;

// Collects the fields of one tracker event; every setter returns the builder.
class IQuelbyBigQueryEventBuilder {
public:
    // CreateBuilder hands out builders as owning pointers to this interface, so deleting through
    // it needs a virtual destructor.
    virtual ~IQuelbyBigQueryEventBuilder() = default;
    virtual bool Add(int eventID) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetNetwork(int value) = 0;
    // A value set here lasts only until Add, which writes the current UTC time in milliseconds
    // over it. The offset and session id are overwritten in the same way.
    virtual IQuelbyBigQueryEventBuilder& SetTime(std::int64_t value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetTimeZoneOffset(int offsetMs) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetSessionId(int value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetOnDemand(bool forced) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetGroupId(const std::string& value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetEventId(const std::string& value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetElapsedTime(std::int64_t value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetP1(const std::string& value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetP2(const std::string& value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetP3(std::int64_t value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetP4(std::int64_t value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetP5(const std::string& value) = 0;
    virtual IQuelbyBigQueryEventBuilder& SetCustomData(const std::string& value) = 0;
};

// Values are written as JSON texts; a setter called twice replaces the member.
class QuelbyBigQueryEventBuilder : public IQuelbyBigQueryEventBuilder {
public:
    explicit QuelbyBigQueryEventBuilder(QuelbyBigQueryTracker* tracker) : Tracker(tracker) {}

    // Stamps the event and sends it; true even when the tracker is disabled.
    bool Add(int eventID) override;
    // Numbers go in as texts: SetNetwork(1) stores "wifi" with the text "1", not the number 1.
    IQuelbyBigQueryEventBuilder& SetNetwork(int value) override { return Put("wifi", std::to_string(value)); }
    IQuelbyBigQueryEventBuilder& SetTime(std::int64_t value) override { return Put("rts", std::to_string(value)); }
    IQuelbyBigQueryEventBuilder& SetTimeZoneOffset(int offsetMs) override {
        return Put("rtzo", std::to_string(offsetMs));
    }
    IQuelbyBigQueryEventBuilder& SetSessionId(int value) override { return Put("usid", std::to_string(value)); }
    IQuelbyBigQueryEventBuilder& SetOnDemand(bool forced) override { return Put("oDE", forced ? "false" : "true"); }
    IQuelbyBigQueryEventBuilder& SetGroupId(const std::string& value) override { return Put("gid", value); }
    IQuelbyBigQueryEventBuilder& SetEventId(const std::string& value) override { return Put("eid", value); }
    IQuelbyBigQueryEventBuilder& SetElapsedTime(std::int64_t value) override {
        return Put("res", std::to_string(value));
    }
    IQuelbyBigQueryEventBuilder& SetP1(const std::string& value) override { return Put("p1", value); }
    IQuelbyBigQueryEventBuilder& SetP2(const std::string& value) override { return Put("p2", value); }
    IQuelbyBigQueryEventBuilder& SetP3(std::int64_t value) override { return Put("p3", std::to_string(value)); }
    IQuelbyBigQueryEventBuilder& SetP4(std::int64_t value) override { return Put("p4", std::to_string(value)); }
    IQuelbyBigQueryEventBuilder& SetP5(const std::string& value) override { return Put("p5", value); }
    IQuelbyBigQueryEventBuilder& SetCustomData(const std::string& value) override { return Put("data", value); }

    // Not owned, and used by Add without a null check.
    QuelbyBigQueryTracker* Tracker;
    // Add does not clear this, so a second Add on the same builder sends the same fields again
    // with a fresh time.
    QYJsonNode Data = QYJsonNode::NewObject();

private:
    // The one place the setters write through. It returns the interface type, so chained calls see
    // only the interface's methods.
    IQuelbyBigQueryEventBuilder& Put(const char* key, const std::string& value) {
        Data.Set(key, QYJsonNode::Text(value));
        return *this;
    }
};

// A grouped event tracker that sends its events as numbered custom events.
class QuelbyBigQueryTracker {
public:
    virtual ~QuelbyBigQueryTracker() = default;

    // The tracker's own methods read its state through these virtual getters, so a subclass that
    // overrides one changes stamping, sending or group checks too.
    virtual int SessionId() const { return sessionId_; }
    virtual void SetSessionId(int id) { sessionId_ = id; }
    virtual bool IsDisabled() const { return isDisabled_; }
    // Read when an event is sent, not when its builder is made; a builder created earlier is
    // affected as well.
    virtual void SetIsDisabled(bool v) { isDisabled_ = v; }
    virtual bool EnableAllGroups() const { return enableAllGroups_; }
    virtual void SetEnableAllGroups(bool v) { enableAllGroups_ = v; }
    virtual bool ReportOnDemand() const { return reportOnDemand_; }
    virtual void SetReportOnDemand(bool v) { reportOnDemand_ = v; }
    // Replaces the whole set, whereas AddActiveGroup extends it. Repeated names collapse into one
    // entry.
    virtual void SetActiveGroups(const std::vector<std::string>& groups);
    virtual void AddActiveGroup(const std::string& group) { ActiveGroupIds.insert(group); }
    virtual void ClearActiveGroups() { ActiveGroupIds.clear(); }
    // Both ids are required (std::invalid_argument otherwise).
    virtual std::unique_ptr<IQuelbyBigQueryEventBuilder> CreateBuilder(const std::string& groupId,
                                                                       const std::string& eventId,
                                                                       bool forceActive = false);
    // Works through the interface, so it can stamp any builder implementation.
    virtual void ConfigureBuilder(IQuelbyBigQueryEventBuilder& builder);
    // Throws std::invalid_argument for blank data, but only while the tracker is enabled. It does
    // not consult the active groups.
    virtual void AddEvent(int eventID, const std::string& data);
    // With all groups enabled every id counts as active; otherwise the id must match an entry
    // exactly, case included.
    virtual bool IsGroupActive(const std::string& groupId) const;

    // Group and event id of the latest CreateBuilder call, joined by a dash: "shop" and "open"
    // give "shop-open".
    std::string EventID;
    std::set<std::string> ActiveGroupIds;

private:
    // Until SetSessionId is called, events carry the session id "-1".
    int sessionId_ = -1;
    bool isDisabled_ = false;
    bool enableAllGroups_ = false;
    bool reportOnDemand_ = false;
};
