#include "net/HttpConnection.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <vector>

#include "net/HttpAnswerParser.h"

namespace wr::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

class TlsTrust {
public:
  // Streams take it by reference; after loading nothing changes it.
  mutable ssl::context context{ssl::context::tls_client};
};

std::shared_ptr<const TlsTrust> LoadTlsTrust(const std::string& caFile, std::string& error) {
  auto trust = std::make_shared<TlsTrust>();
  SSL_CTX_set_min_proto_version(trust->context.native_handle(), TLS1_2_VERSION);
  trust->context.set_verify_mode(ssl::verify_peer);
  beast::error_code ec;
  if (caFile.empty())
    trust->context.set_default_verify_paths(ec);
  else
    trust->context.load_verify_file(caFile, ec);
  if (ec) {
    error = "the trusted certificates could not be loaded: " + ec.message();
    return nullptr;
  }
  return trust;
}

namespace {

constexpr char kHandshakeStep[] = "TLS handshake";

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// A method is a token of letters: anything else could change the request line.
bool IsMethodToken(const std::string& m) {
  return !m.empty() &&
         std::all_of(m.begin(), m.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

void LimitAnswerParser(HttpAnswerParser& parser, std::string_view method) {
  parser.body_limit(kMaxAnswerBodyBytes);
  parser.header_limit(kMaxAnswerHeaderBytes);
  parser.skip(method == "HEAD");
}

struct HttpConnection::Impl {
  Impl(HttpUrl o, std::shared_ptr<const TlsTrust> t) : origin(std::move(o)), trust(std::move(t)) {}

  HttpUrl origin;
  std::shared_ptr<const TlsTrust> trust;
  asio::io_context ioc{1};  // declared before what uses it: destroyed after them
  std::optional<tcp::resolver> resolver;
  std::vector<tcp::endpoint> candidates;           // tried in order
  std::optional<tcp::socket> plain;                // http
  std::optional<ssl::stream<tcp::socket>> secure;  // https
  asio::steady_timer deadline{ioc};
  std::uint64_t armed = 0;  // which operation the deadline belongs to
  bool timedOut = false;
  std::atomic<bool> aborted{false};

  // The step under way and how it ended.
  bool done = false;
  beast::error_code ec;
  const char* step = "";

  beast::flat_buffer buffer;
  http::request<http::string_body> request;
  std::optional<HttpAnswerParser> parser;

  tcp::socket& Socket() { return secure ? secure->next_layer() : *plain; }
  template <class F>
  void WithStream(F&& f) {
    if (secure)
      f(*secure);
    else
      f(*plain);
  }

  void Finish(const char* what, beast::error_code code) {
    step = what;
    ec = code;
    done = true;
  }

  // When the time is up the socket closes, which ends the step under way with an error.
  void Arm(Clock::time_point at) {
    timedOut = false;
    const std::uint64_t id = ++armed;
    deadline.expires_at(at);
    deadline.async_wait([this, id](beast::error_code code) {
      if (code || id != armed) return;
      timedOut = true;
      if (resolver) resolver->cancel();
      beast::error_code ignored;
      Socket().close(ignored);
    });
  }
  void Disarm() {
    ++armed;
    deadline.cancel();
  }

  // Runs the step's handlers on this thread until it is done or the connection aborted.
  void Run() {
    done = false;
    ioc.restart();
    while (!done && !aborted)
      if (ioc.run_one() == 0) break;
  }

  // Runs the step under way to its end and disarms its deadline. True, with `r` filled,
  // when it ended early: aborted, or out of time (`late` and `lateWhy` say how).
  bool EndedEarly(Result& r, Outcome late, const char* lateWhy) {
    Run();
    Disarm();
    if (aborted) {
      r.outcome = Outcome::Aborted;
      r.error = "aborted";
    } else if (timedOut) {
      r.outcome = late;
      r.error = lateWhy;
    }
    return aborted || timedOut;
  }

  void Connect(std::vector<tcp::endpoint> endpoints);
  void Handshake();
  bool VerifyHost(std::string& error);
};

void HttpConnection::Impl::Connect(std::vector<tcp::endpoint> endpoints) {
  candidates = std::move(endpoints);
  asio::async_connect(Socket(), candidates, [this](beast::error_code code, const tcp::endpoint&) {
    if (code) return Finish("connect", code);
    beast::error_code ignored;
    Socket().set_option(tcp::no_delay(true), ignored);  // a request goes out whole, at once
    if (!secure) return Finish("connect", {});
    Handshake();
  });
}

void HttpConnection::Impl::Handshake() {
  secure->async_handshake(ssl::stream_base::client, [this](beast::error_code code) { Finish(kHandshakeStep, code); });
}

bool HttpConnection::Impl::VerifyHost(std::string& error) {
  SSL* ssl = secure->native_handle();
  beast::error_code notIp;
  asio::ip::make_address(origin.host, notIp);
  int ok = 1;
  if (!notIp) {
    ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), origin.host.c_str());
  } else {
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    ok = SSL_set1_host(ssl, origin.host.c_str()) && SSL_set_tlsext_host_name(ssl, origin.host.c_str());
  }
  if (ok != 1) error = "the host name " + origin.host + " cannot be verified";
  return ok == 1;
}

HttpConnection::HttpConnection(HttpUrl origin, std::shared_ptr<const TlsTrust> trust)
    : impl_(std::make_unique<Impl>(std::move(origin), std::move(trust))) {}

HttpConnection::~HttpConnection() {
  // What an abort left under way ends here, with an error, rather than being dropped
  // unfinished with the I/O context.
  Impl& c = *impl_;
  beast::error_code ignored;
  if (c.resolver) c.resolver->cancel();
  if (c.secure || c.plain) c.Socket().close(ignored);
  c.deadline.cancel();
  c.ioc.restart();
  c.ioc.poll();
}

void HttpConnection::Abort() {
  impl_->aborted = true;
  impl_->ioc.stop();
}

HttpConnection::Result HttpConnection::Open(Clock::time_point deadline) {
  Impl& c = *impl_;
  Result r;
  if (c.origin.tls) {
    if (!c.trust) {
      r.outcome = Outcome::Untrusted;
      r.error = "no trusted certificates";
      return r;
    }
    c.secure.emplace(c.ioc, c.trust->context);
    if (!c.VerifyHost(r.error)) {
      r.outcome = Outcome::Untrusted;
      return r;
    }
  } else {
    c.plain.emplace(c.ioc);
  }

  c.Arm(deadline);
  beast::error_code notIp;
  const auto address = asio::ip::make_address(c.origin.host, notIp);
  if (!notIp) {
    // An address needs no lookup (and no lookup thread).
    const auto port = static_cast<unsigned short>(std::stoul(c.origin.port));
    c.Connect({tcp::endpoint(address, port)});
  } else {
    c.resolver.emplace(c.ioc);
    c.resolver->async_resolve(c.origin.host, c.origin.port,
                              [&c](beast::error_code code, const tcp::resolver::results_type& endpoints) {
                                if (code) return c.Finish("resolve", code);
                                c.Connect({endpoints.begin(), endpoints.end()});
                              });
  }
  if (c.EndedEarly(r, Outcome::ConnectTimedOut, "the connection was not ready in time")) return r;
  if (c.ec) {
    r.error = std::string(c.step) + " failed: " + c.ec.message();
    if (c.step == kHandshakeStep) {
      r.outcome = Outcome::Untrusted;
      const long verify = SSL_get_verify_result(c.secure->native_handle());
      if (verify != X509_V_OK) r.error += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
    } else {
      r.outcome = Outcome::Unreachable;
    }
  } else {
    r.outcome = Outcome::Answered;
    keepAlive_ = true;
  }
  return r;
}

HttpConnection::Result HttpConnection::Exchange(const HttpRequest& request, const HttpUrl& url,
                                                const HttpHeaders& headers, Clock::time_point deadline) {
  Impl& c = *impl_;
  Result r;
  keepAlive_ = false;
  if (!IsMethodToken(request.method)) {
    r.outcome = Outcome::Broken;
    r.error = "not a method: " + request.method;
    return r;
  }
  const bool isGet = request.method == "GET";
  c.request = {};
  c.request.version(11);
  c.request.method_string(request.method);
  c.request.target(url.target);
  c.request.set(http::field::host, url.hostHeader);
  for (const auto& [name, value] : headers) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find_first_of(" :") != std::string::npos)
      continue;
    c.request.set(name, value);
  }
  if (!isGet) {
    if (!request.contentType.empty() && !HasLineBreak(request.contentType))
      c.request.set(http::field::content_type, request.contentType);
    c.request.body() = request.body;
  }
  c.request.prepare_payload();

  c.parser.emplace();
  LimitAnswerParser(*c.parser, request.method);

  c.Arm(deadline);
  c.WithStream([&c](auto& stream) {
    http::async_write(stream, c.request, [&c, &stream](beast::error_code code, std::size_t) {
      if (code) return c.Finish("send", code);
      http::async_read(stream, c.buffer, *c.parser,
                       [&c](beast::error_code readCode, std::size_t) { c.Finish("receive", readCode); });
    });
  });
  if (c.EndedEarly(r, Outcome::TimedOut, "no whole answer in time")) return r;
  if (c.ec == http::error::body_limit) {
    r.outcome = Outcome::TooLarge;
    r.error = "the answer is too large";
  } else if (c.ec) {
    const bool nothingCame = !c.parser->got_some() && c.buffer.size() == 0;
    r.outcome = nothingCame ? Outcome::Closed : Outcome::Broken;
    r.error = std::string(c.step) + " failed: " + c.ec.message();
  } else {
    auto answer = c.parser->release();
    r.outcome = Outcome::Answered;
    r.answer = {static_cast<int>(answer.result_int()), std::move(answer.body())};
    keepAlive_ = answer.keep_alive();
    ++answers_;
  }
  return r;
}

bool HttpConnection::Reusable() const {
  Impl& c = *impl_;
  if (!keepAlive_ || c.aborted || c.buffer.size() != 0) return false;
  if (!c.Socket().is_open()) return false;
  // A close from the server (its FIN or a reset) shows without reading; what it may have
  // sent before it (a TLS alert or session ticket) stays unread.
  pollfd p{c.Socket().native_handle(), POLLIN | POLLRDHUP, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace wr::net
