#pragma once
// A named set of clips (interface sounds, music). A clip's name is its asset name.
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

struct AudioContainerSO {
    std::vector<engine::AudioClipPtr> clips;

    // The first clip, in array order, whose name is exactly `clipName`; none (with the error line "689")
    // when no clip has it.
    engine::AudioClipPtr GetClip(std::string_view clipName) const;
};
