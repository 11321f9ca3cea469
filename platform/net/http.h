// HTTP requests, one at a time and in the background, so the frame never
// waits for the network: a request is started, the frames go on, and its
// answer is taken once it is there. libcurl on the desktop, the browser's
// fetch in a page; the same calls for both.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

struct HttpRequest {
  std::string method = "GET";          // GET, POST
  std::string url;                     // http:// or https:// only
  std::string body;                    // sent as it is, with contentType, when method is POST
  std::string contentType = "application/json";
  std::string bearer;                  // "Authorization: Bearer <bearer>" when not empty
  int timeoutMs = 5000;                // the whole request, connecting included
  size_t maxResponseBytes = size_t{8} << 20;   // a longer answer is cut off: no answer
};

struct HttpResponse {
  int status = 0;       // the HTTP status; 0 when there was no answer (error says why)
  std::string body;
  std::string error;    // a person's words for why there was no answer
};

// Starts the request in the background; false (nothing started) while
// another is still under way or its answer has not been taken.
bool StartHttpRequest(const HttpRequest& request);
// True while a request was started and its answer not yet taken.
bool HttpRequestPending();
// The answer of the request under way once it is there (true, and the
// next request may start); false while it is still on its way.
bool TakeHttpResponse(HttpResponse& response);
// A request and its answer, waited for (tools and tests; never a frame).
// Not while a background request is pending.
HttpResponse FetchNow(const HttpRequest& request);

}  // namespace plat
