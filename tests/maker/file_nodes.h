// Nodes that are not regular files, for the tests of where mkselfdoc
// writes: a terminal (a pseudo-terminal, whose other side the test holds)
// and a Unix socket that listens under a path.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace selfdoc::test {

class Terminal {
public:
    // The terminal side is held open and raw, so that what a program
    // writes there stays to be read, byte for byte, after it ends.
    Terminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_name = ::ptsname(m_master);
        m_terminal = ::open(m_name.c_str(), O_RDWR | O_NOCTTY);
        termios mode{};
        if (m_terminal < 0 || ::tcgetattr(m_terminal, &mode) != 0)
            throw std::runtime_error("cannot open " + m_name);
        ::cfmakeraw(&mode);
        ::tcsetattr(m_terminal, TCSANOW, &mode);
    }
    ~Terminal()
    {
        ::close(m_terminal);
        ::close(m_master);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    [[nodiscard]] const std::string& name() const { return m_name; }

    // Everything written to the terminal since the last call.
    std::string written()
    {
        std::string bytes;
        pollfd ready{m_master, POLLIN, 0};
        char chunk[4096];
        while (::poll(&ready, 1, 100) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes;
    }

private:
    int m_master;
    int m_terminal = -1;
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
