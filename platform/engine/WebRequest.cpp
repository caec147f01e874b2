/*
 * Fills a plain WebRequest by moving the caller's strings into it; nothing is checked here, since
 * a bad request is refused at sending.
 */
#include "platform/engine/WebRequest.h"

#include <utility>

namespace engine {

WebRequest WebRequest::get(std::string url) {
    WebRequest request;
    request.url = std::move(url);
    return request;
}

WebRequest WebRequest::post(std::string url, std::string body) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

WebRequest WebRequest::put(std::string url, std::string body) {
    WebRequest request = post(std::move(url), std::move(body));
    request.method = WebMethod::Put;
    return request;
}

WebRequest& WebRequest::header(std::string name, std::string value) {
    // Appends without looking for the same name, so a header added twice is listed twice.
    headers.push_back(WebHeader{std::move(name), std::move(value)});
    return *this;
}

}  // namespace engine
