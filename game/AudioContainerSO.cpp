/*
 * Linear scan by exact name that skips null entries; a miss is logged as well.
 */
#include "game/AudioContainerSO.h"

#include "platform/engine/Log.h"

engine::AudioClipPtr AudioContainerSO::GetClip(std::string_view clipName) const {
    for (const auto& clip : clips)
        if (clip && clip->name() == clipName) return clip;
    engine::Log::error("689");
    return nullptr;
}
