#pragma once
// The front of the platform's games service: sign-in, leaderboards, achievements and the player's
// avatar. The operations exist so that a game can call them; most do nothing here (no leaderboard ids
// and no avatar address are configured), and three pass straight to the host's Java class
// "com.helper.game.GGHelper". Nothing in the program calls this front.
//
// A scene component; the first one created is Instance(), later ones stay inert (their operations do
// nothing, with a log line). Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class Image;
}

namespace mygame::sdk {

// The sign-in result: status, then three texts (player id, name, token).
using OnLoginService = std::function<void(int32_t, const std::string&, const std::string&, const std::string&)>;

class SocialHelper : public engine::Component {
public:
    static constexpr const char* GGHelperName = "com.helper.game.GGHelper";
    static constexpr const char* GamesAppPackage = "com.google.android.play.games";

    static SocialHelper* Instance();

    // None of these is changed by this front.
    int32_t stateAuthent = 0;
    int32_t flagAuthent = -1;
    std::string leaderboadIdSubmit;
    int32_t pointtoSubmit = 0;
    std::string achiveMentIdSunmit;
    double progressAchivementSunmit = 1;
    int32_t stepAchiveSunmit = 0;

    void awake() override;

    // Does nothing.
    void authentSocial(OnLoginService onLoginService);
    // A routine on this component: logs "social authentSocialDelay 1", waits `seconds` of game time (a
    // negative or non-finite wait counts as 0), logs "... 2", then by `stateAuthent`: 1 or 2 nothing more;
    // 0 logs "... 3"; any other value calls onLoginService(0, "", "", "") when it is set.
    void authentSocialDelay(OnLoginService onLoginService, float seconds);
    // Logs "mysdk: checkGamePlayInstalled"; whether the games app is installed (never, on this platform).
    bool checkGamePlayInstalled();
    // The avatar address: none is configured.
    std::string getImgUrl() const { return {}; }
    // Without an avatar address nothing is loaded: calls cb(false) when it is set; `img` is not changed.
    void showAvatar(engine::Image* img, const std::function<void(bool)>& cb);
    std::string getLeaderBoardId(int32_t type) const;

    // Do nothing.
    void submitScore(int32_t type, int64_t score);
    void showLeaderBoard();
    void submitArchivement(const std::string& archivement, double progress);
    void showArchivement();
    void incrementAchievement(const std::string& archivement, int32_t stepAchive);

    // Static calls of "com.helper.game.GGHelper", each on an object of the class made with no arguments and
    // released afterwards: login(), submitScore(int, String), showLeaderBoard(). A Java error
    // (android::JavaException: no runtime, the class or method missing, an error thrown by the method)
    // reaches the caller, after every reference is released.
    void javaAuthen();
    void javaSubmitscore(int32_t score, const std::string& lid);
    void javaShowLeaderboard();

private:
    void _submitScore(const std::string& lid, int64_t score);
    void _submitArchivement(const std::string& archivementid, double progress);
    void _showArchivement();
    void _incrementAchievement(const std::string& aid, int32_t step);
    void _showLeaderBoard();

    engine::Routine authentDelay(OnLoginService onLoginService, double seconds);
    bool isInstance(const char* operation) const;
};

}  // namespace mygame::sdk
