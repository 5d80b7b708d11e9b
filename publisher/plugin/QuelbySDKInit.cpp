/*
 * Listens to the SDK's login answers and keeps the user's ids and login state. Success notifies
 * the registered listener, while logout and error both open the login again.
 */
#include "publisher/plugin/QuelbySDKInit.h"

#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYUtil.h"

void QuelbySDKInit::Init() {
    QYSDK::Init();
    QYSDK::Instance()->SetListener(QYCallback(this, &QuelbySDKInit::LoginSuccess),
                                   QYCallback(this, &QuelbySDKInit::LoginoutSuccess),
                                   QYCallback(this, &QuelbySDKInit::LoginError));
}

void QuelbySDKInit::ShowLogin() { QYSDK::Instance()->showLogin(); }

void QuelbySDKInit::LoginSuccess(const std::string& message) {
    // A message that cannot be parsed leaves the earlier ids in place.
    if (auto node = QYUtil::JSONParse(message)) {
        Open_id = (*node)["open_id"].Value();
        User_id = (*node)["user_id"].Value();
    }
    // Any success answer counts: the SDK is the only sender.
    QYLoginType = QYLoginTypeEnum::Sucess;
    // Called last, because the listener's data set-up reads Open_id.
    if (OnInitSuccess) OnInitSuccess();
}

void QuelbySDKInit::LoginoutSuccess(const std::string& /*message*/) {
    // The state changes before the login is shown, so an answer arriving during that call is not
    // overwritten.
    QYLoginType = QYLoginTypeEnum::Exit;
    ShowLogin();
}

void QuelbySDKInit::LoginError(const std::string& /*message*/) {
    QYLoginType = QYLoginTypeEnum::Fail;
    ShowLogin();
}
