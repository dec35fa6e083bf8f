// Nodes that are not regular files, for the tests of where mkselfdoc
// writes: a terminal (a pseudo-terminal, whose other side the test holds)
// and a Unix socket that listens under a path.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace selfdoc::test {

class Terminal {
public:
    Terminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_name = ::ptsname(m_master);
    }
    ~Terminal() { ::close(m_master); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    int m_master;
    std::string m_name;
};

class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd < 0 || path.size() >= sizeof address.sun_path)
            throw std::runtime_error("no socket");
        path.copy(address.sun_path, path.size());
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 1) != 0)
            throw std::runtime_error("cannot listen at " + path);
    }
    ~ListeningSocket() { ::close(m_fd); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int m_fd;
};

} // namespace selfdoc::test
