#pragma once
#include <optional>
#include <string>

#include "platform/core/Delegate.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"

enum class QYLoginTypeEnum : int { None = 0, Sucess = 1, Fail = 2, Exit = 3 };

// The publisher login: registers the login listeners with the SDK, asks for
// the login page, keeps the ids the login returns and asks again after a
// logout or a failed login.
class QuelbySDKInit : public QuelbyMoveBehaviourSingleton<QuelbySDKInit> {
public:
    void Init() override;

    void SetInitSuccessListener(engine::Action<> action) { OnInitSuccess = std::move(action); }
    void ShowLogin();

    void LoginSuccess(const std::string& message);
    void LoginoutSuccess(const std::string& message);
    void LoginError(const std::string& message);

    bool Sucess() const { return QYLoginType == QYLoginTypeEnum::Sucess; }

    QYLoginTypeEnum QYLoginType = QYLoginTypeEnum::None;
    // Null until a login answer carries them.
    std::optional<std::string> Open_id;
    std::optional<std::string> User_id;
    // Runs after every successful login.
    engine::Action<> OnInitSuccess;
};
