#pragma once

// The browser's side of a loopback redirect, for tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace hourloom::shell::test_support {

// A socket connected to 127.0.0.1:`port`, or -1 when nothing listens there.
inline int connect_loopback(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends the raw `request` (an empty one: the connection is closed without a word) and answers
// everything the server wrote back, or "!connect" when nothing listened.
inline std::string visit(std::uint16_t port, const std::string& request) {
  int fd = connect_loopback(port);
  if (fd < 0) return "!connect";
  if (!request.empty())
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  else
    ::shutdown(fd, SHUT_WR);
  std::string reply;
  char buffer[4096];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
    reply.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return reply;
}

}  // namespace hourloom::shell::test_support
