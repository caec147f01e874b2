#pragma once
// The country flags the SDK's language popup shows, drawn in code and registered as the image
// resources "Flags/<country code>" (lower-case two-letter codes).
#include <string>
#include <vector>

namespace engine {
class ResourceRegistry;
}

namespace app {

// The country codes that have a flag, in no particular order.
std::vector<std::string> flagCountries();
void registerFlags(engine::ResourceRegistry& resources);

}  // namespace app
