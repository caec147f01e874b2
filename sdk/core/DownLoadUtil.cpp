/*
 * A static call goes to request, which picks the target path and may answer at once from the cache
 * or with a refusal. Otherwise doDownloadData either starts the coroutine coDownload or puts the
 * request into listLoad. The flag isloading is the gate that keeps downloads one at a time: it is
 * set before the routine starts and cleared when the routine finishes or its object is
 * deactivated. Whatever clears it relies on startNext, called at the end of coDownload or from
 * onEnable, to get the queue moving again.
 */
#include "sdk/core/DownLoadUtil.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequests.h"
#include "sdk/core/ImageLoader.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<DownLoadUtil>;
namespace fs = std::filesystem;

// Calls the result callback; one that throws is logged and the queue goes on.
void callBack(const onDownloadFile& cb, int result) {
    if (!cb) return;
    // An exception that escaped here would leave coDownload before it clears isloading, and the
    // waiting requests would never start.
    try {
        cb(result);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: DownLoadUtil callback failed: ") + e.what());
    } catch (...) {
        engine::Log::error("mysdk: DownLoadUtil callback failed");
    }
}

}  // namespace

DownLoadUtil* DownLoadUtil::Instance() { return First::get(); }

void DownLoadUtil::awake() { First::claim(*this); }

void DownLoadUtil::onDisable() {
    // While the object is still active its routine has not been ended, so the flag must stay set
    // or a second download could start beside the first.
    if (gameObject().activeInHierarchy() || !isloading) return;
    engine::Log::warning("mysdk: DownLoadUtil deactivated: the running download is dropped");
    isloading = false;
}

void DownLoadUtil::onEnable() {
    // If a download is still running, nothing is started here; that routine calls startNext itself
    // when it finishes.
    if (!isloading && !listLoad.empty()) startNext();
}

void DownLoadUtil::startNext() {
    if (listLoad.empty()) return;
    // Moved out before the pop, which destroys the queue's element. Starting this one request sets
    // isloading, so the rest stay queued.
    Object4DownloadUtil next = std::move(listLoad.front());
    listLoad.pop_front();
    doDownloadData(next.url, next.path, next.typeData, std::move(next.cb));
}

std::string DownLoadUtil::pathCache() { return engine::Application::persistentDataPath().string() + "/caches"; }

bool DownLoadUtil::checkDirecCache() {
    const fs::path folder = pathCache() + "/";
    if (engine::Files::exists(folder)) return true;
    const engine::Status made = engine::Files::makeDirs(folder);
    if (!made) engine::Log::debug("mysdk: ex=" + made.error());
    return made.ok();
}

bool DownLoadUtil::isUnderDataFolder(const std::string& path) {
    const fs::path target(path);
    if (!target.is_absolute()) return false;
    // Checked on the path as given, because normalising would fold a ".." away and hide it from
    // the comparison below.
    for (const auto& part : target)
        if (part == "..") return false;
    const fs::path root = engine::Application::persistentDataPath().lexically_normal();
    const fs::path normal = target.lexically_normal();
    auto r = root.begin(), n = normal.begin();
    // Compared part by part, not as a text prefix: with the root /data/files, the path
    // /data/files2/a.png is refused because "files2" differs from "files".
    for (; r != root.end(); ++r, ++n) {
        if (r->empty()) continue;  // the trailing "" of a folder written with a final separator
        if (n == normal.end() || *r != *n) return false;
    }
    // Something must follow the folder itself, and it must name a file, not the folder again.
    for (; n != normal.end(); ++n)
        if (!n->empty() && *n != ".") return !normal.filename().empty();
    return false;
}

void DownLoadUtil::downloadImg(const std::string& url, const std::string& path, onDownloadFile cb) {
    request("mysdk: downloadImg=", url, path, 1, std::move(cb));
}

void DownLoadUtil::downloadText(const std::string& url, const std::string& path, onDownloadFile cb) {
    request("mysdk: downloadText=", url, path, 0, std::move(cb));
}

void DownLoadUtil::downloadData(const std::string& url, const std::string& path, onDownloadFile cb) {
    request("mysdk: downloadData=", url, path, 2, std::move(cb));
}

void DownLoadUtil::request(const char* firstLine, const std::string& url, const std::string& path, int typeData,
                           onDownloadFile cb) {
    engine::Log::debug(firstLine + url);
    // Comes before the cache lookup, so without a live component even a file already in the cache
    // is not reported.
    DownLoadUtil* util = Instance();
    if (!util) {
        engine::Log::warning("mysdk: DownLoadUtil: no DownLoadUtil, dropped url=" + url);
        return;
    }
    std::string target = path;
    if (target.size() < 3) {
        target = pathCache() + "/" + ImageLoader::url2nameData(url, typeData);
        if (engine::Files::exists(target)) {
            // The callback runs inside the caller's own call here, before downloadImg,
            // downloadText or downloadData returns.
            callBack(cb, 1);
            return;
        }
    } else if (!isUnderDataFolder(target)) {
        engine::Log::warning("mysdk: DownLoadUtil: refused path outside the data folder: " + target);
        callBack(cb, -1);
        return;
    }
    // The cache is looked at only when the request is made, not again when a waiting one is
    // started.
    util->doDownloadData(url, target, typeData, std::move(cb));
}

void DownLoadUtil::doDownloadData(const std::string& url, const std::string& path, int typeData, onDownloadFile cb) {
    // Requests made while the object is inactive wait in the same queue until onEnable starts
    // them.
    if (isloading || !gameObject().activeInHierarchy()) {
        engine::Log::debug("mysdk: DownLoadUtil-doDownloadData: pending");
        listLoad.push_back(Object4DownloadUtil{url, path, typeData, std::move(cb)});
        return;
    }
    isloading = true;
    startRoutine(coDownload(url, path, typeData, std::move(cb)));
}

// The parameters are taken by value because the coroutine outlives its caller: startNext's local
// request is gone while the download is still waiting.
engine::Routine DownLoadUtil::coDownload(std::string url, std::string path, int typeData, onDownloadFile cb) {
    engine::Log::debug("mysdk: DownLoadUtil=" + url + ", type=" + std::to_string(typeData));
    engine::WebRequest request = engine::WebRequest::get(url);
    request.timeoutSeconds = kDownloadTimeoutSeconds;
    auto op = engine::WebRequests::get().start(std::move(request));
    // If the object is deactivated during this wait, nothing below runs, which is why onDisable
    // has to clear isloading.
    co_await engine::waitFor(op);
    const engine::WebResponse& response = op->response();
    if (response.ok()) {
        // Text and data alike are written as the bytes arrived, through a temporary file and a rename.
        engine::Status written = engine::Error{"cannot make the cache folder " + pathCache()};
        // The status starts out as the folder error, so a failed checkDirecCache reaches the
        // failure branch without trying to write.
        if (checkDirecCache()) written = engine::Files::writeText(path, response.body);
        if (written) {
            engine::Log::debug("mysdk: DownLoadUtil done 1");
            callBack(cb, 1);
        } else {
            engine::Log::debug("mysdk: DownLoadUtil err write file err=" + std::to_string(typeData));
            engine::Log::debug("mysdk: DownLoadUtil err write file err=" + written.error());
            callBack(cb, -1);
        }
    } else {
        engine::Log::debug("mysdk: DownLoadUtil err=" + response.error);
        callBack(cb, -1);
    }
    // Still loading while the callback ran, so requests it made queued behind those already waiting.
    isloading = false;
    // If B was waiting and the callback of A asked for C, B starts here and C follows when B ends.
    startNext();
}

}  // namespace mygame::sdk
