/*
 * Puts sign-in, score, achievement and avatar operations behind one component, the first to claim
 * the instance slot. The public score, leaderboard and achievement methods forward to private
 * underscore methods with empty bodies, so those calls end here. Only the delayed sign-in checks
 * for the claimed instance; it then runs as a coroutine that reads the sign-in state after its
 * wait. The three java methods bypass all of this and call the host's Java class directly.
 */
#include "sdk/services/SocialHelper.h"

#include <cmath>
#include <utility>

#include "platform/android/Java.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<SocialHelper>;

}  // namespace

SocialHelper* SocialHelper::Instance() { return First::get(); }

void SocialHelper::awake() {
    // Losing the claim does not remove the component; isInstance() is what later refuses its work.
    if (!First::claim(*this)) SdkUtil::logd("social: a second SocialHelper stays inert");
}

bool SocialHelper::isInstance(const char* operation) const {
    if (First::holds(*this)) return true;
    SdkUtil::logd(std::string("social ") + operation + ": not the SocialHelper instance, nothing done");
    return false;
}

void SocialHelper::authentSocial(OnLoginService) {}

void SocialHelper::authentSocialDelay(OnLoginService onLoginService, float seconds) {
    if (!isInstance("authentSocialDelay")) return;
    // The finite test comes first because NaN and infinity must not reach the wait: 2.5 stays 2.5,
    // while -3 and NaN become 0.
    const double wait = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // The callback is moved into a by-value coroutine parameter, so it lives in the routine's
    // frame and outlasts this call.
    startRoutine(authentDelay(std::move(onLoginService), wait));
}

engine::Routine SocialHelper::authentDelay(OnLoginService onLoginService, double seconds) {
    SdkUtil::logd("social authentSocialDelay 1");
    co_await engine::waitSeconds(seconds);
    SdkUtil::logd("social authentSocialDelay 2");
    // Read after the wait, so a state set meanwhile decides. With the initial 0 the callback is
    // not called; with -1, for example, it gets status 0 and three empty texts.
    if (stateAuthent == 1 || stateAuthent == 2) co_return;
    if (stateAuthent == 0) {
        SdkUtil::logd("social authentSocialDelay 3");
        co_return;
    }
    if (onLoginService) onLoginService(0, "", "", "");
}

bool SocialHelper::checkGamePlayInstalled() {
    engine::Log::debug("mysdk: checkGamePlayInstalled");
    return GameHelperAndroid::checkPackageAppIsPresent(GamesAppPackage);
}

void SocialHelper::showAvatar(engine::Image*, const std::function<void(bool)>& cb) {
    // getImgUrl() is empty: there is no picture to load.
    if (cb) cb(false);
}

std::string SocialHelper::getLeaderBoardId(int32_t) const { return {}; }

// The id is the empty string for every type, since getLeaderBoardId() ignores its argument.
void SocialHelper::submitScore(int32_t type, int64_t score) { _submitScore(getLeaderBoardId(type), score); }
void SocialHelper::showLeaderBoard() { _showLeaderBoard(); }
void SocialHelper::submitArchivement(const std::string& archivement, double progress) {
    _submitArchivement(archivement, progress);
}
void SocialHelper::showArchivement() { _showArchivement(); }
void SocialHelper::incrementAchievement(const std::string& archivement, int32_t stepAchive) {
    _incrementAchievement(archivement, stepAchive);
}

// No games-service client is wired to these.
void SocialHelper::_submitScore(const std::string&, int64_t) {}
void SocialHelper::_submitArchivement(const std::string&, double) {}
void SocialHelper::_showArchivement() {}
void SocialHelper::_incrementAchievement(const std::string&, int32_t) {}
void SocialHelper::_showLeaderBoard() {}

void SocialHelper::javaAuthen() {
    const android::JavaObject helper(GGHelperName);
    helper.callStatic("login");
}

void SocialHelper::javaSubmitscore(int32_t score, const std::string& lid) {
    const android::JavaObject helper(GGHelperName);
    helper.callStatic("submitScore", score, lid);
}

void SocialHelper::javaShowLeaderboard() {
    const android::JavaObject helper(GGHelperName);
    helper.callStatic("showLeaderBoard");
}

}  // namespace mygame::sdk
