// Every answer, the home-page one with the build's address included, fits the answer box's visible
// lines at the screen's scale, laid out as the box lays it out for the screen.
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <iostream>
#include <string>

#include "oracle/oracle.h"
#include "program_fixture.h"

namespace {

namespace ft = forms::testing;

// Where a box's last laid-out line ends and how far its widest line reaches, in the viewport's
// logical pixels, and how many lines there are.
struct Extent {
  double bottom = 0, right = 0;
  int lines = 0;
};
Extent laidOut(const QPlainTextEdit& box) {
  Extent extent;
  const QPointF offset = box.cursorRect(QTextCursor(box.document())).topLeft() -
                         box.document()->firstBlock().layout()->lineAt(0).position();
  for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QRectF line = layout->lineAt(i).naturalTextRect().translated(layout->position() + offset);
      extent.bottom = std::max(extent.bottom, line.bottom());
      extent.right = std::max(extent.right, line.right());
      ++extent.lines;
    }
  }
  return extent;
}

TEST_F(ProgramTest, EveryAnswerFitsTheAnswerBoxsVisibleLines) {
  if (!underX()) GTEST_SKIP() << "needs an X server: the box laid out for a real screen";
  auto* box = qobject_cast<QPlainTextEdit*>(widget(main->txtAnswear));
  ASSERT_NE(box, nullptr);
  const double ratio = box->devicePixelRatioF();
  const QSize visible = box->viewport()->size();
  for (int index = 1; index <= kAnswerCount; ++index) {
    main->txtAnswear.setText(main->Answers(index));
    ft::settle();
    const Extent extent = laidOut(*box);
    SCOPED_TRACE("answer " + std::to_string(index) + " at scale " + std::to_string(ratio) + ": \"" +
                 main->Answers(index) + "\"");
    ASSERT_GT(extent.lines, 0);
    EXPECT_LE(extent.bottom, visible.height()) << extent.lines << " lines end at " << extent.bottom;
    EXPECT_LE(extent.right, visible.width());
    if (index == kHomepageEntry) {
      std::cout << "the home-page answer at " << ratio << ": " << extent.lines << " lines, ending at " << extent.bottom
                << " of " << visible.height() << " pixels\n";
    }
  }
}

}  // namespace
