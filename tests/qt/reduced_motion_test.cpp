// The desktop's setting for less motion on Qt, where each desktop keeps it: GNOME's through the settings
// portal and through GSettings where no portal runs, KDE's in kdeglobals and through a portal. Run by
// tests/qt/with_desktop_settings.sh, which gives each run a D-Bus session and settings of its own, so
// that turning the setting on changes nothing of the user's.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

// Counts the moves Qt hears of, of the window and of every widget in it: a window the window system
// moved, or contents moved inside it.
class MoveCounter : public QObject {
 public:
  explicit MoveCounter(QWidget& window) {
    window.installEventFilter(this);
    for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move)
      ++(watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() ? window : contents);
    return false;
  }
  int window = 0;
  int contents = 0;
};

struct Shake {
  std::vector<std::pair<float, float>> readBack;  // Top and Left at each frame, as the program reads them
  int windowMoves = 0;
  int contentMoves = 0;
  qint64 milliseconds = 0;
};

// One consultation from a press on the ball, with what moved in it once everything has arrived.
Shake consult(Main& main, QWidget& window) {
  Shake shake;
  MoveCounter counter(window);
  ft::onEachFrame([&](forms::Form& form) { shake.readBack.emplace_back(form.Top(), form.Left()); });
  QElapsedTimer timer;
  timer.start();
  ft::press(main, 224, 320, forms::vbLeftButton);
  shake.milliseconds = timer.elapsed();
  ft::onEachFrame(nullptr);
  ft::settle();
  shake.windowMoves = counter.window;
  shake.contentMoves = counter.contents;
  return shake;
}

void run(const QString& command) {
  QProcess process;
  process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
  ASSERT_TRUE(process.waitForFinished(10000)) << command.toStdString();
  ASSERT_EQ(process.exitCode(), 0) << command.toStdString() << ": " << process.readAllStandardError().toStdString();
}

// The settings portal passes a change on once it has heard of it: waits until it tells the value.
void waitForPortal(const QString& nameSpace, const QString& key, const QString& value) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    QProcess process;
    process.start(QStringLiteral("gdbus"),
                  {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
                   QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
                   QStringLiteral("org.freedesktop.portal.Settings.Read"), nameSpace, key});
    process.waitForFinished(5000);
    if (QString::fromUtf8(process.readAllStandardOutput()).contains(value)) return;
    QThread::msleep(20);
  }
  FAIL() << "the portal never told " << key.toStdString() << " " << value.toStdString();
}

// The desktop's own kdeglobals, which the program reads itself only where no portal runs.
QString kdeglobals() {
  return QDir(qEnvironmentVariable("QUORB_DESKTOP_CONFIG")).filePath(QStringLiteral("kdeglobals"));
}

void writeKdeglobals(const char* factor) {
  QFile file(kdeglobals());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Other groups and keys around it, as KDE writes the file.
  file.write(QByteArray("[General]\nAnimationDurationFactor=0\n\n[KDE]\nLookAndFeelPackage=org.kde.breeze.desktop\n"
                        "AnimationDurationFactor=") +
             factor + "\nSingleClick=false\n");
}

const QString kGnomeOff = QStringLiteral("gsettings set org.gnome.desktop.interface enable-animations false");
const QString kGnomeOn = QStringLiteral("gsettings reset org.gnome.desktop.interface enable-animations");

// How a desktop turns animations off and on again.
struct Desktop {
  const char* name;
  void (*turnOff)();  // animations off: less motion
  void (*turnOn)();   // back as the desktop has it by default
};

const Desktop kDesktops[] = {
    {"gnome_portal",
     [] {
       run(kGnomeOff);
       waitForPortal(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                     QStringLiteral("false"));
     },
     [] {
       run(kGnomeOn);
       waitForPortal(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                     QStringLiteral("true"));
     }},
    {"gnome_gsettings", [] { run(kGnomeOff); }, [] { run(kGnomeOn); }},
    // Instant animations; a slow factor, as KDE's slider writes it, is no request for less motion.
    {"kde_kdeglobals", [] { writeKdeglobals("0"); }, [] { writeKdeglobals("2.5"); }},
    // KDE's portal tells the factor from kdeglobals as it stands, as text.
    {"kde_portal",
     [] {
       writeKdeglobals("0");
       waitForPortal(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"),
                     QStringLiteral("'0'"));
     },
     [] {
       writeKdeglobals("1");
       waitForPortal(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"),
                     QStringLiteral("'1'"));
     }},
};

class DesktopSetting : public ProgramTest, public testing::WithParamInterface<Desktop> {};

// This test turns the setting on for itself: it is what the test is about. Before that, and after it
// is turned back, the desktop has it as by default and the window shakes.
TEST_P(DesktopSetting, OnAConsultationMovesNothingAndFollowsTheShakeOffItShakesAgain) {
  QWidget& window = *widget(*main);
  ScriptedDraws draws({drawFor(3), drawFor(11), drawFor(17)});

  const Shake shaking = consult(*main, window);
  ASSERT_GT(shaking.windowMoves, 0) << "by default the window itself shakes";
  ASSERT_EQ(shaking.readBack.size(), static_cast<std::size_t>(Main::kShake.moves()));

  GetParam().turnOff();
  const Shake still = consult(*main, window);
  EXPECT_EQ(still.windowMoves, 0);
  EXPECT_EQ(still.contentMoves, 0) << "nor do the contents shake instead";
  EXPECT_EQ(still.readBack, shaking.readBack) << "each frame held, with the positions the shake reads back";
  EXPECT_EQ(main->txtAnswear.text(), main->Answers(11));
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);

  GetParam().turnOn();
  EXPECT_GT(consult(*main, window).windowMoves, 0) << "read again at the next consultation";
  std::printf("consultation: %lld ms shaking, %lld ms with less motion\n", static_cast<long long>(shaking.milliseconds),
              static_cast<long long>(still.milliseconds));
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopSetting, testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
