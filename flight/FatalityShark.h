#pragma once
#include "flight/FatalityBase.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"

class Shark;

// A shark leaps out of the snow where the penguin lies and bites.
class FatalityShark : public FatalityBase {
public:
    engine::TemplateRef sharkTemplate;
    engine::Ref<Shark> shark;

    template <class V>
    void Fields(V& v) {
        FatalityBase::Fields(v);
        v("sharkTemplate", sharkTemplate);
    }

    void StartFatality(engine::Vector3 position) override;
    void ReleaseFatality() override;

private:
    void Shark_OnAnimationEnd();
};
