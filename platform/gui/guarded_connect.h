#pragma once
// The program's own handlers of Qt signals and its delayed calls run through the frame guard
// (platform/face/frame_guard.h): what one throws is said, named after the control that called
// it, and goes no further into Qt. Connect and SingleShot are the only ways the program's code
// is tied to a signal or a timer; a check among the tests (scripts/check-guarded-handlers.py)
// finds any other. Qt's own slots may still be connected directly.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/face/frame_guard.h"

namespace platform {

// How a report names what called a handler: "The button \"Save As\"", "The menu entry
// \"Print\"", else the window the object is on, else the object's class.
std::string HandlerName(const QObject* caller);

// The work as a handler of whatever the signal carries (the work takes all of it or nothing),
// through the guard.
template <typename Work>
auto GuardedHandler(const QObject* caller, Work work) {
  return [caller = QPointer<const QObject>(caller), work = std::move(work)](auto&&... values) mutable noexcept {
    try {
      if constexpr (std::is_invocable_v<Work&, decltype(values)...>) {
        work(std::forward<decltype(values)>(values)...);
      } else {
        work();
      }
    } catch (...) {
      ReportCaught(HandlerName(caller.data()), std::current_exception(), CaughtReport::MessageBox);
    }
  };
}

// QObject::connect of the signal to the work, through the guard; the connection ends with the
// context (the sender when none is given).
template <typename Sender, typename Signal, typename Work>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, Work work) {
  return QObject::connect(sender, signal, context, GuardedHandler(sender, std::move(work)));
}

template <typename Sender, typename Signal, typename Work>
QMetaObject::Connection Connect(Sender* sender, Signal signal, Work work) {
  return Connect(sender, signal, sender, std::move(work));
}

// QTimer::singleShot of the work, through the guard; nothing runs when the context is gone.
template <typename Work>
void SingleShot(int milliseconds, const QObject* context, Work work) {
  QTimer::singleShot(milliseconds, context, GuardedHandler(context, std::move(work)));
}

}  // namespace platform
