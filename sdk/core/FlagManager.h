#pragma once
// Country flags: the image resources "Flags/<country code>", and the list of countries the SDK has a
// flag for. One object per process (the running engine), made on first use under the engine's lock.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Sprite.h"

namespace mygame::sdk {

class FlagManager {
public:
    static constexpr const char* kResourcePrefix = "Flags/";

    static FlagManager& Instance();
    FlagManager();  // through Instance(); its supported list is the single entry "us"

    // True when `contrycode` is not empty and is in the supported list.
    bool hasFlag(std::string_view contrycode) const;
    // A supported entry, chosen uniformly at random.
    std::string getRanDomFlagSuport() const;
    // The flag of `countryCode`, else that of `defaultcode`; null when neither has one. A code is looked
    // up only when it is two letters a-z: any other code (a path, an empty text) counts as missing, so
    // outside text never names another resource.
    std::shared_ptr<const engine::Texture2D> getFlagTexture(std::string_view countryCode,
                                                            std::string_view defaultcode) const;
    engine::SpritePtr getFlagSprite(std::string_view countryCode, std::string_view defaultcode) const;

    // Whether `code` is two letters a-z.
    static bool isFlagCode(std::string_view code);

    std::vector<std::string> listFlagSuport;
};

}  // namespace mygame::sdk
