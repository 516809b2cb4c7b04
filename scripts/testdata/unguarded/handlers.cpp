// What the check of guarded handlers must find: three handlers of ours tied to Qt without the
// guard, beside connections it lets pass.
#include <QPushButton>
#include <QTimer>
#include <sys/socket.h>

void Wire(QPushButton* button, Page* page, int fd, const sockaddr* address) {
  QObject::connect(button, &QPushButton::clicked, [page] { page->Run(); });      // found
  QObject::connect(button, &QPushButton::clicked, page, &Page::Run);            // found
  QTimer::singleShot(0, button, [page] { page->Run(); });                       // found
  QObject::connect(button, &QPushButton::pressed, button, &QPushButton::click);  // Qt's own slot
  platform::Connect(button, &QPushButton::clicked, [page] { page->Run(); });     // guarded
  connect(fd, address, sizeof(*address));                                       // a socket
  // QObject::connect(button, &QPushButton::clicked, [page] { page->Run(); });  a comment
}
