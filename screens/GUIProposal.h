#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"

// A stand-alone offer view around one main button; each kind says what the
// button does and how the view dresses itself.
class GUIProposal : public engine::Component {
public:
    engine::Ref<engine::UIItem> proposalMainButton;

    template <class V>
    void Fields(V& v) {
        v("proposalMainButton", proposalMainButton);
    }

    void OnEnable() override;
    void OnDisable() override;
    // The view dresses itself on its first frame.
    void Start() override { Init(); }
    virtual void Init() {}
    virtual void ProposalMainButton_OnClick() {}
};
