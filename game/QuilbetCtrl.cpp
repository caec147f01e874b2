/*
 * Keeps the stage's sounds in step by restarting every slot together each time a shared countdown
 * runs out. Adding a clip puts its length into sortedSetTime, and the longest length there sets
 * the next period. Clearing a slot's sound and removing its length belong together, since an empty
 * set is what stops the loop and switches the screen to its not-playing content. Initialize must
 * run before clips are added, and it takes the slots and the bar from the in-game screen.
 */
#include "game/QuilbetCtrl.h"

#include <algorithm>
#include <string>

#include "game/InGameScreen.h"
#include "game/QuilbetItem.h"
#include "game/TimeLine.h"
#include "game/UICtrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

// Keeps a slot marked as waiting for its refresh removal for as long as the removal routine runs: the
// mark goes when the routine ends, also when it is stopped before its time (its host destroyed).
struct PendingRemoval {
    explicit PendingRemoval(engine::Weak<QuilbetItem> s) : slot(std::move(s)) {
        if (auto* p = slot.get()) p->BeginRemovalPending();
    }
    // A copy would lift the slot's mark a second time when destroyed, so the guard cannot be
    // copied.
    PendingRemoval(const PendingRemoval&) = delete;
    PendingRemoval& operator=(const PendingRemoval&) = delete;
    ~PendingRemoval() {
        if (auto* s = slot.get()) s->EndRemovalPending();
    }
    engine::Weak<QuilbetItem> slot;
};

}  // namespace

void QuilbetCtrl::Initialize() {
    curTimeReload = 0.0;
    // Creating the set is what lets update run; it happens even when no screen is found, and the
    // clock then works on an empty slot list.
    sortedSetTime.emplace();
    quilbetItems.clear();
    timeLine.reset();
    inGameScreen_.reset();
    UICtrl* ui = UICtrl::Instance();
    InGameScreen* screen = ui ? ui->GetScreen<InGameScreen>() : nullptr;
    if (!screen) {
        engine::Log::error("QuilbetCtrl: no in-game screen, the stage has no slots");
        return;
    }
    inGameScreen_ = screen;
    quilbetItems = screen->quilbetItems;
    timeLine = screen->timeLine;
}

void QuilbetCtrl::update() {
    if (!sortedSetTime) return;
    // Nothing is on the stage: the countdown is held at 0, so the first clip added starts the loop
    // without a wait.
    if (sortedSetTime->empty()) {
        curTimeReload = 0.0;
        setBar(0.0, 0.0);
        setPlayingContent(false);
        return;
    }
    // A frame that takes the countdown below the tolerance only moves the bar; the restart comes
    // with the next update.
    if (curTimeReload > kTimeTolerance) {
        curTimeReload -= engine::Time::deltaTime();
        setBar(curTimeReload, timeMax);
        return;
    }
    const double longest = LongestLength();
    // The period is kRestartLead short of the longest clip: with clips of 4 and 8 seconds it is 8
    // minus kRestartLead, and the shorter clip waits for that restart.
    const double period = longest - kRestartLead;
    timeMax = curTimeReload = period;
    setBar(period, longest);
    PlayAllSound();
}

void QuilbetCtrl::PlayAllSound() {
    setPlayingContent(true);
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get()) slot->PlaySound();
}

void QuilbetCtrl::AddAudioClip(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (!sortedSetTime) {
        engine::Log::error("QuilbetCtrl: a clip was added before the clock was initialised; it is not counted");
        return;
    }
    sortedSetTime->insert(clip->length());
    // Also covers a last clip removed and a new one added between two updates, when the old
    // countdown would otherwise still be running.
    if (sortedSetTime->size() == 1) {
        curTimeReload = 0.0;
        setBar(0.0, 0.0);
    }
}

// The clip is taken by value because its length is read after the slots are cleared, when a
// reference into a slot's data might no longer hold it.
void QuilbetCtrl::RemoveAudioClip(engine::AudioClipPtr clip) {
    if (!clip) return;
    // One entry per slot cleared: two records that share the clip leave no entry behind.
    const int cleared = StopSoundByClip(clip);
    if (!sortedSetTime) return;
    for (int i = 0; i < cleared; ++i) {
        const auto entry = sortedSetTime->find(clip->length());
        // There can be fewer entries than slots cleared: RefreshAll empties the set while slots
        // still wait for their removal.
        if (entry == sortedSetTime->end()) break;
        sortedSetTime->erase(entry);
    }
    const double longest = LongestLength();
    if (timeMax > longest) curTimeReload -= timeMax - longest;
}

int QuilbetCtrl::StopSoundByClip(const engine::AudioClipPtr& clip) {
    int cleared = 0;
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get(); slot && slot->StopSoundByClip(clip)) ++cleared;
    return cleared;
}

void QuilbetCtrl::ClearAllSound() {
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get()) slot->ClearSound();
}

void QuilbetCtrl::StopAllSound() {
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get()) slot->StopSound();
}

void QuilbetCtrl::ClearAll() {
    curTimeReload = 0.0;
    timeMax = 0.0;
    setBar(0.0, 0.0);
    // A length left behind would make the next update start the loop on an empty stage.
    if (sortedSetTime) sortedSetTime->clear();
    ClearAllSound();
}

void QuilbetCtrl::RefreshAll() {
    for (const auto& weak : quilbetItems) {
        auto* slot = weak.get();
        if (!slot) continue;
        // Each slot draws its own delay, so the stage empties piece by piece instead of all at
        // once.
        const double delay = engine::Random::range(0.0f, kRefreshDelayMax);
        // The routine marks the slot at once (it runs up to its wait when started).
        if (!startRoutine(RemoveAfter(weak, delay)).valid()) {
            // No routine can run here (the clock's object is inactive): the removal happens at once.
            slot->RemoveSound(true);
        }
    }
    // The clock stops now, without waiting for the delayed removals; a clip added in the meantime
    // starts a new count.
    curTimeReload = 0.0;
    timeMax = 0.0;
    setBar(0.0, 0.0);
    if (sortedSetTime) sortedSetTime->clear();
}

engine::Routine QuilbetCtrl::RemoveAfter(engine::Weak<QuilbetItem> slot, double delay) {
    // Lives in the routine's frame, so the mark is still set while RemoveSound runs and goes
    // afterwards.
    PendingRemoval pending(slot);
    co_await engine::waitSeconds(delay);
    // The slot may have been destroyed during the wait, so the handle is looked up again.
    if (auto* s = slot.get()) s->RemoveSound(true);
}

// Here idx counts from 1: idx 3 leaves quilbetItems[2] sounding and mutes the others. An idx that
// matches no slot, such as 0, mutes them all.
void QuilbetCtrl::PlayOnlyOne(int idx) {
    for (size_t i = 0; i < quilbetItems.size(); ++i)
        if (auto* slot = quilbetItems[i].get())
            slot->SetValueSound(idx == static_cast<int>(i) + 1 ? QuilbetItem::kSoundingDb : QuilbetItem::kMutedDb);
}

// The value goes to the same setter as kSoundingDb and kMutedDb, so it is a level on that scale
// and not an on/off flag.
void QuilbetCtrl::PlayAll(int value) {
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get()) slot->SetValueSound(static_cast<float>(value));
}

double QuilbetCtrl::LongestLength() const {
    // The set is in ascending order, so its last entry is the longest; 0 stands for an empty or
    // absent set.
    return sortedSetTime && !sortedSetTime->empty() ? *sortedSetTime->rbegin() : 0.0;
}

void QuilbetCtrl::setBar(double curTime, double max) {
    if (auto* bar = timeLine.get()) bar->SetTimeLine(curTime, max);
}

// Called on every idle frame, which costs little because the screen ignores a state it already
// has.
void QuilbetCtrl::setPlayingContent(bool state) {
    if (auto* screen = inGameScreen_.get()) screen->SetActiveContent(state);
}
