#include "platform/gui/qt_application.h"

#include <QApplication>
#include <QEvent>
#include <QString>

#include <exception>

#include "platform/face/display_env.h"
#include "platform/face/frame_guard.h"
#include "platform/gui/guarded_connect.h"
#include "platform/gui/qt_faces.h"
#include "platform/gui/toolkit_icon.h"

namespace platform {
namespace {

QtMessageHandler previousHandler = nullptr;

void PassOnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  // The offscreen platform's word on window requests it leaves alone ("propagateSizeHints()").
  if (message.startsWith(QLatin1String("This plugin does not support "))) return;
  previousHandler(type, context, message);
}

// Events a person caused, after which a box may wait for an answer; any other (a paint, a
// resize) is said on standard error, where no window is made in the middle of it.
bool AnswerableEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::Close:
    case QEvent::Timer:
    case QEvent::MetaCall:
    case QEvent::SockAct:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCaught(HandlerName(receiver), std::current_exception(),
                 AnswerableEvent(event->type()) ? CaughtReport::MessageBox : CaughtReport::StandardError);
    return false;
  }
}

void FilterQtMessages() {
  if (previousHandler != nullptr) return;
  previousHandler = qInstallMessageHandler(PassOnQtMessage);
}

bool MakeGuiApplication() {
  UseQtFacesInProcess();  // the faces linked in here serve, not a module loaded beside them
  if (QCoreApplication::instance() != nullptr) return true;
  if (!WindowsAvailable()) return false;
  FilterQtMessages();
  // Qt keeps references to argc and argv for the life of the application.
  static int argc = 1;
  static char name[] = "vant";
  static char* argv[] = {name, nullptr};
  new GuardedApplication(argc, argv);  // lives until the process ends
  QApplication::setWindowIcon(ToolkitIcon());  // dialogs and message boxes take it from here
  return true;
}

}  // namespace platform
