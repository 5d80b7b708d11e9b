/*
 * Builds the registration of an engine component as a service through chained setters, and
 * supplies the factory that later makes the service. The constructor installs that factory; the
 * setters change either fields inherited from the descriptor base or a settings block that the
 * factory also holds. When the factory runs, it tries the scene reference first and the resource
 * path second, so the path matters only while there is no reference.
 */
#pragma once
#include <memory>
#include <string>

#include "host/Ioc/ServiceFluentDescriptor.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace Modules::Trellis::Ioc {

template <class T>
class IEngineFluentDescriptor : public IFluentGeneral<IEngineFluentDescriptor<T>>,
                                public IFluentImplementationInstance<IEngineFluentDescriptor<T>, T*> {
public:
    virtual IEngineFluentDescriptor& SetPathToResource(std::string pathToResource) = 0;
    virtual IEngineFluentDescriptor& SetReferenceToResource(T* referenceToResource) = 0;
    virtual IEngineFluentDescriptor& SetKeepReferenceToResource(bool keepReference) = 0;
    virtual IEngineFluentDescriptor& SetInstantiateOnDemand(bool instantiateOnBuild) = 0;
    virtual IEngineFluentDescriptor& SetUseInstance() = 0;
};

// Registers a scene component. By default the service is made by its own
// factory: a copy of the referenced component's object, or else of the
// template at the resource path (a template holds no live T, so without
// instantiation only a reference can be handed out). SetUseInstance()
// registers the instance set on the builder instead.
template <class T>
class EngineFluentDescriptor final : public FluentDescriptorBase, public IEngineFluentDescriptor<T> {
    static_assert(std::is_base_of_v<engine::Component, T>, "engine services are scene components");

public:
    explicit EngineFluentDescriptor(IServiceContainer& container)
        : FluentDescriptorBase(container), state_(std::make_shared<State>()) {
        // The factory shares the builder's settings, so it reads them as
        // they are when it runs.
        implementationFactory = ServiceFactory(engine::Func<ServiceObject(IServiceProvider&)>(
            [state = state_](IServiceProvider&) { return CreateInstance(*state); }));
    }

    void Build() override {
        // A type set earlier is kept; T is only the fallback.
        if (!implementationType) implementationType = TypeOf<T>();
    }
    void Apply() override { FluentDescriptorBase::Apply(); }

    // Like the other setters, this returns the concrete class rather than the interface, so a
    // chain can still reach BindTo<TAbstraction>().
    EngineFluentDescriptor& SetPathToResource(std::string pathToResource) override {
        state_->path = std::move(pathToResource);
        return *this;
    }
    EngineFluentDescriptor& SetReferenceToResource(T* referenceToResource) override {
        state_->reference = referenceToResource;
        return *this;
    }
    EngineFluentDescriptor& SetKeepReferenceToResource(bool keepReference) override {
        state_->shouldKeepReference = keepReference;
        return *this;
    }
    EngineFluentDescriptor& SetInstantiateOnDemand(bool instantiateOnBuild) override {
        state_->shouldInstantiate = instantiateOnBuild;
        return *this;
    }
    EngineFluentDescriptor& SetUseInstance() override {
        // Only the factory is cleared, so this and SetImplementationInstance() can be called in
        // either order. Setting an instance without this call leaves the factory in place.
        implementationFactory = nullptr;
        return *this;
    }
    EngineFluentDescriptor& SetLifetime(ServiceLifetime l) override {
        lifetime = l;
        return *this;
    }
    EngineFluentDescriptor& BindTo(Type abstractionType,
                                   ServiceBindingOptions options = ServiceBindingOptions::None) override {
        // Bindings add up: two calls leave two entries, and a repeated type is not filtered out
        // here.
        abstractions.push_back({abstractionType, options});
        return *this;
    }
    template <class TAbstraction>
    EngineFluentDescriptor& BindTo(ServiceBindingOptions options = ServiceBindingOptions::None) {
        // Checks at compile time what the Type overload accepts unchecked.
        static_assert(RegistersBase<T, TAbstraction>,
                      "the implementation does not register the abstraction among its bases");
        return BindTo(TypeOf<TAbstraction>(), options);
    }
    EngineFluentDescriptor& SetImplementationInstance(T* instance) override {
        implementationInstance = ServiceObject::Of(EngineObjectPtr(instance));
        return *this;
    }

private:
    struct State {
        std::string path;
        engine::Ref<T> reference;
        engine::Ref<engine::Template> loaded;  // the resource at `path`, when kept
        bool shouldKeepReference = false;
        bool shouldInstantiate = true;
    };

    static ServiceObject CreateInstance(State& s) {
        if (T* reference = s.reference.get()) {
            // With instantiation off, repeated runs hand out this same component; with it on, each
            // run makes another copy.
            if (!s.shouldInstantiate) return ServiceObject::Of(EngineObjectPtr(reference));
            engine::GameObject* copy = engine::Instantiate(reference->gameObject());
            return ServiceObject::Of(EngineObjectPtr(copy ? copy->GetComponent<T>() : nullptr));
        }
        engine::Template* resource = s.loaded.get();
        if (!resource) {
            resource = engine::Resources::Load<engine::Template>(s.path);
            // With keeping on, the first run stores the template and the second finds it in
            // `loaded` and skips the load; with it off, each run loads by path. A load that gave
            // null stores null, so the next run tries again.
            if (s.shouldKeepReference) s.loaded = resource;
        }
        // Comes after the load, so a run with instantiation off can still fill `loaded` although
        // its own result is null.
        if (!s.shouldInstantiate) return nullptr;
        // A missing template is the engine's error, logged by Instantiate.
        return ServiceObject::Of(
            EngineObjectPtr(resource ? InstantiateTemplate(resource) : engine::Instantiate<T>(s.path)));
    }
    static T* InstantiateTemplate(engine::Template* resource) {
        engine::GameObject* go = engine::Instantiate(resource);
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        // T can only be looked up once the object exists, so a template without T leaves a new
        // object that has to be discarded before null is returned.
        engine::detail::DiscardInstance(go, resource->name(), engine::SimpleTypeName<T>());
        return nullptr;
    }

    // Held by shared pointer because the factory can outlive the builder; copies of the builder
    // share these settings too.
    std::shared_ptr<State> state_;
};

namespace EngineFluentDescriptorExtensions {

template <class T>
EngineFluentDescriptor<T> CreateEngineService(IServiceContainer& container) {
    return EngineFluentDescriptor<T>(container);
}

}  // namespace EngineFluentDescriptorExtensions

}  // namespace Modules::Trellis::Ioc
