// The real program on a real X server: Xvfb is started on a free display, the program's window
// is found by its caption, closed as a window manager would close it, and the program must
// end with exit code 0.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <optional>
#include <string>

// Xlib's macros (None, Bool, Status...) clash with Qt's names, so it comes after Qt.
#include <X11/Xlib.h>

namespace {

constexpr int kWaitMs = 30000;
const char* const kCaption = "        Канвик";

// An X server of our own, on the first free display it finds.
class VirtualServer {
 public:
  VirtualServer() {
    // With -displayfd the server writes its display number once it accepts connections.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    const QDeadlineTimer deadline(kWaitMs);
    while (!number.contains('\n') && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
      server_.waitForReadyRead(100);
      number += server_.readAllStandardOutput();
    }
    if (number.contains('\n')) display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  }
  ~VirtualServer() {
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(5000);
  }
  const QString& Name() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

std::optional<std::string> WindowName(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) !=
          Success ||
      data == nullptr)
    return std::nullopt;
  std::string name(reinterpret_cast<const char*>(data), items);
  XFree(data);
  return name;
}

// The top-level window with the caption; without a window manager they are the root's children.
Window FindWindow(Display* display, const std::string& caption) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (WindowName(display, children[i]) == caption) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

TEST(RealProgram, ShowsItsWindowOnAnXServerAndEndsWithZeroWhenClosed) {
  VirtualServer server;
  ASSERT_FALSE(server.Name().isEmpty()) << "Xvfb did not start";

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), server.Name());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral(KANVIK_PROGRAM_PATH), {});
  ASSERT_TRUE(program.waitForStarted(kWaitMs));

  Display* display = XOpenDisplay(server.Name().toLatin1().constData());
  ASSERT_NE(display, nullptr);
  Window window = 0;
  const QDeadlineTimer deadline(kWaitMs);
  while (window == 0 && !deadline.hasExpired() && program.state() == QProcess::Running) {
    window = FindWindow(display, kCaption);
    if (window == 0) QThread::msleep(50);
  }
  ASSERT_NE(window, 0u) << "no window captioned \"" << kCaption << "\"";

  SendDeleteWindow(display, window);
  XCloseDisplay(display);
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
