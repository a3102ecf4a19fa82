/*
 * Checks what WindowSystem::whyNoWindow answers for different display settings, and that units
 * which need a window end with status 1 instead of ending the process when none can open. A row is
 * a function that sets variables, sometimes opens a Listener at the address they name, and returns
 * a Seen pair of the text observed and the text expected. An empty answer means that a window can
 * open. Variables and listener must both be in place before the question is put, and the listener
 * must live until the answer is there.
 */
#include "lumivex/Base/WindowSystem.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/Draw.h"
#include "lumivex/Drawing/ImgDraw.h"
#include "lumivex/Drawing/Img2ImgDrawConverter.h"
#include "lumivex/Operations/ShowImage.h"
#include "samples/TempDir.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <opencv2/core.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <ostream>

// Each row runs in a child process whose environment names no display (see
// ChildProcess), and names there the display it is about, with a listener
// of its own standing in for the server.
namespace
{
using ChildProcess::Seen;

// A socket that listens (or, not listening, refuses) while it lives.
class Listener
{
public:
    // Local: a path, or a name of the abstract name space.
    Listener(const QByteArray& name, bool abstract) : fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // Zeroed, so that the first byte of sun_path stays 0 for an abstract name and a path keeps
        // its closing 0.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts after a leading zero byte, a path at index 0. The name is copied
        // whole, so it must fit in sun_path with one byte to spare.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), static_cast<std::size_t>(name.size()));
        // The one extra byte counts the leading zero of an abstract name or the closing zero of a
        // path. The length has to be exact: in the abstract name space each byte passed belongs to
        // the name, so sizeof address would bind a longer name, padded with zeros, that no client
        // asks for.
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                       static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1)) == 0 &&
                ::listen(fd, 4) == 0;
    }
    // TCP on the loopback address, at the first free port from `port` on.
    Listener(int port, bool listening) : fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // The parameter hides the member, hence this->port. With 6001 taken and 6002 free, the
        // parameter has moved on to 6003 when the loop ends, while the member holds 6002, the port
        // really bound. If every port is taken, bound stays false.
        for (; port < 65535 && !bound; ++port) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            this->port = port;
        }
        // Bound without listen, the socket keeps the port from others while connections to it are
        // refused, which is what a row about a refusing server needs.
        bound = bound && (!listening || ::listen(fd, 4) == 0);
    }
    ~Listener() { ::close(fd); }
    // A copy would close the same descriptor a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool bound = false;
    int port = 0;

private:
    int fd;
};

void set(const char* name, const QByteArray& value)
{
    ::setenv(name, value.constData(), 1);
}

// A display number of this child alone, for its abstract X socket.
QByteArray ownDisplayNumber()
{
    // Gives 40000 to 59999: process 123456 gets 40000 + 3456 = 43456. The range leaves out 65432,
    // which other rows use as a display where nobody answers.
    return QByteArray::number(40000 + ::getpid() % 20000);
}

// Asks at once, so the caller must have set its variables before.
Seen whyNoWindow(const QString& expected)
{
    return Seen{WindowSystem::whyNoWindow(), expected};
}

// The argument is a pattern: with number 43456, ":<n>" becomes ":43456" and "unix:<n>.0" becomes
// "unix:43456.0".
Seen xServerOnItsAbstractSocket(const QByteArray& display)
{
    const QByteArray number = ownDisplayNumber();
    const Listener server("/tmp/.X11-unix/X" + number, true);
    set("DISPLAY", QByteArray(display).replace("<n>", number));
    // A listener that could not be bound gives a pair that differs, so the row fails with that
    // reason and not with a misleading answer about the display.
    return server.bound ? whyNoWindow("") : Seen{"no listener", ""};
}

// X servers over TCP listen at port 6000 + their display number.
Seen xServerOverTcp(bool listening)
{
    const Listener server(6001, listening);
    const QByteArray display = "127.0.0.1:" + QByteArray::number(server.port - 6000);
    set("DISPLAY", display);
    if (!server.bound) {
        return Seen{"no listener", ""};
    }
    return whyNoWindow(listening ? QString() : "no X server answers at DISPLAY " + QString(display));
}

// The socket wayland-test listens in both cases. Without an answering compositor, WAYLAND_DISPLAY
// names another socket in the same directory, so that the missing socket is the reason and not a
// missing directory.
Seen waylandCompositor(bool listening)
{
    const TempDir runtime;
    // Declared after the directory, so it is closed before the directory object goes.
    const Listener compositor(QByteArray::fromStdString(runtime.file("wayland-test")), false);
    set("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    set("QT_QPA_PLATFORM", "wayland");
    set("WAYLAND_DISPLAY", listening ? "wayland-test" : "wayland-other");
    return whyNoWindow(listening ? QString()
                                 : "QT_QPA_PLATFORM wayland: no Wayland compositor answers at WAYLAND_DISPLAY "
                                   "wayland-other");
}

struct DisplayCase
{
    const char* title;
    std::function<Seen()> observe;

    // Makes gtest print the title where it would otherwise dump the bytes of the row.
    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.title; }
};

// gtest runs suites whose names end in DeathTest ahead of the others, so the suffix matters.
class WindowSystemDeathTest : public testing::TestWithParam<DisplayCase>
{
};

// At namespace scope, so the rows' lambdas can use it without a capture.
const char* const noDisplay = "no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set";
}

TEST_P(WindowSystemDeathTest, TellsWhetherAWindowCanOpen)
{
    ChildProcess::expectToSeeWithoutDisplay(GetParam().observe);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowSystemDeathTest,
    testing::Values(
        DisplayCase{"NothingNamed", [] { return whyNoWindow(noDisplay); }},
        DisplayCase{"XServerOnItsAbstractSocket", [] { return xServerOnItsAbstractSocket(":<n>"); }},
        DisplayCase{"XServerOfTheUnixHostAndAScreen", [] { return xServerOnItsAbstractSocket("unix:<n>.0"); }},
        DisplayCase{"NoXServerAnswers",
                    [] {
                        set("DISPLAY", ":65432");
                        return whyNoWindow("no X server answers at DISPLAY :65432");
                    }},
        DisplayCase{"XServerOverTcp", [] { return xServerOverTcp(true); }},
        DisplayCase{"TcpPortThatRefuses", [] { return xServerOverTcp(false); }},
        DisplayCase{"DisplayWithoutNumber",
                    [] {
                        set("DISPLAY", "localhost");
                        // Without a colon there is no display number to try, and the reason is
                        // worded as for a server that is silent.
                        return whyNoWindow("no X server answers at DISPLAY localhost");
                    }},
        DisplayCase{"WaylandAloneIsNotQtsDefault",
                    [] {
                        set("WAYLAND_DISPLAY", "wayland-0");
                        // The compositor's name alone is not enough, and the reason tells which
                        // setting would make it count.
                        return whyNoWindow(
                            "DISPLAY is not set, and a Wayland compositor serves only with QT_QPA_PLATFORM=wayland");
                    }},
        DisplayCase{"OffscreenNeedsNoServer",
                    [] {
                        set("QT_QPA_PLATFORM", "offscreen");
                        return whyNoWindow("");
                    }},
        DisplayCase{"NamedXcbNeedsItsServer",
                    [] {
                        set("QT_QPA_PLATFORM", "xcb:nomitshm");
                        set("DISPLAY", ":65432");
                        // The part after the colon is an option of the platform. The platform is
                        // still taken as xcb, and the reason quotes the whole value.
                        return whyNoWindow("QT_QPA_PLATFORM xcb:nomitshm: no X server answers at DISPLAY :65432");
                    }},
        DisplayCase{"ALaterPlatformOfTheListServes",
                    [] {
                        set("QT_QPA_PLATFORM", "xcb;minimal");
                        // DISPLAY is not set, so xcb cannot serve, but one usable entry in the
                        // list is enough for an empty reason.
                        return whyNoWindow("");
                    }},
        DisplayCase{"NoPlatformOfTheListServes",
                    [] {
                        set("QT_QPA_PLATFORM", "wayland;xcb");
                        ::unsetenv("XDG_RUNTIME_DIR");
                        // XDG_RUNTIME_DIR is removed because a value inherited from the session
                        // would change the first reason. The reasons follow the order of the list,
                        // joined by a semicolon.
                        return whyNoWindow("QT_QPA_PLATFORM wayland;xcb: XDG_RUNTIME_DIR, where the Wayland "
                                           "compositor listens, is not set; DISPLAY is not set");
                    }},
        DisplayCase{"NamedWaylandWithItsCompositor", [] { return waylandCompositor(true); }},
        DisplayCase{"NamedWaylandWithoutACompositor", [] { return waylandCompositor(false); }}),
    NamedByTitle());

namespace
{
// Each channel value is above 0, so a pasted pixel adds exactly 3 to a count of non-zero values.
ImgOpenCV picture()
{
    return ImgOpenCV(cv::Mat(6, 8, CV_8UC3, cv::Scalar(1, 2, 3)));
}

// The space stays when the message is empty, so a unit without an error reads as "0 ".
QString statusOf(const Unit& unit)
{
    return QString::number(unit.getStatus()) + " " + unit.getStatusMessage();
}

class WithoutADisplayDeathTest : public testing::TestWithParam<DisplayCase>
{
};
}

// Regression: Qt's platform, unable to start, ended the whole process inside
// the first cv::imshow or cv::namedWindow.
TEST_P(WithoutADisplayDeathTest, IsStatusOneAndTheProcessGoesOn)
{
    ChildProcess::expectToSeeWithoutDisplay(GetParam().observe);
}

INSTANTIATE_TEST_SUITE_P(
    Units, WithoutADisplayDeathTest,
    testing::Values(
        DisplayCase{"ShowImage",
                    [] {
                        ImgOpenCV image = picture();
                        ShowImage show("server");
                        show.show(&image);
                        // A second call after the refusal: the process must survive this one too,
                        // and the message must still appear once, not twice.
                        show.show(&image);
                        return Seen{statusOf(show), QString("1 9ShowImage: Error from ShowImage::show(QString name, "
                                                            "ImgOpenCV* image): no window can open: ") +
                                                        noDisplay};
                    }},
        DisplayCase{"ShowImageWithAnXServerThatDoesNotAnswer",
                    [] {
                        set("DISPLAY", ":65432");
                        ImgOpenCV image = picture();
                        ShowImage show("server");
                        show.show(&image);
                        return Seen{statusOf(show), "1 9ShowImage: Error from ShowImage::show(QString name, "
                                                    "ImgOpenCV* image): no window can open: no X server answers at "
                                                    "DISPLAY :65432"};
                    }},
        DisplayCase{"Img2ImgDrawConverter",
                    [] {
                        ImgOpenCV image = picture();
                        cv::Rect area(0, 0, 2, 2);
                        Img2ImgDrawConverter converter;
                        const bool none = converter.calculate(&image, &area) == nullptr;
                        // The returned pointer is part of the text, so a model handed out together
                        // with an error status would fail the row.
                        return Seen{(none ? "NULL " : "a model ") + statusOf(converter),
                                    QString("NULL 1 20Img2ImgDrawConverter: Error from "
                                            "Img2ImgDrawConverter::calculate(ImgOpenCV* picture, cv::Rect_<int>* "
                                            "area): no window can open to show the picture: ") +
                                        noDisplay};
                    }},
        DisplayCase{"ImgDrawMadeByTheHostStillPastes",
                    [] {
                        ImgOpenCV source = picture();
                        // Built directly from a picture and an area, without the converter and so
                        // without a window to select in.
                        ImgDraw model(&source, cv::Rect(1, 1, 4, 3));
                        ImgOpenCV image(cv::Mat::zeros(10, 10, CV_8UC3));
                        Draw unit(&model);
                        unit.calculate(&image);
                        // reshape(1) is needed because countNonZero takes a single channel. The
                        // target starts black, so the count comes from the paste alone: 4 x 3
                        // pixels x 3 channels = 36.
                        const int pasted = cv::countNonZero(image.getDataConst()->reshape(1));
                        return Seen{statusOf(unit) + "pasted " + QString::number(pasted), "0 pasted 36"};
                    }}),
    NamedByTitle());
