#pragma once
#include <memory>

#include "monetization/ads/AdModuleSettings.h"
#include "monetization/ads/AdvertisingEditorSettings.h"
#include "monetization/ads/IAdsInitializer.h"
#include "monetization/ads/IEventAds.h"

namespace Modules::Advertising {

class IAdvertisingService;

// What the editor service's three implementors share over their module
// base: the availability flag, the delayed load reports and the reaction to
// the canvas hiding a view of their kind.
template <class Base>
class AdvertisingEditorModuleImplementor : public Base, public IAdsInitializer {
public:
    AdvertisingEditorModuleImplementor(IAdvertisingService* service, AdvertisingEditorSettings& settings);
    ~AdvertisingEditorModuleImplementor() override;

    // Reports the first loaded advert firstLoadDelay seconds from now, on
    // the main thread; may be called on any thread.
    void Initialize() override;

    bool IsAvailable() const { return isAvailable; }
    void SetIsAvailable(bool value) { isAvailable = value; }

    void Invoke_OnAdRespond(int delay, AdActionResultType responseResultType, const AdText& errorDescription,
                            const AdText& adIdentifier) override;
    void Invoke_OnAdShow(AdActionResultType responseResultType, int delay, const AdText& errorDescription,
                         const AdText& adIdentifier) override;

protected:
    // The module settings whose delays apply.
    virtual const AdModuleSettings& ModuleSettings() const = 0;
    void DelayedAdRespondCall(int delay);
    void AdvertisingEditorCanvas_OnEditorAdHide(::AdModule module, AdActionResultType result);

    AdvertisingEditorSettings* advertisingEditorSettings;

private:
    bool isAvailable = false;
    // Scheduled reports check it: they must not reach a destroyed implementor.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Modules::Advertising
