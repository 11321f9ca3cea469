/*
 * Bridges libmicrohttpd to Service. The daemon calls Access several times for each request. The
 * first call builds an Exchange holding the method, path, peer address, route, body limit, query
 * and lower-cased headers; later calls bring body chunks, and a call with nothing left to upload
 * asks for the answer. Fast routes are handled on the event thread. Slow ones suspend the
 * connection and post the handling to the WorkQueue, whose task stores the Response in the
 * Exchange and resumes the connection, so the next Access call sends it. Every answer passes
 * through Reply, which adds CORS headers before Send queues it. Completed logs the request and
 * deletes its Exchange.
 */
#include "server/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

namespace scores_server {

// The stamp is UTC, as 2000-01-01T00:00:00Z. The mutex covers only the write, so lines from
// different threads never interleave.
void LogLine(const std::string& line) {
  static std::mutex mutex;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
}

namespace {
// One request on its way: what was read of it and, for a slow one, the
// answer the work queue left.
struct Exchange {
  Route route;
  std::string method, path, address;
  std::map<std::string, std::string> headers, query;   // header names lower-cased
  std::string body;
  // This is the body limit for the route, taken from Service::BodyLimit when the Exchange is made.
  size_t limit = 0;
  bool tooLarge = false, handedOver = false;
  // The answer is left here by the work-queue task or by the busy path. Send records status for
  // the log; 0 means nothing was sent.
  std::unique_ptr<Response> answer;
  int status = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

MHD_Result CollectValue(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto& into = *static_cast<std::map<std::string, std::string>*>(cls);
  // At most 100 distinct keys are kept, and later ones are skipped while iteration goes on. A
  // repeated key keeps its last value, and a null value becomes an empty string.
  if (key && into.size() < 100) into[std::string(key)] = value ? value : "";
  return MHD_YES;
}

std::string PeerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  // An unknown peer or address family is logged as "?".
  if (!info || !info->client_addr) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  if (info->client_addr->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
  else if (info->client_addr->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text, sizeof text);
  return text;
}

Request MakeRequest(const Exchange& exchange) {
  Request request;
  request.method = exchange.method;
  request.path = exchange.path;
  request.address = exchange.address;
  request.body = exchange.body;
  // The lambdas capture the Exchange by reference, so a Request is valid only while its Exchange
  // lives. A missing key and an empty value both give an empty string.
  request.query = [&exchange](const std::string& key) {
    const auto it = exchange.query.find(key);
    return it == exchange.query.end() ? std::string() : it->second;
  };
  request.header = [&exchange](const std::string& key) {
    // Names are looked up lower-cased to match how Access stored them.
    const auto it = exchange.headers.find(Lower(key));
    return it == exchange.headers.end() ? std::string() : it->second;
  };
  return request;
}

MHD_Result Send(MHD_Connection* connection, Exchange& exchange, const Response& answer) {
  exchange.status = answer.status;
  MHD_Response* response = nullptr;
  // A heap copy of the shared_ptr keeps the page alive until libmicrohttpd calls the free
  // callback. If the response cannot be made, that copy is deleted at once.
  if (answer.shared) {
    // The kept page itself, held until libmicrohttpd has sent it.
    auto* held = new std::shared_ptr<const std::string>(answer.shared);
    response = MHD_create_response_from_buffer_with_free_callback_cls(
        (*held)->size(), const_cast<char*>((*held)->data()),
        [](void* cls) { delete static_cast<std::shared_ptr<const std::string>*>(cls); }, held);
    if (!response) delete held;
  } else {
    // MUST_COPY is used because answer.body is gone once Send returns.
    response = MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                               MHD_RESPMEM_MUST_COPY);
  }
  if (!response) return MHD_NO;
  if (!answer.contentType.empty()) MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // This drops only this function's reference; the queued response stays with the connection until
  // it is sent.
  MHD_destroy_response(response);
  return queued;
}

// Paths and arguments arrive as sent: the router undoes escapes itself, and
// only where a name may be.
size_t KeepEscapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }
}  // namespace

struct HttpCallbacks {
  static MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                           const char* uploadData, size_t* uploadSize, void** state) {
    auto& server = *static_cast<HttpServer*>(cls);
    auto* exchange = static_cast<Exchange*>(*state);
    // This is the first call for the request: headers are in, and no body has been read yet.
    if (!exchange) {
      exchange = new Exchange;
      *state = exchange;
      exchange->method = method;
      exchange->path = url;
      exchange->address = PeerAddress(connection);
      exchange->route = RouteRequest(exchange->method, exchange->path);
      exchange->limit = Service::BodyLimit(exchange->route);
      MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectValue, &exchange->query);
      std::map<std::string, std::string> headers;
      MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectValue, &headers);
      for (auto& [name, value] : headers) exchange->headers[Lower(name)] = value;
      // A declared length past the limit is answered before the body is read.
      const auto length = exchange->headers.find("content-length");
      if (length != exchange->headers.end()) {
        char* end = nullptr;
        const unsigned long long declared = std::strtoull(length->second.c_str(), &end, 10);
        // Example: with a limit of 4096, a Content-Length of 10000 gets 413 at once. A value that
        // does not parse reads as 0 and passes here; the chunk check below still bounds it.
        if (declared > exchange->limit) return Reply(server, connection, *exchange, ErrorResponse(413, "Request body too large"));
      }
      return MHD_YES;
    }
    if (*uploadSize != 0) {
      // A body sent in chunks past its limit: the connection is dropped.
      if (exchange->body.size() + *uploadSize > exchange->limit) {
        // tooLarge only marks the log line. MHD_NO makes libmicrohttpd drop the connection.
        exchange->tooLarge = true;
        return MHD_NO;
      }
      exchange->body.append(uploadData, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    // After a resume, Access is called again with no upload, and the stored answer is sent.
    if (exchange->answer) return Reply(server, connection, *exchange, *exchange->answer);
    if (exchange->handedOver) return MHD_YES;   // resumed early: still waiting
    if (!Service::Slow(exchange->route)) {
      const Request request = MakeRequest(*exchange);
      return Reply(server, connection, *exchange, server.service_.Handle(request, exchange->route));
    }
    // handedOver is set before suspending, so a later call with no answer yet waits instead of
    // posting a second task.
    exchange->handedOver = true;
    MHD_suspend_connection(connection);
    const bool posted = server.work_.Post([&server, connection, exchange] {
      const Request request = MakeRequest(*exchange);
      exchange->answer = std::make_unique<Response>(server.service_.Handle(request, exchange->route));
      MHD_resume_connection(connection);
    });
    // When the queue takes no more work, a 503 is stored and the connection resumed, so the next
    // call replies through the same path as a worker's answer.
    if (!posted) {
      exchange->answer = std::make_unique<Response>(ErrorResponse(503, "The server is busy: try again later"));
      MHD_resume_connection(connection);
    }
    return MHD_YES;
  }

  static MHD_Result Reply(HttpServer& server, MHD_Connection* connection, Exchange& exchange, Response answer) {
    const Request request = MakeRequest(exchange);
    // Inline, queued and error answers all pass here, so each gets its CORS headers the same way.
    server.service_.AddCorsHeaders(request, answer);
    return Send(connection, exchange, answer);
  }

  static void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode code) {
    auto* exchange = static_cast<Exchange*>(*state);
    if (!exchange) return;
    *state = nullptr;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          exchange->start).count();
    // Table fetches are the bulk of the traffic and tell nothing: only the rest is logged.
    const bool quiet = code == MHD_REQUEST_TERMINATED_COMPLETED_OK && exchange->status == 200 &&
                       (exchange->route.endpoint == Endpoint::Table || exchange->route.endpoint == Endpoint::Health);
    if (!quiet) {
      std::string line = exchange->method + " " + exchange->path + " " +
                         (exchange->status ? std::to_string(exchange->status) : std::string("-")) + " " +
                         std::to_string(ms) + "ms " + exchange->address;
      if (exchange->tooLarge) line += " (body past its limit: dropped)";
      else if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK) line += " (connection ended early)";
      LogLine(line);
    }
    delete exchange;
  }
};

HttpServer::HttpServer(Service& service, WorkQueue& work, HttpOptions options)
    : service_(service), work_(work), options_(std::move(options)) {}

HttpServer::~HttpServer() {
  // The daemon exists only after a successful Start.
  if (daemon_) MHD_stop_daemon(daemon_);
}

bool HttpServer::Start() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options_.port));
  // Only an IPv4 literal is accepted; a host name fails here.
  if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1) {
    LogLine("pogwin-scores: --listen wants an IPv4 address and a port, as 127.0.0.1:8080");
    return false;
  }
  // Suspend and resume must be allowed for the slow path in Access to work.
  const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  daemon_ = MHD_start_daemon(
      flags, static_cast<uint16_t>(options_.port), nullptr, nullptr, &HttpCallbacks::Access, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(options_.eventThreads),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options_.idleTimeoutSeconds),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options_.maxConnections),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemory,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(options_.maxPerAddress),
      MHD_OPTION_NOTIFY_COMPLETED, &HttpCallbacks::Completed, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
      MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u,
      MHD_OPTION_END);
  if (!daemon_) return false;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  // With port 0 the system picks a port, and the bound one is read back; if that fails, the
  // configured port is kept.
  port_ = info ? info->port : options_.port;
  return true;
}

}  // namespace scores_server
