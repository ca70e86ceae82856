// What the Qt widgets behind Main and Help are set up to do: fonts that fit, the answer box,
// the focus sink, resizable frames with icons and no owner, names found by the layout's names.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

#include "help_window/help_form.h"
#include "oracle/oracle.h"
#include "program_fixture.h"
#include "support/scripted_draws.h"
#include "support/tab_sample.h"

namespace {

namespace ft = forms::testing;

using MainWidgets = ProgramTest;

// The labels' texts, wrapped at their width as the painter wraps them: the credit line on one line, the
// help text within its box.
TEST_F(MainWidgets, TheLabelsTextsFitTheirBoxesTheCreditLineOnOneLine) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  const forms::Label* labels[] = {&main->Label1, &help->Label1};
  const QFontMetrics metrics(widget(*main)->font());
  for (const forms::Label* label : labels) {
    SCOPED_TRACE(label->name());
    const forms::PixelRect box = label->pixelRect();
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, box.width, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             QString::fromStdString(label->props().caption));
    EXPECT_LE(needed.width(), box.width);
    EXPECT_LE(needed.height(), box.height);
  }
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(main->Label1.props().caption)),
            main->Label1.pixelRect().width)
      << "the credit line on one line";
}

TEST_F(MainWidgets, TheAnswerBoxWrapsCutsOffAndNeverScrollsByItself) {
  auto* box = qobject_cast<QPlainTextEdit*>(widget(main->txtAnswear));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0, 0, 64));
  EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_FALSE(box->isReadOnly());

  // The home-page answer as a build with a much longer address has it.
  main->txtAnswear.setText(std::string(kAnswerTexts[kHomepageEntry - 1]) + "https://www.example.com/quorb/home");
  ft::settle();
  // A plain-text layout measures its height in lines.
  const double lines = box->document()->documentLayout()->documentSize().height();
  EXPECT_GT(lines, 1.0) << "the long text wraps";
  EXPECT_GT(lines * QFontMetrics(box->font()).lineSpacing(), box->viewport()->height())
      << "and does not fit: it is cut off";
  EXPECT_EQ(box->verticalScrollBar()->value(), 0) << "it stays at its first line";
}

// Two boxes, one keeping its selection shown without the focus, as the answer box does, one not.
struct SelectionProbe : forms::Form {
  SelectionProbe()
      : forms::Form("SelectionProbe", {.caption = "selection", .clientWidth = 1500, .clientHeight = 900}) {}
  forms::TextBox keeps{*this, "keeps", {0, 0, 1500, 300}, {.hideSelection = false}};
  forms::TextBox hides{*this, "hides", {0, 450, 1500, 300}, {.hideSelection = true}};
};

TEST_F(MainWidgets, ABoxThatKeepsItsSelectionShowsItWithoutTheFocusAsWithIt) {
  // The style's own palette may paint both alike: the inactive colours here differ from the active.
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 0, 0));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(90, 90, 90));
  palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 0));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
  QApplication::setPalette(palette);
  auto& probe = forms::load<SelectionProbe>();
  const QPalette keeps = widget(probe.keeps)->palette();
  const QPalette hides = widget(probe.hides)->palette();
  QApplication::setPalette(saved);
  EXPECT_EQ(keeps.color(QPalette::Inactive, QPalette::Highlight), QColor(200, 0, 0));
  EXPECT_EQ(keeps.color(QPalette::Inactive, QPalette::HighlightedText), QColor(255, 255, 0));
  EXPECT_EQ(hides.color(QPalette::Inactive, QPalette::Highlight), QColor(90, 90, 90));
  EXPECT_EQ(hides.color(QPalette::Inactive, QPalette::HighlightedText), QColor(0, 0, 0));
}

// In the multi-line answer box Tab moves the focus on, as in any other box, and types nothing.
TEST_F(MainWidgets, TabLeavesTheMultiLineAnswerBoxWithoutTypingIntoIt) {
  QWidget* window = widget(*main);
  main->txtAnswear.SetFocus();
  ASSERT_EQ(window->focusWidget(), widget(main->txtAnswear));
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(window->focusWidget(), widget(main->txtGetFocas));
  EXPECT_EQ(main->txtAnswear.text(), "");
}

// Without a guard, the middle button would paste the X selection into the box.
TEST_F(MainWidgets, TheMiddleButtonPastesNothingIntoTheAnswerBox) {
  if (QGuiApplication::clipboard()->supportsSelection()) {
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"), QClipboard::Selection);
  }
  ft::press(*main, 224, 190, forms::vbMiddleButton);
  ft::settle();
  EXPECT_EQ(main->txtAnswear.text(), "");
}

TEST_F(MainWidgets, TheFocusSinkLiesBelowTheClientAreaWithTheFocus) {
  QWidget* sink = widget(main->txtGetFocas);
  // The sink is placed outside the visible area and not hidden, because Qt gives the focus only to
  // a visible widget.
  EXPECT_EQ(sink->geometry(), QRect(64, 408, 25, 41));
  EXPECT_GE(sink->y(), widget(*main)->height()) << "not seen at the design size";
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  // Qt reports no focus widget while none of its windows is active, as on some test displays. Then
  // only the runtime's own idea of the focus can be checked.
  if (QApplication::focusWidget() != nullptr) {
    EXPECT_EQ(QApplication::focusWidget(), sink);
  }
}

// Main's own surface is highlighted text (14), Picture1 is caption text (9): both white in the standard
// colours, both taken from the desktop's palette, and the label's grey is its button face (15).
TEST_F(MainWidgets, TheSystemColoursFollowTheDesktopsPalette) {
  const auto names = [](std::initializer_list<QColor> list) {
    std::vector<std::string> out;
    for (const QColor& c : list) out.push_back(c.name().toStdString());
    return out;
  };
  // The palette belongs to the whole application, so the original is kept and put back for the
  // tests that follow.
  const QPalette standard = QApplication::palette();
  QPalette scheme = standard;
  // Three different colours, because two of the roles are white by default and a mix-up between
  // them would not show.
  scheme.setColor(QPalette::HighlightedText, QColor(250, 200, 40));
  scheme.setColor(QPalette::BrightText, QColor(40, 120, 200));
  scheme.setColor(QPalette::Button, QColor(200, 60, 90));
  // Returns the three sampled colours in the order HighlightedText, BrightText, Button, which the
  // expectations below repeat. The coordinates are image pixels, so they match the layout at a
  // device pixel ratio of 1.
  const auto colours = [this, &names](const QString& name) {
    const QImage shot = widget(*main)->grab().toImage();
    shot.save(QDir(QStringLiteral(QUORB_SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png")));
    // The one-pixel column of Main right of Picture1, Picture1 beside the ball, the credit line's corner.
    return names({shot.pixelColor(441, 100), shot.pixelColor(5, 300), shot.pixelColor(431, 375)});
  };
  const std::vector<std::string> before = colours(QStringLiteral("main_desktop_palette"));
  QApplication::setPalette(scheme);
  const std::vector<std::string> after = colours(QStringLiteral("main_other_palette"));
  QApplication::setPalette(standard);
  EXPECT_EQ(before, names({standard.color(QPalette::HighlightedText), standard.color(QPalette::BrightText),
                           standard.color(QPalette::Button)}));
  EXPECT_EQ(after, names({QColor(250, 200, 40), QColor(40, 120, 200), QColor(200, 60, 90)}));
  // The third shot overwrites the first file under the same name, and shows that an open window
  // follows the palette back as well.
  EXPECT_EQ(colours(QStringLiteral("main_desktop_palette")), before) << "back to the desktop's colours";
}

// The unseen sink's caret would wake the idle program twice a second; the answer box's still blinks.
TEST_F(MainWidgets, OnlyTheUnseenFocusSinkHoldsItsCaretStill) {
  // The flash time follows the real focus, which a window system may refuse, so the test is
  // skipped there and does not fail.
  if (QApplication::focusWidget() != widget(main->txtGetFocas)) GTEST_SKIP() << "the window has no focus here";
  // Qt has one flash time for the whole application, not one per widget. It therefore has to
  // change as the focus moves: 0 on the sink, positive in the answer box, 0 again on return.
  QStyleHints* hints = QGuiApplication::styleHints();
  EXPECT_EQ(hints->cursorFlashTime(), 0);
  ft::press(*main, 224, 190, forms::vbLeftButton);  // into the answer box
  ft::settle();
  ASSERT_EQ(QApplication::focusWidget(), widget(main->txtAnswear));
  EXPECT_GT(hints->cursorFlashTime(), 0);
  main->txtGetFocas.SetFocus();
  ft::settle();
  EXPECT_EQ(hints->cursorFlashTime(), 0);
}

TEST_F(MainWidgets, BothWindowsAreResizableTopLevelsWithIconAndNoOwner) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  const forms::Form* forms[] = {main, help};
  for (const forms::Form* form : forms) {
    SCOPED_TRACE(form->name());
    QWidget* window = widget(*form);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << "no owner: each in the task bar";
    EXPECT_NE(window->minimumSize(), window->maximumSize()) << "the frame is resizable";
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->windowTitle().toStdString(), form->props().caption);
    EXPECT_EQ(window->font(), widget(*main)->font()) << "one control font for every form";
  }
  auto* frame = qobject_cast<QGroupBox*>(widget(help->Frame1));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title().toStdString(), help->Frame1.caption());
  auto* back = qobject_cast<QPushButton*>(widget(help->cmdBack));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text().toStdString(), help->cmdBack.caption());
}

TEST_F(MainWidgets, EveryWidgetIsFoundByItsControlsName) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  const std::pair<const forms::Control*, const char*> named[] = {{main, "Main"},
                                                                 {&main->Picture1, "Picture1"},
                                                                 {&main->txtAnswear, "txtAnswear"},
                                                                 {&main->txtGetFocas, "txtGetFocas"},
                                                                 {help, "Help"},
                                                                 {&help->Frame1, "Frame1"},
                                                                 {&help->cmdBack, "cmdBack"}};
  for (const auto& [control, name] : named) {
    const QString objectName = QString::fromLatin1(name);
    QWidget* window = widget(control->form());
    EXPECT_EQ(widget(*control)->objectName(), objectName);
    if (control != &control->form()) {
      EXPECT_EQ(window->findChild<QWidget*>(objectName), widget(*control)) << name;
    }
  }
}

TEST_F(MainWidgets, EveryHelpWindowHasTheOneIconLoadedOnce) {
  // A fresh icon per window would leave new entries in Qt's pixmap cache at each Help cycle.
  const qint64 mainIcon = widget(*main)->windowIcon().cacheKey();
  for (int cycle = 0; cycle < 2; ++cycle) {
    Help* help = openHelpThroughMenu(*main);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(widget(*help)->windowIcon().cacheKey(), mainIcon) << "cycle " << cycle;
    // This press closes Help, so the next cycle really creates a new window.
    ft::press(*help, 204, 56, forms::vbLeftButton);
    ft::settle();
    ASSERT_EQ(forms::loadedForms().size(), 1u);
  }
}

TEST_F(MainWidgets, EnterOrSpaceOnTheFocusedBackClosesHelp) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    Help* help = openHelpThroughMenu(*main);
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(forms::loadedForms().size(), 2u);
    // Help must open with the focus on Back, or a user's first key would not reach it.
    ASSERT_EQ(forms::focusedControl(), &help->cmdBack);
    // The key closes Help, so help is not used after the events are settled.
    QTest::keyClick(widget(help->cmdBack), key);
    ft::settle();
    EXPECT_EQ(forms::loadedForms().size(), 1u) << "key " << static_cast<int>(key);
    EXPECT_TRUE(main->Enabled());
  }
}

// The sink as Qt hands it keys: the keypad's Enter comes with the keypad modifier and consults as Return does;
// a held key's repeats do not, so that a held Return consults once.
TEST_F(MainWidgets, ReturnAndTheKeypadsEnterConsultOncePerPressNotPerRepeat) {
  struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool repeat;
  };
  const struct {
    const char* name;
    std::vector<Stroke> strokes;
    std::size_t consultations;
  } cases[] = {
      {"Return", {{Qt::Key_Return, Qt::NoModifier, false}}, 1},
      {"the keypad's Enter", {{Qt::Key_Enter, Qt::KeypadModifier, false}}, 1},
      {"Return held",
       {{Qt::Key_Return, Qt::NoModifier, false},
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true}},
       1},
      {"the keypad's Enter held",
       {{Qt::Key_Enter, Qt::KeypadModifier, false}, {Qt::Key_Enter, Qt::KeypadModifier, true}},
       1},
  };
  // Each consultation draws once: the answers alternate, so that none draws the one on display.
  ScriptedDraws draws{{drawFor(3), drawFor(9)}};
  for (const auto& [name, strokes, consultations] : cases) {
    SCOPED_TRACE(name);
    const std::size_t before = draws.reseeds;
    QWidget* sink = widget(main->txtGetFocas);
    for (const Stroke& stroke : strokes) {
      QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, QString(), stroke.repeat);
      QApplication::sendEvent(sink, &press);
      ft::settle();
    }
    QKeyEvent release(QEvent::KeyRelease, strokes.front().key, strokes.front().modifiers);
    QApplication::sendEvent(sink, &release);
    ft::settle();
    EXPECT_EQ(draws.reseeds - before, consultations);
    EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
    EXPECT_EQ(main->txtGetFocas.text(), "");
  }
}

// Tab and Shift+Tab (Qt's Backtab) move the window's focus along the tab indexes.
TEST_F(MainWidgets, TabFollowsTheTabIndexesNotTheWidgetOrder) {
  auto& form = forms::load<TabSample>();
  forms::show(form);
  ft::settle();
  QWidget* window = widget(form);
  // The window's own focus widget is used here, not the application's, so the test also works
  // while the window is inactive.
  ASSERT_EQ(forms::qt::controlOf(window->focusWidget()), &form.first);
  // Sends the key to whichever widget has the focus now, and returns the name of the control that
  // has it afterwards.
  const auto tab = [window](Qt::Key key) {
    QTest::keyClick(window->focusWidget(), key);
    const forms::Control* focused = forms::qt::controlOf(window->focusWidget());
    return focused != nullptr ? focused->name() : std::string("nothing");
  };
  std::vector<std::string> forward;
  // Four presses go once round: second, third, fourth, first. The focus is then back where the
  // Backtab round has to start. The picture box has index 4 but never appears, as it takes no
  // focus.
  for (std::size_t i = 0; i < kTabsForward.size(); ++i) forward.push_back(tab(Qt::Key_Tab));
  EXPECT_EQ(forward, kTabsForward);
  std::vector<std::string> backward;
  for (std::size_t i = 0; i < kTabsBackward.size(); ++i) backward.push_back(tab(Qt::Key_Backtab));
  EXPECT_EQ(backward, kTabsBackward);
}

}  // namespace
