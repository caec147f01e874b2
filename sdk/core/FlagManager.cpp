/*
 * Finds flag images by country code, trying the requested country first and the default second.
 * Sprite and texture lookups share that path through flagOf. The supported list serves only
 * hasFlag and the random pick, so a flag can be found for a country that hasFlag denies.
 */
#include "sdk/core/FlagManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace mygame::sdk {

namespace {

engine::SpritePtr flagOf(std::string_view code) {
    if (!FlagManager::isFlagCode(code)) return nullptr;
    // Looked up without the missing-resource warning: a missing flag has its fallback.
    return engine::Engine::get().resources().findSprite(std::string(FlagManager::kResourcePrefix) + std::string(code));
}

}  // namespace

FlagManager::FlagManager() : listFlagSuport{"us"} {}

FlagManager& FlagManager::Instance() {
    return engine::Engine::get().subsystem<FlagManager>();
}

bool FlagManager::isFlagCode(std::string_view code) {
    if (code.size() != 2) return false;
    // Upper case is refused, not converted: "us" passes, while "US" counts as missing and leads to
    // the default flag.
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool FlagManager::hasFlag(std::string_view contrycode) const {
    if (contrycode.empty()) return false;
    for (const std::string& entry : listFlagSuport)
        if (entry == contrycode) return true;
    return false;
}

std::string FlagManager::getRanDomFlagSuport() const {
    // An empty list answers an empty string, since there is no index to draw.
    if (listFlagSuport.empty()) return {};
    const int count = static_cast<int>(listFlagSuport.size());
    // Relies on the upper bound being excluded: with the single entry "us" the range is 0 to 1 and
    // the index has to be 0.
    return listFlagSuport[static_cast<size_t>(engine::Random::range(0, count))];
}

engine::SpritePtr FlagManager::getFlagSprite(std::string_view countryCode, std::string_view defaultcode) const {
    if (auto sprite = flagOf(countryCode)) return sprite;
    return flagOf(defaultcode);
}

std::shared_ptr<const engine::Texture2D> FlagManager::getFlagTexture(std::string_view countryCode,
                                                                     std::string_view defaultcode) const {
    const engine::SpritePtr sprite = getFlagSprite(countryCode, defaultcode);
    return sprite ? sprite->texture : nullptr;
}

}  // namespace mygame::sdk
