/*
 * Registers the simulated games-service class, whose three static methods share one session made
 * at registration. login picks the player, and until it has run submitScore and showLeaderBoard
 * record a refusal. Each call settles its outcome under the session's mutex, then reports it
 * through HostRuntime::record, which is how a host sees what happened. Nothing is returned to the
 * caller and nothing is written to disk.
 */
#include "platform/android/host/GGHelper.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/android/host/HostRuntime.h"

namespace android::host {

namespace {

// The games service's session: who is signed in and each leaderboard's best score.
struct GamesSession {
    std::mutex mutex;
    // Null until login; afterwards it points into the constant kGamesPlayers array, so it needs no
    // ownership and cannot dangle.
    const GamesPlayer* player = nullptr;
    std::map<std::string, int32_t> best;
};

std::string describePlayer(const GamesPlayer& p) {
    return "player=" + std::string(p.id) + " name=" + std::string(p.name);
}

}  // namespace

void registerGGHelper(HostRuntime& runtime) {
    HostRuntime* host = &runtime;
    // The three lambdas share ownership of the session, so it outlives this function and lasts as
    // long as one of them does.
    auto session = std::make_shared<GamesSession>();
    SimulatedClass helper(kGGHelperClass);  // the public no-argument constructor

    helper.staticMethod("login", {}, JavaType::Void, [host, session](const JavaArgs&) -> JavaValue {
        std::string detail;
        {
            std::lock_guard<std::mutex> lock(session->mutex);
            if (session->player) {
                detail = "already signed in " + describePlayer(*session->player);
            } else {
                session->player = &kGamesPlayers[0];
                detail = describePlayer(*session->player);
            }
        }
        // Recorded after the block has released the session's mutex, because record takes the
        // runtime's own state lock and the two need not nest.
        host->record("games sign-in", detail);
        return JavaNull{};
    });

    helper.staticMethod("submitScore", {kInt, kString}, JavaType::Void,
                        [host, session](const JavaArgs& args) -> JavaValue {
                            const int32_t score = intArg(args, 0);
                            const std::string leaderboard = stringArg(args, 1);
                            std::string kind = "games score";
                            std::string detail;
                            {
                                std::lock_guard<std::mutex> lock(session->mutex);
                                // The sign-in check comes first: a signed-out call with an empty
                                // leaderboard id is refused as "not signed in".
                                if (!session->player) {
                                    kind = "games score refused";
                                    detail = "not signed in";
                                } else if (leaderboard.empty()) {
                                    kind = "games score refused";
                                    detail = "no leaderboard id";
                                } else {
                                    // The first score for a leaderboard is stored whatever its
                                    // value, and later ones replace it only when higher.
                                    // Submitting 50, 30 and 80 records best=50, best=50 and
                                    // best=80.
                                    auto [at, added] = session->best.try_emplace(leaderboard, score);
                                    if (!added && score > at->second) at->second = score;
                                    detail = "leaderboard=" + leaderboard + " score=" + std::to_string(score) +
                                             " best=" + std::to_string(at->second);
                                }
                            }
                            host->record(kind, detail);
                            return JavaNull{};
                        });

    helper.staticMethod("showLeaderBoard", {}, JavaType::Void, [host, session](const JavaArgs&) -> JavaValue {
        bool signedIn = false;
        {
            std::lock_guard<std::mutex> lock(session->mutex);
            signedIn = session->player != nullptr;
        }
        if (signedIn) host->record("games leaderboard", "");
        else host->record("games leaderboard refused", "not signed in");
        return JavaNull{};
    });

    runtime.classes().add(std::move(helper));
}

}  // namespace android::host
