/*
 * Runs one libcurl request at a time on a worker thread. StartHttpRequest copies the request into
 * a shared Transfer; the thread performs it and sets finished; TakeHttpResponse joins the thread,
 * moves the answer out and frees the slot. FetchNow performs the request on the caller's thread
 * with a Transfer of its own. At exit, Pending's destructor sets abandoned, which the progress
 * callback turns into an abort, and then joins.
 */
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/http.h"

namespace plat {
namespace {
// curl_global_init must come before any handle; call_once lets the first Perform on any thread do
// it.
std::once_flag CurlStarted;

struct Transfer {
  HttpRequest request;
  HttpResponse response;
  // Written by the worker and read by the main thread, hence atomic; response is read only once
  // this is true.
  std::atomic<bool> finished{false};
  std::atomic<bool> abandoned{false};   // the program is ending: cut the transfer short
};

// Returning fewer bytes than given makes libcurl fail the transfer, so an over-long answer ends
// with status 0 and an empty body.
size_t TakeBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->response.body.size() + bytes > transfer->request.maxResponseBytes) return 0;   // aborts
  transfer->response.body.append(data, bytes);
  return bytes;
}

// A nonzero return aborts the transfer; libcurl calls this repeatedly while it runs.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->abandoned ? 1 : 0;
}

void Perform(Transfer& transfer) {
  std::call_once(CurlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const HttpRequest& request = transfer.request;
  HttpResponse& response = transfer.response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "no HTTP client";
    return;
  }
  curl_slist* headers = nullptr;
  if (!request.bearer.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + request.bearer).c_str());
  const bool post = request.method == "POST";
  if (post) headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
  // No "Expect: 100-continue" round trip before a replay's body.
  headers = curl_slist_append(headers, "Expect:");
  // Stays on this stack frame until cleanup, as libcurl writes into it during the perform.
  char reason[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);   // a worker thread: no alarm signals
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // The progress callback is called only with NOPROGRESS off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    // The body is not copied; it stays alive in transfer until the perform returns, and the
    // explicit size sends embedded zero bytes too.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error status such as 404 still returns CURLE_OK, so it reaches the caller in status
  // with the server's body.
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
  } else {
    response.status = 0;
    response.body.clear();
    response.error = reason[0] ? reason : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

// The request under way, on a thread of its own; a program ending with one
// under way cuts it short (its progress callback) rather than wait it out.
struct Background {
  // Shared with the thread's lambda, so the Transfer lives until both sides are done.
  std::shared_ptr<Transfer> transfer;
  std::thread thread;
  ~Background() {
    if (!transfer) return;
    transfer->abandoned = true;
    if (thread.joinable()) thread.join();
  }
};
Background Pending;
}  // namespace

bool StartHttpRequest(const HttpRequest& request) {
  // The single slot stays busy until the answer is taken.
  if (Pending.transfer) return false;
  auto transfer = std::make_shared<Transfer>();
  transfer->request = request;
  try {
    Pending.thread = std::thread([transfer] {
      Perform(*transfer);
      transfer->finished = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the request goes now, as a tool's would.
    Perform(*transfer);
    transfer->finished = true;
  }
  Pending.transfer = std::move(transfer);
  return true;
}

bool HttpRequestPending() { return Pending.transfer != nullptr; }

bool TakeHttpResponse(HttpResponse& response) {
  if (!Pending.transfer || !Pending.transfer->finished) return false;
  // Must be joined before Pending.thread is assigned again, as assigning to a joinable thread
  // terminates the program.
  if (Pending.thread.joinable()) Pending.thread.join();
  response = std::move(Pending.transfer->response);
  Pending.transfer.reset();
  return true;
}

HttpResponse FetchNow(const HttpRequest& request) {
  Transfer transfer;
  transfer.request = request;
  Perform(transfer);
  return std::move(transfer.response);
}

}  // namespace plat
