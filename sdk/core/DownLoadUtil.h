#pragma once
// Downloads a file by address onto the device and reports the outcome through a callback: 1 when the
// file is in place, -1 when the download or the write failed (or the target was refused). One download at
// a time, the others waiting in arrival order (also those made inside a callback). By default a file goes
// into the shared cache folder under its url2nameData name, and one already there is not fetched again;
// a target given by the caller must lie under the persistent data folder. Files are written through a
// temporary file and a rename, so a failed download leaves nothing under the final name. A scene
// component; the first live one is Instance() (without one a request is logged and dropped, no callback).
// Main thread only.
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mygame::sdk {

// 1: the file is in place; -1: the download or the write failed.
using onDownloadFile = std::function<void(int)>;

struct Object4DownloadUtil {
    std::string url;
    std::string path;
    int typeData = 0;  // 0 text, 1 image, 2 data
    onDownloadFile cb;
};

class DownLoadUtil : public engine::Component {
public:
    // Every download ends: after this many seconds it fails as timed out.
    static constexpr double kDownloadTimeoutSeconds = 60.0;

    static DownLoadUtil* Instance();

    void awake() override;
    // Deactivating the object ends the running routine: the utility goes idle (that request is lost,
    // without a callback) and the waiting ones start again when it is active.
    void onDisable() override;
    void onEnable() override;

    // `path` empty or shorter than 3 characters: the cache file of `url` (a file already there calls back
    // 1 at once). Otherwise an absolute path under the persistent data folder, always downloaded.
    static void downloadImg(const std::string& url, const std::string& path, onDownloadFile cb);
    static void downloadText(const std::string& url, const std::string& path, onDownloadFile cb);
    static void downloadData(const std::string& url, const std::string& path, onDownloadFile cb);

    void doDownloadData(const std::string& url, const std::string& path, int typeData, onDownloadFile cb);
    engine::Routine coDownload(std::string url, std::string path, int typeData, onDownloadFile cb);

    // The cache folder: the persistent data folder followed by "/caches".
    static std::string pathCache();
    // Makes the cache folder when it is missing; false (logged) when it cannot be made.
    static bool checkDirecCache();
    // Whether `path` names a file inside the persistent data folder (absolute, no "..", not the folder).
    static bool isUnderDataFolder(const std::string& path);

    bool isloading = false;
    std::deque<Object4DownloadUtil> listLoad;

private:
    void startNext();
    static void request(const char* firstLine, const std::string& url, const std::string& path, int typeData,
                        onDownloadFile cb);
};

}  // namespace mygame::sdk
