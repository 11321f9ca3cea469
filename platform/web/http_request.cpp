// The browser's fetch in place of libcurl: the page's own asynchronous
// requests, answered between frames (every frame yields to the page), so the
// calls of platform/net/http.h behave as on the desktop. A score server on
// another origin must allow the page's (--allow-origin).
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/net/http.h"

namespace plat {
namespace {
struct Transfer {
  HttpRequest request;
  HttpResponse response;
  bool finished = false;
  std::vector<std::string> headerTexts;   // kept alive while the fetch runs
  std::vector<const char*> headers;
};
std::shared_ptr<Transfer> Pending;

void Finish(emscripten_fetch_t* fetch, bool reached) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  HttpResponse& response = transfer->response;
  response.status = reached ? fetch->status : 0;
  if (response.status != 0 && fetch->numBytes <= transfer->request.maxResponseBytes)
    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  else if (response.status != 0) response.status = 0, response.error = "answer too long";
  if (response.status == 0 && response.error.empty())
    response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
  transfer->finished = true;
  emscripten_fetch_close(fetch);
}
// A fetch that reached the server calls onerror for every status >= 400 as well.
void Answered(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, fetch->status != 0); }

void Begin(Transfer& transfer) {
  const HttpRequest& request = transfer.request;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutMs);
  attr.onsuccess = Answered;
  attr.onerror = Failed;
  attr.userData = &transfer;
  if (request.method == "POST") {
    transfer.headerTexts = {"Content-Type", request.contentType};
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
  }
  if (!request.bearer.empty()) {
    transfer.headerTexts.push_back("Authorization");
    transfer.headerTexts.push_back("Bearer " + request.bearer);
  }
  for (const std::string& text : transfer.headerTexts) transfer.headers.push_back(text.c_str());
  transfer.headers.push_back(nullptr);
  attr.requestHeaders = transfer.headers.data();
  if (!emscripten_fetch(&attr, request.url.c_str())) {
    transfer.response.error = "the page cannot fetch";
    transfer.finished = true;
  }
}
}  // namespace

bool StartHttpRequest(const HttpRequest& request) {
  if (Pending) return false;
  Pending = std::make_shared<Transfer>();
  Pending->request = request;
  Begin(*Pending);
  return true;
}

bool HttpRequestPending() { return Pending != nullptr; }

bool TakeHttpResponse(HttpResponse& response) {
  if (!Pending || !Pending->finished) return false;
  response = std::move(Pending->response);
  Pending.reset();
  return true;
}

HttpResponse FetchNow(const HttpRequest& request) {
  // The page has no blocking fetch on its main thread: a tool's request
  // gets no answer there.
  HttpResponse response;
  (void)request;
  response.error = "no waiting fetch in the browser";
  return response;
}

}  // namespace plat
