/*
 * Delivers a composed message to an SMTP relay with libcurl, one easy handle per delivery. The
 * constructor checks the URL, sender, credentials, CA file and libcurl's TLS support once, so bad
 * settings fail at start. deliver() then sets up a TLS-only transfer, streams the text through
 * read_upload, watches the shared cancel flag and turns any curl failure into a DeliveryError
 * marked permanent or worth retrying.
 */
#include "auth/smtp_relay.hpp"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

namespace hourloom::server::auth {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 60;

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void initialise_curl() {
  // Once per process, before any handle; C++ makes the first call's initialisation thread-safe.
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK)
    throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(result));
}

bool curl_speaks_smtp_over_tls() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  // TLS support needs both an SSL backend and the smtps protocol in the build; either one missing
  // answers false.
  if (!info || !(info->features & CURL_VERSION_SSL) || !info->protocols) return false;
  for (const char* const* protocol = info->protocols; *protocol; ++protocol) {
    if (std::strcmp(*protocol, "smtps") == 0) return true;
  }
  return false;
}

// Trust anchors are added to the system's store, not put in its place.
CURLcode add_trust_anchors(CURL*, void* ssl_ctx, void* file) {
  // Loading into the context's own store keeps the system anchors; a missing store or unreadable
  // file fails with CURLE_SSL_CACERT_BADFILE, which failure() maps to a permanent error.
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  const auto* path = static_cast<const std::filesystem::path*>(file);
  return store && X509_STORE_load_file(store, path->c_str()) == 1 ? CURLE_OK
                                                                  : CURLE_SSL_CACERT_BADFILE;
}

struct Upload {
  const std::string& content;
  std::size_t offset = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto* upload = static_cast<Upload*>(data);
  // Copies at most what curl's buffer holds; once offset reaches the end it returns 0, which tells
  // curl the upload is complete.
  std::size_t n = std::min(size * count, upload->content.size() - upload->offset);
  std::copy_n(upload->content.data() + upload->offset, n, buffer);
  upload->offset += n;
  return n;
}

int check_cancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero answer makes curl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// Addresses go into MAIL FROM and RCPT TO as they stand: no spaces, controls or angle brackets.
bool plain_address(const std::string& address) {
  if (address.empty() || address.find('@') == std::string::npos) return false;
  for (unsigned char c : address) {
    // Bytes up to and including space cover every control character and space itself; 0x7f is DEL.
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>') return false;
  }
  return true;
}

DeliveryError failure(CURLcode code, long reply, const char* detail, const std::string& url) {
  // curl's error buffer usually says more than the generic code text, so it is used whenever it
  // holds anything.
  std::string said = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_USE_SSL_FAILED:
      return {"the relay " + url +
                  " does not offer STARTTLS; nothing was sent, since mail and passwords only go "
                  "out encrypted (" +
                  said + ")",
              true};
    case CURLE_PEER_FAILED_VERIFICATION:
      return {"the certificate of the relay " + url + " could not be verified (" + said +
                  "); a relay with a private issuer needs that issuer in --smtp-ca-file",
              true};
    case CURLE_SSL_CACERT_BADFILE:
      return {"the relay's trust anchors could not be read (" + said + ")", true};
    case CURLE_LOGIN_DENIED:
      return {"the relay " + url + " refused the user name or password (" + said + ")", true};
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return {"the relay address " + url + " cannot be used (" + said + ")", true};
    case CURLE_ABORTED_BY_CALLBACK:
      return {"the server stopped before the relay took the message", true};
    default:
      break;
  }
  // An SMTP reply in the 500s refuses for good; 400s and network trouble may pass.
  const bool permanent = reply >= 500 && reply < 600;
  return {"the relay " + url + " did not take the message (" + said + ")", permanent};
}

}  // namespace

std::string check_smtp_url(std::string_view url) {
  std::string_view rest;
  if (starts_with_nocase(url, "smtp://")) {
    rest = url.substr(7);
  } else if (starts_with_nocase(url, "smtps://")) {
    rest = url.substr(8);
  } else {
    return "--smtp-url must start with smtp:// (STARTTLS) or smtps:// (TLS), got \"" +
           std::string(url) + "\"";
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    return "--smtp-url must not carry a user name or password; use --smtp-username and "
           "--smtp-password-file";
  }
  if (authority.empty() || authority.front() == ':') return "--smtp-url names no host";
  return "";
}

SmtpRelay::SmtpRelay(SmtpSettings settings) : settings_(std::move(settings)) {
  if (auto error = check_smtp_url(settings_.url); !error.empty()) throw std::runtime_error(error);
  if (!plain_address(envelope_address(settings_.from))) {
    throw std::runtime_error("--mail-from \"" + settings_.from +
                             "\" holds no address a mail relay can take");
  }
  if (!settings_.password.empty() && settings_.username.empty()) {
    throw std::runtime_error("an SMTP password is set without --smtp-username");
  }
  if (!settings_.ca_file.empty()) {
    // A throwaway store loads the CA file once here, so an unreadable file fails at start instead
    // of on every delivery.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> probe(X509_STORE_new(),
                                                                  X509_STORE_free);
    if (!probe || X509_STORE_load_file(probe.get(), settings_.ca_file.c_str()) != 1) {
      throw std::runtime_error("--smtp-ca-file: " + settings_.ca_file.string() +
                               " holds no readable PEM certificate");
    }
  }
  initialise_curl();
  if (!curl_speaks_smtp_over_tls()) {
    throw std::runtime_error("this libcurl cannot send mail over TLS (no smtps support)");
  }
}

void SmtpRelay::deliver(const MailMessage& message, const std::atomic<bool>& cancel) const {
  const std::string recipient = envelope_address(message.to);
  if (!plain_address(recipient)) {
    // Permanent, since a retry would meet the same address.
    throw DeliveryError("the recipient address cannot be handed to a relay", true);
  }
  // Composed per delivery, so each attempt carries its own Message-ID and Date.
  const std::string content =
      compose_mail(settings_.from, message, new_message_id(settings_.from), std::time(nullptr));

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
      curl_slist_append(nullptr, ("<" + recipient + ">").c_str()), curl_slist_free_all);
  if (!curl || !recipients) throw DeliveryError("libcurl could not start a transfer", false);

  CURL* h = curl.get();
  // Starts empty, so failure() falls back to the code's text when curl writes nothing here.
  char detail[CURL_ERROR_SIZE] = "";
  Upload upload{content};
  const std::string sender = "<" + envelope_address(settings_.from) + ">";
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h, CURLOPT_URL, settings_.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // STARTTLS or nothing: curl refuses before AUTH or MAIL FROM when the relay does not offer it.
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  // TLS 1.2 is the lowest version allowed; newer ones remain open.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // Value 2 makes curl check that the certificate names the host in the URL.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.ca_file.empty()) {
    // A cached store would keep anchors added for another handle; build a fresh one each time.
    curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, add_trust_anchors);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &settings_.ca_file);
  }
  if (!settings_.username.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, settings_.username.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  // No signals are used for timeouts, as libcurl requires when transfers run on threads other than
  // the main one.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  // Progress reporting must be on, or the cancel callback is never called.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, check_cancel);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancel);

  CURLcode result = curl_easy_perform(h);
  if (result == CURLE_OK) return;
  long reply = 0;
  // The last SMTP reply code, or 0 when the relay never answered.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  throw failure(result, reply, detail, settings_.url);
}

}  // namespace hourloom::server::auth
