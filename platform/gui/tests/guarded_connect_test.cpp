// A handler of ours that throws, wherever Qt calls it from: what it threw is said, named after
// the control, nothing reaches Qt, and the program goes on with the next event.
#include "platform/gui/guarded_connect.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/face/dialogs.h"
#include "platform/gui/qt_application.h"

namespace platform {
namespace {

// A window whose key handler throws, as a handler of an event (not a signal) might.
class ThrowingWindow : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("the key was lost"); }
};

void RunEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(GuardedHandlers, WhatAHandlerThrowsIsSaidAndTheProgramGoesOn) {
  ASSERT_TRUE(MakeGuiApplication());
  QPushButton button(QStringLiteral("&Save As"));
  QAction action(QStringLiteral("&Print"));
  QComboBox box;
  box.addItems({QStringLiteral("one"), QStringLiteral("two")});
  box.setWindowTitle(QStringLiteral("Options"));
  ThrowingWindow window;
  window.setWindowTitle(QStringLiteral("Editor"));
  int picked = -1;
  int ranAfter = 0;
  struct Case {
    const char* name;
    std::function<void()> cause;  // makes Qt call the handler
    std::string said;
  };
  Connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("disk full"); });
  Connect(&action, &QAction::triggered, [] { throw 7; });
  Connect(&box, &QComboBox::currentIndexChanged, [&picked](int index) {
    picked = index;  // what the signal carries reaches the handler
    throw std::runtime_error("no such rate");
  });
  const Case cases[] = {
      {"button", [&] { button.click(); }, "The button \"Save As\" failed: disk full"},
      {"menu entry", [&] { action.trigger(); }, "The menu entry \"Print\" failed: an unknown error"},
      {"list", [&] { box.setCurrentIndex(1); }, "The window \"Options\" failed: no such rate"},
      {"timer",
       [&] {
         SingleShot(0, &button, [] { throw std::runtime_error("late"); });
         SingleShot(5, &button, [&ranAfter] { ++ranAfter; });
         RunEventsFor(100);
       },
       "The button \"Save As\" failed: late"},
      {"key press",
       [&] {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
         QCoreApplication::sendEvent(&window, &press);
       },
       "The window \"Editor\" failed: the key was lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs dialogs;
    EXPECT_NO_THROW(c.cause());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, c.said);
    EXPECT_EQ(dialogs.asked()[0].icon, DialogIcon::Error);
  }
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(ranAfter, 1);  // the timer's next call came all the same
}

TEST(GuardedHandlers, APaintThatThrowsIsSaidOnStandardErrorWithoutABox) {
  ASSERT_TRUE(MakeGuiApplication());
  ScriptedDialogs dialogs;
  testing::internal::CaptureStderr();
  QEvent paint(QEvent::UpdateRequest);
  struct PaintThrows : QObject {
    bool event(QEvent*) override { throw std::runtime_error("no canvas"); }
  } painter;
  QCoreApplication::sendEvent(&painter, &paint);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("The QObject failed: no canvas\n"), std::string::npos) << printed;
  EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
}  // namespace platform
