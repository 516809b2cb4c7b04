#pragma once
// The Qt application object that the dialogs and the status window need.
#include <QApplication>

namespace platform {

// The application object of every program here. What an event handler of the program throws
// (a key press, a paint, a close) stops in notify, which every event passes through, and is said
// there; the program goes on. Handlers of signals are guarded where they are connected
// (platform/gui/guarded_connect.h), nearer to where they throw.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// Makes the process's application object when there is none yet and windows can be made;
// false when they cannot (no display). The object's event loops end on the program's stop
// request only in programs that ask for it (platform/gui/stop_requests.h).
bool MakeGuiApplication();

// Keeps Qt's notices that tell a user nothing off standard error (the runtime folder that Qt
// falls back to when XDG_RUNTIME_DIR is unset, what the offscreen platform does not do); every
// other message goes on as before. Called before the application object is made; calling again
// changes nothing.
void FilterQtMessages();

}  // namespace platform
