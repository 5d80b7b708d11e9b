#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Delegate.h"

// A callback of the publisher's SDK: it takes the answer's text.
using QYCallback = engine::Action<const std::string&>;

// Every request of the publisher's SDK, each doing nothing and returning
// its type's default. QYSDK is the implementation that calls the SDK.
class QYSDKBase {
public:
    virtual ~QYSDKBase() = default;

    virtual void SetAdListener(QYCallback /*action*/) {}
    virtual void initAd(const std::string& /*serverId*/, QYCallback /*OnLoadad_success*/,
                        QYCallback /*Onloadad_fail*/) {}
    virtual void initAd() {}
    virtual void fetchBannerAd(const std::string& /*adPositionId*/, const std::string& /*adId*/) {}
    virtual void fetchBannerAd(const std::string& /*adPositionId*/, const std::string& /*adId*/, int /*width*/,
                               int /*height*/) {}
    virtual void fetchInterAd(const std::string& /*adPositionId*/, const std::string& /*adId*/) {}
    virtual void fetchRewardAd(const std::string& /*adPositionId*/, const std::string& /*adId*/) {}
    virtual void iosFetchRewardAd(const std::string& /*adId*/, const std::string& /*adPositionId*/,
                                  const std::string& /*userID*/) {}
    virtual void fetchFullScreenAd(const std::string& /*adPositionId*/, const std::string& /*adId*/) {}
    virtual void fetchNativeAd(const std::string& /*adPositionId*/, const std::string& /*adId*/,
                               const std::string& /*adSubType*/) {}
    virtual bool isOpeningAd(const std::string& /*adPositionId*/) { return false; }
    virtual void isShowBannerAd(bool /*isShow*/, const std::string& /*adPositionId*/) {}
    virtual void showBannerAd(int /*location*/, const std::string& /*adPositionId*/) {}
    virtual void showBannerAd(int /*pixX*/, int /*pixY*/, const std::string& /*adPositionId*/) {}
    virtual void showInterAd(const std::string& /*adPositionId*/) {}
    virtual void showRewardAd(const std::string& /*adPositionId*/) {}
    virtual void showFullScreenAd(const std::string& /*adPositionId*/) {}
    virtual void showNativeAd(const std::string& /*adPositionId*/, const std::string& /*adSubType*/,
                              const std::string& /*locationParams*/) {}
    virtual void fetchBannerAd() {}
    virtual void fetchInterAd() {}
    virtual void fetchRewardAd() {}
    virtual void isShowBannerAd(bool /*isShow*/) {}
    virtual void isShowNativeAd(bool /*isShow*/, const std::string& /*adPositionId*/) {}
    virtual void showBannerAd(int /*location*/) {}
    virtual void showBannerAd(int /*pixX*/, int /*pixY*/) {}
    virtual void showInterAd() {}
    virtual void showRewardAd() {}
    virtual void closeBannerAd() {}
    virtual void iosADDeviceRotation() {}
    virtual void fetchInterAd(const std::string& /*adPositionId*/, const std::string& /*adId*/,
                              const std::string& /*adSubType*/) {}
    virtual void showInterAd(const std::string& /*adPositionId*/, const std::string& /*adSubType*/) {}
    virtual void SetListener(QYCallback /*_callback_onloginsuccess*/, QYCallback /*_callback_onlogoutsuccess*/,
                             QYCallback /*_callback_onError*/) {}
    virtual void appLogin(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                          int /*partyId*/, const std::string& /*roleName*/) {}
    virtual void appRegister(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                             int /*partyId*/, const std::string& /*roleName*/) {}
    virtual void roleLogin(int /*serverId*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                           int /*roleCreateTime*/, int /*roleLevel*/, int /*vipRemain*/, int /*vipLevel*/,
                           int /*svipRemain*/, int /*historyRecharge*/, int /*partyId*/,
                           const std::string& /*currencyBalanceInfo*/, int /*vipType*/) {}
    virtual void roleLogout(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                            int /*partyId*/) {}
    virtual void roleRegister(int /*serverId*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                              int /*roleCreateTime*/, int /*roleLevel*/, int /*vipRemain*/, int /*vipLevel*/,
                              int /*svipRemain*/, int /*historyRecharge*/, int /*partyId*/,
                              const std::string& /*currencyBalanceInfo*/, int /*vipType*/) {}
    virtual void showLogin() {}
    virtual void logout() {}
    virtual void setPayListener(QYCallback /*paysuccess*/, QYCallback /*payfail*/, QYCallback /*paycancel*/,
                                QYCallback /*paying*/) {}
    virtual void SetPayVerifyListener(QYCallback /*paysuccess*/, QYCallback /*payfail*/, QYCallback /*paycancel*/,
                                      QYCallback /*paying*/) {}
    virtual void payRequest(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                            int /*partyId*/, const std::string& /*iapId*/, int /*realCurrencyAmount*/,
                            const std::string& /*realCurrencyType*/, const std::string& /*orderId*/,
                            const std::string& /*paymentType*/, int /*rechargeVirtualCurrencyAmount*/) {}
    virtual void initPay(int /*serverId*/, const std::string& /*accessToken*/, int /*accounType*/,
                         const std::string& /*accounName*/, const std::string& /*openId*/) {}
    virtual void launchPay(const std::string& /*iapId*/, const std::string& /*cpOrderId*/,
                           const std::string& /*extraParams*/, int /*realCurrencyAmount*/,
                           const std::string& /*realCurrencyType*/, int /*serverId*/, const std::string& /*roleId*/,
                           const std::string& /*cpOpenId*/, const std::string& /*roleName*/, int /*roleLevel*/,
                           int /*vipLevel*/, const std::string& /*paymentType*/) {}
    virtual void launchPay(const std::string& /*iapId*/, const std::string& /*cpOrderId*/,
                           const std::string& /*extraParams*/, int /*realCurrencyAmount*/,
                           const std::string& /*realCurrencyType*/, int /*serverId*/, const std::string& /*roleId*/,
                           const std::string& /*cpOpenId*/, const std::string& /*roleName*/, int /*roleCreateTime*/,
                           int /*roleLevel*/, int /*vipLevel*/, const std::string& /*paymentType*/,
                           const std::string& /*goodsName*/) {}
    virtual void paySuccess(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                            int /*partyId*/, const std::string& /*iapId*/, int /*realCurrencyAmount*/,
                            const std::string& /*realCurrencyType*/, const std::string& /*orderId*/,
                            const std::string& /*paymentType*/, int /*rechargeVirtualCurrencyAmount*/) {}
    virtual void payFail(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                         int /*partyId*/, const std::string& /*iapId*/, int /*realCurrencyAmount*/,
                         const std::string& /*realCurrencyType*/, const std::string& /*orderId*/,
                         const std::string& /*paymentType*/, int /*rechargeVirtualCurrencyAmount*/) {}
    virtual void payCancel(int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                           int /*partyId*/, const std::string& /*iapId*/, int /*realCurrencyAmount*/,
                           const std::string& /*realCurrencyType*/, const std::string& /*orderId*/,
                           const std::string& /*paymentType*/, int /*rechargeVirtualCurrencyAmount*/) {}
    virtual void LaunchPurchase(int /*roleLevel*/, const std::string& /*roleId*/, const std::string& /*roleName*/,
                                int /*partyId*/, int /*serverId*/, int /*vipLevel*/, const std::string& /*iapId*/,
                                const std::string& /*goods*/, int /*recharge_virtual_currency_amount*/,
                                int /*realCurrencyAmount*/, const std::string& /*realCurrencyType*/,
                                const std::string& /*cpOrderId*/, const std::string& /*extraParams*/) {}
    virtual void obtainVirtualCurrency(int /*roleLevel*/, const std::string& /*roleId*/,
                                       const std::string& /*roleName*/, int /*partyId*/, int /*serverId*/,
                                       int /*vipLevel*/, int /*amount*/, int /*type*/, const std::string& /*des*/,
                                       int /*balance*/, const std::string& /*reason*/) {}
    virtual void consumeVirtualCurrency(int /*roleLevel*/, const std::string& /*roleId*/,
                                        const std::string& /*roleName*/, int /*partyId*/, int /*serverId*/,
                                        int /*vipLevel*/, int /*amount*/, int /*type*/, const std::string& /*des*/,
                                        int /*balance*/, const std::string& /*reason*/) {}
    virtual void toPay(const std::string& /*iapId*/, const std::string& /*cpOrderId*/,
                       const std::string& /*extraParams*/, int /*realCurrencyAmount*/,
                       const std::string& /*realCurrencyType*/, int /*serverId*/, const std::string& /*roleId*/,
                       const std::string& /*cpOpenId*/, const std::string& /*roleName*/, int /*roleCreateTime*/,
                       int /*roleLevel*/, int /*vipLevel*/, const std::string& /*goodsName*/) {}
    virtual void SetShareListener(QYCallback /*_callback_onsharesuccess*/, QYCallback /*_callback_onsharecancel*/,
                                  QYCallback /*_callback_onshareerror*/) {}
    virtual void goToWeb(const std::string& /*url*/, int /*ratio*/) {}
    virtual void startGravitySensor() {}
    virtual void startGyroscopeSensor() {}
    virtual void setSensorListener(QYCallback /*gravityMsgListion*/, QYCallback /*gyroscopeMsgListion*/) {}
    virtual void initMap(QYCallback /*locationData*/) {}
    virtual void showFloatView() {}
    virtual void hiddenFloatView() {}
    virtual std::string getConfigKeys() { return {}; }
    virtual void eventBus(const std::string& /*JsonObject*/) {}
    virtual void googleShare(const std::string& /*text*/, const std::string& /*imagePath*/,
                             const std::string& /*url*/) {}
    virtual void facebookShare(const std::string& /*text*/, const std::string& /*url*/) {}
    virtual void facebookShare(const std::string& /*imagePath*/) {}
    virtual void twitterShare(const std::string& /*text*/, const std::string& /*imagePath*/,
                              const std::string& /*url*/) {}
    virtual void stepStart(int /*stepId*/, const std::string& /*stepName*/, int /*stepUsedTime*/) {}
    virtual void stepEnd(int /*stepId*/, const std::string& /*stepName*/, int /*stepUsedTime*/) {}
    virtual void accountAuthToGameTime() {}
    virtual void taskStart(int /*taskId*/, const std::string& /*taskName*/, int /*taskUserTime*/, int /*taskStatus*/,
                           int /*taskType*/) {}
    virtual void taskProcessing(int /*taskId*/, const std::string& /*taskName*/, int /*stepId*/, int /*taskUserTime*/,
                                int /*taskStatus*/, int /*taskType*/) {}
    virtual void taskFinish(int /*taskId*/, const std::string& /*taskName*/, int /*taskUserTime*/, int /*taskStatus*/,
                            int /*taskType*/) {}
    virtual void alterCurrency(int /*eventId*/, const std::string& /*eventName*/, const std::string& /*eventValue*/,
                               int /*serverId*/, const std::string& /*roleId*/, int /*roleLevel*/, int /*vipLevel*/,
                               int /*partyId*/, int /*currencyAmount*/, int /*currencyType*/,
                               const std::string& /*currencyDes*/, int /*currencyBalance*/,
                               const std::string& /*currencyReason*/) {}
    virtual void setLoaderListener(QYCallback /*loaderSuccess*/, QYCallback /*loaderFail*/) {}
    virtual std::string getPhoneNotchInfo() { return {}; }
    virtual std::string getPhoneMessages() { return {}; }
    virtual void postCrashLog(const std::string& /*crashLog*/) {}
    virtual void postErrorLog(const std::string& /*errorLog*/) {}
    virtual void operateFinal(int /*operationId*/, const std::string& /*operationName*/) {}
    virtual void customizeEvent(int /*eventId*/, const std::string& /*customizeEvent*/) {}
    virtual void customizeEvent(int /*eventId*/) {}
    virtual void setExitWindowListen(QYCallback /*exitListen*/) {}
    virtual void setIsOpenCollcetLog(bool /*bIsCollcetLog_*/) {}
    virtual void getFriendList(QYCallback /*getFriendsListAction*/) {}
    virtual void logCompletedTutorialEvent(const std::string& /*contentId*/, bool /*success*/) {}
    virtual void logPurchasedEvent(const std::string& /*playerId*/, int /*numItems*/,
                                   const std::string& /*contentType*/, const std::string& /*contentId*/,
                                   const std::string& /*currency*/, double /*price*/) {}
    virtual void logAchievedLevelEvent(const std::string& /*level*/) {}
    virtual void logJoinGroupEvent(const std::string& /*groupName*/, const std::string& /*groupId*/,
                                   const std::string& /*joinGroupTime*/) {}
    virtual void logCreateGroupEvent(const std::string& /*groupName*/, const std::string& /*groupId*/,
                                     const std::string& /*createGroupTime*/, const std::string& /*groupType*/) {}
    virtual void restartApp() {}
    virtual void startVibrate(std::int64_t /*milliseconds*/) {}
    virtual void startLocation(int /*locationMode*/, bool /*gpsFirst*/, int /*httpTimeOut*/, int /*interval*/,
                               bool /*needAddress*/, bool /*onceLocation*/, bool /*onceLocationLatest*/,
                               int /*locationProtocol*/, bool /*sensorEnable*/, bool /*wifiScan*/,
                               bool /*locationCacheEnable*/, int /*geoLanguage*/) {}
    virtual void stopLocation() {}
    virtual void getCaptureCompleted(const std::string& /*filePath*/) {}
    virtual void screenshot(const std::string& /*filePath*/) {}
    virtual void jumpPhotoAlbum() {}
    virtual void jumpPhotoAlbum(int /*width*/, int /*height*/) {}
    virtual void jumpPhotoAlbum(bool /*isDrawCircle*/, int /*radius*/) {}
    virtual void jumpPhotoAlbum(int /*width*/, int /*height*/, int /*imgWidth*/, int /*imgHeight*/, int /*quality*/,
                                int /*isAlpha*/) {}
    virtual void jumpPhotoAlbum(bool /*isDrawCircle*/, int /*radius*/, int /*imgWidth*/, int /*imgHeight*/,
                                int /*quality*/, int /*isAlpha*/) {}
    virtual void setPhotoAlbumListener(QYCallback /*PHOTO_msg_Action*/) {}
    virtual void initPush() {}
    virtual void setPushListener(QYCallback /*ON_PUSH_MSG*/) {}
    virtual int getEnginePlayerViewHeight() { return 0; }
    virtual int getEnginePlayerViewWidth() { return 0; }
    virtual void setEnginePlayerViewHeight(int /*height*/) {}
    virtual void setEnginePlayerViewWidth(int /*width*/) {}
    virtual bool checkCanLogout() { return false; }
    virtual void SetIsFirstRun(QYCallback /*onIsfirstrun*/) {}
    virtual void initAliyunParameter(const std::string& /*endpoint*/, const std::string& /*accessKey*/,
                                     const std::string& /*accessKeySecret*/) {}
    virtual void sendAliyun(const std::string& /*project*/, const std::string& /*logstore*/,
                            const std::string& /*topic*/, const std::string& /*source*/, const std::string& /*json*/) {}
    virtual void getHotUpdateConfig(int /*src_version*/, QYCallback /*onGetHotUpdate*/) {}
    virtual bool isSupportPushVerify() { return false; }
    virtual void isRealNameVerifyUseCache(QYCallback /*onVerifyResult*/) {}
    virtual void isRealNameVerify(QYCallback /*onVerifyResult*/) {}
    virtual void startVerifyActivity(QYCallback /*OnStartVerify_Success*/, QYCallback /*OnStartVerify_Failed*/) {}
    virtual bool supportCustomWindow() { return false; }
    virtual void idCardVerification(const std::string& /*name*/, const std::string& /*IdCard*/,
                                    QYCallback /*onVerifyIDCard_Success*/, QYCallback /*onVerifyIDCard_Failed*/) {}
    virtual bool isShowIDCardView() { return false; }
    virtual void showIDCardView() {}
    virtual void goToWebDialog(const std::string& /*url*/, int /*ratio*/) {}
    virtual void setFloatViewLocation(int /*location*/) {}
    virtual void showTipView() {}
    virtual void murvoAddEvent(const std::string& /*eventId*/, const std::string& /*groupId*/,
                               const std::string& /*param1*/, const std::string& /*param2*/, std::int64_t /*param3*/,
                               std::int64_t /*param4*/, const std::string& /*param5*/, std::int64_t /*res*/,
                               const std::string& /*data*/, bool /*isOnDemand*/) {}
    virtual void murvoAddEventPoint(const std::string& /*eventId*/, const std::string& /*groupId*/,
                                    const std::string& /*param1*/, const std::string& /*param2*/,
                                    const std::string& /*param3*/, const std::string& /*param4*/,
                                    const std::string& /*param5*/, const std::string& /*res*/,
                                    const std::string& /*data*/, bool /*isOnDemand*/) {}
    virtual void setRemainingTimeListener(QYCallback /*OnRemainingTimeCallback*/) {}
    virtual void showRemainTimeView(int /*remainTime*/) {}
    virtual void setLogFileEnable(bool /*on*/, int /*maxSize*/) {}
    virtual void setRealNameSuccessListener(QYCallback /*OnRealNameResultCallback*/) {}
    virtual void iosGetRealNameInfo() {}
    virtual void iosGetUpdateInfo(int /*version*/) {}
    virtual void iosStartVibrate(int /*brateMode*/) {}
    virtual void iosToTheGameHall() {}
    virtual void iosGoGetPosition(bool /*isLeft*/, float /*yFloat*/) {}
    virtual void IosSendGameTask(int /*roleLevel*/, const std::string& /*roleid*/, const std::string& /*rolename*/,
                                 int /*partyId*/, int /*serverId*/, int /*vipLevel*/, int /*taskID*/,
                                 const std::string& /*taskName*/, int /*taskStatus*/, int /*taskUsedTime*/,
                                 int /*progress*/, int /*taskType*/) {}
    virtual void showPrivacyAgreement(const std::string& /*privacyName*/) {}
    virtual void setPermissionsManagement() {}
    virtual void cancelAccountData(QYCallback /*OnCancelAccountDataCallback*/) {}
    virtual void getABTestVersion(QYCallback /*OnGetABTestVersionCallBack*/) {}
    virtual void share(int /*wechatType*/, const std::string& /*title*/, const std::string& /*qqTitleUrl*/,
                       const std::string& /*content*/, const std::string& /*imagePath*/, const std::string& /*url*/,
                       const std::string& /*site*/, const std::string& /*siteUrl*/, QYCallback /*OnShareCallBack*/) {}
    virtual void requestPermission(const std::string& /*permissionName*/, QYCallback /*OnrequestPermissionCallBack*/) {}
    virtual std::string checkPermissionGranted(const std::string& /*permissionName*/) { return {}; }
    virtual void oppoLeisure() {}
    virtual void appflyerCustomEvent(const std::string& /*events*/, const std::string& /*json*/) {}
    virtual void firebaseAnalyticsCustomEvent(const std::string& /*events*/, const std::string& /*json*/) {}
    virtual void facebookCustomEvent(const std::string& /*events*/, const std::string& /*json*/) {}
    virtual std::string getMurvoMessage() { return {}; }
    virtual void adCustomizeEvent(int /*eventId*/) {}
    virtual void adCustomizeEvent(int /*eventId*/, const std::string& /*customizeEvent*/) {}
};
