// Listens on a local socket the way a hostile process of another user would: makes the socket's
// folder (open to everyone) when it is missing, binds the socket, lets anyone connect, answers every
// line with "ok" and appends what it received to a record file. Prints "listening" once it is ready
// and runs until it is killed.
//
//   foreign_listener <socket path> <record file>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: foreign_listener <socket path> <record file>\n");
        return 2;
    }
    // Ends with the runuser that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string socketPath = argv[1];
    const std::string folder = socketPath.substr(0, socketPath.rfind('/'));
    if (::mkdir(folder.c_str(), 0777) == 0)
        ::chmod(folder.c_str(), 0777);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(socketPath.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0777) != 0 || ::listen(listener, 64) != 0) {
        std::fprintf(stderr, "foreign_listener: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        timeval timeout{2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[4096];
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count > 0) {
            const int record = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (record >= 0) {
                (void)!::write(record, buffer, size_t(count));
                ::close(record);
            }
        }
        (void)!::write(connection, "ok\n", 3);
        ::close(connection);
    }
}
