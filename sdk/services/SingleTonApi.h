#pragma once
// A typed backend API as a singleton: answers are decoded into TData (TData::fromJson, fields by name)
// and handed to Process(idRequest, data); a failed request, an answer that does not decode and a Process
// that raises all end in OnError(idRequest, text). Callers' callbacks wait in `callBacks` under their
// request ids (addQueueCallback). Main thread only.
//
// Instance(): the first entry of ApiManager::Instance()->listApi that is a TApi; otherwise a TApi of its
// own, made once with its default constructor and kept for the process (not added to the registry).
// A registry entry that has since been destroyed is looked up again.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/core/JsonDecoder.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/ApiManager.h"
#include "sdk/services/BaseApi.h"

namespace Myapi {

template <class TApi, class TData>
class SingleTonApi : public BaseApi {
public:
    using Callback = std::function<void(const TData* data)>;

    static TApi& Instance() {
        if (_instance && !_instanceAlive.expired()) return *_instance;
        _instance = nullptr;
        if (ApiManager* client = ApiManager::Instance()) {
            for (BaseApi* api : client->listApi) {
                if (auto* typed = dynamic_cast<TApi*>(api)) {
                    _instance = typed;
                    _instanceAlive = typed->aliveToken();
                    return *_instance;
                }
            }
        } else {
            mygame::sdk::SdkUtil::logd("SingleTonApi Instance: no backend client, a standalone API is made");
        }
        if (!ownInstance()) ownInstance() = std::make_unique<TApi>();
        _instance = ownInstance().get();
        _instanceAlive = _instance->aliveToken();
        return *_instance;
    }

    void onLoadOk(int64_t idRequest, const std::string& data) override {
        try {
            MyJson::JsonDecoder decoder;
            const MyJson::JsonValue value = decoder.Decode(data);
            if (decoder.errorMessage) {
                OnError(idRequest, *decoder.errorMessage);
                return;
            }
            const TData decoded = TData::fromJson(value);
            Process(idRequest, decoded);
        } catch (const std::exception& e) {
            OnError(idRequest, e.what());
        } catch (...) {
            OnError(idRequest, "unknown error");
        }
    }

    void onLoadErr(int64_t idRequest, const std::string& err) override { OnError(idRequest, err); }

    virtual void OnError(int64_t /*idRequest*/, const std::string& /*error*/) {}
    virtual void Process(int64_t /*idRequest*/, const TData& /*data*/) {}

    // Stores `callBack` under a request id that is `idRequest` when above every id handed out (or none
    // was), else one more than the highest; answers that id. Without a callback nothing is stored and
    // `idRequest` comes back unchanged.
    int64_t addQueueCallback(int64_t idRequest, Callback callBack) {
        if (!callBack) return idRequest;
        const int64_t id = (idCurrMax < idRequest || idCurrMax < 0) ? idRequest : idCurrMax + 1;
        idCurrMax = id;
        callBacks[id] = std::move(callBack);
        return id;
    }

    int64_t idCurrMax = -1;
    std::map<int64_t, Callback> callBacks;

protected:
    // Takes the callback of `idRequest` out of the table (empty when none): removed before it is called,
    // so a callback that raises is not reached a second time through OnError.
    Callback takeCallback(int64_t idRequest) {
        auto it = callBacks.find(idRequest);
        if (it == callBacks.end()) return {};
        Callback cb = std::move(it->second);
        callBacks.erase(it);
        return cb;
    }

private:
    static std::unique_ptr<TApi>& ownInstance() {
        static std::unique_ptr<TApi> own;
        return own;
    }
    static inline TApi* _instance = nullptr;
    static inline std::weak_ptr<int> _instanceAlive;
};

}  // namespace Myapi
