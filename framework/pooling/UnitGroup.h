#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "framework/pooling/PoolUnit.h"
#include "platform/core/Object.h"

namespace Modules::General::Pool {

// The units made from one template (or one plain type), idle and at work.
class UnitGroup {
public:
    static constexpr const char* ResetTemplateError = "You can't reset the template!";

    // How a plain group makes a new object, with its restore step.
    struct PlainFactory {
        std::function<std::shared_ptr<void>()> make;
        std::function<IPoolRestorable*(void*)> restorable;
    };

    UnitGroup() = default;
    explicit UnitGroup(PlainFactory factory) : factory_(std::move(factory)) {}
    UnitGroup(const UnitGroup&) = delete;
    UnitGroup& operator=(const UnitGroup&) = delete;

    // The template is set once; a later set logs ResetTemplateError and
    // changes nothing.
    void SetTemplate(const engine::Object* template_);
    const engine::Object* Template() const { return template_.get(); }
    bool HasTemplate() const { return templateSet_; }

    // The first idle unit, else a new one; null when there is nothing to
    // make it from (no live template, or a template that cannot be copied).
    // The unit is left in the state it had: the pool marks it. Units whose
    // copy something else destroyed are dropped first, each handed to
    // `dropped` before it goes.
    PoolUnit* TakeUnit(const std::function<void(const PoolUnit&)>& dropped = {});

    const std::vector<std::unique_ptr<PoolUnit>>& Units() const { return units_; }
    int CountIn(PoolUnit::State state) const;

private:
    PoolUnit* MakeUnit();

    engine::Ref<engine::Object> template_;
    bool templateSet_ = false;
    PlainFactory factory_;
    std::vector<std::unique_ptr<PoolUnit>> units_;
};

}  // namespace Modules::General::Pool
