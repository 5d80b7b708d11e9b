/*
 * Passes the game's requests to the publisher's Java SDK and holds the callbacks for its answers.
 * Init creates a lasting receiver object with QYSDKBehaviour and fetches the Java bridge object;
 * requests then name a Java method and forward their arguments through CallJava, or through
 * CallJavaFor when a result is wanted at once. Methods that take callbacks store them in members
 * before calling Java, so an answer that comes back quickly finds its handler. Each such member
 * holds one callback, and a new one replaces the old. The single instance is created on demand and
 * dropped by a static reset.
 */
#include "publisher/sdk/QYSDK.h"

#include <exception>

#include "platform/android/EnginePlayer.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "publisher/sdk/QYSDKBehaviour.h"

namespace {

// A function-local static is built on first use, so this works even if other static objects ask
// for it during start-up. It returns a reference to the pointer itself, which lets the reset and
// Instance() replace what it owns.
std::unique_ptr<QYSDK>& instance() {
    static std::unique_ptr<QYSDK> sdk;
    return sdk;
}

// Dropping the instance also drops the stored callbacks, the bridge and the receiver pointer. The
// next Instance() starts empty, and Init has to run again to connect it.
engine::StaticReset reset_{"QYSDK", [] { instance().reset(); }};

}  // namespace

// Creates the object but does not connect it; the bridge is looked up only in Init. A static reset
// destroys the object, so callers should ask again instead of keeping the pointer.
QYSDK* QYSDK::Instance() {
    auto& sdk = instance();
    if (!sdk) sdk = std::make_unique<QYSDK>();
    return sdk.get();
}

void QYSDK::Init() {
    QYSDK* sdk = Instance();
    // The receiver marks a finished Init, so a second call cannot create a second receiver object.
    if (sdk->receiver_) return;
    engine::GameObject* go = engine::GameObject::Create(kReceiverName);
    go->AddComponent<QYSDKBehaviour>();
    // The receiver must outlive scene changes, because the SDK can answer long after the scene
    // that asked has gone.
    engine::Object::DontDestroyOnLoad(go);
    // Set before the bridge lookup, so a lookup that fails is not tried again by another Init on
    // this instance.
    sdk->receiver_ = go;
    try {
        sdk->MainActivity = std::make_shared<engine::android::JavaClass>(engine::android::EnginePlayer::ClassName);
        sdk->bridgeClass_ = std::make_shared<engine::android::JavaClass>(kBridgeClass);
        // The bridge is an object held in a static Java field. It is fetched once here and reused
        // by later requests.
        sdk->bridge_ = sdk->bridgeClass_->GetStatic<engine::android::JavaObjectRef>(kBridgeField);
    } catch (const std::exception& e) {
        // A failed lookup leaves the bridge null and the game running. The receiver stays, and
        // setExitWindowListen tests this pointer.
        sdk->bridge_.reset();
        engine::Debug::LogError(std::string("QYSDK: no publisher SDK bridge (") + e.what() + ")");
    }
}

// Replaces the success and fail handlers only. Cancel and paying handlers from an earlier
// four-callback call stay in place, and Java is not told.
void QYSDK::SetPayVerifyListener(QYCallback _callback_onverifysuccess, QYCallback _callback_onverifyfail) {
    onpayverifySuccess = std::move(_callback_onverifysuccess);
    onpayverifyFail = std::move(_callback_onverifyfail);
}

// [SECTION] SDK requests, in the SDK's order

void QYSDK::SetAdListener(QYCallback action) { onadFeedBackAction = std::move(action); }

// Both handlers are stored before the request because the SDK may report the result of loading its
// ad configuration at any time after it.
void QYSDK::initAd(const std::string& serverId, QYCallback OnLoadad_success, QYCallback Onloadad_fail) {
    onLoad_ad_config_success = std::move(OnLoadad_success);
    onLoad_ad_config_fail = std::move(Onloadad_fail);
    CallJava("initAd", serverId);
}

// Sends the request without a server id and leaves the handlers of an earlier initAd in place.
void QYSDK::initAd() { CallJava("initAd"); }

// Both values are text, so swapped arguments compile without a warning. The position id comes
// first here and in the fetch calls below that reach Java.
void QYSDK::fetchBannerAd(const std::string& adPositionId, const std::string& adId) {
    CallJava("fetchBannerAd", adPositionId, adId);
}

// Uses the same Java name as the shorter form; the number and types of the arguments select the
// Java overload.
void QYSDK::fetchBannerAd(const std::string& adPositionId, const std::string& adId, int width, int height) {
    CallJava("fetchBannerAd", adPositionId, adId, width, height);
}

void QYSDK::fetchInterAd(const std::string& adPositionId, const std::string& adId) {
    CallJava("fetchInterAd", adPositionId, adId);
}

void QYSDK::fetchRewardAd(const std::string& adPositionId, const std::string& adId) {
    CallJava("fetchRewardAd", adPositionId, adId);
}

void QYSDK::iosFetchRewardAd(const std::string& /*adId*/, const std::string& /*adPositionId*/,
                             const std::string& /*userID*/) {}

void QYSDK::fetchFullScreenAd(const std::string& /*adPositionId*/, const std::string& /*adId*/) {}

void QYSDK::fetchNativeAd(const std::string& adPositionId, const std::string& adId, const std::string& adSubType) {
    CallJava("fetchNativeAd", adPositionId, adId, adSubType);
}

// Waits for the Java result and returns it directly, with false as the default value given to
// CallJavaFor.
bool QYSDK::isOpeningAd(const std::string& adPositionId) {
    return CallJavaFor<bool>(false, "isOpeningAd", adPositionId);
}

// A setter in spite of its name: it sends the wanted visibility and returns nothing.
void QYSDK::isShowBannerAd(bool isShow, const std::string& adPositionId) {
    CallJava("isShowBannerAd", isShow, adPositionId);
}

// One integer is a location code, while two integers, as in the next overload, are pixel
// coordinates. Leaving out one coordinate therefore still compiles but asks for something else.
void QYSDK::showBannerAd(int location, const std::string& adPositionId) {
    CallJava("showBannerAd", location, adPositionId);
}

void QYSDK::showBannerAd(int pixX, int pixY, const std::string& adPositionId) {
    CallJava("showBannerAd", pixX, pixY, adPositionId);
}

void QYSDK::showInterAd(const std::string& adPositionId) { CallJava("showInterAd", adPositionId); }

void QYSDK::showRewardAd(const std::string& adPositionId) { CallJava("showRewardAd", adPositionId); }

void QYSDK::showFullScreenAd(const std::string& /*adPositionId*/) {}

// The placement travels as text in locationParams, which is passed on without being checked here.
void QYSDK::showNativeAd(const std::string& adPositionId, const std::string& adSubType,
                         const std::string& locationParams) {
    CallJava("showNativeAd", adPositionId, adSubType, locationParams);
}

// The forms without arguments name no position or ad id, so that choice is left to the Java side.
void QYSDK::fetchBannerAd() { CallJava("fetchBannerAd"); }

void QYSDK::fetchInterAd() { CallJava("fetchInterAd"); }

void QYSDK::fetchRewardAd() { CallJava("fetchRewardAd"); }

void QYSDK::isShowBannerAd(bool isShow) { CallJava("isShowBannerAd", isShow); }

void QYSDK::isShowNativeAd(bool isShow, const std::string& adPositionId) {
    CallJava("isShowNativeAd", isShow, adPositionId);
}

void QYSDK::showBannerAd(int location) { CallJava("showBannerAd", location); }

void QYSDK::showBannerAd(int pixX, int pixY) { CallJava("showBannerAd", pixX, pixY); }

void QYSDK::showInterAd() { CallJava("showInterAd"); }

void QYSDK::showRewardAd() { CallJava("showRewardAd"); }

void QYSDK::closeBannerAd() {}

void QYSDK::iosADDeviceRotation() {}

// The third text adds a subtype to the two-argument form. An ad fetched with a subtype has a
// matching showInterAd overload below.
void QYSDK::fetchInterAd(const std::string& adPositionId, const std::string& adId, const std::string& adSubType) {
    CallJava("fetchInterAd", adPositionId, adId, adSubType);
}

void QYSDK::showInterAd(const std::string& adPositionId, const std::string& adSubType) {
    CallJava("showInterAd", adPositionId, adSubType);
}

// Replaces the three login handlers together, so an empty callback passed here removes the earlier
// one. The Java method has another name, setLoginListener, and takes no arguments: the handlers
// themselves stay on this side.
void QYSDK::SetListener(QYCallback _callback_onloginsuccess, QYCallback _callback_onlogoutsuccess,
                        QYCallback _callback_onError) {
    onloginSuccessAction = std::move(_callback_onloginsuccess);
    onlogoutSuccessAction = std::move(_callback_onlogoutsuccess);
    onloginErrorAction = std::move(_callback_onError);
    CallJava("setLoginListener");
}

// The Java method is called login and takes five values; the role name is accepted here but not
// sent.
void QYSDK::appLogin(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                     const std::string& /*roleName*/) {
    CallJava("login", serverId, roleId, roleLevel, vipLevel, partyId);
}

// Sent to Java as signUp, with the same five values as appLogin and again without the role name.
void QYSDK::appRegister(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                        const std::string& /*roleName*/) {
    CallJava("signUp", serverId, roleId, roleLevel, vipLevel, partyId);
}

// Java receives the arguments by position. Several neighbours are plain integers, such as
// vipRemain, vipLevel and svipRemain, so a swapped pair compiles and simply reports wrong figures.
// Keep the order here, in the header and at the callers the same.
void QYSDK::roleLogin(int serverId, const std::string& roleId, const std::string& roleName, int roleCreateTime,
                      int roleLevel, int vipRemain, int vipLevel, int svipRemain, int historyRecharge, int partyId,
                      const std::string& currencyBalanceInfo, int vipType) {
    CallJava("roleLogin", serverId, roleId, roleName, roleCreateTime, roleLevel, vipRemain, vipLevel, svipRemain,
             historyRecharge, partyId, currencyBalanceInfo, vipType);
}

// Leaving needs only five values; the balance and recharge figures of roleLogin are not repeated.
void QYSDK::roleLogout(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId) {
    CallJava("roleLogout", serverId, roleId, roleLevel, vipLevel, partyId);
}

// Takes the same twelve values in the same order as roleLogin, so a change to one list usually
// concerns the other.
void QYSDK::roleRegister(int serverId, const std::string& roleId, const std::string& roleName, int roleCreateTime,
                         int roleLevel, int vipRemain, int vipLevel, int svipRemain, int historyRecharge, int partyId,
                         const std::string& currencyBalanceInfo, int vipType) {
    CallJava("roleRegister", serverId, roleId, roleName, roleCreateTime, roleLevel, vipRemain, vipLevel, svipRemain,
             historyRecharge, partyId, currencyBalanceInfo, vipType);
}

// Returns before the player has logged in. The outcome belongs to the handlers given to
// SetListener, which should be set first.
void QYSDK::showLogin() { CallJava("showLogin"); }

void QYSDK::logout() { CallJava("logout"); }

// Stores the handlers, then registers with Java, so no answer can arrive before its handler is
// there. The callbacks are copied into the call below, which moves its own copies into the
// members.
void QYSDK::setPayListener(QYCallback paysuccess, QYCallback payfail, QYCallback paycancel, QYCallback paying) {
    SetPayVerifyListener(paysuccess, payfail, paycancel, paying);
    CallJava("setPayListener");
}

// Stores the four handlers without calling Java. It can therefore swap handlers after
// setPayListener has registered, without registering a second time.
void QYSDK::SetPayVerifyListener(QYCallback paysuccess, QYCallback payfail, QYCallback paycancel, QYCallback paying) {
    onpayverifySuccess = std::move(paysuccess);
    onpayverifyFail = std::move(payfail);
    onpayverifyCancel = std::move(paycancel);
    onpayverifyPaying = std::move(paying);
}

void QYSDK::payRequest(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                       const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                       const std::string& orderId, const std::string& paymentType, int rechargeVirtualCurrencyAmount) {
    // The result is dropped, but the bool type still matters: JNI looks a method up by its return
    // type as well as its arguments, so a void call would not match.
    CallJavaFor<bool>(false, "payRequest", serverId, roleId, roleLevel, vipLevel, partyId, iapId, realCurrencyAmount,
                      realCurrencyType, orderId, paymentType, rechargeVirtualCurrencyAmount);
}

void QYSDK::initPay(int serverId, const std::string& accessToken, int accounType, const std::string& accounName,
                    const std::string& openId) {
    CallJava("initPay", serverId, accessToken, accounType, accounName, openId);
}

// The twelve-argument form. Role level follows the role name directly, unlike in the longer
// overload.
void QYSDK::launchPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
                      int realCurrencyAmount, const std::string& realCurrencyType, int serverId,
                      const std::string& roleId, const std::string& cpOpenId, const std::string& roleName,
                      int roleLevel, int vipLevel, const std::string& paymentType) {
    CallJava("launchPay", iapId, cpOrderId, extraParams, realCurrencyAmount, realCurrencyType, serverId, roleId,
             cpOpenId, roleName, roleLevel, vipLevel, paymentType);
}

// Adds the role's creation time between role name and role level, and the goods name at the end,
// which makes fourteen arguments. When moving a call from the shorter form, insert the time in the
// middle; appending it would shift the levels.
void QYSDK::launchPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
                      int realCurrencyAmount, const std::string& realCurrencyType, int serverId,
                      const std::string& roleId, const std::string& cpOpenId, const std::string& roleName,
                      int roleCreateTime, int roleLevel, int vipLevel, const std::string& paymentType,
                      const std::string& goodsName) {
    CallJava("launchPay", iapId, cpOrderId, extraParams, realCurrencyAmount, realCurrencyType, serverId, roleId,
             cpOpenId, roleName, roleCreateTime, roleLevel, vipLevel, paymentType, goodsName);
}

// Reports a finished payment to the SDK with the same eleven values as payRequest. It does not run
// the handler stored for success, and payFail and payCancel likewise leave the stored handlers
// alone.
void QYSDK::paySuccess(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                       const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                       const std::string& orderId, const std::string& paymentType, int rechargeVirtualCurrencyAmount) {
    CallJava("paySuccess", serverId, roleId, roleLevel, vipLevel, partyId, iapId, realCurrencyAmount, realCurrencyType,
             orderId, paymentType, rechargeVirtualCurrencyAmount);
}

void QYSDK::payFail(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                    const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                    const std::string& orderId, const std::string& paymentType, int rechargeVirtualCurrencyAmount) {
    CallJava("payFail", serverId, roleId, roleLevel, vipLevel, partyId, iapId, realCurrencyAmount, realCurrencyType,
             orderId, paymentType, rechargeVirtualCurrencyAmount);
}

void QYSDK::payCancel(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                      const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                      const std::string& orderId, const std::string& paymentType, int rechargeVirtualCurrencyAmount) {
    CallJava("payCancel", serverId, roleId, roleLevel, vipLevel, partyId, iapId, realCurrencyAmount, realCurrencyType,
             orderId, paymentType, rechargeVirtualCurrencyAmount);
}

void QYSDK::LaunchPurchase(int /*roleLevel*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                           int /*partyId*/, int /*serverId*/, int /*vipLevel*/, const std::string& /*iapId*/,
                           const std::string& /*goods*/, int /*recharge_virtual_currency_amount*/,
                           int /*realCurrencyAmount*/, const std::string& /*realCurrencyType*/,
                           const std::string& /*cpOrderId*/, const std::string& /*extraParams*/) {}

void QYSDK::obtainVirtualCurrency(int /*roleLevel*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                                  int /*partyId*/, int /*serverId*/, int /*vipLevel*/, int /*amount*/, int /*type*/,
                                  const std::string& /*des*/, int /*balance*/, const std::string& /*reason*/) {}

void QYSDK::consumeVirtualCurrency(int /*roleLevel*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                                   int /*partyId*/, int /*serverId*/, int /*vipLevel*/, int /*amount*/, int /*type*/,
                                   const std::string& /*des*/, int /*balance*/, const std::string& /*reason*/) {}

// Takes the values of the longer launchPay without the payment type, thirteen in all.
// QuelbySDKPay::OnPay, for example, sends "CNY", server 1, "1" for role id, open id and role name,
// then 1, 1 and 0 for creation time, role level and VIP level. Nothing is returned: the outcome
// goes to the handlers from setPayListener, which has to be called earlier.
void QYSDK::toPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
                  int realCurrencyAmount, const std::string& realCurrencyType, int serverId, const std::string& roleId,
                  const std::string& cpOpenId, const std::string& roleName, int roleCreateTime, int roleLevel,
                  int vipLevel, const std::string& goodsName) {
    CallJava("toPay", iapId, cpOrderId, extraParams, realCurrencyAmount, realCurrencyType, serverId, roleId, cpOpenId,
             roleName, roleCreateTime, roleLevel, vipLevel, goodsName);
}

// These three handlers are separate from the single callback that share() stores, so setting one
// group leaves the other unchanged. The Java name is setOnShareListener.
void QYSDK::SetShareListener(QYCallback _callback_onsharesuccess, QYCallback _callback_onsharecancel,
                             QYCallback _callback_onshareerror) {
    onshareSuccess = std::move(_callback_onsharesuccess);
    onshareCancel = std::move(_callback_onsharecancel);
    onshareError = std::move(_callback_onshareerror);
    CallJava("setOnShareListener");
}

void QYSDK::goToWeb(const std::string& url, int ratio) { CallJava("goToWeb", url, ratio); }

void QYSDK::startGravitySensor() { CallJava("startGravitySensor"); }

void QYSDK::startGyroscopeSensor() { CallJava("startGyroscopeSensor"); }

// One registration covers both sensors. The sensors are started by their own calls, so set the
// handlers before startGravitySensor or startGyroscopeSensor to have them ready for the first
// reading.
void QYSDK::setSensorListener(QYCallback gravityMsgListion, QYCallback gyroscopeMsgListion) {
    onGravityMsgListion = std::move(gravityMsgListion);
    onGyroscopeMsgListion = std::move(gyroscopeMsgListion);
    CallJava("setSensorListener");
}

// Position data goes to this callback. startLocation takes none of its own, so call this first.
void QYSDK::initMap(QYCallback locationData) {
    onLocationData = std::move(locationData);
    CallJava("initMap");
}

void QYSDK::showFloatView() { CallJava("showFloatView"); }

void QYSDK::hiddenFloatView() { CallJava("hiddenFloatView"); }

// Answers at once instead of through a callback, with empty text as the default.
// QuelbySDKUtil::ReadConfig parses this text into the publisher configuration.
std::string QYSDK::getConfigKeys() { return CallJavaFor<std::string>(std::string(), "getConfigKeys"); }

// The text is forwarded as it is; building valid JSON is the caller's task.
void QYSDK::eventBus(const std::string& JsonObject) { CallJava("eventBus", JsonObject); }

void QYSDK::googleShare(const std::string& text, const std::string& imagePath, const std::string& url) {
    CallJava("googleShare", text, imagePath, url);
}

void QYSDK::facebookShare(const std::string& text, const std::string& url) { CallJava("facebookShare", text, url); }

// A single text is an image path, whereas the two-argument form takes a text and a link. A link
// passed alone would be sent as an image path.
void QYSDK::facebookShare(const std::string& imagePath) { CallJava("facebookShare", imagePath); }

void QYSDK::twitterShare(const std::string& text, const std::string& imagePath, const std::string& url) {
    CallJava("twitterShare", text, imagePath, url);
}

void QYSDK::stepStart(int stepId, const std::string& stepName, int stepUsedTime) {
    CallJava("stepStart", stepId, stepName, stepUsedTime);
}

void QYSDK::stepEnd(int stepId, const std::string& stepName, int stepUsedTime) {
    CallJava("stepEnd", stepId, stepName, stepUsedTime);
}

void QYSDK::accountAuthToGameTime() { CallJava("accountAuthToGameTime"); }

void QYSDK::taskStart(int taskId, const std::string& taskName, int taskUserTime, int taskStatus, int taskType) {
    CallJava("taskStart", taskId, taskName, taskUserTime, taskStatus, taskType);
}

// The step id sits between the task name and the time used. taskStart and taskFinish have no such
// value, so their argument lists cannot be reused here unchanged.
void QYSDK::taskProcessing(int taskId, const std::string& taskName, int stepId, int taskUserTime, int taskStatus,
                           int taskType) {
    CallJava("taskProcessing", taskId, taskName, stepId, taskUserTime, taskStatus, taskType);
}

void QYSDK::taskFinish(int taskId, const std::string& taskName, int taskUserTime, int taskStatus, int taskType) {
    CallJava("taskFinish", taskId, taskName, taskUserTime, taskStatus, taskType);
}

// Of the three currency reports in this class, this is the one that calls Java. It carries the
// event id, name and value first, then the role, then the amount, type, description, resulting
// balance and reason.
void QYSDK::alterCurrency(int eventId, const std::string& eventName, const std::string& eventValue, int serverId,
                          const std::string& roleId, int roleLevel, int vipLevel, int partyId, int currencyAmount,
                          int currencyType, const std::string& currencyDes, int currencyBalance,
                          const std::string& currencyReason) {
    CallJava("alterCurrency", eventId, eventName, eventValue, serverId, roleId, roleLevel, vipLevel, partyId,
             currencyAmount, currencyType, currencyDes, currencyBalance, currencyReason);
}

// Both handlers are replaced together and are in place before Java learns of the listener.
void QYSDK::setLoaderListener(QYCallback loaderSuccess, QYCallback loaderFail) {
    onloaderSuccess = std::move(loaderSuccess);
    onloaderFail = std::move(loaderFail);
    CallJava("setLoaderListener");
}

// The SDK's description is returned as raw text. Callers must cope with empty text, the default
// value used here.
std::string QYSDK::getPhoneNotchInfo() { return CallJavaFor<std::string>(std::string(), "getPhoneNotchInfo"); }

std::string QYSDK::getPhoneMessages() { return CallJavaFor<std::string>(std::string(), "getPhoneMessages"); }

void QYSDK::postCrashLog(const std::string& crashLog) { CallJava("postCrashLog", crashLog); }

void QYSDK::postErrorLog(const std::string& errorLog) { CallJava("postErrorLog", errorLog); }

void QYSDK::operateFinal(int operationId, const std::string& operationName) {
    CallJava("operateFinal", operationId, operationName);
}

// The data text is passed through unchanged. QuelbySDKUtil sends its numbered events through this
// form.
void QYSDK::customizeEvent(int eventId, const std::string& customizeEvent) {
    CallJava("customizeEvent", eventId, customizeEvent);
}

// Calls a separate Java overload with the id alone, which is not the same request as sending empty
// data.
void QYSDK::customizeEvent(int eventId) { CallJava("customizeEvent", eventId); }

void QYSDK::setExitWindowListen(QYCallback exitListen) {
    // Stored only when the bridge exists, so Init must come first. Without a bridge the call
    // changes nothing, and no Java registration is made in either case.
    if (bridge_) onExitAction = std::move(exitListen);
}

// Changes a flag on this side only; the Java SDK is not informed.
void QYSDK::setIsOpenCollcetLog(bool bIsCollcetLog_) { bIsCollcetLog = bIsCollcetLog_; }

// The list arrives through the callback, not as a return value. A second request before the answer
// replaces the first caller's callback.
void QYSDK::getFriendList(QYCallback getFriendsListAction) {
    ongetFriendsListAction = std::move(getFriendsListAction);
    CallJava("getFriendList");
}

void QYSDK::logCompletedTutorialEvent(const std::string& contentId, bool success) {
    CallJava("logCompletedTutorialEvent", contentId, success);
}

// The price is a double, while the payment methods above take whole-number amounts, so a value
// from there may need converting to the unit expected here.
void QYSDK::logPurchasedEvent(const std::string& playerId, int numItems, const std::string& contentType,
                              const std::string& contentId, const std::string& currency, double price) {
    CallJava("logPurchasedEvent", playerId, numItems, contentType, contentId, currency, price);
}

void QYSDK::logAchievedLevelEvent(const std::string& level) { CallJava("logAchievedLevelEvent", level); }

void QYSDK::logJoinGroupEvent(const std::string& groupName, const std::string& groupId,
                              const std::string& joinGroupTime) {
    CallJava("logJoinGroupEvent", groupName, groupId, joinGroupTime);
}

void QYSDK::logCreateGroupEvent(const std::string& groupName, const std::string& groupId,
                                const std::string& createGroupTime, const std::string& groupType) {
    CallJava("logCreateGroupEvent", groupName, groupId, createGroupTime, groupType);
}

void QYSDK::restartApp() { CallJava("restartApp"); }

// The 64-bit type matches Java's long. JNI treats int and long as different argument types, so
// narrowing the parameter would look for another Java method.
void QYSDK::startVibrate(std::int64_t milliseconds) { CallJava("startVibrate", milliseconds); }

// Twelve settings go over by position, integers and booleans mixed. C++ converts between the two
// silently, so a misplaced flag compiles; check the order against the Java method when changing a
// call.
void QYSDK::startLocation(int locationMode, bool gpsFirst, int httpTimeOut, int interval, bool needAddress,
                          bool onceLocation, bool onceLocationLatest, int locationProtocol, bool sensorEnable,
                          bool wifiScan, bool locationCacheEnable, int geoLanguage) {
    CallJava("startLocation", locationMode, gpsFirst, httpTimeOut, interval, needAddress, onceLocation,
             onceLocationLatest, locationProtocol, sensorEnable, wifiScan, locationCacheEnable, geoLanguage);
}

void QYSDK::stopLocation() { CallJava("stopLocation"); }

void QYSDK::getCaptureCompleted(const std::string& filePath) { CallJava("getCaptureCompleted", filePath); }

// Sends the same Java request as getCaptureCompleted: the path of an image file, with no capture
// made on this side.
void QYSDK::screenshot(const std::string& filePath) { CallJava("getCaptureCompleted", filePath); }

void QYSDK::jumpPhotoAlbum() { CallJava("jumpPhotoAlbum"); }

// The type of the first argument picks the overload. jumpPhotoAlbum(200, 100) asks for a width of
// 200 and a height of 100, while jumpPhotoAlbum(true, 100) asks for a circle of radius 100.
void QYSDK::jumpPhotoAlbum(int width, int height) { CallJava("jumpPhotoAlbum", width, height); }

void QYSDK::jumpPhotoAlbum(bool isDrawCircle, int radius) { CallJava("jumpPhotoAlbum", isDrawCircle, radius); }

// Six values give the frame size, the image size, the quality and the alpha flag. That flag is an
// integer, not a bool, and has to stay one to match the Java signature.
void QYSDK::jumpPhotoAlbum(int width, int height, int imgWidth, int imgHeight, int quality, int isAlpha) {
    CallJava("jumpPhotoAlbum", width, height, imgWidth, imgHeight, quality, isAlpha);
}

void QYSDK::jumpPhotoAlbum(bool isDrawCircle, int radius, int imgWidth, int imgHeight, int quality, int isAlpha) {
    CallJava("jumpPhotoAlbum", isDrawCircle, radius, imgWidth, imgHeight, quality, isAlpha);
}

// The album calls above take no callback, so the handler for their messages has to be set here
// beforehand.
void QYSDK::setPhotoAlbumListener(QYCallback PHOTO_msg_Action) {
    onPHOTO_Msg_Action = std::move(PHOTO_msg_Action);
    CallJava("setPhotoAlbumListener");
}

void QYSDK::initPush() { CallJava("initPush"); }

// Stores the push handler and registers it. This is separate from initPush, and neither method
// calls the other.
void QYSDK::setPushListener(QYCallback ON_PUSH_MSG) {
    PUSH_MSG = std::move(ON_PUSH_MSG);
    CallJava("setPushListener");
}

// Zero is the default value here and for the width, so test the result before dividing by it, for
// example to get an aspect ratio.
int QYSDK::getEnginePlayerViewHeight() { return CallJavaFor<int>(0, "getEnginePlayerViewHeight"); }

int QYSDK::getEnginePlayerViewWidth() { return CallJavaFor<int>(0, "getEnginePlayerViewWidth"); }

void QYSDK::setEnginePlayerViewHeight(int height) { CallJava("setEnginePlayerViewHeight", height); }

void QYSDK::setEnginePlayerViewWidth(int width) { CallJava("setEnginePlayerViewWidth", width); }

// Defaults to false, which means a caller that obeys it does not offer a logout without a positive
// answer.
bool QYSDK::checkCanLogout() { return CallJavaFor<bool>(false, "checkCanLogout"); }

// Only keeps the callback; no request goes to Java.
void QYSDK::SetIsFirstRun(QYCallback onIsfirstrun) { onIs_first_run = std::move(onIsfirstrun); }

// Forwards the key and secret without storing them in this object. QuelbySDKUtil::InitData calls
// this once it has accepted the endpoint, and sends records only after that.
void QYSDK::initAliyunParameter(const std::string& endpoint, const std::string& accessKey,
                                const std::string& accessKeySecret) {
    CallJava("initAliyunParameter", endpoint, accessKey, accessKeySecret);
}

// Five texts in a row, so the compiler cannot catch a swap. QuelbySDKUtil gives the event id as
// the topic and the same app key for log store and source.
void QYSDK::sendAliyun(const std::string& project, const std::string& logstore, const std::string& topic,
                       const std::string& source, const std::string& json) {
    CallJava("sendAliyun", project, logstore, topic, source, json);
}

// The version is sent to Java and the configuration comes back later through the callback.
void QYSDK::getHotUpdateConfig(int src_version, QYCallback onGetHotUpdate) {
    OnGetHotUpdateConfig = std::move(onGetHotUpdate);
    CallJava("getHotUpdateConfig", src_version);
}

bool QYSDK::isSupportPushVerify() { return CallJavaFor<bool>(false, "isSupportPushVerify"); }

// Shares its callback slot with isRealNameVerify below. If one is called while the other is still
// waiting, the later callback replaces the earlier one and receives both answers.
void QYSDK::isRealNameVerifyUseCache(QYCallback onVerifyResult) {
    onVerifyResultAction = std::move(onVerifyResult);
    CallJava("isRealNameVerifyUseCache");
}

void QYSDK::isRealNameVerify(QYCallback onVerifyResult) {
    onVerifyResultAction = std::move(onVerifyResult);
    CallJava("isRealNameVerify");
}

// Has its own pair of slots, so starting the verification page does not disturb a pending
// isRealNameVerify.
void QYSDK::startVerifyActivity(QYCallback OnStartVerify_Success, QYCallback OnStartVerify_Failed) {
    onStartVerify_Success = std::move(OnStartVerify_Success);
    onStartVerify_Failed = std::move(OnStartVerify_Failed);
    CallJava("startVerifyActivity");
}

bool QYSDK::supportCustomWindow() { return CallJavaFor<bool>(false, "supportCustomWindow"); }

// The name and card number go straight to Java and are not kept in this object. Only the two
// result handlers are stored.
void QYSDK::idCardVerification(const std::string& name, const std::string& IdCard, QYCallback onVerifyIDCard_Success,
                               QYCallback onVerifyIDCard_Failed) {
    onVerifyIDCardCallback = std::move(onVerifyIDCard_Success);
    onVerifyIDCardFailed = std::move(onVerifyIDCard_Failed);
    CallJava("idCardVerification", name, IdCard);
}

// A question answered at once, with false as the default; showIDCardView below is the request that
// opens the view.
bool QYSDK::isShowIDCardView() { return CallJavaFor<bool>(false, "isShowIDCardView"); }

void QYSDK::showIDCardView() { CallJava("showIDCardView"); }

void QYSDK::goToWebDialog(const std::string& url, int ratio) { CallJava("goToWebDialog", url, ratio); }

void QYSDK::setFloatViewLocation(int location) { CallJava("setFloatViewLocation", location); }

// QuelbySDKUtil uses this for its play-time reminder, so it can be called again about every 60 s
// while that is on.
void QYSDK::showTipView() { CallJava("showTipView"); }

// param3, param4 and res are 64-bit numbers here. murvoAddEventPoint below takes the same ten
// positions but sends these three as text, under a Java name of its own, so numbers must be
// converted before switching to it.
void QYSDK::murvoAddEvent(const std::string& eventId, const std::string& groupId, const std::string& param1,
                          const std::string& param2, std::int64_t param3, std::int64_t param4,
                          const std::string& param5, std::int64_t res, const std::string& data, bool isOnDemand) {
    CallJava("murvoAddEvent", eventId, groupId, param1, param2, param3, param4, param5, res, data, isOnDemand);
}

void QYSDK::murvoAddEventPoint(const std::string& eventId, const std::string& groupId, const std::string& param1,
                               const std::string& param2, const std::string& param3, const std::string& param4,
                               const std::string& param5, const std::string& res, const std::string& data,
                               bool isOnDemand) {
    CallJava("murvoAddEventPoint", eventId, groupId, param1, param2, param3, param4, param5, res, data, isOnDemand);
}

// Stores the handler and registers it; showing the time is a separate request made through
// showRemainTimeView.
void QYSDK::setRemainingTimeListener(QYCallback OnRemainingTimeCallback) {
    onRemainingTimeCallback = std::move(OnRemainingTimeCallback);
    CallJava("setRemainingTimeListener");
}

void QYSDK::showRemainTimeView(int remainTime) { CallJava("showRemainTimeView", remainTime); }

void QYSDK::setLogFileEnable(bool on, int maxSize) { CallJava("setLogFileEnable", on, maxSize); }

// Uses its own slot, not the one shared by the two isRealNameVerify calls, so both kinds of
// handler can be set together.
void QYSDK::setRealNameSuccessListener(QYCallback OnRealNameResultCallback) {
    onRealNameResultCallback = std::move(OnRealNameResultCallback);
    CallJava("setRealNameSuccessListener");
}

void QYSDK::iosGetRealNameInfo() {}

void QYSDK::iosGetUpdateInfo(int /*version*/) {}

void QYSDK::iosStartVibrate(int /*brateMode*/) {}

void QYSDK::iosToTheGameHall() {}

void QYSDK::iosGoGetPosition(bool /*isLeft*/, float /*yFloat*/) {}

void QYSDK::IosSendGameTask(int /*roleLevel*/, const std::string& /*roleid*/, const std::string& /*rolename*/,
                            int /*partyId*/, int /*serverId*/, int /*vipLevel*/, int /*taskID*/,
                            const std::string& /*taskName*/, int /*taskStatus*/, int /*taskUsedTime*/, int /*progress*/,
                            int /*taskType*/) {}

// The name selects which document the SDK shows and is forwarded unchanged.
void QYSDK::showPrivacyAgreement(const std::string& privacyName) { CallJava("showPrivacyAgreement", privacyName); }

void QYSDK::setPermissionsManagement() { CallJava("setPermissionsManagement"); }

// Asks the SDK to delete the account and returns at once, so treat the account as still present
// until the callback reports the result.
void QYSDK::cancelAccountData(QYCallback OnCancelAccountDataCallback) {
    onCancelAccountDataCallback = std::move(OnCancelAccountDataCallback);
    CallJava("cancelAccountData");
}

// Although named like a getter it returns nothing; the version text comes through the callback.
void QYSDK::getABTestVersion(QYCallback OnGetABTestVersionCallBack) {
    onGetABTestVersionCallBack = std::move(OnGetABTestVersionCallBack);
    CallJava("getABTestVersion");
}

// One callback receives the result of this share, apart from the three handlers of
// SetShareListener. A new share before the answer replaces it.
void QYSDK::share(int wechatType, const std::string& title, const std::string& qqTitleUrl, const std::string& content,
                  const std::string& imagePath, const std::string& url, const std::string& site,
                  const std::string& siteUrl, QYCallback OnShareCallBack) {
    onShareCallBack = std::move(OnShareCallBack);
    CallJava("share", wechatType, title, qqTitleUrl, content, imagePath, url, site, siteUrl);
}

// One slot serves every permission. Ask for a second permission only after the first has been
// answered, or the second callback takes the place of the first.
void QYSDK::requestPermission(const std::string& permissionName, QYCallback OnrequestPermissionCallBack) {
    onrequestPermissionCallBack = std::move(OnrequestPermissionCallBack);
    CallJava("requestPermission", permissionName);
}

// Gives the SDK's text, not a bool, so compare it with the expected words; empty text is the
// default and should not be read as a grant.
std::string QYSDK::checkPermissionGranted(const std::string& permissionName) {
    return CallJavaFor<std::string>(std::string(), "checkPermissionGranted", permissionName);
}

// Makes no check of the store channel. QuelbySDKUtil::OppoLeisure does that before calling.
void QYSDK::oppoLeisure() { CallJava("oppoLeisure"); }

// This and the next two methods take an event name and a JSON text. They differ only in the Java
// method called, so one event meant for several services needs one call for each.
void QYSDK::appflyerCustomEvent(const std::string& events, const std::string& json) {
    CallJava("appflyerCustomEvent", events, json);
}

void QYSDK::firebaseAnalyticsCustomEvent(const std::string& events, const std::string& json) {
    CallJava("firebaseAnalyticsCustomEvent", events, json);
}

void QYSDK::facebookCustomEvent(const std::string& events, const std::string& json) {
    CallJava("facebookCustomEvent", events, json);
}

std::string QYSDK::getMurvoMessage() { return CallJavaFor<std::string>(std::string(), "getMurvoMessage"); }

// Goes to a different Java method from customizeEvent, so the two are not interchangeable even for
// the same event id.
void QYSDK::adCustomizeEvent(int eventId) { CallJava("adCustomizeEvent", eventId); }

void QYSDK::adCustomizeEvent(int eventId, const std::string& customizeEvent) {
    CallJava("adCustomizeEvent", eventId, customizeEvent);
}
