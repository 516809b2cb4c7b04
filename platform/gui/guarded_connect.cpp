#include "platform/gui/guarded_connect.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegularExpression>
#include <QWidget>

namespace platform {
namespace {

std::string Caption(const QString& text) {
  QString shown = text;
  shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return "\"" + shown.toStdString() + "\"";
}

}  // namespace

std::string HandlerName(const QObject* caller) {
  if (!caller) return "A control";
  if (const auto* button = qobject_cast<const QAbstractButton*>(caller)) return "The button " + Caption(button->text());
  if (const auto* action = qobject_cast<const QAction*>(caller)) return "The menu entry " + Caption(action->text());
  if (const auto* widget = qobject_cast<const QWidget*>(caller)) {
    const QString title = widget->window()->windowTitle();
    if (!title.isEmpty()) return "The window " + Caption(title);
  }
  return std::string("The ") + caller->metaObject()->className();
}

}  // namespace platform
