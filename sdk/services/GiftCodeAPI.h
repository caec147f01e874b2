#pragma once
// The gift-code check. No gift-code endpoint is configured in this build: `urlBase` is empty, so check()
// answers its callback with no record in the next frame, with a log line. With a base address set it
// posts to urlBase + "checkgiftcode?code=" and the form-encoded code, no body, no token, no cache.
#include <cstdint>
#include <string>

#include "sdk/services/GiftCodeOb.h"
#include "sdk/services/SingleTonApi.h"

namespace Myapi {

class GiftCodeAPI : public SingleTonApi<GiftCodeAPI, GiftCodeOb> {
public:
    static constexpr const char* kPathCheck = "checkgiftcode?";
    std::string urlBase;

    // `cb` receives the decoded answer, or null on any failure; once.
    void check(const std::string& code, Callback cb);

    void OnError(int64_t idRequest, const std::string& error) override;
    void Process(int64_t idRequest, const GiftCodeOb& data) override;
};

}  // namespace Myapi
