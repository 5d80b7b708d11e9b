#pragma once
#include <string>

#include "flight/FatalityType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

class GUIPopup;

// Base of the finishing scenes played around the penguin after a run.
class FatalityBase : public engine::Component {
public:
    static constexpr const char* FatalityTypeField = "fatalityType";

    static engine::Event<FatalityType>& OnFatalityStarted();
    static engine::Event<FatalityType>& OnFatalityEnded();

    FatalityType fatalityType = FatalityType::None;
    std::string falalitySound;

    template <class V>
    void Fields(V& v) {
        v("fatalityType", fatalityType);
        v("falalitySound", falalitySound);
    }

    void OnEnable() override;
    void OnDisable() override;
    virtual void StartFatality(engine::Vector3 position);
    virtual void StopFatality();
    // Before the manager destroys the scene: its sound stops and the pooled
    // effects under it go back to their pools. Overrides release their own
    // effects first, then call this.
    virtual void ReleaseFatality();

    FatalityType GetFatalityType() const { return fatalityType; }

private:
    void GUIPopup_OnHide(GUIPopup* popup);
};
