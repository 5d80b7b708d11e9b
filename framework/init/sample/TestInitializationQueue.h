#pragma once
#include "platform/core/Component.h"
#include "platform/resources/TemplateRef.h"

namespace Modules::General::InitializationQueue::Sample {

// Declares ServiceA, ServiceB and ServiceC (from serviceCTemplate) when it
// is created and starts the queue. On completion it tests the services it
// finds and logs the IServiceC object's name; on error it logs
// "Initialization queue failed!".
class TestInitializationQueue : public engine::Component {
public:
    static constexpr const char* FailedText = "Initialization queue failed!";

    engine::TemplateRef serviceCTemplate;

    void Awake() override;

    template <class V>
    void Fields(V& v) {
        v("serviceCTemplate", serviceCTemplate);
    }

private:
    void OnComplete();
};

}  // namespace Modules::General::InitializationQueue::Sample
