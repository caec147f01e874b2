#pragma once
// The command interface of a house-ad controller proxy: what MyAdsOpenBridge asks of the host's Java
// house-ad controller. Main thread. What `path`, `flagBtNo` and `isFull` mean is the controller's.
#include <string>

namespace mygame::sdk {

class MyAdsOpenIF {
public:
    virtual ~MyAdsOpenIF() = default;

    virtual void load(const std::string& path, bool isCache) = 0;
    virtual bool show(const std::string& path, int flagBtNo, int isFull) = 0;
    virtual void loadAndShow(const std::string& path, bool isCache, int flagBtNo, int isFull) = 0;
};

}  // namespace mygame::sdk
