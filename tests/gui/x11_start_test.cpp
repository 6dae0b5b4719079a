// The real program on a real X server, used as a user would: Xvfb is started on a free display,
// the program's window is found by its caption, the pointer and the keys are driven through
// XTest, what the user would see is read back from the screen, and the window is closed as a
// window manager would close it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/outputs.h"
#include "raster/colour.h"
#include "raster/picture.h"
#include "support/bmp_builder.h"
#include "support/jpeg_writer.h"

// Where the scheme's menu shows the PDF item, counted from 1 (before Xlib's macros come in).
static int PdfMenuPosition() {
  int position = 0;
  for (const kanvik::Output& output : kanvik::Outputs()) {
    if (!output.inSchemeMenu) continue;
    ++position;
    if (output.kind == kanvik::OutputKind::Pdf) break;
  }
  return position;
}

// Xlib's macros (None, Bool, Status...) clash with Qt's names, so it comes after Qt.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// How long to wait for what a user waits for (a window, a file, a picture painted) before giving
// up: far beyond what it takes under the sanitizers on a machine whose every core is busy, since
// every wait ends as soon as its condition holds.
constexpr int kWaitMs = 120000;
const char* const kCaption = "        Канвик";
const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

// Where the controls are in the main window's client area, in pixels.
constexpr int kOpenButtonX = 176 + 36;
constexpr int kOpenButtonY = 12;
constexpr int kSaveButtonX = 176 + 36;
constexpr int kSaveButtonY = 64 + 12;
constexpr int kTableX = 256;
constexpr int kTableY = 0;
// A point of the scheme.
constexpr int kSchemeX = 100;
constexpr int kSchemeY = 250;
// A spot between the controls, where no hint comes.
constexpr int kRestX = 200;
constexpr int kRestY = 132;
// The symbol of table entry e of the upper band is the 10 x 10 square at (17 + 25e, 15).
constexpr int kSymbolLeft = 17;
constexpr int kSymbolTop = 15;
constexpr int kEntryPitch = 25;
constexpr int kSymbolSize = 10;

QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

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
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;
  const QString& Name() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

std::optional<std::string> TextProperty(Display* display, Window window, const char* property, const char* type) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False,
                         XInternAtom(display, type, False), &actualType, &format, &items, &after, &data) != Success ||
      data == nullptr)
    return std::nullopt;
  std::string text(reinterpret_cast<const char*>(data), items);
  XFree(data);
  return text;
}

std::optional<std::string> WindowName(Display* display, Window window) {
  return TextProperty(display, window, "_NET_WM_NAME", "UTF8_STRING");
}

bool IsToolTip(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 16, False, XA_ATOM,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr)
    return false;
  const Atom toolTip = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  bool found = false;
  for (unsigned long i = 0; i < items; ++i) found = found || reinterpret_cast<const Atom*>(data)[i] == toolTip;
  XFree(data);
  return found;
}

// The windows on screen other than hints; without a window manager they are the root's children.
std::vector<Window> ShownWindows(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> shown;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return shown;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (!IsToolTip(display, children[i])) shown.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return shown;
}

Window FindWindow(Display* display, const std::string& caption) {
  for (const Window window : ShownWindows(display))
    if (WindowName(display, window) == caption) return window;
  return 0;
}

// The top-level window (a child of the root) that holds the keyboard's focus, or 0.
Window FocusedWindow(Display* display) {
  Window focus = 0;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  const Window rootWindow = DefaultRootWindow(display);
  while (focus != 0 && focus != PointerRoot && focus != rootWindow) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == rootWindow) return focus;
    focus = parent;
  }
  return 0;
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

// A square of the screen, one 0xRRGGBB word per pixel, row by row.
std::vector<unsigned long> ScreenPixels(Display* display, int x, int y, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFFUL);
  XDestroyImage(image);
  return pixels;
}

// Windows come and go while they are looked at (hints, menus, dialogs); a request about one that
// has just gone fails, which must not end the test as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The program under test, its display, and a user's hands on the pointer and the keys.
class RealProgram : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.Name().isEmpty()) << "Xvfb did not start";
    display_ = XOpenDisplay(server_.Name().toLatin1().constData());
    ASSERT_NE(display_, nullptr);
    XSetErrorHandler(IgnoreError);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &event, &error, &major, &minor)) << "the server has no XTest";
  }
  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(kWaitMs);
    }
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  void Start(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server_.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(KANVIK_PROGRAM_PATH), arguments);
    ASSERT_TRUE(program_.waitForStarted(kWaitMs));
    ASSERT_TRUE(WaitFor([this] {
      mainWindow_ = FindWindow(display_, kCaption);
      return mainWindow_ != 0 || program_.state() != QProcess::Running;
    }));
    ASSERT_NE(mainWindow_, 0u) << "no window captioned \"" << kCaption << "\"";
  }

  // A point of the main window's client area in screen pixels.
  QPoint OnScreen(int x, int y) const {
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, mainWindow_, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
    return {screenX, screenY};
  }

  void MoveTo(int x, int y) {
    const QPoint at = OnScreen(x, y);
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
  }
  void Button(bool press, unsigned int button = 1) {
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    XSync(display_, False);
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Button(true);
    Button(false);
  }
  // Presses the left button at one point, moves in steps to the other and releases there.
  void DragFromTo(QPoint from, QPoint to) {
    MoveTo(from.x(), from.y());
    Button(true);
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step)
      MoveTo(from.x() + (to.x() - from.x()) * step / kSteps, from.y() + (to.y() - from.y()) * step / kSteps);
    Button(false);
  }

  // Presses and releases a key, with a modifier key held down when one is named.
  void Key(KeySym symbol, KeySym modifier = NoSymbol) {
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display_, modifier);
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    if (held != 0) XTestFakeKeyEvent(display_, held, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (held != 0) XTestFakeKeyEvent(display_, held, False, CurrentTime);
    XSync(display_, False);
  }
  // Types printable ASCII as on a US keyboard: a character's key symbol is its code.
  void Type(const QString& text) {
    for (const QChar character : text) {
      const auto symbol = static_cast<KeySym>(character.unicode());
      const KeyCode code = XKeysymToKeycode(display_, symbol);
      Key(symbol, XkbKeycodeToKeysym(display_, code, 0, 0) == symbol ? NoSymbol : XK_Shift_L);
    }
  }

  // The windows on screen besides the main window.
  std::vector<Window> OtherWindows() const {
    std::vector<Window> others;
    for (const Window window : ShownWindows(display_))
      if (window != mainWindow_) others.push_back(window);
    return others;
  }
  // What the other windows are, for a failure's message: each one's caption and size.
  std::string OtherWindowsSeen() const {
    std::string seen;
    for (const Window window : OtherWindows()) {
      XWindowAttributes attributes;
      XGetWindowAttributes(display_, window, &attributes);
      seen += " \"" + WindowName(display_, window).value_or("") + "\" " + std::to_string(attributes.width) + "x" +
              std::to_string(attributes.height);
    }
    return seen.empty() ? " none" : seen;
  }
  // Waits until a window besides the main one is on screen: a menu, which takes the keys as soon
  // as it is shown.
  bool WaitForOtherWindow() {
    return WaitFor([this] { return !OtherWindows().empty(); });
  }
  // Waits until a window other than the main one, captioned so when a caption is given, has the
  // keyboard's focus. The program gives it the focus only once the server has shown it, and
  // keys sent before then go elsewhere; those sent after come to it after its focus does.
  bool WaitForDialog(const std::string& caption = {}) {
    return WaitFor([&] {
      const Window focused = FocusedWindow(display_);
      return focused != 0 && focused != mainWindow_ && (caption.empty() || WindowName(display_, focused) == caption);
    });
  }
  // Makes the main window the active one, as a click does without a window manager, so that it
  // takes the keys (its shortcuts work only in the active window).
  void ActivateMainWindow() {
    ClickAt(kRestX, kRestY);
    ASSERT_TRUE(WaitFor([this] { return FocusedWindow(display_) == mainWindow_; })) << "the window did not take the keys";
  }
  // Types a full file name into the file dialog with the keys, over whatever it proposes, and
  // presses Enter.
  void AnswerFileDialog(const QString& fileName, const std::string& caption = {}) {
    ASSERT_TRUE(WaitForDialog(caption)) << "the file dialog did not come";
    Key(XK_a, XK_Control_L);
    Type(fileName);
    Key(XK_Return);
  }

  std::vector<unsigned long> TableSymbol(int entry) const {
    const QPoint at = OnScreen(kTableX + kSymbolLeft + kEntryPitch * entry, kTableY + kSymbolTop);
    return ScreenPixels(display_, at.x(), at.y(), kSymbolSize, kSymbolSize);
  }
  // True once the table shows a picture's colours: its first entry's block is no longer the
  // blank window's colour.
  bool TableShowsAPicture() const {
    const QPoint blank = OnScreen(kRestX, kRestY);
    const QPoint block = OnScreen(kTableX + 14, kTableY + 2);
    return ScreenPixels(display_, blank.x(), blank.y(), 1, 1) != ScreenPixels(display_, block.x(), block.y(), 1, 1);
  }

  // Closes the main window as a window manager would; the program's exit code.
  int CloseAndWait() {
    SendDeleteWindow(display_, mainWindow_);
    return WaitForExit();
  }
  int WaitForExit() {
    if (!program_.waitForFinished(kWaitMs) || program_.exitStatus() != QProcess::NormalExit) return -1;
    return program_.exitCode();
  }

  VirtualServer server_;
  Display* display_ = nullptr;
  QProcess program_;
  Window mainWindow_ = 0;
};

TEST_F(RealProgram, ShowsItsWindowOnAnXServerAndEndsWithZeroWhenClosed) {
  Start({});
  EXPECT_TRUE(OtherWindows().empty());
  EXPECT_FALSE(TableShowsAPicture());
  EXPECT_EQ(CloseAndWait(), 0);
}

TEST_F(RealProgram, ANameTypedIntoTheOpenDialogOpensThePictureAndTheFirstDragSwapsTwoSymbols) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("flower.bmp"));
  ASSERT_TRUE(QFile::copy(kFlower, picture));
  Start({});

  ClickAt(kOpenButtonX, kOpenButtonY);
  AnswerFileDialog(picture);
  ASSERT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the picture was not opened";
  MoveTo(kRestX, kRestY);
  // Nothing of the dialog stays on screen, not even its list of completions.
  EXPECT_TRUE(WaitFor([this] { return OtherWindows().empty(); })) << "windows left:" << OtherWindowsSeen();

  // The table may still be painting when it first shows colours (slowly under the sanitizers).
  ASSERT_TRUE(WaitFor([this] { return TableSymbol(0) != TableSymbol(1); }))
      << "the table never showed two symbols";
  const std::vector<unsigned long> first = TableSymbol(0);
  const std::vector<unsigned long> second = TableSymbol(1);
  DragFromTo({kTableX + 13, kTableY + 20}, {kTableX + 38, kTableY + 20});
  EXPECT_TRUE(WaitFor([&] { return TableSymbol(0) == second && TableSymbol(1) == first; }))
      << "the first drag after the open did not swap the symbols";

  // Both files saved through the save dialog, typed names and Enter, hold the swap.
  const QString scheme = folder.filePath(QStringLiteral("scheme.bmp"));
  const QString table = folder.filePath(QStringLiteral("table.bmp"));
  ClickAt(kSaveButtonX, kSaveButtonY);
  AnswerFileDialog(scheme, "Сохранить схему");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(scheme); })) << "the scheme was not saved";
  AnswerFileDialog(table, "Сохранить цвета");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(table); })) << "the table was not saved";
  MoveTo(kRestX, kRestY);
  EXPECT_TRUE(WaitFor([this] { return OtherWindows().empty(); })) << "windows left:" << OtherWindowsSeen();
  EXPECT_EQ(CloseAndWait(), 0);

  const QString cliScheme = folder.filePath(QStringLiteral("cli-scheme.bmp"));
  const QString cliTable = folder.filePath(QStringLiteral("cli-table.bmp"));
  QProcess cli;
  cli.start(QStringLiteral(KANVIK_CLI_PATH),
            {picture, QStringLiteral("--swap"), QStringLiteral("0:1"), QStringLiteral("--scheme"), cliScheme,
             QStringLiteral("--table"), cliTable});
  ASSERT_TRUE(cli.waitForFinished(kWaitMs));
  ASSERT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(FileBytes(scheme), FileBytes(cliScheme));
  EXPECT_EQ(FileBytes(table), FileBytes(cliTable));
}

TEST_F(RealProgram, APictureNamedOnTheCommandLineIsOpenedAtStart) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("flower.bmp"));
  ASSERT_TRUE(QFile::copy(kFlower, picture));
  Start({picture});
  EXPECT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the picture was not opened";
  EXPECT_TRUE(OtherWindows().empty());
  EXPECT_EQ(CloseAndWait(), 0);
}

TEST_F(RealProgram, TheSchemesContextMenuSavesThePrintablePattern) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("flower.bmp"));
  ASSERT_TRUE(QFile::copy(kFlower, picture));
  Start({picture});
  ASSERT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the picture was not opened";

  MoveTo(kSchemeX, kSchemeY);
  Button(true, 3);
  Button(false, 3);
  ASSERT_TRUE(WaitForOtherWindow()) << "no menu came";
  const std::vector<Window> menu = OtherWindows();
  // The items follow the output table: down to "Сохранить для печати (PDF)…".
  for (int item = 0; item < PdfMenuPosition(); ++item) Key(XK_Down);
  Key(XK_Return);
  ASSERT_TRUE(WaitFor([&] { return OtherWindows() != menu; })) << "the menu stayed";
  const QString pdf = folder.filePath(QStringLiteral("pattern.pdf"));
  AnswerFileDialog(pdf, "Сохранить для печати (PDF)");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); })) << "the pattern was not saved";
  EXPECT_TRUE(
      WaitFor([&] { return FileBytes(pdf).startsWith("%PDF-") && FileBytes(pdf).trimmed().endsWith("%%EOF"); }));
  EXPECT_TRUE(WaitFor([this] { return OtherWindows().empty(); })) << "windows left:" << OtherWindowsSeen();
  EXPECT_EQ(CloseAndWait(), 0);
}

TEST_F(RealProgram, CtrlSOverTheOpenPictureAsksAndEnterKeepsIt) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("flower.bmp"));
  ASSERT_TRUE(QFile::copy(kFlower, picture));
  Start({picture});
  ASSERT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the picture was not opened";
  ActivateMainWindow();
  Key(XK_s, XK_Control_L);
  AnswerFileDialog(picture, "Сохранить схему");
  // The question takes the keys once it has the focus; a key sent before then goes to the dialog.
  ASSERT_TRUE(WaitForDialog("kanvik")) << "no question came";
  Key(XK_Return);
  ASSERT_TRUE(WaitForDialog("Сохранить схему")) << "the dialog did not return";
  Key(XK_Escape);
  EXPECT_TRUE(WaitFor([this] { return OtherWindows().empty(); })) << "windows left:" << OtherWindowsSeen();
  EXPECT_EQ(FileBytes(picture), FileBytes(kFlower));
  EXPECT_EQ(CloseAndWait(), 0);
}

TEST_F(RealProgram, APictureOfThirtyThreeColoursShowsTheMessageAndThenOpensThroughThePhotoDialog) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("many.bmp"));
  kanvik::Picture many{33, 1, {}};
  for (int x = 0; x < 33; ++x) many.pixels.push_back(kanvik::MakeColour(static_cast<std::uint8_t>(7 * x), 0, 0));
  kanvik::test::WriteBytes(QFile::encodeName(picture).toStdString(), kanvik::test::Make24BitBmp(many));
  Start({picture});
  ASSERT_TRUE(WaitForDialog()) << "the message did not come";
  Key(XK_Return);
  ASSERT_TRUE(WaitForDialog("Фотография")) << "the photo dialog did not come";
  Key(XK_Return);
  EXPECT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the picture was not opened";
  EXPECT_EQ(CloseAndWait(), 0);
}

// A photo-like picture: smooth light and colour with fine detail, far more than 32 colours.
kanvik::Picture PhotoLike(int width, int height) {
  kanvik::Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto wave = [](double t) { return static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(t)); };
      picture.pixels.push_back(kanvik::MakeColour(wave(x / 97.0 + y / 211.0), wave(y / 73.0 - x / 389.0),
                                                  wave((x + y) / 151.0 + ((x * 7 + y * 13) % 17) / 9.0)));
    }
  return picture;
}

TEST_F(RealProgram, APhotoOpenedWithTheDialogsDefaultsGivesTheToolsFilesByteForByte) {
  QTemporaryDir folder;
  const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
  kanvik::test::WriteBytes(QFile::encodeName(photo).toStdString(), kanvik::test::EncodeJpeg(PhotoLike(2000, 1500)));
  QProcess tool;
  tool.start(QStringLiteral(KANVIK_CLI_PATH),
             {photo, QStringLiteral("--scheme"),
              folder.filePath(QStringLiteral("tool.scheme.bmp")), QStringLiteral("--table"),
              folder.filePath(QStringLiteral("tool.table.bmp")), QStringLiteral("--legend"),
              folder.filePath(QStringLiteral("tool.csv"))});
  ASSERT_TRUE(tool.waitForFinished(kWaitMs));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  Start({photo});
  ASSERT_TRUE(WaitForDialog("Фотография")) << "the photo dialog did not come";
  Key(XK_Return);
  ASSERT_TRUE(WaitFor([this] { return TableShowsAPicture(); })) << "the photo was not opened";
  ActivateMainWindow();
  Key(XK_s, XK_Control_L);
  const QString scheme = folder.filePath(QStringLiteral("window.scheme.bmp"));
  const QString table = folder.filePath(QStringLiteral("window.table.bmp"));
  AnswerFileDialog(scheme, "Сохранить схему");
  AnswerFileDialog(table, "Сохранить цвета");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(table) && OtherWindows().empty(); }))
      << "the table was not saved; windows left:" << OtherWindowsSeen();

  // The thread list from the scheme's menu.
  MoveTo(kSchemeX, kSchemeY);
  Button(true, 3);
  Button(false, 3);
  ASSERT_TRUE(WaitForOtherWindow()) << "no menu came";
  Key(XK_Down);  // the thread list comes first
  Key(XK_Return);
  const QString legend = folder.filePath(QStringLiteral("window.csv"));
  AnswerFileDialog(legend, "Сохранить список ниток (CSV)");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(legend) && OtherWindows().empty(); }))
      << "the list was not saved; windows left:" << OtherWindowsSeen();

  const auto bytes = [&folder](const char* name) { return FileBytes(folder.filePath(QString::fromLatin1(name))); };
  EXPECT_FALSE(bytes("tool.scheme.bmp").isEmpty());
  EXPECT_EQ(bytes("window.scheme.bmp"), bytes("tool.scheme.bmp"));
  EXPECT_EQ(bytes("window.table.bmp"), bytes("tool.table.bmp"));
  EXPECT_EQ(bytes("window.csv"), bytes("tool.csv"));
  EXPECT_EQ(CloseAndWait(), 0);
}

TEST(RealProgramArguments, MoreThanOnePictureIsRefusedWithTheUsage) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(KANVIK_PROGRAM_PATH), {QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  EXPECT_EQ(program.exitCode(), 2);
  // Qt may warn before it, on a line of its own.
  EXPECT_TRUE(program.readAllStandardError().endsWith(
      "kanvik: only one picture can be given\nTry 'kanvik --help' for more.\n"));
}

// Answered before Qt starts: no display, no platform plug-in, no window.
TEST(RealProgramArguments, HelpAndVersionNeedNoDisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
  struct Case {
    QStringList arguments;
    QByteArray start;
  };
  const Case cases[] = {{{QStringLiteral("--help")}, "Usage: kanvik [PICTURE]\n"},
                        {{QStringLiteral("a.bmp"), QStringLiteral("--help")}, "Usage: kanvik [PICTURE]\n"},
                        {{QStringLiteral("--version")}, "kanvik "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KANVIK_PROGRAM_PATH), c.arguments);
    ASSERT_TRUE(program.waitForFinished(kWaitMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().startsWith(c.start));
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
