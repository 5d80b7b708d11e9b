/*
 * Declares the dance scene, which FatalityNinja also uses as its base.
 */
#pragma once
#include <vector>

#include "flight/FatalityBase.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"

class TwerkPenguin;

// A group of dancing penguins jumps in around the penguin and dances on.
class FatalityTwerk : public FatalityBase {
public:
    std::vector<engine::TemplateRef> penguins;
    // End signals received so far; it is not set back to zero here, so one object serves one
    // scene.
    int count = 0;

    template <class V>
    void Fields(V& v) {
        FatalityBase::Fields(v);
        v("penguins", penguins);
    }

    void OnEnable() override;
    void OnDisable() override;
    void StartFatality(engine::Vector3 position) override;
    void ReleaseFatality() override;

private:
    void TwerkPenguin_OnAnimationEnd();

    // Kept so that ReleaseFatality can release the effects of dancers that still exist.
    std::vector<engine::Ref<TwerkPenguin>> dancers;
};
