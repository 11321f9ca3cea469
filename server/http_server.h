// The HTTP side of the score server, over libmicrohttpd: an event loop on a
// small pool of threads (epoll), so idle or slow connections hold no thread;
// slow requests are suspended and handed to a WorkQueue, then resumed with
// their answer. Bodies are bounded per endpoint before they are read.
#pragma once

#include <memory>
#include <string>

#include "server/service.h"
#include "server/work_queue.h"

struct MHD_Daemon;

namespace scores_server {

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8080;             // 0: any free port (logged)
  int eventThreads = 2;
  int idleTimeoutSeconds = 30; // a connection that sends nothing for this long is closed
  int maxConnections = 4000;
  int maxPerAddress = 0;       // 0: no limit per address
  // Each connection's buffer (request line, headers, the answer's head),
  // which libmicrohttpd clears between keep-alive requests: its default of
  // 32 KB made that clearing the biggest cost of a table fetch of our own.
  size_t connectionMemory = 16 * 1024;
};

class HttpServer {
 public:
  HttpServer(Service& service, WorkQueue& work, HttpOptions options);
  ~HttpServer();
  // false when it cannot listen.
  bool Start();
  int Port() const { return port_; }

 private:
  Service& service_;
  WorkQueue& work_;
  HttpOptions options_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
  friend struct HttpCallbacks;
};

// One line to stderr, with the time.
void LogLine(const std::string& line);

}  // namespace scores_server
