#pragma once
// The loop clock: keeps every occupied stage slot in step. The loop period is the longest clip on the
// stage less 0.075 s; the clock counts it down every frame and, on the first frame that begins with no
// time left, restarts every slot together, so that all clips begin on the same frame (and so on the same
// output sample). It also carries the stage-wide operations: clear, refresh (a staggered clear with a
// dip of every slot), solo one slot, and set the level of all slots.
//
// A scene component reached through GameCtrl::quilbetCtrl. The slots and the period bar belong to the
// in-game screen; Initialize takes them from it. Main thread only.
#include <optional>
#include <set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioClip.h"

class InGameScreen;
class QuilbetItem;
class TimeLine;

class QuilbetCtrl : public engine::Component {
public:
    // How much earlier than the longest clip's end the next restart is due.
    static constexpr double kRestartLead = 0.075;
    // The longest random delay of a slot's removal in RefreshAll.
    static constexpr float kRefreshDelayMax = 0.35f;
    // Remaining times within this of 0 count as none: summed frame times carry rounding, and a period
    // that ends with a frame must restart on the next one.
    static constexpr double kTimeTolerance = 1e-9;

    double curTimeReload = 0.0;  // seconds left of the current period
    // The clip lengths of the occupied slots, one entry per slot; absent until Initialize.
    std::optional<std::multiset<double>> sortedSetTime;
    engine::Weak<TimeLine> timeLine;
    double timeMax = 0.0;  // the length of the current period
    std::vector<engine::Weak<QuilbetItem>> quilbetItems;  // slot i has index i + 1

    // Starts the clock afresh on the in-game screen's slots and bar (found through UICtrl).
    void Initialize();
    bool IsInitialized() const { return sortedSetTime.has_value(); }
    // The per-frame step of the clock.
    void update() override;

    // The in-game screen's playing content on, then every slot plays its clip once from the start.
    void PlayAllSound();
    // Counts a newly occupied slot's clip. The first one makes the next frame restart the loop.
    void AddAudioClip(const engine::AudioClipPtr& clip);
    // Clears every slot holding `clip`, takes one entry of its length off per slot cleared, and shortens
    // the current period when the longest length dropped below it.
    // The clip is taken by value: clearing the slots may release the record that held it.
    void RemoveAudioClip(engine::AudioClipPtr clip);
    // Every slot holding `clip` clears itself; answers how many did.
    int StopSoundByClip(const engine::AudioClipPtr& clip);
    void ClearAllSound();
    void StopAllSound();
    void ClearAll();
    // Every slot, in order, is removed with its dip after its own random delay of 0 to 0.35 s; the
    // count is emptied at once.
    void RefreshAll();
    // Slot `idx` (1-based) at 0 dB, every other occupied slot at -80 dB.
    void PlayOnlyOne(int idx);
    // Every occupied slot at `value` dB.
    void PlayAll(int value);

    // The longest counted clip length; 0 when none.
    double LongestLength() const;

private:
    engine::Routine RemoveAfter(engine::Weak<QuilbetItem> slot, double delay);
    void setBar(double curTime, double max);
    void setPlayingContent(bool state);

    engine::Weak<InGameScreen> inGameScreen_;
};
