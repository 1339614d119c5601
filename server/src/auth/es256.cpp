/*
 * Produces ES256 signatures with a P-256 private key given as PEM. The key is parsed and checked
 * for every call, and signing then runs through EVP's digest-sign interface with SHA-256. The DER
 * signature OpenSSL returns is split into r and s and rewritten as 64 raw bytes. Every failure
 * clears OpenSSL's error queue and throws KeyError; the unique_ptr aliases free each OpenSSL
 * object on all paths.
 */
#include "auth/es256.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>
#include <memory>

namespace hourloom::server::auth {
namespace {

// Lets unique_ptr call an OpenSSL free function given as a template argument.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using Signature = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG_free>>;

constexpr int kCoordinateBytes = 32;

// OpenSSL's default would prompt on the terminal for an encrypted key.
int no_passphrase(char*, int, int, void*) {
  // Returning a passphrase length of 0 makes reading an encrypted key fail instead of prompting.
  return 0;
}

[[noreturn]] void fail(const char* message) {
  ERR_clear_error();  // leave no stale errors for the next TLS call on this thread
  throw KeyError(message);
}

Key read_p256_key(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) fail("out of memory");
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, no_passphrase, nullptr));
  if (!key) fail("not a PEM private key without a passphrase");
  char group[64] = {};
  std::size_t length = 0;
  // The key must be of type EC on the prime256v1 curve; any other key type or curve is refused.
  if (!EVP_PKEY_is_a(key.get(), "EC") ||
      EVP_PKEY_get_group_name(key.get(), group, sizeof group, &length) != 1 ||
      std::strcmp(group, "prime256v1") != 0) {
    fail("not an ECDSA P-256 private key");
  }
  return key;
}

}  // namespace

std::string es256_sign(std::string_view private_key_pem, std::string_view data) {
  Key key = read_p256_key(private_key_pem);
  DigestContext ctx(EVP_MD_CTX_new());
  std::size_t der_length = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &der_length,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    fail("signing failed");
  }
  std::string der(der_length, '\0');
  auto* der_bytes = reinterpret_cast<unsigned char*>(der.data());
  if (EVP_DigestSign(ctx.get(), der_bytes, &der_length,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    fail("signing failed");
  }
  const unsigned char* cursor = der_bytes;
  Signature signature(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der_length)));
  if (!signature) fail("signing failed");
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(signature.get(), &r, &s);
  // Each of r and s is left-padded with zeros to 32 bytes and the two are joined as r then s,
  // giving 64 bytes. BN_bn2binpad reports an error when a value does not fit.
  std::string raw(2 * kCoordinateBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  if (BN_bn2binpad(r, out, kCoordinateBytes) != kCoordinateBytes ||
      BN_bn2binpad(s, out + kCoordinateBytes, kCoordinateBytes) != kCoordinateBytes) {
    fail("signing failed");
  }
  return raw;
}

}  // namespace hourloom::server::auth
