#pragma once
// What the SDK accepts as a link to open, a store package id, or a server to send to. Links, package ids
// and addresses come from remote values, promoted-game records and stored settings, so each is checked
// before the device opens it or a request goes out.
#include <string_view>

namespace mygame::sdk::links {

// A store package id: letters, digits, "_" and ".", not empty.
bool isPackageId(std::string_view id);
// "http://" or "https://" (the scheme in any case) with something after it.
bool isWebLink(std::string_view link);
// A web link, or "market://" with something after it.
bool isOpenableLink(std::string_view link);
// A server the SDK may send to: https, or http to this device (127.0.0.0/8 in four decimal parts,
// "localhost", "[::1]"), with a host part that holds no user part, blank, control character or "\".
bool isTrustedServer(std::string_view url);

}  // namespace mygame::sdk::links
