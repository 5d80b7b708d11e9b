/*
 * Overrides the requests of the QYSDKBase interface so that they go out through one shared bridge
 * object, and keeps the callbacks for answers that arrive later. Init has to run before a request
 * can reach Java, because it obtains the bridge that CallJava and CallJavaFor test on each call.
 * Requests that return a value answer at once through CallJavaFor; the others return nothing, and
 * their outcome can only come back as text through a callback slot. A listener therefore has to be
 * stored before the request whose answer it waits for. Slots are plain public fields of the single
 * instance, so code that stores a callback replaces the one stored there before.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "publisher/sdk/QYSDKBase.h"

// The one gateway to the publisher's native SDK: each request is a call of
// a Java method by name on the SDK's bridge object; answers come back later
// as engine messages to "QYSdk" (QYSDKBehaviour), which run the callback
// stored in the slot of that answer. Without a bridge object every request
// returns its default and calls nothing; callbacks are still stored.
// Errors of a Java call reach the caller. Main thread only.
class QYSDK : public QYSDKBase {
public:
    // Engine messages find their target by this object name, so it must stay equal to the name the
    // Java side sends to; a mismatch loses the answers while outgoing requests still work.
    static constexpr const char* kReceiverName = "QYSdk";
    // Looked up by text at run time, so the compiler cannot notice a wrong or renamed class. A
    // build step that renames Java classes has to keep this one.
    static constexpr const char* kBridgeClass = "com.quelbyfun.engineCall.EngineCallImpl";
    // The field of kBridgeClass that leads to the bridge object; like the class name, it is
    // matched by text only.
    static constexpr const char* kBridgeField = "engineCall";

    // Made on first use; lives until the static state is reset.
    static QYSDK* Instance();

    // Once: the receiver object, the player class and the bridge object.
    // A bridge that cannot be reached is logged once; the game runs on
    // without it.
    static void Init();

    // Tells a real answer from a default one: a false or empty result of a request may only mean
    // that this is false.
    bool hasBridge() const { return static_cast<bool>(bridge_); }
    // A borrowed pointer: receiver_ keeps the reference, so the caller must not delete the object.
    engine::GameObject* receiver() const { return receiver_.get(); }

    // The second form of the pay-verify listener: stores two slots only.
    void SetPayVerifyListener(QYCallback _callback_onverifysuccess, QYCallback _callback_onverifyfail);

    // Whether the receiver forwards error log entries to the SDK.
    bool bIsCollcetLog = true;

    // Callback slots; each holds the last callback stored in it.
    QYCallback onloginSuccessAction, onloginErrorAction, onadFeedBackAction, onlogoutSuccessAction, onExitAction;
    // The two-callback SetPayVerifyListener leaves the cancel and paying slots as they are, so
    // callbacks from an earlier four-callback call can still run there.
    QYCallback onpayverifySuccess, onpayverifyFail, onpayverifyCancel, onpayverifyPaying;
    // The three share slots belong to SetShareListener; share() brings its own callback, which has
    // the separate slot onShareCallBack.
    QYCallback onshareSuccess, onshareCancel, onshareError, onloaderSuccess, onloaderFail;
    QYCallback ongetFriendsListAction, onGravityMsgListion, onGyroscopeMsgListion, onLocationData;
    QYCallback onPHOTO_Msg_Action, PUSH_MSG, onLoad_ad_config_success, onLoad_ad_config_fail, onIs_first_run;
    // With one slot per kind of answer, two requests of the same kind in flight cannot be told
    // apart: the second callback replaces the first and then receives both answers.
    QYCallback OnGetHotUpdateConfig, onVerifyResultAction, onStartVerify_Success, onStartVerify_Failed;
    QYCallback onVerifyIDCardCallback, onVerifyIDCardFailed, onRemainingTimeCallback, onRealNameResultCallback;
    QYCallback onCancelAccountDataCallback, onGetABTestVersionCallBack, onShareCallBack, onrequestPermissionCallBack;

    // The engine's player class, taken by Init; nothing reads it.
    std::shared_ptr<engine::android::JavaClass> MainActivity;

    // The fetch and show requests for ads take no callback of their own, so a caller that needs
    // their outcome sets this one first.
    void SetAdListener(QYCallback action) override;
    // The two callbacks are for loading the ad configuration, not for single ads; those report
    // through SetAdListener.
    void initAd(const std::string& serverId, QYCallback OnLoadad_success, QYCallback Onloadad_fail) override;
    void initAd() override;
    void fetchBannerAd(const std::string& adPositionId, const std::string& adId) override;
    void fetchBannerAd(const std::string& adPositionId, const std::string& adId, int width, int height) override;
    void fetchInterAd(const std::string& adPositionId, const std::string& adId) override;
    void fetchRewardAd(const std::string& adPositionId, const std::string& adId) override;
    // The first two strings are in the opposite order to fetchRewardAd: ad id first, then position
    // id. Both are strings, so a swap compiles without a warning.
    void iosFetchRewardAd(const std::string& adId, const std::string& adPositionId, const std::string& userID) override;
    void fetchFullScreenAd(const std::string& adPositionId, const std::string& adId) override;
    void fetchNativeAd(const std::string& adPositionId, const std::string& adId, const std::string& adSubType) override;
    // Answers at once. False can also mean that there is no bridge.
    bool isOpeningAd(const std::string& adPositionId) override;
    void isShowBannerAd(bool isShow, const std::string& adPositionId) override;
    // Two arguments choose between overloads by the type of the second: showBannerAd(1, id) is a
    // location with a position id, while showBannerAd(1, 2) is a pixel position without one.
    void showBannerAd(int location, const std::string& adPositionId) override;
    void showBannerAd(int pixX, int pixY, const std::string& adPositionId) override;
    void showInterAd(const std::string& adPositionId) override;
    void showRewardAd(const std::string& adPositionId) override;
    void showFullScreenAd(const std::string& adPositionId) override;
    void showNativeAd(const std::string& adPositionId, const std::string& adSubType,
                      const std::string& locationParams) override;
    // The forms without ids are separate virtual functions, not defaults of the longer ones, so a
    // change to one form does not carry over to the other.
    void fetchBannerAd() override;
    void fetchInterAd() override;
    void fetchRewardAd() override;
    void isShowBannerAd(bool isShow) override;
    void isShowNativeAd(bool isShow, const std::string& adPositionId) override;
    void showBannerAd(int location) override;
    void showBannerAd(int pixX, int pixY) override;
    void showInterAd() override;
    void showRewardAd() override;
    void closeBannerAd() override;
    void iosADDeviceRotation() override;
    void fetchInterAd(const std::string& adPositionId, const std::string& adId, const std::string& adSubType) override;
    // The second string here is the sub type, whereas in the two-string fetchInterAd it is the ad
    // id.
    void showInterAd(const std::string& adPositionId, const std::string& adSubType) override;
    // The second callback is for a successful logout and the error callback comes third. All three
    // have the same type, so only their order keeps them apart.
    void SetListener(QYCallback _callback_onloginsuccess, QYCallback _callback_onlogoutsuccess,
                     QYCallback _callback_onError) override;
    // The role name comes last here but third in roleLogin, so an argument list cannot be moved
    // from one to the other.
    void appLogin(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                  const std::string& roleName) override;
    void appRegister(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                     const std::string& roleName) override;
    // Seven ints stand in a row from roleCreateTime to partyId, and a swapped pair compiles. The
    // creation time is a 32-bit int: a count of milliseconds since 1970 is far above its limit of
    // 2147483647, while present-day seconds fit.
    void roleLogin(int serverId, const std::string& roleId, const std::string& roleName, int roleCreateTime,
                   int roleLevel, int vipRemain, int vipLevel, int svipRemain, int historyRecharge, int partyId,
                   const std::string& currencyBalanceInfo, int vipType) override;
    void roleLogout(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId) override;
    void roleRegister(int serverId, const std::string& roleId, const std::string& roleName, int roleCreateTime,
                      int roleLevel, int vipRemain, int vipLevel, int svipRemain, int historyRecharge, int partyId,
                      const std::string& currencyBalanceInfo, int vipType) override;
    void showLogin() override;
    void logout() override;
    void setPayListener(QYCallback paysuccess, QYCallback payfail, QYCallback paycancel, QYCallback paying) override;
    // This form is part of QYSDKBase and can be called through a base pointer; the two-callback
    // form exists only in QYSDK.
    void SetPayVerifyListener(QYCallback paysuccess, QYCallback payfail, QYCallback paycancel,
                              QYCallback paying) override;
    // Has the same eleven parameters in the same order as paySuccess, payFail and payCancel, so
    // one set of values serves the request and its outcome. The amount is an int: passing 4.99
    // compiles and arrives as 4.
    void payRequest(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                    const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                    const std::string& orderId, const std::string& paymentType,
                    int rechargeVirtualCurrencyAmount) override;
    void initPay(int serverId, const std::string& accessToken, int accounType, const std::string& accounName,
                 const std::string& openId) override;
    // The twelve-argument form, without a role creation time or goods name. The number of
    // arguments alone selects between the two forms.
    void launchPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
                   int realCurrencyAmount, const std::string& realCurrencyType, int serverId, const std::string& roleId,
                   const std::string& cpOpenId, const std::string& roleName, int roleLevel, int vipLevel,
                   const std::string& paymentType) override;
    // Not just the shorter form with extras at the end: roleCreateTime sits between roleName and
    // roleLevel, and only goodsName is appended.
    void launchPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
                   int realCurrencyAmount, const std::string& realCurrencyType, int serverId, const std::string& roleId,
                   const std::string& cpOpenId, const std::string& roleName, int roleCreateTime, int roleLevel,
                   int vipLevel, const std::string& paymentType, const std::string& goodsName) override;
    void paySuccess(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                    const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                    const std::string& orderId, const std::string& paymentType,
                    int rechargeVirtualCurrencyAmount) override;
    void payFail(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                 const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                 const std::string& orderId, const std::string& paymentType,
                 int rechargeVirtualCurrencyAmount) override;
    void payCancel(int serverId, const std::string& roleId, int roleLevel, int vipLevel, int partyId,
                   const std::string& iapId, int realCurrencyAmount, const std::string& realCurrencyType,
                   const std::string& orderId, const std::string& paymentType,
                   int rechargeVirtualCurrencyAmount) override;
    // Starts with the role level and has the server id fifth, unlike payRequest and launchPay.
    // Level, party, server and VIP level are all ints, so values in the wrong order are not caught
    // by the compiler.
    void LaunchPurchase(int roleLevel, const std::string& roleId, const std::string& roleName, int partyId,
                        int serverId, int vipLevel, const std::string& iapId, const std::string& goods,
                        int recharge_virtual_currency_amount, int realCurrencyAmount,
                        const std::string& realCurrencyType, const std::string& cpOrderId,
                        const std::string& extraParams) override;
    // Takes the same parameters as consumeVirtualCurrency. Nothing in the list says whether
    // currency was gained or spent, so the choice of method is what tells them apart.
    void obtainVirtualCurrency(int roleLevel, const std::string& roleId, const std::string& roleName, int partyId,
                               int serverId, int vipLevel, int amount, int type, const std::string& des, int balance,
                               const std::string& reason) override;
    void consumeVirtualCurrency(int roleLevel, const std::string& roleId, const std::string& roleName, int partyId,
                                int serverId, int vipLevel, int amount, int type, const std::string& des, int balance,
                                const std::string& reason) override;
    // The parameters of the longer launchPay without paymentType, thirteen in all; goodsName
    // directly follows vipLevel.
    void toPay(const std::string& iapId, const std::string& cpOrderId, const std::string& extraParams,
               int realCurrencyAmount, const std::string& realCurrencyType, int serverId, const std::string& roleId,
               const std::string& cpOpenId, const std::string& roleName, int roleCreateTime, int roleLevel,
               int vipLevel, const std::string& goodsName) override;
    void SetShareListener(QYCallback _callback_onsharesuccess, QYCallback _callback_onsharecancel,
                          QYCallback _callback_onshareerror) override;
    void goToWeb(const std::string& url, int ratio) override;
    void startGravitySensor() override;
    void startGyroscopeSensor() override;
    void setSensorListener(QYCallback gravityMsgListion, QYCallback gyroscopeMsgListion) override;
    // startLocation takes no callback, so the one for location data has to be given here first.
    void initMap(QYCallback locationData) override;
    void showFloatView() override;
    void hiddenFloatView() override;
    std::string getConfigKeys() override;
    void eventBus(const std::string& JsonObject) override;
    void googleShare(const std::string& text, const std::string& imagePath, const std::string& url) override;
    void facebookShare(const std::string& text, const std::string& url) override;
    // A single string is an image path, not a text; a text needs the two-string form with its url.
    void facebookShare(const std::string& imagePath) override;
    void twitterShare(const std::string& text, const std::string& imagePath, const std::string& url) override;
    void stepStart(int stepId, const std::string& stepName, int stepUsedTime) override;
    void stepEnd(int stepId, const std::string& stepName, int stepUsedTime) override;
    void accountAuthToGameTime() override;
    void taskStart(int taskId, const std::string& taskName, int taskUserTime, int taskStatus, int taskType) override;
    // The step id is put in third place, where taskStart and taskFinish have the used time.
    void taskProcessing(int taskId, const std::string& taskName, int stepId, int taskUserTime, int taskStatus,
                        int taskType) override;
    void taskFinish(int taskId, const std::string& taskName, int taskUserTime, int taskStatus, int taskType) override;
    // eventValue is text, while the currency amount and balance are ints, so a number for the
    // event has to be formatted by the caller.
    void alterCurrency(int eventId, const std::string& eventName, const std::string& eventValue, int serverId,
                       const std::string& roleId, int roleLevel, int vipLevel, int partyId, int currencyAmount,
                       int currencyType, const std::string& currencyDes, int currencyBalance,
                       const std::string& currencyReason) override;
    void setLoaderListener(QYCallback loaderSuccess, QYCallback loaderFail) override;
    std::string getPhoneNotchInfo() override;
    std::string getPhoneMessages() override;
    void postCrashLog(const std::string& crashLog) override;
    void postErrorLog(const std::string& errorLog) override;
    void operateFinal(int operationId, const std::string& operationName) override;
    void customizeEvent(int eventId, const std::string& customizeEvent) override;
    void customizeEvent(int eventId) override;
    void setExitWindowListen(QYCallback exitListen) override;
    // The trailing underscore keeps the parameter from hiding the public field bIsCollcetLog,
    // whose initial value is true.
    void setIsOpenCollcetLog(bool bIsCollcetLog_) override;
    void getFriendList(QYCallback getFriendsListAction) override;
    void logCompletedTutorialEvent(const std::string& contentId, bool success) override;
    // The price is a double here, so 4.99 keeps its fraction, unlike the int amounts of the pay
    // requests.
    void logPurchasedEvent(const std::string& playerId, int numItems, const std::string& contentType,
                           const std::string& contentId, const std::string& currency, double price) override;
    void logAchievedLevelEvent(const std::string& level) override;
    void logJoinGroupEvent(const std::string& groupName, const std::string& groupId,
                           const std::string& joinGroupTime) override;
    void logCreateGroupEvent(const std::string& groupName, const std::string& groupId,
                             const std::string& createGroupTime, const std::string& groupType) override;
    void restartApp() override;
    void startVibrate(std::int64_t milliseconds) override;
    // Ints and bools mix and convert to each other silently. Starting the call with (true, 2)
    // instead of (2, true) compiles and gives location mode 1 with gpsFirst true.
    void startLocation(int locationMode, bool gpsFirst, int httpTimeOut, int interval, bool needAddress,
                       bool onceLocation, bool onceLocationLatest, int locationProtocol, bool sensorEnable,
                       bool wifiScan, bool locationCacheEnable, int geoLanguage) override;
    void stopLocation() override;
    void getCaptureCompleted(const std::string& filePath) override;
    void screenshot(const std::string& filePath) override;
    void jumpPhotoAlbum() override;
    void jumpPhotoAlbum(int width, int height) override;
    // Picked over the width and height form only when the first argument is a real bool: (true,
    // 50) is a circle of radius 50, but (1, 50) is a picture 1 wide and 50 high.
    void jumpPhotoAlbum(bool isDrawCircle, int radius) override;
    void jumpPhotoAlbum(int width, int height, int imgWidth, int imgHeight, int quality, int isAlpha) override;
    // The same rule as for the two-argument forms applies: the type of the first argument alone
    // decides between circle and rectangle.
    void jumpPhotoAlbum(bool isDrawCircle, int radius, int imgWidth, int imgHeight, int quality, int isAlpha) override;
    void setPhotoAlbumListener(QYCallback PHOTO_msg_Action) override;
    void initPush() override;
    void setPushListener(QYCallback ON_PUSH_MSG) override;
    // Can be 0 when no value is available, so a caller that divides by the height or width has to
    // test it first.
    int getEnginePlayerViewHeight() override;
    int getEnginePlayerViewWidth() override;
    void setEnginePlayerViewHeight(int height) override;
    void setEnginePlayerViewWidth(int width) override;
    // False is also the answer without a bridge, so code that offers a logout only on true then
    // offers none.
    bool checkCanLogout() override;
    // Takes a callback and not a flag, despite its name: whether this is a first run comes back
    // later as text.
    void SetIsFirstRun(QYCallback onIsfirstrun) override;
    // sendAliyun carries no endpoint or key, so these have to be supplied before the first log is
    // sent.
    void initAliyunParameter(const std::string& endpoint, const std::string& accessKey,
                             const std::string& accessKeySecret) override;
    void sendAliyun(const std::string& project, const std::string& logstore, const std::string& topic,
                    const std::string& source, const std::string& json) override;
    void getHotUpdateConfig(int src_version, QYCallback onGetHotUpdate) override;
    bool isSupportPushVerify() override;
    // This request and isRealNameVerify both hand in a verify result callback, and the class has
    // one onVerifyResultAction slot for it; wait for one answer before asking again with another
    // callback.
    void isRealNameVerifyUseCache(QYCallback onVerifyResult) override;
    void isRealNameVerify(QYCallback onVerifyResult) override;
    void startVerifyActivity(QYCallback OnStartVerify_Success, QYCallback OnStartVerify_Failed) override;
    bool supportCustomWindow() override;
    void idCardVerification(const std::string& name, const std::string& IdCard, QYCallback onVerifyIDCard_Success,
                            QYCallback onVerifyIDCard_Failed) override;
    // A query with an immediate answer; showIDCardView is the request that opens the view.
    bool isShowIDCardView() override;
    void showIDCardView() override;
    void goToWebDialog(const std::string& url, int ratio) override;
    void setFloatViewLocation(int location) override;
    void showTipView() override;
    // Here param3, param4 and res are 64-bit numbers. murvoAddEventPoint has the same order of
    // parameters but takes these three as strings.
    void murvoAddEvent(const std::string& eventId, const std::string& groupId, const std::string& param1,
                       const std::string& param2, std::int64_t param3, std::int64_t param4, const std::string& param5,
                       std::int64_t res, const std::string& data, bool isOnDemand) override;
    void murvoAddEventPoint(const std::string& eventId, const std::string& groupId, const std::string& param1,
                            const std::string& param2, const std::string& param3, const std::string& param4,
                            const std::string& param5, const std::string& res, const std::string& data,
                            bool isOnDemand) override;
    void setRemainingTimeListener(QYCallback OnRemainingTimeCallback) override;
    void showRemainTimeView(int remainTime) override;
    void setLogFileEnable(bool on, int maxSize) override;
    void setRealNameSuccessListener(QYCallback OnRealNameResultCallback) override;
    void iosGetRealNameInfo() override;
    void iosGetUpdateInfo(int version) override;
    // The int is a mode, not a length of time; startVibrate is the one that takes milliseconds.
    void iosStartVibrate(int brateMode) override;
    void iosToTheGameHall() override;
    void iosGoGetPosition(bool isLeft, float yFloat) override;
    void IosSendGameTask(int roleLevel, const std::string& roleid, const std::string& rolename, int partyId,
                         int serverId, int vipLevel, int taskID, const std::string& taskName, int taskStatus,
                         int taskUsedTime, int progress, int taskType) override;
    void showPrivacyAgreement(const std::string& privacyName) override;
    void setPermissionsManagement() override;
    void cancelAccountData(QYCallback OnCancelAccountDataCallback) override;
    void getABTestVersion(QYCallback OnGetABTestVersionCallBack) override;
    // Seven strings follow the type, three of them urls: qqTitleUrl, url and siteUrl. A mix-up
    // compiles, so check each position when editing a call.
    void share(int wechatType, const std::string& title, const std::string& qqTitleUrl, const std::string& content,
               const std::string& imagePath, const std::string& url, const std::string& site,
               const std::string& siteUrl, QYCallback OnShareCallBack) override;
    // The callback slot does not record which permission was asked for. Asking for a second one
    // before the first is answered replaces the first callback, so make such requests one after
    // another.
    void requestPermission(const std::string& permissionName, QYCallback OnrequestPermissionCallBack) override;
    // The result is text and not a bool, and an empty string can simply mean no answer; compare
    // its content.
    std::string checkPermissionGranted(const std::string& permissionName) override;
    void oppoLeisure() override;
    void appflyerCustomEvent(const std::string& events, const std::string& json) override;
    void firebaseAnalyticsCustomEvent(const std::string& events, const std::string& json) override;
    void facebookCustomEvent(const std::string& events, const std::string& json) override;
    std::string getMurvoMessage() override;
    void adCustomizeEvent(int eventId) override;
    void adCustomizeEvent(int eventId, const std::string& customizeEvent) override;

private:
    // For requests without a result. Arguments are forwarded with their own types, so a
    // std::int64_t stays 64 bits wide and a bool stays a bool; convert before the call if the Java
    // method takes another type.
    template <class... A>
    void CallJava(std::string_view method, A&&... args) {
        // Nothing is caught here, so a failing call leaves through the request method that made
        // it.
        if (bridge_) bridge_->CallMethod<void>(method, std::forward<A>(args)...);
    }
    // R is deduced from the fallback, which so fixes the Java result type too: false asks for a
    // bool, 0 for an int. Text needs std::string{} as fallback, since a literal "" would make R a
    // const char*.
    template <class R, class... A>
    R CallJavaFor(R fallback, std::string_view method, A&&... args) {
        // The fallback stands in for a missing bridge only; when the call itself fails, the error
        // passes to the caller and the fallback is not returned.
        if (!bridge_) return fallback;
        return bridge_->CallMethod<R>(method, std::forward<A>(args)...);
    }

    // Members are destroyed in reverse order of declaration, so the bridge object is released
    // first, then its class, then the receiver. Keep this order when adding fields.
    engine::Ref<engine::GameObject> receiver_;
    std::shared_ptr<engine::android::JavaClass> bridgeClass_;
    // The single switch for outgoing requests: both call helpers test it, and a new request that
    // uses it directly has to make the same test.
    engine::android::JavaObjectRef bridge_;
};
