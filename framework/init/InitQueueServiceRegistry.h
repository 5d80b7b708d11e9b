#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"

namespace Modules::General::InitializationQueue {

// A service object the queue made, with its start-up contract when it has
// one (the pointer lives as long as the object).
struct MadeService {
    Trellis::ServiceObject object;
    ServicesInitialization::IInitializableService* initializable = nullptr;
};

// What the queue knows of a service class: its name in configuration data,
// its attribute, and how to make it. Each maker gives an empty object when
// the class cannot be made that way.
struct InitQueueServiceClass {
    std::string name;  // namespace-qualified: "Modules.General.DataStateService"
    Trellis::Type type = nullptr;
    InitQueueServiceAttribute attribute{0};
    // The class's component on a copy of a template.
    MadeService (*fromTemplateCopy)(engine::GameObject& copy) = nullptr;
    // The settings asset resources/<name>.json itself.
    MadeService (*fromAsset)(std::string_view name) = nullptr;
    // A new object made with the parameterless constructor.
    MadeService (*create)() = nullptr;
};

namespace detail {

template <class T>
MadeService MadeFrom(std::shared_ptr<T> object) {
    MadeService made;
    if (!object) return made;
    if constexpr (std::is_base_of_v<ServicesInitialization::IInitializableService, T>) {
        made.initializable = object.get();
    }
    made.object = Trellis::ServiceObject::Of(std::move(object));
    return made;
}

template <class T>
InitQueueServiceClass DescribeServiceClass() {
    static_assert(HasInitQueueService<T>, "a queue service class declares DescribeInitQueueService");
    InitQueueServiceClass c;
    c.type = Trellis::TypeOf<T>();
    c.name = c.type->FullName();
    c.attribute = DescribeInitQueueService(Trellis::TypeTag<T>{});
    if (Trellis::Type bindTo = c.attribute.BindTo(); bindTo && !bindTo->IsAssignableFrom(c.type)) {
        throw std::logic_error(c.name + " is bound to " + bindTo->FullName() + " but does not register it as a base");
    }
    constexpr bool isComponent = std::is_base_of_v<engine::Component, T>;
    c.fromTemplateCopy = []([[maybe_unused]] engine::GameObject& copy) -> MadeService {
        if constexpr (isComponent) return MadeFrom(Trellis::EngineObjectPtr(copy.GetComponent<T>()));
        return {};
    };
    c.fromAsset = []([[maybe_unused]] std::string_view name) -> MadeService {
        if constexpr (!isComponent && engine::HasFields<T>) {
            // Resources owns the asset; the queue and the container only refer to it.
            if (T* asset = engine::Resources::Load<T>(name))
                return MadeFrom(std::shared_ptr<T>(std::shared_ptr<T>(), asset));
        }
        return {};
    };
    c.create = []() -> MadeService {
        if constexpr (!isComponent && std::is_default_constructible_v<T>) return MadeFrom(std::make_shared<T>());
        return {};
    };
    return c;
}

}  // namespace detail

// The compiled-in table of the service classes configuration data may name.
// Data chooses among these; it can never name any other type. The table
// describes code, so it is filled at start and never reset.
class InitQueueServiceRegistry {
public:
    // A second class under a taken name is a programming fault (logic_error).
    static const InitQueueServiceClass& Register(InitQueueServiceClass serviceClass);
    // Exact, case-sensitive name; null when no class is registered under it.
    static const InitQueueServiceClass* Find(std::string_view name);

    template <class T>
    static const InitQueueServiceClass& Register() {
        return Register(detail::DescribeServiceClass<T>());
    }
    // T's description, made once.
    template <class T>
    static const InitQueueServiceClass& Of() {
        static const InitQueueServiceClass c = detail::DescribeServiceClass<T>();
        return c;
    }
};

}  // namespace Modules::General::InitializationQueue

// Place in the service's .cpp, at namespace scope:
//   INIT_QUEUE_REGISTER_SERVICE(Modules::General::DataStateService);
#define INIT_QUEUE_REGISTER_SERVICE(Type)                                                         \
    [[maybe_unused]] static const ::Modules::General::InitializationQueue::InitQueueServiceClass& \
    ENGINE_REGISTER_CONCAT(init_queue_registered_service_, __LINE__) =                            \
        ::Modules::General::InitializationQueue::InitQueueServiceRegistry::Register<Type>()
