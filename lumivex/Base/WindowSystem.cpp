#include "lumivex/Base/WindowSystem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <opencv2/highgui.hpp>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace
{
// How long a server over TCP may take to accept; a local socket answers at once.
const int tcpAnswerMilliseconds = 1000;
// X servers listen on TCP port 6000 + their display number.
const int firstXPort = 6000;

// Qt's GUI application runs, so its platform has loaded and windows open.
bool guiRunning()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && application->inherits("QGuiApplication");
}

class Socket
{
public:
    Socket(int domain, int type, int protocol) : fd(::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol))
    {
    }
    ~Socket()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Something listens there. The connection is closed again at once,
    // before any word of the server's protocol.
    bool connects(const sockaddr* address, socklen_t length) const
    {
        if (fd < 0) {
            return false;
        }
        if (::connect(fd, address, length) == 0) {
            return true;
        }
        // A local listener whose queue is full is there all the same.
        if (address->sa_family == AF_UNIX && errno == EAGAIN) {
            return true;
        }
        if (errno != EINPROGRESS) {
            return false;
        }
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        return ::poll(&waiting, 1, tcpAnswerMilliseconds) == 1 &&
               ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

private:
    int fd;
};

// A socket of the file system, or of the abstract name space (Linux), where
// X servers listen first.
bool localAnswers(const QByteArray& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int skip = abstract ? 1 : 0;
    if (path.isEmpty() || path.size() + skip >= static_cast<int>(sizeof address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + skip, path.constData(), static_cast<std::size_t>(path.size()));
    // The abstract name's leading NUL, or the path's closing one.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return Socket(AF_UNIX, SOCK_STREAM, 0).connects(reinterpret_cast<const sockaddr*>(&address), length);
}

bool tcpAnswers(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0) {
        return false;
    }
    bool answered = false;
    for (const addrinfo* a = found; a != nullptr && !answered; a = a->ai_next) {
        answered = Socket(a->ai_family, a->ai_socktype, a->ai_protocol).connects(a->ai_addr, a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return answered;
}

bool allDigits(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 5) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// DISPLAY is [protocol/][host]:number[.screen]. An empty host (or "unix")
// means the local sockets; any other host is reached over TCP.
bool xServerAnswers(const QByteArray& display)
{
    const int colon = display.lastIndexOf(':');
    if (colon < 0) {
        return false;
    }
    QByteArray number = display.mid(colon + 1);
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    QByteArray host = display.left(colon);
    QByteArray protocol;
    const int slash = host.indexOf('/');
    if (slash >= 0) {
        protocol = host.left(slash);
        host = host.mid(slash + 1);
    }
    if (!allDigits(number) || host.endsWith(':')) {
        return false;
    }
    const int n = number.toInt();
    if ((protocol.isEmpty() || protocol == "unix") && (host.isEmpty() || host == "unix")) {
        const QByteArray socket = "/tmp/.X11-unix/X" + number;
        return localAnswers(socket, true) || localAnswers(socket, false);
    }
    if (host.startsWith('[') && host.endsWith(']')) {
        host = host.mid(1, host.size() - 2);
    }
    const bool tcp = protocol.isEmpty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6";
    return tcp && !host.isEmpty() && firstXPort + n <= 65535 && tcpAnswers(host, firstXPort + n);
}

QString whyNoXServer()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        return "DISPLAY is not set";
    }
    return xServerAnswers(display) ? QString() : "no X server answers at DISPLAY " + QString::fromLocal8Bit(display);
}

QString whyNoCompositor()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        name = "wayland-0";
    }
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray directory = qgetenv("XDG_RUNTIME_DIR");
        if (directory.isEmpty()) {
            return "XDG_RUNTIME_DIR, where the Wayland compositor listens, is not set";
        }
        path = directory + "/" + name;
    }
    if (localAnswers(path, false)) {
        return QString();
    }
    return "no Wayland compositor answers at WAYLAND_DISPLAY " + QString::fromLocal8Bit(name);
}

// Qt tries the platforms of the list in turn; the first that starts serves.
QString whyNoNamedPlatform(const QByteArray& list)
{
    QStringList reasons;
    for (const QByteArray& entry : list.split(';')) {
        // Options may follow the name: "offscreen:fontengine=freetype".
        const int options = entry.indexOf(':');
        const QByteArray platform = options < 0 ? entry : entry.left(options);
        if (platform.isEmpty()) {
            continue;
        }
        QString why;
        if (platform == "xcb") {
            why = whyNoXServer();
        } else if (platform.startsWith("wayland")) {
            why = whyNoCompositor();
        }
        if (why.isEmpty()) {
            return QString();
        }
        reasons << why;
    }
    if (reasons.isEmpty()) {
        reasons << "no platform named";
    }
    return "QT_QPA_PLATFORM " + QString::fromLocal8Bit(list) + ": " + reasons.join("; ");
}
}

QString WindowSystem::whyNoWindow()
{
    if (guiRunning()) {
        return QString();
    }
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        return whyNoNamedPlatform(named);
    }
    const QString why = whyNoXServer();
    if (why.isEmpty()) {
        return QString();
    }
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            return "no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set";
        }
        return why;
    }
    // Qt's default platform here is xcb; Wayland serves only when named.
    return why + ", and a Wayland compositor serves only with QT_QPA_PLATFORM=wayland";
}

int WindowSystem::waitKey(int milliseconds)
{
    return guiRunning() ? cv::waitKey(milliseconds) : -1;
}
