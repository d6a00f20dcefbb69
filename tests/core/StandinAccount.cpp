/*
 * Runs a web backend inside the test process, points the hub's PHP service at it and signs a
 * player in through the login service. SignIn has to come before anything that uses the token,
 * because it fills it from the signed-in profile. The waiting helpers run the engine until a
 * condition holds or 5 seconds pass.
 */
#include "tests/core/StandinAccount.h"

#include <algorithm>

#include "core/LoginService.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/ui/UI.h"
#include "ui/FlexibleWindow.h"

namespace testing_support {

StandinAccountTest::StandinAccountTest() {
    // The backend starts first, since its address is read from it below.
    EXPECT_TRUE(web.Start(0));
    hub = StaticComponents::instance.Get();
    if (hub && hub->PHPService) hub->PHPService->baseURL = web.BaseURL();
}

StandinAccountTest::~StandinAccountTest() {
    // Stops while the accounts and the log it refers to still exist.
    web.Stop();
}

bool StandinAccountTest::RunUntil(const std::function<bool()>& done) {
    return engine().RunUntil(done, 5.0);
}

void StandinAccountTest::SignIn(const std::string& key, const std::string& nickname) {
    APIComponents* api = APIComponents::Instance();
    ASSERT_TRUE(api && api->LoginService);
    std::optional<std::string> reply;
    api->LoginService->RequestRegister(
        key, nickname, [&](const std::string& text) { reply = text; },
        [&](int code) { ADD_FAILURE() << "registration failed with " << code; }, hub);
    // A failed registration leaves the reply empty, so this wait runs out and ends SignIn.
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    auto signedIn = hub->UserProfile()->Register(*reply);
    ASSERT_TRUE(signedIn) << signedIn.ErrorMessage();
    token = hub->UserProfile()->userData.data.sessionToken.accessToken;
}

bool StandinAccountTest::WaitForText(const std::string& text) {
    return RunUntil([&] {
        // Looked up anew on each check, as the dialog may appear during the wait.
        FlexibleWindow* dialog = Dialog();
        if (!dialog || dialog->OnAnimation || !DialogShown()) return false;
        std::vector<std::string> texts = ShownTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    });
}

void StandinAccountTest::CloseBox() {
    EXPECT_TRUE(platform::UI::Click(CloseButton())) << "the box has no close button";
    Animate();
}

}  // namespace testing_support
